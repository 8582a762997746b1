/*
 * Moves companions between party and storage as a chain of steps, each of which shows something,
 * names its follower and returns. Depositing goes procAzk, procAzk1, selAzk, confAzk and round
 * again, so the pictures and the list are rebuilt after each move. Withdrawing goes procPal,
 * procPal1, selPal and keeps its list, with detail as a side loop. noAite carries the chosen slot
 * or place from step to step, and menu borrows sprMenu through its lease.
 */
#include "scene/ThreadAzk.h"

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskWait.h"

namespace orv {

namespace {

constexpr int CD_PAL_PAGE = 1100, CD_AZK_PAGE = 1200;
// Key slots of the wait's snapshot.
constexpr int K_UP = 1, K_RIGHT = 2, K_DOWN = 3, K_LEFT = 4;

bool held(int k) {
    return SceneEvent::taskWait && SceneEvent::taskWait->getKeysAtEnd()[static_cast<size_t>(k)];
}

// The range is checked before the array is indexed, so a place of -1 is simply not stored.
bool stored(int place) {
    return place >= 0 && place < Main::SUU_AZK && Main::azks[static_cast<size_t>(place)] != nullptr;
}

}  // namespace

ThreadAzk::ThreadAzk(int md) : mode(md), sprMenu(std::make_unique<LayerMenu>()) {}

ThreadAzk::~ThreadAzk() {
    menu.drop();
}

void ThreadAzk::setResult(int r) {
    if (snOya) snOya->setResult(r);
}

void ThreadAzk::run() {
    ThreadCommon::run();
    // Later steps report to this scene through setResult, whatever getNowScene gives by then.
    snOya = Bamen::getNowScene();
    setResult(0);
    if (mode != MD_2AZK && mode != MD_2PAL) {
        Main::log("<ThreadAzk#run> no storage mode: md=" + std::to_string(mode), true);
        return;
    }
    // Stays hidden until endAzk shows it again, so every way out has to pass through there.
    if (Main::eveMap) Main::eveMap->setVisible(false);
    SceneEvent::stopText();
    if (mode == MD_2AZK)
        procAzk();
    else
        procPal();
}

void ThreadAzk::endAzk() {
    SceneEvent::stopText();
    if (Main::eveMap) Main::eveMap->setVisible(true);
}

void ThreadAzk::message(const std::string& text, Step step) {
    ThreadCommon::message(text, [this, step] { (this->*step)(); });
}

void ThreadAzk::load(Step step, const char* name) {
    // The follower is set before the queue is looked at: with no pictures queued nothing is joined
    // and step still comes next.
    next([this, step] { (this->*step)(); }, name);
    if (Main::bmpEneWork.empty()) return;
    auto t = std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork);
    t->start();
    join(t);
}

// The row codes differ by list: companion slots when depositing, storage places when withdrawing.
// In the second case rows are added as 0, 1, 2 and so on, so a row's position equals its place;
// selPal and detail rely on that.
void ThreadAzk::makeMenu(int cd, int rows, int x) {
    releaseMenu();
    menu.take(sprMenu.get());
    if (cd == CD_AZK) {
        for (int no : Main::palSort)
            if (no >= 0 && Main::isPal(no)) menu->addItem(no);
    } else {
        // One row per usable place; companions stored beyond them stay hidden.
        for (int i = 0; i < Main::getSuuAbleAzk(); ++i) menu->addItem(i);
    }
    menu->setPageRow(rows);
    menu->startView(x, 0, Game::SCR_W - x, Game::SCR_H);
    sprMenu->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menu->setPos(0);
}

void ThreadAzk::releaseMenu() {
    menu.drop();
    if (sprMenu) sprMenu->del();
}

void ThreadAzk::waitMenu(Step step, const char* name) {
    Bamen::setPause(true);
    wait();
    next([this, step] { (this->*step)(); }, name);
}

// ---- Deposit ----------------------------------------------------------------------------------

void ThreadAzk::procAzk() {
    Main::clearBmpEneWork();
    Main::addBmpEnePal();
    load(&ThreadAzk::procAzk1, "procAzk1");
}

void ThreadAzk::procAzk1() {
    const int able = Main::getSuuAbleAzk();
    // The last companion cannot be left behind, so a party of one is turned away before the list
    // is built.
    if (Main::getSuuPal() <= 1) {
        message(Game::getString("azkerr0"), &ThreadAzk::endAzk);
        return;
    }
    // Usable places count here, not the array's size: with 3 usable and 3 stored, nothing more is
    // taken.
    if (Main::getSuuAzk() >= able) {
        message(Game::getString("azkerr1", {able}), &ThreadAzk::endAzk);
        return;
    }
    SceneEvent::stopText();
    Main::spr->init(0, 0, W_SIDE, Game::SCR_H);
    Main::spr->startCd(CD_SIDE);
    makeMenu(CD_AZK, ROWS_AZK, W_SIDE);
    // The list's cursor hook puts its own pair over this one.
    Softkey::push(std::nullopt, std::nullopt);
    menu->startCd(CD_AZK);
    waitMenu(&ThreadAzk::selAzk, "selAzk");
}

void ThreadAzk::selAzk() {
    const int sk = Softkey::getResult();
    if (sk == 1) {
        // The side view gets selAzk as its way back, so the same list goes on being answered.
        showZanMgc(
            menu.get(), [this] { selAzk(); }, CD_AZK);
        return;
    }
    if (sk == 0 || menu->getResult() >= 0) {
        const bool chosen = sk != 0;
        // The code is read before releaseMenu, which gives the menu up.
        if (chosen) noAite = menu->getResultCd();
        releaseMenu();
        Softkey::pop();
        Main::spr->del();
        if (!chosen) {
            endAzk();
            return;
        }
        Main::spr->init(0, 0, Game::SCR_W, Game::SCR_H);
        Main::spr->startCd(CD_PAL_PAGE + noAite);
        SceneThread::startMenuConfirm(Game::getString("azkcnf"));
        wait();
        NEXT(confAzk);
        return;
    }
    waitMenu(&ThreadAzk::selAzk, "selAzk");
}

