/*
 * Lets the player pick a class from a menu and hands its bound to the current scene. The control
 * path is run, procMenu, then procMenu1, which leads to procErr or procConf, and both of these can
 * return to procMenu with the same menu still open. procMenu pushes a softkey pair on each entry,
 * so every way back to it must pop that pair first.
 */
#include "scene/ThreadCls.h"

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "task/TaskMenuNormal.h"

namespace orv {

ThreadCls::ThreadCls() = default;

ThreadCls::~ThreadCls() {
    menu.drop();
}

void ThreadCls::setResult(int res) {
    // Without a current scene the result is dropped.
    if (Bamen* host = Bamen::getNowScene()) host->setResult(res);
}

void ThreadCls::run() {
    if (!Main::clss) {
        Main::log("<ThreadCls#run> no records");
        setResult(-1);
        return;
    }
    Main::spr->del();
    Main::spr->init(0, 0, Game::SCR_W, H_HEAD);
    Main::spr->startCd(CD_HEAD);
    Main::spr->startClip();
    const int n = static_cast<int>(Main::RANKS.size());
    // The rows are the ranks reversed, so a row and its class are mirrored by n - 1 - x. With 6
    // ranks, class 2 stands on row 3, where the cursor starts.
    const std::vector<int> ranks(Main::RANKS.rbegin(), Main::RANKS.rend());
    menu.openDrawn(ranks, CD_MENU, {.x = 0, .y = H_HEAD, .w = Game::SCR_W, .h = H_MENU, .rows = SUU_PAGE_ROW},
                   n - 1 - Main::getCls(Main::getMaxPls()));
    procMenu();
}

void ThreadCls::procMenu() {
    menu->startCd(CD_MENU);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(procMenu1);
}

void ThreadCls::close() {
    Main::spr->del();
    menu.drop();
    Softkey::pop();
}

void ThreadCls::procMenu1() {
    if (Softkey::getResult() == 0) {
        close();
        setResult(-1);
        return;
    }
    const MenuItem* itm = menu->getResultItem();
    if (!itm) {
        // procMenu pushes this pair again, so it has to go first.
        Softkey::pop();
        procMenu();
        return;
    }
    menu->pause(0);
    cd = itm->getCd();
    const int n = static_cast<int>(Main::RANKS.size());
    Main::noItmPaint = n - 1 - menu->getResult();
    Main::log("<ThreadCls#procMenu1> cls=" + std::to_string(Main::noItmPaint));
    Main::spr2->del();
    Main::spr2->init(0, H_HEAD, Game::SCR_W, H_REC);
    Main::spr2->startCd(CD_REC);
    // The bound is exclusive: 31 admits a strongest member of level 30 and refuses 31. A bound of
    // 0 is never refused.
    if (cd != 0 && cd - 1 < Main::getMaxPls()) {
        SceneThread::startText(Game::getString("clserr"));
        wait();
        NEXT(procErr);
        return;
    }
    const std::string yes = Game::getString("clsyes"), back = Game::getString("modoru");
    const MenuLease& q = SceneThread::startMenuConfirm(Game::getString("clscnf"), &yes, &back);
    // This pair lies on top of the one from procMenu. procConf pops it at once, then the lower one
    // when the player declines, or through close.
    Softkey::push(back, std::nullopt);
    q->setPos(1);
    wait();
    NEXT(procConf);
}

void ThreadCls::procErr() {
    SceneEvent::stopText();
    Main::spr2->del();
    Softkey::pop();
    procMenu();
}

void ThreadCls::procConf() {
    Main::spr2->del();
    const int sk = Softkey::getResult();
    Softkey::pop();
    const int answer = SceneThread::stopMenuConfirm();
    if (sk == 0 || answer != 0) {
        Softkey::pop();
        procMenu();
        return;
    }
    setResult(cd);
    Main::log("<ThreadCls#procConf> res=" + std::to_string(cd));
    close();
}

}  // namespace orv
