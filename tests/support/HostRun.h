#pragma once
// Runs the whole app headless from its first frame: the host object's timeline on the virtual
// clock, with input delivered between frames, on the sample game's files.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AppHost.h"
#include "AssetRoot.h"
#include "headless/HeadlessLoop.h"

namespace orv::test {

class HostRun {
public:
    explicit HostRun(std::vector<std::string> launchArgs = {}, HostSettings settings = {});
    ~HostRun();

    // Runs frames until frame n has run.
    void to(int64_t n);
    // Runs to frame `from`, then on until the start-up has ended: only the title is on the scene
    // stack, waiting on its start screen, and no loading bar is shown.
    void toIdle(int64_t from = 70);
    int64_t frameNo() const { return loop_.frameNo(); }
    plat::HeadlessLoop& loop() { return loop_; }
    AppHost& host() { return *host_; }
    // The stage centre of a pad button's inner button (ix: the logical key).
    void padCentre(int ix, double& x, double& y);
    // A finger event (phase 0 down, 1 move, 2 up) at the centre of a pad button, or at a point.
    void finger(int phase, int64_t raw, int button);
    void fingerAt(int phase, int64_t raw, double x, double y) { loop_.touch(phase, raw, x, y); }
    // Runs one frame and gives the key snapshot it took.
    std::array<bool, 7> keysAfterFrame();

private:
    plat::HeadlessLoop loop_;
    plat::AssetRoot assets_;
    std::unique_ptr<AppHost> host_;
};

}  // namespace orv::test
