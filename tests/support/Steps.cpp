/*
 * Turns conditions on the game into bounded runs of frames. The waits build on untilBy(), or on a
 * real-time deadline in untilPaced(), and report a timeout through their result, which the caller
 * must check.
 */
#include "support/Steps.h"

#include <chrono>
#include <thread>

#include "Bamen.h"
#include "support/TextBox.h"
#include "task/TaskMenu.h"

namespace orv::test {

bool until(plat::HeadlessLoop& loop, const std::function<bool()>& pred, int n) {
    return untilBy([&loop] { loop.frame(); }, pred, n);
}

bool untilBy(const std::function<void()>& frame, const std::function<bool()>& pred, int n) {
    // pred is asked before each frame, so a condition that already holds costs no frame, and once
    // more after the loop.
    for (int i = 0; i < n && !pred(); ++i) frame();
    return pred();
}

bool untilPaced(const std::function<void()>& frame, const std::function<bool()>& pred, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        // The deadline is looked at only between frames, after pred, so a slow frame can overrun
        // it and still succeed.
        if (std::chrono::steady_clock::now() > end) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void press(FrameDriver& fd, int k, int n) {
    for (int i = 0; i < n; ++i) fd.tap(k);
}

void press(HostRun& run, int code) {
    pressKey(run.loop(), code);
}

std::string shown() {
    return shownMessage();
}

std::string readMessage(plat::HeadlessLoop& loop, const std::function<void()>& enter,
                        const std::function<bool()>& stop, int n) {
    if (!until(
            loop, [] { return !shown().empty() && Bamen::isPause(); }, n))
        return "";
    // Kept before the first enter, since a change of text is what ends the loop, after 30 presses
    // at most.
    const std::string msg = shown();
    for (int i = 0; i < 30 && shown() == msg && !(stop && stop()); ++i) enter();
    return msg;
}

bool waitMenu(plat::HeadlessLoop& loop, const std::function<TaskMenu*()>& menu, int n) {
    auto up = [&] {
        TaskMenu* m = menu();
        return m && m->isAlive() && Bamen::isPause();
    };
    if (!until(loop, up, n)) return false;
    loop.frame();
    return true;
}

}  // namespace orv::test
