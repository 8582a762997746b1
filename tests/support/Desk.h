#pragma once
// The whole app on a desktop platform, from its first frame: the headless host or the SDL window on
// SDL's dummy video driver (which runs in real time), with the sample game, a recording sound
// device and stores in a temporary folder. Play is reached as the title reaches it.
#include <memory>
#include <string>

#include "AppHost.h"
#include "AssetRoot.h"
#include "Services.h"
#include "Stage.h"
#include "support/FakeSound.h"

namespace orv::test {

class Desk {
public:
    enum class Kind { HEADLESS, WINDOW };
    // sound: the platform's sound service (null: a recording one).
    explicit Desk(Kind kind, plat::Sound* sound = nullptr);
    ~Desk();
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    static std::string name(Kind k) { return k == Kind::HEADLESS ? "headless" : "window"; }

    void frames(int n);
    // The player drags the window to w x h (headless: the stage is told so).
    void resize(int w, int h);
    // The mouse's left button at a stage point (phase 0 down, 1 move, 2 up), in the next frame.
    void mouse(int phase, double x, double y);
    // The window gains or loses the keyboard focus, in the next frame.
    void focus(bool on);
    // The stage centre of a pad button's inner button (ix: the logical key).
    void padCentre(int ix, double& x, double& y);
    // A keyboard key as the platform delivers it.
    void key(int code, bool down);
    // Down, then up after `held` frames (0: both before the next frame).
    void press(int code, int held = 1);
    plat::Stage& stage();
    plat::Application& app();
    AppHost& host() { return *host_; }
    FakeSound& sound() { return snd_; }

    // Plays a first start through the title with keys as a player does (a new game, sound on or
    // off, the name left for later, the first difficulty) and on to the field walking; false when it
    // did not get there.
    bool toField(bool sound = true);
    // Where toField stopped.
    const std::string& stuckAt() const { return stuck_; }
    // Runs frames until pred holds (at most n); whether it holds.
    template <class P>
    bool until(P pred, int n = 600) {
        for (int i = 0; i < n && !pred(); ++i) frames(1);
        return pred();
    }

private:
    bool stuck(const std::string& where);
    struct Platform;
    std::unique_ptr<Platform> p_;
    FakeSound snd_;
    plat::AssetRoot assets_;
    std::unique_ptr<AppHost> host_;
    std::string stuck_;
};

}  // namespace orv::test
