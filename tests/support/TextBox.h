#pragma once
// Typing into the game's text box and reading waited-on messages on a headless run.
#include <functional>
#include <string>

#include "headless/HeadlessLoop.h"
#include "support/HostRun.h"

namespace orv::test {

// One key pressed for a frame and released for the next.
void pressKey(plat::HeadlessLoop& loop, int code);
inline void pressKey(HostRun& run, int code) {
    pressKey(run.loop(), code);
}
// Steps frames until pred holds, at most frames of them; whether it holds.
bool runUntil(plat::HeadlessLoop& loop, const std::function<bool()>& pred, int frames = 300);
inline bool runUntil(HostRun& run, const std::function<bool()>& pred, int frames = 300) {
    return runUntil(run.loop(), pred, frames);
}
// The waited-on message's text, "" when none is shown.
std::string shownMessage();
// Waits for the message text, then presses Enter (leaving the screen time to answer) until pred holds.
bool readMessageTo(HostRun& run, const std::string& text, const std::function<bool()>& pred);
// Replaces the open text box's text with text and closes the box with Enter.
void typeInBox(plat::HeadlessLoop& loop, const std::string& text);
inline void typeInBox(HostRun& run, const std::string& text) {
    typeInBox(run.loop(), text);
}

}  // namespace orv::test
