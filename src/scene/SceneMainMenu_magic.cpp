// The main menu's magic screen: a living caster, its spell list, and casting in the field on one
// companion, on the whole party, on the caster itself, warps and stealth, each paid in MP.
#include <algorithm>
#include <string>

#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMainMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

// The spell list begins at 92 and is five rows of 20 plus the frame high; the description starts
// right where it ends, so a change in rows moves both.
constexpr int Y_MGC = 92, ROWS_MGC = 5, H_MGC = ROWS_MGC * 20 + 2 * Main::H_WAKU;
constexpr int Y_DESC = Y_MGC + H_MGC;
constexpr int H_STRIP = 4 * Main::NY_LINE + 2 * Main::H_WAKU + 2 * Main::H_MOJI;
constexpr int W_STRIP = 80;
constexpr int H_WORP = 200, ROWS_WORP = 10;

// Gives -1 for a spell or column outside the table, which matches no kind or target below and
// which costMgc turns into a cost of 0.
int mgcCol(int mgc, int col) {
    if (mgc < 0 || static_cast<size_t>(mgc) >= Main::INF_MGC.size()) return -1;
    const Row& r = Main::INF_MGC[static_cast<size_t>(mgc)];
    return static_cast<size_t>(col) < r.size() ? r[col].asInt() : -1;
}

// Null counts as not alive, so callers need no test of their own for an empty slot.
bool alive(const Pal* p) {
    return p && p->isAlive();
}

Pal* palAt(int slot) {
    return slot >= 0 && slot < Main::SUU_PAL ? Main::getPal(slot) : nullptr;
}

}  // namespace

// ---- Shared with the magic order -----------------------------------------------------------------

void SceneMainMenu::makeMenuMagic(MenuLease& lease, int slot, int cd, LayerMenu* layer,
                                  const std::string* right) {
    // Fills the leased menu with the companion's spells in two columns, leaving out slots that
    // hold -1. It also pushes a soft key level, with a right key only if a label is passed, and
    // whoever drops the lease pops it. Without a companion the list is simply empty.
    const Pal* p = Main::getPal(slot);
    TaskMenuNormal* m = &lease.take(layer);
    for (int ix = 0; p && ix < Pal::SUU_MGC; ++ix) {
        const int mgc = p->getMgc(ix);
        if (mgc == -1) continue;
        // The entry code depends on the view: 5000 gets the spell number, other codes the
        // companion's spell slot. Spells 12, -1, 30 give 12 and 30 in the first case, 0 and 2 in
        // the second.
        m->addItem(cd == 5000 ? mgc : ix);
        m->getItemPos(m->getSuuItem() - 1)->setAlive(true);
    }
    m->setSuuColum(2);
    m->setPageCR(2, ROWS_MGC);
    m->startView(0, Y_MGC, Game::SCR_W, H_MGC);
    layer->setYohaku(Main::W_WAKU, Main::H_WAKU);
    m->startCd(cd);
    Softkey::push(Game::getString("modoru"), right ? Softkey::Label(*right) : std::nullopt);
}

// Opens the companion's details over the whole screen and the description below the spell list,
// with no item chosen. closeMagicHead takes both away again.
void SceneMainMenu::showMagicHead(int cd) {
    sprDetail->init(0, 0, Game::SCR_W, Game::SCR_H);
    sprDetail->startCd(cd);
    Main::noItmPaint = -1;
    Main::sprItem->init(0, Y_DESC, Game::SCR_W, Game::SCR_H - Y_DESC);
    Main::sprItem->startCd(5010);
}

void SceneMainMenu::closeMagicHead() {
    sprDetail->del();
    Main::sprItem->del();
}

// Back from a spell list to the companion list, its cursor on the companion.
bool SceneMainMenu::closeSpellList(MenuLease& list, int next) {
    // Pops only the spell list's soft key level; the companion list's own stays open underneath.
    // The cursor is restored from posPalUse, which nextCaster may have moved since the list was
    // entered.
    closeMagicHead();
    list.drop();
    Softkey::pop();
    sprMenu->repaint();
    Main::spr2->repaint();
    menuPal->setPos(posPalUse);
    menuPal->startCd(1000);
    return wait(next);
}

