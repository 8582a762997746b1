#pragma once
// The steps the screen tests take on the real frame: frames until something holds, one press of a
// key, the message shown, a message read on, a menu waited for. A fixture binds them to its run.
#include <functional>
#include <string>

#include "headless/HeadlessLoop.h"
#include "support/FrameDriver.h"
#include "support/HostRun.h"

namespace orv {
class TaskMenu;
}

namespace orv::test {

// Runs frames until pred holds, at most n of them; whether it holds.
bool until(plat::HeadlessLoop& loop, const std::function<bool()>& pred, int n = 300);
inline bool until(FrameDriver& fd, const std::function<bool()>& pred, int n = 300) {
    return until(fd.loop(), pred, n);
}
inline bool until(HostRun& run, const std::function<bool()>& pred, int n = 300) {
    return until(run.loop(), pred, n);
}
// As until, one frame being what frame runs (a paced frame, one that also plays through a battle).
bool untilBy(const std::function<void()>& frame, const std::function<bool()>& pred, int n = 300);
// As untilBy, each frame followed by a millisecond of real time so that a loopback server's replies
// come in between frames, for at most ms of real time.
bool untilPaced(const std::function<void()>& frame, const std::function<bool()>& pred, int ms);
// One press of logical key k on the pad's slots, n times: held for a frame, released for a frame.
void press(FrameDriver& fd, int k, int n = 1);
// One press of a key (a plat::key code) on the keyboard of a whole-app run.
void press(HostRun& run, int code);
// The waited-on message's text, "" when none is shown.
std::string shown();
// Waits (at most n frames) for a message the scene waits on, then presses enter until it has gone
// or stop holds; the message read, "" when none came.
std::string readMessage(plat::HeadlessLoop& loop, const std::function<void()>& enter,
                        const std::function<bool()>& stop = {}, int n = 300);
// Waits (at most n frames) until the menu menu() gives is alive and its scene waits for keys, then
// runs one frame more: a menu that has just started takes keys from its next frame.
bool waitMenu(plat::HeadlessLoop& loop, const std::function<TaskMenu*()>& menu, int n = 300);

}  // namespace orv::test
