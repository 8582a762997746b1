/*
 * Runs the app on a frame loop, stepping it and feeding it touches. The constructor resets state
 * the whole process shares and installs its own asset root before the host exists, and the
 * destructor drops the host before undoing this, so two runs must not overlap. Both toIdle() and
 * keysAfterFrame() step through to(), while finger() finds its point through padCentre().
 */
#include "support/HostRun.h"

#include <stdexcept>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"

namespace orv::test {

HostRun::HostRun(std::vector<std::string> launchArgs, HostSettings settings) : assets_(sampleAssetRoot()) {
    plat::env().assets = &assets_;
    Game::PARAMS.clear();
    // As in a fresh process: the loader reads the string table.
    Game::xmlStrings = nullptr;
    Main::playTime = 0;
    Main::lastTime = 0;
    loop_.app().setLaunchArgs(std::move(launchArgs));
    host_ = std::make_unique<AppHost>(std::move(settings));
}

HostRun::~HostRun() {
    host_.reset();
    Game::PARAMS.clear();
    // Dropped only if it still names this object's assets, so a root installed since then stays in
    // place.
    if (plat::env().assets == &assets_) plat::env().assets = nullptr;
}

void HostRun::to(int64_t n) {
    while (loop_.frameNo() < n) loop_.frame();
}

void HostRun::toIdle(int64_t from) {
    // The loader decodes pictures through the platform, as the real program's services do.
    if (!plat::env().image) installText();
    to(from);
    // The title waits on its start screen.
    auto idle = [] {
        return Bamen::getSuuNow() == 1 && Main::snMain && Main::snMain->getPhase() == 78 &&
               !(Main::taskLoad && Main::taskLoad->isShown());
    };
    // At most 1000 further frames, so a start-up that never settles ends in the exception below
    // and not in a hang.
    for (int i = 0; i < 1000 && !idle(); ++i) loop_.frame();
    if (!idle())
        throw std::runtime_error("the start-up did not end: " + std::to_string(Bamen::getSuuNow()) +
                                 " scenes, title phase " +
                                 std::to_string(Main::snMain ? Main::snMain->getPhase() : -1));
}

void HostRun::padCentre(int ix, double& x, double& y) {
    // Both stay -1 when the button is not found; finger() takes a negative x as that sign.
    x = y = -1;
    plat::Container* clip = loop_.stage().findByName(AppHost::NM_BTN + std::to_string(ix));
    plat::Container* btn = clip ? clip->getChildByName("btn") : nullptr;
    if (!btn) return;
    plat::Affine m = btn->globalMatrix();
    m.apply(btn->contentWidth() / 2.0, btn->contentHeight() / 2.0, x, y);
}

void HostRun::finger(int phase, int64_t raw, int button) {
    double x, y;
    padCentre(button, x, y);
    if (x < 0) throw std::runtime_error("no pad button " + std::to_string(button));
    loop_.touch(phase, raw, x, y);
}

std::array<bool, 7> HostRun::keysAfterFrame() {
    to(frameNo() + 1);
    return Game::aryKey;
}

}  // namespace orv::test