// Enter on the companion list: a living companion becomes the one shown; a fallen one is refused
// and the list stays active.
bool SceneMainMenu::selectCaster() {
    const int slot = menuPal->getResultCd();
    if (!alive(Main::getPal(slot))) {
        menuPal->startCd(1000);
        return false;
    }
    menuPal->pause(0);
    // The position in the list and the party slot are kept apart: posPalUse restores the cursor,
    // noPalUse finds the companion.
    posPalUse = menuPal->getPos();
    noPalUse = slot;
    Main::noPalPaint = slot;
    return true;
}

// ---- Magic screen --------------------------------------------------------------------------------

void SceneMainMenu::startMagicOrder() {
    setPhase(1100);
}

// A spell without a cost in the table gives -1, which would add MP when subtracted; it counts as
// 0.
int SceneMainMenu::costMgc() const {
    return std::max(0, mgcCol(noMgcUse, Main::IM_USE));
}

// Searches from the current caster onwards and wraps around: of three with position 2 shown, 0 and
// 1 are tried before 2 itself. If nobody is alive the same one is shown again. The spell list is
// dropped and its soft key level popped before the new list is made.
bool SceneMainMenu::nextCaster() {
    const std::string strNext = Game::getString("next");
    const int n = menuPal->getSuuItem();
    for (int i = 1; i <= n; ++i) {
        const int pos = (posPalUse + i) % n;
        const int slot = menuPal->getItemPos(pos)->getCd();
        if (!alive(Main::getPal(slot))) continue;
        posPalUse = pos;
        noPalUse = slot;
        break;
    }
    menuPal->setPos(posPalUse);
    Main::noPalPaint = noPalUse;
    sprDetail->repaint();
    menuEquip.drop();
    Softkey::pop();
    makeMenuMagic(menuEquip, noPalUse, 5000, sprMenuEquip.get(), &strNext);
    return wait(520);
}

// Lifts the companion list above the spell list and keeps its old priority for backToSelMgc. The
// caller has to push the soft keys first, as backToSelMgc pops one level.
void SceneMainMenu::startMgcTarget(int panel) {
    svPrioMgcPal = sprPal->getPrio();
    sprPal->changePrio(sprMenuEquip->getPrio() + 1);
    menuPal->startCd(1000);
    Main::noItmPaint = noMgcUse;
    Main::spr->init(0, 0, W_STRIP, H_STRIP);
    Main::spr->startCd(panel);
}

bool SceneMainMenu::backToSelMgc() {
    Softkey::pop();
    menuPal->pause(0);
    // Choosing a target moved the companion cursor, so it is put back on the caster before the
    // spell list resumes.
    menuPal->setPos(posPalUse);
    sprPal->changePrio(svPrioMgcPal);
    menuEquip->startCd(5000);
    Main::spr->del();
    Layer::repaintAll();
    return wait(520);
}

// Enter on a spell the caster may cast here and can pay for.
bool SceneMainMenu::castMagic() {
    // Phase 520 has already checked that the caster lives, can use the spell and can pay for it,
    // so the caster is used here without a test. Where a choice is still to come, MP is paid only
    // after it, so backing out costs nothing.
    Pal* caster = palAt(noPalUse);
    const int mgc = noMgcUse;
    const int kind = mgcCol(mgc, Main::IM_KIND);
    const int tgt = mgcCol(mgc, Main::IM_TGT);
    menuEquip->pause(0);
    if (kind == 1 || kind == 4) {
        startMenuWorp(H_WORP, ROWS_WORP);
        return wait(560);
    }
    if (kind == 2) {
        Main::stepNow = -100;
        Main::playSe(12);
        caster->subMp(costMgc());
        SceneEvent::startText(Game::getString("koso"));
        return wait(590);
    }
    if (tgt == Main::TO_PAL1 || tgt == Main::TO_DIE1) {
        Softkey::push(Game::getString("modoru"), std::nullopt);
        startMgcTarget(5030);
        setMenuPalDefo(mgc);
        return wait(530);
    }
    if (tgt == Main::TO_PALS || tgt == Main::TO_DIES) {
        Softkey::push(Game::getString("modoru"), Game::getString("zentai"));
        startMgcTarget(5040);
        return wait(540);
    }
    // Cast at once, and paid only if it would do something. In either case, as for a spell no
    // branch above handles, control goes back to the spell list.
    if (tgt == Main::TO_ME && Main::usableMgcFieldTo(mgc, caster)) {
        Main::playSe(12);
        caster->subMp(costMgc());
        Main::doMgcFieldTo(mgc, caster, *caster);
        sprDetail->repaint();
    }
    menuEquip->startCd(5000);
    return wait(520);
}

