#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "Clock.h"
#include "Env.h"
#include "SilentSound.h"
#include "SqliteStores.h"
#include "Stage.h"

namespace plat {

// The platform with no window: a virtual clock that moves 25 ms per frame, a stage whose frames
// are stepped by the caller, silent sound and stores in a temporary folder removed at the end.
class HeadlessLoop {
public:
    static constexpr int64_t FRAME_MS = 25;

    HeadlessLoop();
    ~HeadlessLoop();
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // One frame: the stage's per-frame listeners, then the clock moves on.
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    int64_t frameNo() const { return frameNo_; }
    ManualClock& clock() { return clock_; }
    Stage& stage() { return stage_; }
    SilentSound& sound() { return sound_; }
    SqliteStores& stores() { return *stores_; }

private:
    ManualClock clock_;
    Stage stage_;
    SilentSound sound_;
    std::filesystem::path storeDir_;
    std::unique_ptr<SqliteStores> stores_;
    Env saved_;
    int64_t frameNo_ = 0;
};

}  // namespace plat
