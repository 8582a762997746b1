#pragma once
// The windowed platform: an SDL2 window showing the stage through a streaming texture with
// nearest-neighbour scaling, a fixed 40 fps logic step, SDL input, clipboard and browser.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Clock.h"
#include "Env.h"
#include "Services.h"
#include "Stage.h"

namespace plat {

// Wall-clock time for the windowed game.
class SystemClock : public Clock {
public:
    int64_t nowMs() const override;
    LocalDate localDate() const override;
    int64_t monoMs() const override;
};

class SdlPlatform {
public:
    static constexpr int64_t FRAME_MS = 25;

    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window titled "orvel"; false with SDL's reason when there is no display.
    bool open(std::string& error);
    Stage& stage() { return stage_; }
    Application& app() { return app_; }
    // Runs one logic frame every 25 ms until the app exits or maxFrames have run (negative: no
    // limit). A late frame is never followed by a catch-up frame. after(n) runs after frame n.
    void run(int64_t maxFrames, const std::function<void(int64_t)>& after);
    int64_t frameNo() const { return frameNo_; }
    // The window's size in screen units (0 x 0 before it is open).
    void windowSize(int& w, int& h) const;

private:
    struct Impl;
    void handleEvents();
    void present();

    SystemClock clock_;
    Stage stage_;
    Application app_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<Browser> browser_;
    FingerMap fingers_{stage_.touchIds()};
    std::unique_ptr<Impl> impl_;
    Env saved_;
    int64_t frameNo_ = 0;
};

}  // namespace plat
