/*
 * Presses keys and watches messages by stepping a headless loop frame by frame. pressKey() is the
 * base of the reading and typing helpers, and each press costs two frames.
 */
#include "support/TextBox.h"

#include "Bamen.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"

namespace orv::test {

void pressKey(plat::HeadlessLoop& loop, int code) {
    loop.key(code, true);
    loop.frame();
    loop.key(code, false);
    loop.frame();
}

bool runUntil(plat::HeadlessLoop& loop, const std::function<bool()>& pred, int frames) {
    for (int i = 0; i < frames && !pred(); ++i) loop.frame();
    return pred();
}

std::string shownMessage() {
    return SceneEvent::sprMsg && SceneEvent::sprMsg->isAlive() ? SceneEvent::sprMsg->getMsg() : "";
}

bool readMessageTo(HostRun& run, const std::string& text, const std::function<bool()>& pred) {
    if (!runUntil(run, [&] { return Bamen::isPause() && shownMessage() == text; })) return false;
    for (int i = 0; i < 10 && !pred(); ++i) {
        pressKey(run, plat::key::ENTER);
        // Gives the screen up to 8 frames to react before the next Enter, so ten rounds run at
        // most 100 frames.
        runUntil(run, pred, 8);
    }
    return pred();
}

void typeInBox(plat::HeadlessLoop& loop, const std::string& text) {
    // Longer than any name the box holds.
    for (int i = 0; i < 24; ++i) pressKey(loop, plat::key::BACKSPACE);
    // The text goes to the stage whole, not as key presses, once the old text is deleted.
    loop.stage().dispatchText(text);
    pressKey(loop, plat::key::ENTER);
}

}  // namespace orv::test
