// The main menu's party sub-menu: formation, auto-battle modes and the friend menu, each run in the
// sub-scene; the way back rebuilds the companion list, whose order formation may have changed.
#include <memory>

#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAuto.h"
#include "scene/ThreadFormation.h"
#include "scene/ThreadFriend.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

constexpr int X_PARTY = 80, Y_PARTY = 80, W_PARTY = 120, H_ROW = 20;
constexpr int ROW_FORMATION = 0, ROW_AUTO = 1, ROW_FRIEND = 2;

// Formation needs someone to change places with.
bool canForm() {
    return Main::getSuuPal() >= 2;
}

}  // namespace

// The formation row stays in the list even when it can't be used, so that the rows keep matching
// the ROW_ constants; it only changes colour, and the cursor starts one row lower.
void SceneMainMenu::startParty() {
    TaskMenuNormal& m = SceneMain::menu.open(
        {.texts = {Game::getString("tairetu"), Game::getString("autobtl"), Game::getString("friendMenu")},
         .view = {.x = X_PARTY, .y = Y_PARTY, .w = W_PARTY, .h = 3 * H_ROW + 2 * Main::H_WAKU}});
    SceneMain::menu.text()->setCol(ROW_FORMATION, canForm() ? JGraphics::WHITE : JGraphics::AQUA);
    m.setPos(canForm() ? ROW_FORMATION : ROW_AUTO);
    m.start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

// Undoes startParty: the menu and the key pair it pushed go together, so the key stack stays
// balanced.
void SceneMainMenu::closeMenuShared() {
    SceneMain::menu.drop();
    Softkey::pop();
}

// Phase 600 opens the menu and 602 polls it. The chosen row leads to 700, 650 or 660, and each of
// these ends in 702, which goes back to the entry list.
bool SceneMainMenu::updateParty() {
    switch (phase) {
        case 600:
            startParty();
            return wait(602);
        case 602: {
            TaskMenuNormal* m = SceneMain::menu.get();
            if (Softkey::getResult() == 0) {
                closeMenuShared();
                return restartMain();
            }
            if (!m || m->getResult() < 0) return wait(602);
            const int row = m->getResultCd();
            // A differently coloured row can still be chosen. With fewer than two companions the
            // menu just starts again.
            if (row == ROW_FORMATION && !canForm()) {
                m->start();
                return wait(602);
            }
            // The row was read beforehand, because this drops the menu m points to.
            closeMenuShared();
            if (row == ROW_FORMATION) return goTo(700);
            if (row == ROW_AUTO) return goTo(650);
            if (row == ROW_FRIEND) return goTo(660);
            return goTo(702);
        }
        case 650:
            runSub(std::make_shared<ThreadAuto>(), 702);
            return true;
        case 660:
            // Without a player name the friend menu isn't opened: a message is shown instead, and
            // 702 takes it down.
            if (Main::playerNm.empty()) {
                SceneEvent::startText(Game::getString("friendErr"));
                return wait(702);
            }
            runSub(std::make_shared<ThreadFriend>(snSub.get(), ThreadFriend::MODE_MENU), 702);
            return true;
        case 700:
            runSub(std::make_shared<ThreadFormation>(), 702);
            return true;
        case 702:
            // Needed after the friend message; the other ways here come from a sub-scene.
            SceneEvent::stopText();
            Layer::repaintAll();
            makeMenuPal();
            return restartMain();
    }
    return true;
}

}  // namespace orv
