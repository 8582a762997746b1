/*
 * Offers one piece of the first listed good in two phases. Phase 0 picks the item, fixes its price
 * and puts up the shared yes/no question; phase 1 takes the question down and stops the scene.
 * Gold and the carrying limit are compared after the answer, so the question appears even to a
 * player who cannot pay.
 */
#include "scene/SceneShopStandIn.h"

#include "Game.h"
#include "Main.h"
#include "ScrCmnd.h"
#include "scene/SceneThread.h"
#include "task/TaskMenu.h"

namespace orv {

void SceneShopStandIn::start() {
    Bamen::start();
    result = 0;
    phase0 = 0;
}

void SceneShopStandIn::startPhase(int entry) {
    // start() puts phase0 back to 0, so the entry has to be stored after it.
    start();
    phase0 = entry;
}

bool SceneShopStandIn::update() {
    switch (phase) {
        case 0: {
            // The sell entry, a null command and a count of 0 give -1, which ends the scene
            // unasked. With count 2 and goods 7 and 9, item 7 is offered.
            noItm = phase0 != 200 && cmndShop && cmndShop->getArg(1) > 0 ? cmndShop->getArg(2) : -1;
            if (noItm < 0 || static_cast<size_t>(noItm) >= Main::INF_ITM.size() ||
                static_cast<size_t>(noItm) >= Main::NM_ITM.size()) {
                stop();
                return true;
            }
            price = Main::getBuyPrice(noItm);
            SceneThread::startMenuConfirm(
                Game::getString("sbuycnf", {Main::NM_ITM[static_cast<size_t>(noItm)], price}));
            phase = 1;
            return true;
        }
        case 1: {
            TaskMenu* m = SceneThread::stopMenuConfirm();
            if (m && m->getResult() == 0 && Main::getGold() >= price &&
                Main::getItem(noItm) < Main::MAX_SUU_ITEM) {
                Main::decGold(price);
                Main::addItem(noItm, 1);
                result = 1;
            }
            stop();
            return true;
        }
    }
    return true;
}

}  // namespace orv
