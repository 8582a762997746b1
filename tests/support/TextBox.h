#pragma once
// Typing into the game's text box and reading waited-on messages on a headless run.
#include <functional>
#include <string>

#include "support/HostRun.h"

namespace orv::test {

// One key pressed for a frame and released for the next.
void pressKey(HostRun& run, int code);
// Steps frames until pred holds, at most frames of them; whether it holds.
bool runUntil(HostRun& run, const std::function<bool()>& pred, int frames = 300);
// The waited-on message's text, "" when none is shown.
std::string shownMessage();
// Waits for the message text, then presses Enter (leaving the screen time to answer) until pred holds.
bool readMessageTo(HostRun& run, const std::string& text, const std::function<bool()>& pred);
// Replaces the open text box's text with text and closes the box with Enter.
void typeInBox(HostRun& run, const std::string& text);

}  // namespace orv::test