bool SceneMainMenu::endMagicWarp(int k) {
    Main::playSe(12);
    // The MP is taken now that the destination is settled. Afterwards three soft key levels have
    // to be popped: stopMenuWorp takes its own, the two pops below those of the spell list and the
    // companion list.
    if (Pal* caster = palAt(noPalUse)) caster->subMp(costMgc());
    stopMenuWorp();
    closeMagicHead();
    menuEquip.drop();
    Softkey::pop();
    Softkey::pop();
    endScene(-100 - k);
    return true;
}

// Pays once for the whole party, then lets phase 542 work through the companions. If the caster
// can't pay or the spell would help nobody, the screen stays in 540.
bool SceneMainMenu::castOnAll() {
    Softkey::reset();
    Pal* caster = palAt(noPalUse);
    if (alive(caster) && costMgc() <= caster->getMp() && Main::usableMgcFieldTo(noMgcUse, nullptr)) {
        Main::playSe(12);
        caster->subMp(costMgc());
        menuPal->pause(1);
        initPalAll(542);
        nextPalAll();
        return true;
    }
    return wait(540);
}

// Runs one step of the magic screen: 510 waits for the caster, 520 for the spell, 530 for one
// target, 540 for the party and 560 for a warp. 542 and 543 belong to the walk over the party, and
// 590 clears the stealth message.
bool SceneMainMenu::updateMagic() {
    const int sk = Softkey::getResult();
    Pal* caster = palAt(noPalUse);
    const std::string strNext = Game::getString("next");
    switch (phase) {
        case 500:
            Softkey::push(Game::getString("modoru"), std::nullopt);
            menuPal->startCd(1000);
            return wait(510);
        case 510:
            if (sk == 0) {
                menuPal->pause(1);
                Softkey::pop();
                return restartMain();
            }
            // selectCaster reads the list's answer, so it may only run once there is one; the
            // order of the two tests sees to that.
            if (menuPal->getResult() < 0 || !selectCaster()) return wait(510);
            showMagicHead(5000);
            makeMenuMagic(menuEquip, noPalUse, 5000, sprMenuEquip.get(), &strNext);
            return wait(520);
        case 520: {
            if (sk == 0) return closeSpellList(menuEquip, 510);
            if (sk == 1) return nextCaster();
            if (menuEquip->getResult() < 0) return wait(520);
            noMgcUse = menuEquip->getResultCd();
            if (!alive(caster) || !Main::usableMgcBtlOrField(noMgcUse) || costMgc() > caster->getMp()) {
                menuEquip->startCd(5000);
                return wait(520);
            }
            return castMagic();
        }
        case 530: {
            if (sk == 0) return backToSelMgc();
            if (menuPal->getResult() < 0) return wait(530);
            Pal* p = Main::getPal(menuPal->getResultCd());
            // The target list stays open for further casts, so life and MP are checked each time.
            // With 10 MP and a cost of 4, two casts succeed and the third is refused at 2 MP.
            if (alive(caster) && p && costMgc() <= caster->getMp() && Main::usableMgcFieldTo(noMgcUse, p)) {
                Main::playSe(12);
                caster->subMp(costMgc());
                Main::doMgcFieldTo(noMgcUse, caster, *p);
                Main::spr->repaint();
            }
            menuPal->startCd(1000);
            return wait(530);
        }
        case 540:
            if (sk == 0) return backToSelMgc();
            if (sk == 1) return castOnAll();
            if (menuPal->getResult() >= 0) menuPal->startCd(1000);
            return wait(540);
        case 542:
            // The MP was taken in castOnAll, so this only applies the effect, and skips companions
            // it wouldn't work on.
            if (palNow && Main::usableMgcFieldTo(noMgcUse, palNow))
                Main::doMgcFieldTo(noMgcUse, caster, *palNow);
            menuPal->repaint();
            nextPalAll();
            return true;
        case 543:
            Main::spr->repaint();
            menuPal->startCd(1000);
            return wait(540);
        case 560:
            // Backing out of the destinations costs no MP, as endMagicWarp alone takes it.
            if (sk == 0) {
                stopMenuWorp();
                Layer::repaintAll();
                menuEquip->startCd(5000);
                return wait(520);
            }
            if (menuWorp->getResult() < 0) return wait(560);
            return endMagicWarp(menuWorp->getResultCd());
        case 590:
            SceneEvent::stopText();
            Layer::repaintAll();
            menuEquip->startCd(5000);
            return wait(520);
    }
    return true;
}

}  // namespace orv
