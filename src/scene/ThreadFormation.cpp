/*
 * Lets the player settle the party order in two rounds: first the battle members, within limits on
 * total size and head count, then the order of those left over. Each pick moves one companion from
 * aryZans, the ones still on offer, to aryPals, the ones chosen, and the list is reopened until
 * the round is settled. Main::palSort stays as it was until the battle members are confirmed, so
 * backing out restores the saved battle flags and leaves the order alone. After that there is no
 * way back: the reserve round, skipped when at most one companion is left, ends in close().
 */
#include "scene/ThreadFormation.h"

#include <algorithm>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "task/TaskMenuNormal.h"

namespace orv {

ThreadFormation::ThreadFormation() = default;

ThreadFormation::~ThreadFormation() {
    menu.drop();
    if (sprPanel) sprPanel->del();
}

int ThreadFormation::sizeOf(int no) {
    const Pal* p = Main::getPal(no);
    if (!p) throw GameError("ThreadFormation: no companion in slot " + std::to_string(no));
    return at(Main::INF_JOB, p->job, "job")[Main::IJ_SIZE].asInt();
}

// ---- Lists, soft keys and messages -------------------------------------------------------------

void ThreadFormation::showList(int pos, bool active) {
    menu.openDrawn(
        aryZans, CD_LIST,
        {.x = W_PANEL, .y = 0, .w = Game::SCR_W - W_PANEL, .h = Game::SCR_H, .rows = SUU_PAGE_ROW});
    // Taking the last of 4 rows leaves 3, so position 3 is pulled back to 2.
    menu->setPos(std::min(pos, static_cast<int>(aryZans.size()) - 1));
    if (active)
        menu->startCd(CD_LIST);
    else
        menu->pause(0);
}

void ThreadFormation::dropList() {
    menu.drop();
}

void ThreadFormation::setSoft(std::optional<std::string> left, std::optional<std::string> right) {
    // The screen keeps at most one pair of its own on the stack: a new pair replaces it, and
    // softPushed stops dropSoft from popping a pair that belongs to another screen.
    if (softPushed) Softkey::pop();
    Softkey::push(std::move(left), std::move(right));
    softPushed = true;
}

void ThreadFormation::dropSoft() {
    if (softPushed) Softkey::pop();
    softPushed = false;
}

void ThreadFormation::waitList() {
    Bamen::setPause(true);
    wait();
}

void ThreadFormation::message(const std::string& text, plat::co::Step step) {
    SceneThread::startText(text);
    wait();
    next([step = std::move(step)] {
        SceneEvent::stopText();
        Layer::repaintAll();
        step();
    });
}

// ---- Opening and the battle members -------------------------------------------------------------

void ThreadFormation::run() {
    ThreadCommon::run();
    keiSize = 0;
    posMenu = 0;
    svSuuSuzu = Main::getSuuItmEquipParty(Main::NO_ITEM_SUZU);
    setSoft(std::nullopt, std::nullopt);
    message(Game::getString("frm5", {Main::SUU_PARTY}), [this] { procOpen(); });
}

void ThreadFormation::procOpen() {
    strTitle = "frmsnk";
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        Pal* p = Main::getPal(i);
        svFlgs[static_cast<size_t>(i)] = p && p->flgBtl;
        if (p) p->flgBtl = false;
    }
    if (!sprPanel) sprPanel = std::make_unique<Layer>();
    procBtlStart();
}

void ThreadFormation::procBtlStart() {
    aryZans.clear();
    // palSort marks free places with a negative number; the others give the list its present
    // order.
    for (int no : Main::palSort)
        if (no >= 0 && Main::isPal(no)) aryZans.push_back(no);
    aryPals.clear();
    keiSize = 0;
    posMenu = 0;
    sprPanel->init(0, 0, W_PANEL, Game::SCR_H);
    sprPanel->startCd(CD_PANEL);
    showList(0, true);
    setSoft(Game::getString("modoru"), Game::getString("kettei"));
    waitList();
    NEXT(procBtlAnswer);
}

void ThreadFormation::procBtlAnswer() {
    const int sk = Softkey::getResult();
    if (sk == 0) {
        dropList();
        sprPanel->del();
        dropSoft();
        for (int i = 0; i < Main::SUU_PAL; ++i)
            if (Pal* p = Main::getPal(i)) p->flgBtl = svFlgs[static_cast<size_t>(i)];
        return;
    }
    if (sk == 1) {
        Softkey::reset();
        confirmBtl();
        return;
    }
    if (!menu || menu->getResult() < 0) {
        waitList();
        NEXT(procBtlAnswer);
        return;
    }
    const int no = menu->getResultCd();
    const int pos = menu->getPos();
    const int size = sizeOf(no);
    // Tested before anything is moved, so a refused companion stays on the list. With a limit of
    // 6, say, and 5 used, a size of 2 makes 7 and is refused.
    if (keiSize + size > Main::MAX_SIZE) {
        menu->pause(0);
        setSoft(std::nullopt, std::nullopt);
        message(Game::getString("frmszov"), [this] { procErrEnd(); });
        return;
    }
    keiSize += size;
    aryZans.erase(std::find(aryZans.begin(), aryZans.end(), no));
    aryPals.push_back(no);
    sprPanel->repaint();
    // The choice confirms itself once nobody is left or a limit is reached.
    if (aryZans.empty() || keiSize >= Main::MAX_SIZE || static_cast<int>(aryPals.size()) >= Main::SUU_PARTY) {
        confirmBtl();
        return;
    }
    posMenu = pos;
    showList(posMenu, true);
    waitList();
    NEXT(procBtlAnswer);
}

