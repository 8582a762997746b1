#include "support/TextBox.h"

#include "Bamen.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"

namespace orv::test {

void pressKey(HostRun& run, int code) {
    run.loop().key(code, true);
    run.to(run.frameNo() + 1);
    run.loop().key(code, false);
    run.to(run.frameNo() + 1);
}

bool runUntil(HostRun& run, const std::function<bool()>& pred, int frames) {
    for (int i = 0; i < frames && !pred(); ++i) run.to(run.frameNo() + 1);
    return pred();
}

std::string shownMessage() {
    return SceneEvent::sprMsg && SceneEvent::sprMsg->isAlive() ? SceneEvent::sprMsg->getMsg() : "";
}

bool readMessageTo(HostRun& run, const std::string& text, const std::function<bool()>& pred) {
    if (!runUntil(run, [&] { return Bamen::isPause() && shownMessage() == text; })) return false;
    for (int i = 0; i < 10 && !pred(); ++i) {
        pressKey(run, plat::key::ENTER);
        runUntil(run, pred, 8);
    }
    return pred();
}

void typeInBox(HostRun& run, const std::string& text) {
    // Longer than any name the box holds.
    for (int i = 0; i < 24; ++i) pressKey(run, plat::key::BACKSPACE);
    run.loop().stage().dispatchText(text);
    pressKey(run, plat::key::ENTER);
}

}  // namespace orv::test