void ThreadAzk::confAzk() {
    const int answer = SceneThread::stopMenuConfirm();
    const bool yes = answer == 0;
    Main::spr->del();
    Layer::repaintAll();
    // A no, or a slot that no longer holds a companion, leads back to a fresh list with nothing
    // moved.
    if (!yes || !Main::isPal(noAite)) {
        procAzk();
        return;
    }
    // The name is copied now, because the next line takes the companion out of its slot.
    const std::string nm = Main::getPal(noAite)->getName();
    Main::pal2azk(noAite);
    setResult(1);
    std::string text = Game::getString("azk0", {nm});
    // Counted after the move: with 5 usable places and 4 now filled, the second line says 1; at 0
    // that line is left out.
    const int left = Main::getSuuAbleAzk() - Main::getSuuAzk();
    if (left > 0) text += "\\n" + Game::getString("azk1", {left});
    message(text, &ThreadAzk::procAzk);
}

// ---- Withdraw ---------------------------------------------------------------------------------

void ThreadAzk::procPal() {
    Main::clearBmpEneWork();
    for (const auto& p : Main::azks)
        if (p) Main::addWorkAndToTail(Main::getImgJob(p->job));
    load(&ThreadAzk::procPal1, "procPal1");
}

void ThreadAzk::procPal1() {
    if (Main::getSuuAzk() <= 0) {
        message(Game::getString("azkerr2"), &ThreadAzk::endAzk);
        return;
    }
    makeMenu(CD_PAL, ROWS_PAL, 0);
    Softkey::push(Game::getString("modoru"), Game::getString("shousai"));
    menu->startCd(CD_PAL);
    waitMenu(&ThreadAzk::selPal, "selPal");
}

void ThreadAzk::selPal() {
    const int sk = Softkey::getResult();
    if (sk == 0) {
        endPal();
        return;
    }
    if (sk == 1) {
        Softkey::reset();
        // The soft key comes without a choice, so the cursor's position names the place.
        noAite = menu->getPos();
        if (!stored(noAite) || noAite >= Main::getSuuAbleAzk()) {
            waitMenu(&ThreadAzk::selPal, "selPal");
            return;
        }
        menu->pause(0);
        // A second pair goes over the list's own; detail pops it on the way back.
        Softkey::push(Game::getString("modoru"), Game::getString("next"));
        showDetail();
        return;
    }
    if (menu->getResult() < 0) {
        waitMenu(&ThreadAzk::selPal, "selPal");
        return;
    }
    const int place = menu->getResultCd();
    if (!stored(place)) {
        backToList();
        return;
    }
    menu->pause(0);
    // With a full party the companion stays in storage, and the message leads back to the list.
    if (Main::getSuuPal() >= Main::SUU_PAL) {
        message(Game::getString("azkerr3", {Main::SUU_PAL}), &ThreadAzk::backToList);
        return;
    }
    const Pal* p = Main::azk2pal(place);
    if (!p) {
        backToList();
        return;
    }
    // Set once somebody has really moved; later refusals in the same visit do not take it back.
    setResult(1);
    message(Game::getString("azk2", {p->getName()}), &ThreadAzk::backToList);
}

void ThreadAzk::backToList() {
    SceneEvent::stopText();
    menu->startCd(CD_PAL);
    waitMenu(&ThreadAzk::selPal, "selPal");
}

// Pops the pair that procPal1 pushed, so it must not run while the detail view's pair is still on
// top.
void ThreadAzk::endPal() {
    releaseMenu();
    Softkey::pop();
    endAzk();
}

void ThreadAzk::showDetail() {
    Main::spr->del();
    Main::spr->init(0, 0, Game::SCR_W, Game::SCR_H);
    Main::spr->startCd(CD_AZK_PAGE + noAite);
    SceneEvent::waitKey(false);
    wait();
    NEXT(detail);
}

// The double modulo keeps the place in range for negative steps: from place 0 of 5 with d -1, -1
// becomes 4. After n steps the search is back at noAite, so a lone companion finds itself; with no
// usable place noAite is returned unchanged.
int ThreadAzk::stepPlace(int d) const {
    const int n = Main::getSuuAbleAzk();
    for (int k = 1; k <= n; ++k) {
        const int at = ((noAite + d * k) % n + n) % n;
        if (stored(at)) return at;
    }
    return noAite;
}

void ThreadAzk::detail() {
    SceneEvent::stopWait();
    const int sk = Softkey::getResult();
    if (sk == 0) {
        Main::spr->del();
        Softkey::pop();
        // The list's own pair still holds the press that opened the view.
        Softkey::reset();
        menu->startCd(CD_PAL);
        waitMenu(&ThreadAzk::selPal, "selPal");
        return;
    }
    int d = 0;
    // Forward is tested first and wins when keys of both directions are held.
    if (sk == 1 || held(K_RIGHT) || held(K_DOWN)) d = 1;
    if (d == 0 && (held(K_UP) || held(K_LEFT))) d = -1;
    if (d != 0) {
        Softkey::reset();
        noAite = stepPlace(d);
        // Keeps the list's cursor on the companion being shown, ready for the return to it.
        menu->setPos(noAite);
        showDetail();
        return;
    }
    SceneEvent::waitKey(false);
    wait();
    NEXT(detail);
}

void ThreadAzk::clearStatics() {
    noAite = 0;
}

}  // namespace orv
