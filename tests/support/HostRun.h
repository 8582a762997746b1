#pragma once
// Runs the whole app headless from its first frame: the host object's timeline on the virtual
// clock, with input delivered between frames.
#include <memory>
#include <string>
#include <vector>

#include "AppHost.h"
#include "headless/HeadlessLoop.h"

namespace orv::test {

class HostRun {
public:
    explicit HostRun(std::vector<std::string> launchArgs = {}, HostSettings settings = {});
    ~HostRun();

    // Runs frames until frame n has run.
    void to(int64_t n);
    int64_t frameNo() const { return loop_.frameNo(); }
    plat::HeadlessLoop& loop() { return loop_; }
    AppHost& host() { return *host_; }
    // The stage centre of a pad button's inner button (ix: the logical key).
    void padCentre(int ix, double& x, double& y);

private:
    plat::HeadlessLoop loop_;
    std::unique_ptr<AppHost> host_;
};

}  // namespace orv::test
