#pragma once
// Runs the real frame headless: the thread pass, the key snapshot, the registry's update and the
// paint pass, on a virtual clock.
#include <array>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "HostApi.h"
#include "headless/HeadlessLoop.h"
#include "support/TraceSecrets.h"

namespace orv::test {

// A host that records what the game hands it.
class RecordingHost : public HostApi {
public:
    void log(const std::string& text) override {
        traceOut(text);
        traces.push_back(text);
    }
    std::array<bool, 7> getTouchs() override { return touchs; }
    // Empties the slots as the real host does.
    void clearTouch(int ix) override {
        if (ix >= 0 && ix < 7) touchs[static_cast<size_t>(ix)] = false;
    }
    void clearTouchs() override {
        ++clearTouchsCalls;
        touchs.fill(false);
    }

    void endApp() override { ++endAppCalls; }
    int getStatusReward() override { return statusReward; }
    bool isLoadingReward() override { return loadingReward; }
    void setClipText(const std::string& text) override { clip = text; }

    std::vector<std::string> traces;
    std::string clip;
    std::array<bool, 7> touchs{};
    int endAppCalls = 0;
    int statusReward = 9;
    bool loadingReward = false;
    int clearTouchsCalls = 0;
};

class FrameDriver {
public:
    // title: the registry pushes its title scene (the loader runs on env().assets); off, the scene
    // stack starts empty.
    explicit FrameDriver(std::map<std::string, std::string> params = {}, const std::string& lang = "en",
                         bool title = false);
    ~FrameDriver();

    // Runs n frames; returns the number of the last frame run (the first frame is 1).
    int64_t frame(int n = 1);
    int64_t frameNo() const { return loop_.frameNo(); }
    Game& game() { return *game_; }
    RecordingHost& host() { return host_; }
    plat::HeadlessLoop& loop() { return loop_; }
    // Errors that escaped a per-frame handler, in order.
    const std::vector<std::string>& escaped() const { return escaped_; }
    // Holds or releases a logical key for the following snapshots.
    void key(int k, bool down) { host_.touchs.at(k) = down; }
    // One press of a logical key: held for a frame, then released for a frame.
    void tap(int k) {
        key(k, true);
        frame();
        key(k, false);
        frame();
    }

private:
    plat::HeadlessLoop loop_;
    RecordingHost host_;
    std::unique_ptr<Game> game_;
    std::vector<std::string> escaped_;
};

}  // namespace orv::test
