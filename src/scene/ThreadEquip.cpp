#include "scene/ThreadEquip.h"

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

// The item box's window fills the screen, so that nothing of the shop shows through; its text and
// the wearers' strip take the top, the companion panel and its stat changes the left below, the
// list the right.
constexpr int H_ITEM = 72;
constexpr int W_DETAIL = 96;
constexpr int W_UP = 40;
constexpr int Y_UP = H_ITEM + Main::H_WAKU + Main::H_MOJI + 52;
constexpr int X_LIST = W_DETAIL + W_UP;

}  // namespace

ThreadEquip::ThreadEquip(int item) : noItm(item), sprItem(std::make_unique<Layer>()) {}

ThreadEquip::~ThreadEquip() {
    menu.drop();
    // The panel is shared with the next screen of this kind: only its place in the tree goes.
    if (sprDetail) sprDetail->del();
}

void ThreadEquip::run() {
    ThreadCommon::run();
    Main::noItmPaint = noItm;
    aryPals = Main::getPalsOkJob(noItm);
    if (!sprDetail) sprDetail = std::make_unique<Layer>();
    sprItem->init(0, 0, Game::SCR_W, Game::SCR_H);
    sprItem->startCd(3005);
    sprDetail->init(0, H_ITEM, W_DETAIL, Game::SCR_H - H_ITEM);
    sprDetail->startCd(4050);
    Main::sprUpSts->init(W_DETAIL, Y_UP, W_UP, Main::SUU_STS * Main::NY_LINE);
    Main::sprUpSts->startCd(4100);
    menu.openDrawn(
        aryPals, CD_MENU_PAL,
        {.x = X_LIST, .y = H_ITEM, .w = Game::SCR_W - X_LIST, .h = Game::SCR_H - H_ITEM, .rows = ROWS_PAGE},
        0);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    menu->startCd(CD_MENU_PAL);
    waitList();
    NEXT(procSel);
}

void ThreadEquip::waitList() {
    Bamen::setPause(true);
    wait();
}

void ThreadEquip::procSel() {
    if (Softkey::getResult() == 0) {
        close();
        return;
    }
    if (menu->getResult() < 0) {
        waitList();
        NEXT(procSel);
        return;
    }
    if (!Main::equip(menu->getResultCd(), noItm)) {
        message(Game::getString("motezu"), [this] { backToList(); });
        return;
    }
    Main::playSe(SE_EQUIP);
    if (Main::getItem(noItm) <= 0) {
        close();
        return;
    }
    backToList();
}

void ThreadEquip::backToList() {
    sprItem->repaint();
    menu->startCd(CD_MENU_PAL);
    waitList();
    NEXT(procSel);
}

void ThreadEquip::close() {
    menu.drop();
    sprItem->del();
    sprDetail->del();
    Main::sprUpSts->del();
    Softkey::pop();
}

void ThreadEquip::clearStatics() {
    sprDetail.reset();
}

}  // namespace orv