void ThreadFormation::confirmBtl() {
    // Also false for an empty choice, so confirming with nobody chosen gets the same message.
    const bool alive = std::any_of(aryPals.begin(), aryPals.end(), [](int no) {
        const Pal* p = Main::getPal(no);
        return p && p->isAlive();
    });
    if (!alive) {
        if (menu) menu->pause(0);
        setSoft(std::nullopt, std::nullopt);
        message(Game::getString("frmerr"), [this] { procErrEnd(); });
        return;
    }
    for (int no : aryPals) Main::getPal(no)->flgBtl = true;
    // Kept apart because procZanStart clears aryPals to gather the reserve.
    aryBtl = aryPals;
    Main::palSort.fill(-1);
    std::copy(aryBtl.begin(), aryBtl.end(), Main::palSort.begin());
    dropList();
    sprPanel->del();
    dropSoft();
    if (aryZans.size() > 1) {
        procZanStart();
        return;
    }
    // A single leftover has no order to choose and goes right behind: with 3 battle members, to
    // index 3.
    if (!aryZans.empty()) Main::palSort[aryBtl.size()] = aryZans.front();
    close();
}

void ThreadFormation::procErrEnd() {
    // Everyone was chosen and none is alive, so no row is left to add and the round starts over.
    // Otherwise the earlier picks stand and the player goes on adding.
    if (aryZans.empty()) {
        dropList();
        procBtlStart();
        return;
    }
    setSoft(Game::getString("modoru"), Game::getString("kettei"));
    menu->startCd(CD_LIST);
    waitList();
    NEXT(procBtlAnswer);
}

// ---- The reserve ------------------------------------------------------------------------------

void ThreadFormation::procZanStart() {
    aryPals.clear();
    showList(0, false);
    // No left key: the battle members are already written to palSort and cannot be taken back
    // here.
    setSoft(std::nullopt, Game::getString("kettei"));
    message(Game::getString("frmzan"), [this] { procZanShown(); });
}

void ThreadFormation::procZanShown() {
    strTitle = "fsnk";
    sprPanel->init(0, 0, W_PANEL, Game::SCR_H);
    sprPanel->startCd(CD_PANEL);
    // "kettei" pressed while the message was read settles the reserve as it stands.
    if (Softkey::getResult() == 1) {
        Softkey::reset();
        settleZan();
        return;
    }
    menu->startCd(CD_LIST);
    waitList();
    NEXT(procZanAnswer);
}

void ThreadFormation::procZanAnswer() {
    if (Softkey::getResult() == 1) {
        Softkey::reset();
        settleZan();
        return;
    }
    if (!menu || menu->getResult() < 0) {
        waitList();
        NEXT(procZanAnswer);
        return;
    }
    const int no = menu->getResultCd();
    const int pos = menu->getPos();
    aryZans.erase(std::find(aryZans.begin(), aryZans.end(), no));
    aryPals.push_back(no);
    sprPanel->repaint();
    if (aryZans.empty()) {
        settleZan();
        return;
    }
    showList(pos, true);
    waitList();
    NEXT(procZanAnswer);
}

void ThreadFormation::settleZan() {
    dropList();
    sprPanel->del();
    dropSoft();
    Main::palSort.fill(-1);
    size_t i = 0;
    // Battle members, then the reserve as picked, then those not picked in their former order: {4,
    // 1}, {3} and {0, 2} give 4, 1, 3, 0, 2.
    for (const auto* part : {&aryBtl, &aryPals, &aryZans})
        for (int no : *part)
            if (i < Main::palSort.size()) Main::palSort[i++] = no;
    close();
}

void ThreadFormation::close() {
    Main::initCmnd();
    // Only a rise from none to at least one calls initEnc; a count already above zero at the start
    // does not.
    if (svSuuSuzu == 0 && Main::getSuuItmEquipParty(Main::NO_ITEM_SUZU) > 0) SceneField::initEnc();
    Main::recovPalSort();
}

void ThreadFormation::clearStatics() {
    strTitle.clear();
    aryPals.clear();
}

}  // namespace orv
