/*
 * Asks a single confirmation for a fee that init must have set before the thread runs, then
 * settles everything in one follow-up step once the question is answered.
 */
#include "scene/ThreadInnStandIn.h"

#include <algorithm>
#include <cstdint>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "scene/SceneThread.h"
#include "task/TaskMenu.h"

namespace orv {

void ThreadInnStandIn::init(int gaku1, int maxGaku) {
    int64_t fee = static_cast<int64_t>(gaku1) * Main::getSuuAlive();
    if (maxGaku >= 0) fee = std::min<int64_t>(fee, maxGaku);
    // A negative price from a variable would pay the party for staying.
    gaku = static_cast<int>(std::clamp<int64_t>(fee, 0, Main::MAX_GOLD));
}

void ThreadInnStandIn::run() {
    ThreadCommon::run();
    host = Bamen::getNowScene();
    if (host) host->setResult(0);
    SceneThread::startMenuConfirm(Game::getString("innstaycnf", {gaku}));
    wait();
    NEXT(answer);
}

void ThreadInnStandIn::answer() {
    TaskMenu* m = SceneThread::stopMenuConfirm();
    // Gold equal to the fee is enough. A missing menu, another answer or too little gold changes
    // nothing and leaves the result at the 0 set in run.
    if (m && m->getResult() == 0 && Main::getGold() >= gaku) {
        Main::decGold(gaku);
        // Walks the slots, skipping empty ones, and heals fallen companions too.
        for (int i = 0; i < Main::SUU_PAL; ++i) {
            if (!Main::isPal(i)) continue;
            Pal& p = *Main::getPal(i);
            p.setHp(p.getSts(0));
            p.setMp(p.getSts(1));
        }
        if (host) host->setResult(1);
    }
}

}  // namespace orv
