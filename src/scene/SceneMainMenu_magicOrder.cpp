// The magic order: a living companion's spells picked up and put down in other slots, or forgotten
// after a question. A companion's slots list its spells in order.
#include <string>

#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "task/TaskMenuNormal.h"

namespace orv {

// While a spell is picked up, or with none left, "del" is not offered.
void SceneMainMenu::setOrderKeys() {
    // Popping first makes this a swap of the top pair, so a pair must already be on the stack when
    // it is called.
    Softkey::pop();
    const bool del = posMgcChg < 0 && menuChgMgc->getSuuItem() > 0;
    Softkey::push(Game::getString("modoru"), del ? Softkey::Label(Game::getString("del")) : std::nullopt);
}

// Ends a carry, and does no harm when nothing is carried, since a negative posMgcChg skips the
// row. Two numbers describe the carried spell: menuPosMgcChg is its row in the list and posMgcChg
// its slot, -1 for none.
void SceneMainMenu::putDownMgc() {
    if (posMgcChg >= 0) menuChgMgc->getItemPos(menuPosMgcChg)->setAlive(true);
    posMgcChg = -1;
    Main::noMgcChgPaint = -1;
}

bool SceneMainMenu::refreshOrder() {
    setOrderKeys();
    sprDetail->repaint();
    menuChgMgc->repaint();
    menuChgMgc->startCd(5005);
    return wait(1120);
}

// The first choice picks a spell up, the second puts it down: choosing slot 1 and then slot 3
// calls changeMgc(1, 3). Choosing the same slot again changes nothing. The change must come before
// putDownMgc, which resets posMgcChg.
bool SceneMainMenu::chooseMgcSlot() {
    Pal* p = Main::getPal(noPalUse);
    const int ix = menuChgMgc->getResultCd();
    if (posMgcChg >= 0) {
        if (p && ix != posMgcChg) p->changeMgc(posMgcChg, ix);
        putDownMgc();
        return refreshOrder();
    }
    posMgcChg = ix;
    menuPosMgcChg = menuChgMgc->getPos();
    Main::noMgcChgPaint = p ? p->getMgc(ix) : -1;
    menuChgMgc->getItemPos(menuPosMgcChg)->setAlive(false);
    return refreshOrder();
}

// Polled while the question is open. Only answer 0 forgets the spell; with another answer, or no
// companion, the list restarts as it was.
bool SceneMainMenu::forgetAsked() {
    if (const TaskMenu* q = SceneThread::getMenuConfirm(); q && q->getResult() < 0) return wait(1150);
    const int answer = SceneThread::stopMenuConfirm();
    Pal* p = Main::getPal(noPalUse);
    if (answer != 0 || !p) {
        menuChgMgc->startCd(5005);
        return wait(1120);
    }
    p->forgetMgc(noMgcDel);
    sprDetail->repaint();
    // The rows were built from the spells before the loss, so the list is dropped and made anew.
    menuChgMgc.drop();
    Softkey::pop();
    makeMenuMagic(menuChgMgc, noPalUse, 5005, sprMenuChgMgc.get(), nullptr);
    setOrderKeys();
    return wait(1120);
}

bool SceneMainMenu::askForget() {
    // The slot is kept in noMgcDel because forgetAsked needs it frames later. The caller has
    // checked that a row is under the cursor.
    menuChgMgc->pause(0);
    noMgcDel = menuChgMgc->getItem()->getCd();
    const Pal* p = Main::getPal(noPalUse);
    const int mgc = p ? p->getMgc(noMgcDel) : -1;
    const std::string nm = mgc >= 0 && static_cast<size_t>(mgc) < Main::NM_MGC.size()
                               ? Main::NM_MGC[static_cast<size_t>(mgc)]
                               : "";
    SceneThread::startMenuConfirm(Game::getString("mngmgcdel", {nm}))->setPos(1);
    return wait(1150);
}

// Phase 1100 opens the companion list, 1110 waits for a companion, 1120 works on its spells, 1150
// waits for the answer and 1190 leaves.
bool SceneMainMenu::updateMagicOrder() {
    const int sk = Softkey::getResult();
    switch (phase) {
        case 1100:
            posMgcChg = -1;
            Main::noMgcChgPaint = -1;
            Softkey::push(Game::getString("modoru"), std::nullopt);
            menuPal->startCd(1000);
            return wait(1110);
        case 1110:
            if (sk == 0) {
                menuPal->pause(1);
                Softkey::pop();
                posMgcChg = -1;
                Main::noMgcChgPaint = -1;
                return goTo(1190);
            }
            if (menuPal->getResult() < 0 || !selectCaster()) return wait(1110);
            posMgcChg = -1;
            Main::noMgcChgPaint = -1;
            showMagicHead(5005);
            makeMenuMagic(menuChgMgc, noPalUse, 5005, sprMenuChgMgc.get(), nullptr);
            setOrderKeys();
            return wait(1120);
        case 1120:
            // With a spell in hand the back key only puts it down; a second press closes the list.
            if (sk == 0 && posMgcChg >= 0) {
                putDownMgc();
                return refreshOrder();
            }
            if (sk == 0) return closeSpellList(menuChgMgc, 1110);
            if (sk == 1 && menuChgMgc->getItem()) return askForget();
            if (sk == 1) Softkey::reset();
            if (menuChgMgc->getResult() < 0) return wait(1120);
            return chooseMgcSlot();
        case 1150:
            return forgetAsked();
        case 1190:
            return backToConfig();
    }
    return true;
}

}  // namespace orv
