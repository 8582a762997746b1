// The main menu's item screen: the kind tabs and their sorted lists, the sort keys, and the field
// use of items: one target, the whole party, seeds, warps, stealth, the treasures and the lineage
// book.
#include <algorithm>

#include "Cell.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadJob.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

// The lists and the tabs fill the band from 20 to 180, tabs 64 wide at the left, and the
// description takes the rest of the screen below. H_SEED is the height of the stat preview, eight
// text lines and two more.
constexpr int Y_LIST = 20, H_LIST = 160, W_TAB = 64, ROWS_LIST = 7;
constexpr int H_SEED = 8 * Main::NY_LINE + 2;

// A column of the spell table, or -1 when the spell number or the column lies outside it. An item
// without a valid spell therefore matches none of the kinds tested in useItem.
int mgcCol(int mgc, int col) {
    if (mgc < 0 || static_cast<size_t>(mgc) >= Main::INF_MGC.size()) return -1;
    const Row& r = Main::INF_MGC[static_cast<size_t>(mgc)];
    return static_cast<size_t>(col) < r.size() ? r[col].asInt() : -1;
}

int kindOfItem(int no) {
    return Main::getItmCol(no, Main::II_KIND);
}

}  // namespace

// Gives null for a kind out of range, so callers have to test the result; the lists themselves
// stay owned by the scene.
TaskMenuNormal* SceneMainMenu::getMenuItems(int kind) const {
    return kind >= 0 && kind < SUU_KIND ? menuItems[static_cast<size_t>(kind)].get() : nullptr;
}

// The kind under the tab cursor, clamped so that it can index the per-kind arrays directly.
int SceneMainMenu::kindNow() const {
    return std::clamp(menuItemKind->getPos(), 0, SUU_KIND - 1);
}

TaskMenuNormal* SceneMainMenu::listNow() const {
    return menuItems[static_cast<size_t>(kindNow())].get();
}

// Fills one kind's list from Main::aryItmSort, so Main::sortItem has to run for that kind first.
// The cursor goes back to the top and the list is left paused: a caller that wants input on it
// must start it again.
void SceneMainMenu::buildKind(int kind) {
    TaskMenuNormal* m = menuItems[static_cast<size_t>(kind)].get();
    LayerMenu* l = sprMenuItems[static_cast<size_t>(kind)].get();
    // Taken before the stop and the new view, so that a list rebuilt while on screen keeps its
    // place among the layers. -1 marks a layer that wasn't alive and has no place to restore.
    const int prio = l->isAlive() ? l->getPrio() : -1;
    m->stop();
    m->init();
    m->setLayer(l);
    for (const auto& r : Main::aryItmSort[static_cast<size_t>(kind)]) m->addItem(r.no);
    m->setPageRow(ROWS_LIST);
    m->setCd(3000);
    m->startView(W_TAB, Y_LIST, Game::SCR_W - W_TAB, H_LIST);
    l->setYohaku(Main::W_WAKU, Main::H_WAKU);
    if (prio >= 0) l->changePrio(prio);
    m->setPos(0);
    m->startCd(3000);
    m->pause(0);
}

// Works on the scene held in instance, and does nothing when there is none or the kind is out of
// range. The range test here is what showKind relies on.
void SceneMainMenu::changeKindItem(int kind) {
    SceneMainMenu* s = instance;
    if (!s || kind < 0 || kind >= SUU_KIND) return;
    s->showKind(kind);
}

// Takes all lists off the screen and brings back the one wanted, so two kinds can't overlap. The
// description follows the entry under that list's cursor, or shows no item, -1, when the list is
// empty.
void SceneMainMenu::showKind(int kind) {
    for (auto& l : sprMenuItems) l->del();
    LayerMenu* l = sprMenuItems[static_cast<size_t>(kind)].get();
    l->start();
    l->setTypeRest();
    const MenuItem* itm = menuItems[static_cast<size_t>(kind)]->getItem();
    Main::noItmPaint = itm ? itm->getCd() : -1;
    Layer::repaintAll();
}

// Sorts and builds all kinds up front, each layer removed again right after its build, then opens
// the heading, the description and the tabs. The tabs begin at kind 0. The soft key level pushed
// last is popped when the tabs are left.
void SceneMainMenu::openItems() {
    Main::initSortItem();
    for (int k = 0; k < SUU_KIND; ++k) {
        Main::sortItem(k);
        buildKind(k);
        sprMenuItems[static_cast<size_t>(k)]->del();
    }
    Main::sprItemTop->init(0, 0, Game::SCR_W, Y_LIST);
    Main::sprItemTop->startCd(3020);
    Main::sprItem->init(0, Y_LIST + H_LIST, Game::SCR_W, Game::SCR_H - Y_LIST - H_LIST);
    Main::sprItem->startCd(3000);
    menuItemKind->init();
    menuItemKind->setLayer(sprMenuItemKind.get());
    for (int k = 0; k < SUU_KIND; ++k) menuItemKind->addItem(k);
    menuItemKind->setPageRow(SUU_KIND);
    menuItemKind->startView(0, Y_LIST, W_TAB, H_LIST);
    sprMenuItemKind->setYohaku(Main::W_WAKU, Main::H_WAKU);
    const auto texts = Game::getStrAry0("NM_KIND_ITEM");
    // One label per kind is added even if the text table is too short, so labels and entries keep
    // the same index.
    for (int k = 0; k < SUU_KIND; ++k)
        sprMenuItemKind->addMoji(static_cast<size_t>(k) < texts.size() ? texts[static_cast<size_t>(k)] : "");
    menuItemKind->setPos(0);
    menuItemKind->startCd(3010);
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

// Stops the lists but doesn't touch the soft keys, since the number of open levels differs: one
// when leaving from the tabs, two after a warp was chosen.
void SceneMainMenu::closeItems() {
    Main::sprItemTop->del();
    Main::sprItem->del();
    menuItemKind->stop();
    for (auto& m : menuItems) m->stop();
}

// Used after an item may have been spent: the current kind is sorted and built afresh, since an
// entry may be gone, and its list gets the input back with the cursor at the top.
void SceneMainMenu::rebuildKindActive() {
    const int k = kindNow();
    Main::initSortItem();
    Main::sortItem(k);
    buildKind(k);
    Main::noItmPaint = listNow()->getItem() ? listNow()->getItem()->getCd() : -1;
    listNow()->startCd(3000);
}

// Moves input to the companion list and lifts it just above the item list: with the item list at
// priority 30, it goes to 31. Its old priority is kept for stopPalTarget. The caller pushes the
// soft keys before this and sets the panel's code on Main::spr after it.
void SceneMainMenu::startPalTarget(int cd, bool defo) {
    svPrioMenuPal = sprPal->getPrio();
    sprPal->changePrio(sprMenuItems[static_cast<size_t>(kindNow())]->getPrio() + 1);
    menuPal->startCd(cd);
    if (defo) setMenuPalDefo(Main::getItmCol(noItemUse, Main::II_MGC));
    Main::noItmPaint = noItemUse;
    Main::spr->init(0, Y_LIST, W_TAB + 16, H_LIST);
    Main::spr->start();
}

// Undoes startPalTarget, including the soft key level its caller pushed, and hands the input back
// to the item list. It must not run without a startPalTarget before it, or an old priority would
// be restored and a wrong level popped.
void SceneMainMenu::stopPalTarget() {
    Softkey::pop();
    menuPal->pause(1);
    sprPal->changePrio(svPrioMenuPal);
    Main::spr->del();
    Main::sprUpSts->del();
    listNow()->startCd(3000);
    Layer::repaintAll();
}

// Puts the cursor on the first companion the spell would work on. If it works on none, the cursor
// stays where it was.
void SceneMainMenu::setMenuPalDefo(int mgc) {
    for (int i = 0; i < menuPal->getSuuItem(); ++i) {
        const int slot = menuPal->getItemPos(i)->getCd();
        if (Main::usableMgcFieldTo(mgc, Main::getPal(slot))) {
            menuPal->setPos(i);
            return;
        }
    }
}

// Prepares a walk over the party for nextPalAll. phaseNext is run once per companion and phaseNext
// + 1 once after the last, so both must exist as cases: 342 and 343 for items, 542 and 543 for
// spells. The walk starts at -1 because nextPalAll counts up before it looks.
void SceneMainMenu::initPalAll(int phaseNext) {
    phasePalAll = phaseNext;
    noPalNow = -1;
}

// Steps to the next filled slot and sets the phase itself, which is why its callers return without
// a wait. With companions in slots 0 and 2, started by initPalAll(342), the phases run 342, 342,
// 343. After the last one palNow is null.
bool SceneMainMenu::nextPalAll() {
    while (++noPalNow < Main::SUU_PAL) {
        if (!Main::isPal(noPalNow)) continue;
        palNow = Main::getPal(noPalNow);
        phase = phasePalAll;
        return true;
    }
    palNow = nullptr;
    phase = phasePalAll + 1;
    return true;
}

// Shared by items and spells, which differ in the height and the rows they pass. With 8 rows and
// two columns a page holds 16 destinations. The code of an entry is its index in Main::worps, cut
// off at MAX_SUU_WORP. The soft key level is popped by stopMenuWorp.
void SceneMainMenu::startMenuWorp(int h, int rows) {
    menuWorp.take(sprMenuWorp.get());
    const int n = std::min(static_cast<int>(Main::worps.size()), MAX_SUU_WORP);
    for (int k = 0; k < n; ++k) menuWorp->addItem(k);
    menuWorp->setSuuColum(2);
    menuWorp->setPageCR(2, rows);
    menuWorp->startView(0, 0, Game::SCR_W, h);
    sprMenuWorp->setYohaku(Main::W_WAKU, Main::H_WAKU);
    for (int k = 0; k < n; ++k) {
        // A map number outside the table gives an empty name instead of skipping the label, so the
        // labels stay in step with the entries.
        const int map = Main::getWorpColum(k, 3);
        std::string nm;
        if (map >= 0 && static_cast<size_t>(map) < Main::MAP_INF.size()) {
            const Row& r = Main::MAP_INF[static_cast<size_t>(map)];
            if (static_cast<size_t>(Main::MI_NAME) < r.size()) nm = r[Main::MI_NAME].str();
        }
        sprMenuWorp->addMoji(nm);
    }
    menuWorp->start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

void SceneMainMenu::stopMenuWorp() {
    menuWorp.drop();
    sprMenuWorp->del();
    Softkey::pop();
}

// Starts the use of noItemUse, which itemAnswered has set after checking stock and usability, with
// the list paused. The single items known by number are tested first, then the kind. Each branch
// sets the phase that continues the work; an item that fits none falls to the end, where the list
// is started again.
void SceneMainMenu::useItem() {
    const int no = noItemUse;
    // The job runs as a sub step, and phase 1302 picks the screen up again afterwards.
    if (no == Main::NO_ITEM_KEIZU0) {
        runSub(std::make_shared<ThreadJob>(ThreadJob::MD_KEIZU, KEIZU_JOB), 1302);
        return;
    }
    // Only a message is shown; nothing is taken from the stock.
    if (std::find(Main::NO_ITEM_HIHOUS.begin(), Main::NO_ITEM_HIHOUS.end(), no) !=
        Main::NO_ITEM_HIHOUS.end()) {
        SceneEvent::startText(Game::getString("use_hihou"));
        wait(390);
        return;
    }
    const int kind = kindOfItem(no);
    if (kind == 3) {
        const int mgc = Main::getItmCol(no, Main::II_MGC);
        const int mk = mgcCol(mgc, Main::IM_KIND);
        const int tgt = mgcCol(mgc, Main::IM_TGT);
        // The item is not spent yet. warpAnswered takes it once a destination is chosen, so
        // backing out costs nothing.
        if (mk == 1 || mk == 4) {
            startMenuWorp(152, 8);
            wait(380);
            return;
        }
        // There is nothing to choose, so the item is spent at once. Phase 390 then clears the
        // message and rebuilds the list, where the item may have disappeared.
        if (mk == 2) {
            Main::stepNow = -100;
            Main::decItem(no, 1);
            Main::playSe(12);
            SceneEvent::startText(Game::getString("koso"));
            wait(390);
            return;
        }
        // One companion is picked, so the cursor is set to the first who would benefit. The item
        // is spent in itemTargetAnswered.
        if (tgt == Main::TO_PAL1 || tgt == Main::TO_DIE1) {
            Softkey::push(Game::getString("modoru"), std::nullopt);
            startPalTarget(1000, true);
            Main::spr->setCd(3030);
            Main::spr->repaint();
            wait(312);
            return;
        }
        // No cursor default is asked for here, since the right soft key and not the cursor
        // triggers the use.
        if (tgt == Main::TO_PALS || tgt == Main::TO_DIES) {
            Softkey::push(Game::getString("modoru"), Game::getString("zentai"));
            startPalTarget(1000, false);
            Main::spr->setCd(3040);
            Main::spr->repaint();
            wait(340);
            return;
        }
    } else if (kind == 5) {
        // Kind 5 raises stats. The values go to Main::aryUpSts, which useSeed reads when the
        // companion is chosen, so they have to be set before phase 320.
        Softkey::push(Game::getString("modoru"), std::nullopt);
        startPalTarget(1005, false);
        Main::spr->setCd(3030);
        Main::spr->repaint();
        const auto& ups = Main::getItmList(no, Main::II_STS);
        // Stats missing from the item's list count as 0, which also clears what an earlier preview
        // left: a list of 0, 3 becomes 0, 3, 0 and zeros to the end.
        for (size_t i = 0; i < Main::aryUpSts.size(); ++i) Main::aryUpSts[i] = i < ups.size() ? ups[i] : 0;
        if (const MenuItem* itm = menuPal->getItem()) Main::noPalPaint = itm->getCd();
        // Eight rows of the stat column inside the left strip, below the item's name and count.
        Main::sprUpSts->init(Main::W_WAKU, Y_LIST + H_LIST - Main::H_WAKU - H_SEED,
                             W_TAB + 16 - 2 * Main::W_WAKU, H_SEED);
        Main::sprUpSts->startCd(4105);
        wait(320);
        return;
    }
    listNow()->startCd(3000);
    wait(310);
}

// Applies the stat gains to one companion and gathers one message for all of them. getAddSts
// decides how much of each value still counts, and gains of 0 or less are skipped. The item is
// spent only if at least one stat rose.
void SceneMainMenu::useSeed(int slot) {
    Pal* p = Main::getPal(slot);
    if (!p) return;
    const auto sts = Game::getStrAry0("STS_NM");
    msgBuf.clear();
    bool any = false;
    for (int i = 0; i < Main::SUU_STS; ++i) {
        const int gain = p->getAddSts(i, Main::aryUpSts[static_cast<size_t>(i)]);
        if (gain <= 0) continue;
        p->addSts(i, gain);
        const std::string nm = static_cast<size_t>(i) < sts.size() ? sts[static_cast<size_t>(i)] : "";
        const std::string line = Game::getString("mgcstup", {nm, std::to_string(gain)});
        // The first gain puts the companion's name in front, the later ones a separator. That
        // separator is a backslash and the letter n as two characters, not a line break.
        msgBuf += any ? "\\n" + line : Game::getString("aitenm", {p->nm}) + line;
        any = true;
    }
    menuPal->pause(1);
    // Nothing rose, so the item is kept. The text depends on whether the companion's plus is still
    // below MAX_PLUS, and phase 324 returns to the choice of companion.
    if (!any) {
        SceneEvent::startText(Game::getString(p->plus < Pal::MAX_PLUS ? "stupmax2" : "stupmax"));
        wait(324);
        return;
    }
    Main::playSe(5);
    // Spent before phase 322 runs, because that phase decides by the remaining count whether
    // another one can be used.
    Main::decItem(noItemUse, 1);
    Main::sprUpSts->del();
    menuPal->repaint();
    SceneEvent::startText(msgBuf);
    wait(322);
}

// Runs one step of the item screen. The soft key is read once and handed to the answer methods:
// 302 for the tabs, 310 for the list, 312, 320 and 340 for the target, 361 for the sort order and
// 380 for the warp. The other phases open something or tidy up after a message.
bool SceneMainMenu::updateItem() {
    const int sk = Softkey::getResult();
    switch (phase) {
        case 300:
            openItems();
            return wait(302);
        case 302:
            return kindAnswered(sk);
        case 310:
            return itemAnswered(sk);
        case 312:
            return itemTargetAnswered(sk);
        case 320:
            if (sk == 0) {
                stopPalTarget();
                return wait(310);
            }
            if (menuPal->getResult() < 0) return wait(320);
            useSeed(menuPal->getResultCd());
            return true;
        case 322:
            SceneEvent::stopText();
            // After the last one the companion list closes and the item list is rebuilt; with some
            // left, the next companion can be chosen straight away.
            if (Main::getItem(noItemUse) <= 0) {
                stopPalTarget();
                rebuildKindActive();
                return wait(310);
            }
            Main::spr->repaint();
            Main::sprUpSts->startCd(4105);
            menuPal->startCd(1005);
            return wait(320);
        case 324:
            SceneEvent::stopText();
            Layer::repaintAll();
            menuPal->startCd(1005);
            return wait(320);
        case 340:
            return itemAllAnswered(sk);
        case 342: {
            const int mgc = Main::getItmCol(noItemUse, Main::II_MGC);
            // Tested again for each companion, as the check before the walk was made for the party
            // as a whole and single members may not benefit.
            if (palNow && Main::usableMgcFieldTo(mgc, palNow)) Main::doMgcFieldTo(mgc, nullptr, *palNow);
            menuPal->repaint();
            nextPalAll();
            return true;
        }
        // Reached when the walk is over. The panel is repainted and the companion list gets its
        // input back, so a further item can be used from here.
        case 343:
            Main::spr->repaint();
            menuPal->startCd(menuPal->getCd());
            return wait(340);
        case 360:
            return openSort();
        case 361:
            return sortAnswered(sk);
        case 380:
            return warpAnswered(sk);
        case 390:
            SceneEvent::stopText();
            rebuildKindActive();
            return wait(310);
        case 1302:
            // The lineage view pointed the entry at its pages.
            Main::noItmPaint = noItemUse;
            Main::sprItemTop->startCd(3020);
            Main::sprItem->startCd(3000);
            rebuildKindActive();
            return wait(310);
    }
    return true;
}

// A kind of the item lists taken, or the lists closed.
bool SceneMainMenu::kindAnswered(int sk) {
    if (sk == 0) {
        closeItems();
        Softkey::pop();
        sprPal->repaint();
        return restartMain();
    }
    if (menuItemKind->getResult() < 0) return wait(302);
    const int k = kindNow();
    // An empty kind can't be entered; the tabs simply keep the input.
    if (Main::aryItmSort[static_cast<size_t>(k)].empty()) {
        menuItemKind->startCd(3010);
        return wait(302);
    }
    menuItemKind->pause(0);
    listNow()->startCd(3000);
    // The sort key is offered only where there is more than one order to choose from. This is the
    // second soft key level, on top of the one from openItems, and itemAnswered pops it.
    Softkey::push(Game::getString("modoru"), Main::itmSorts[static_cast<size_t>(k)].size() > 1
                                                 ? Softkey::Label(Game::getString("sort"))
                                                 : std::nullopt);
    return wait(310);
}

// An item of the list taken, or the list left.
bool SceneMainMenu::itemAnswered(int sk) {
    TaskMenuNormal* l = listNow();
    if (sk == 0) {
        l->pause(0);
        Softkey::pop();
        menuItemKind->startCd(3010);
        return wait(302);
    }
    if (sk == 1) return goTo(360);
    if (l->getResult() < 0) return wait(310);
    const int no = l->getResultCd();
    // Items with none in stock can be listed as well, so the count is tested along with the use in
    // the field. A refused item leaves the list active.
    if (Main::getItem(no) <= 0 || !Main::usableItmField(no)) {
        l->startCd(3000);
        return wait(310);
    }
    l->pause(0);
    noItemUse = no;
    useItem();
    return true;
}

// The companion an item is used on taken.
bool SceneMainMenu::itemTargetAnswered(int sk) {
    if (sk == 0) {
        stopPalTarget();
        return wait(310);
    }
    if (menuPal->getResult() < 0) return wait(312);
    const int mgc = Main::getItmCol(noItemUse, Main::II_MGC);
    Pal* p = Main::getPal(menuPal->getResultCd());
    // The list stays open after a use, so the stock is checked each time: with one item left the
    // first choice spends it and the second does nothing. A companion the spell wouldn't affect
    // costs no item either.
    if (p && Main::getItem(noItemUse) > 0 && Main::usableMgcFieldTo(mgc, p)) {
        Main::playSe(12);
        Main::decItem(noItemUse, 1);
        Main::doMgcFieldTo(mgc, nullptr, *p);
        Main::spr->repaint();
    }
    menuPal->startCd(menuPal->getCd());
    return wait(312);
}

// An item for the whole party: the right soft key uses it on all.
bool SceneMainMenu::itemAllAnswered(int sk) {
    if (sk == 0) {
        stopPalTarget();
        return wait(310);
    }
    const int mgc = Main::getItmCol(noItemUse, Main::II_MGC);
    if (sk == 1) {
        Softkey::reset();
        // Null stands for the whole party in this check. One item is spent here, before the walk,
        // however many companions it then reaches.
        if (Main::getItem(noItemUse) > 0 && Main::usableMgcFieldTo(mgc, nullptr)) {
            Main::decItem(noItemUse, 1);
            Main::playSe(12);
            menuPal->pause(1);
            initPalAll(342);
            nextPalAll();
            return true;
        }
        return wait(340);
    }
    // Enter on a companion has no effect here beyond starting the list again.
    if (menuPal->getResult() >= 0) menuPal->startCd(menuPal->getCd());
    return wait(340);
}

// The sort orders of the kind shown.
bool SceneMainMenu::openSort() {
    const int k = kindNow();
    // Entries are numbered like the sort keys, so position and key are the same number. That is
    // why the cursor can be set straight to order[0], the key that counts first at present.
    menuSort.take(sprMenuSort.get());
    const auto& order = Main::itmSorts[static_cast<size_t>(k)];
    for (size_t i = 0; i < order.size(); ++i) menuSort->addItem(static_cast<int>(i));
    menuSort->setPageRow(5);
    menuSort->startView(Game::SCR_W - 96, Y_LIST, 96, 5 * 20 + 2 * Main::H_WAKU);
    sprMenuSort->setYohaku(Main::W_WAKU, Main::H_WAKU);
    const auto names = Game::getStrAry0("SORT_FIELD_NM");
    std::vector<std::string> keys;
    // The names of a kind's sort keys are one string parted by bars: "a|b|c" gives three, the last
    // added after the loop. Keys without a name get an empty label.
    if (static_cast<size_t>(k) < names.size()) {
        const std::string& s = names[static_cast<size_t>(k)];
        size_t from = 0;
        for (size_t at; (at = s.find('|', from)) != std::string::npos; from = at + 1)
            keys.push_back(s.substr(from, at - from));
        keys.push_back(s.substr(from));
    }
    for (size_t i = 0; i < order.size(); ++i) sprMenuSort->addMoji(i < keys.size() ? keys[i] : "");
    menuSort->setPos(order.empty() ? 0 : order[0]);
    menuSort->start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
    return wait(361);
}

// A sort order taken, or the orders left.
bool SceneMainMenu::sortAnswered(int sk) {
    if (sk == 0) {
        menuSort.drop();
        sprMenuSort->del();
        Softkey::pop();
        listNow()->startCd(3000);
        return wait(310);
    }
    if (menuSort->getResult() < 0) return wait(361);
    const int k = kindNow();
    auto& order = Main::itmSorts[static_cast<size_t>(k)];
    const int key = menuSort->getResultCd();
    const auto it = std::find(order.begin(), order.end(), key);
    // Moves the chosen key to the front and keeps the others in their order, so earlier choices
    // still break ties: 0, 1, 2 with key 2 chosen becomes 2, 0, 1.
    if (it != order.end()) std::rotate(order.begin(), it, it + 1);
    // buildKind leaves the item list paused, so the sort menu can go on taking input and another
    // key can be chosen at once.
    Main::sortItem(k);
    buildKind(k);
    menuSort->start();
    return wait(361);
}

// A warp destination taken, or the destinations left.
bool SceneMainMenu::warpAnswered(int sk) {
    if (sk == 0) {
        stopMenuWorp();
        listNow()->startCd(3000);
        return wait(310);
    }
    if (menuWorp->getResult() < 0) return wait(380);
    // Read before stopMenuWorp drops the menu that holds the answer.
    const int k = menuWorp->getResultCd();
    Main::playSe(12);
    Main::decItem(noItemUse, 1);
    stopMenuWorp();
    closeItems();
    // Two levels are still open once stopMenuWorp has popped its own: the item list's and the
    // tabs'. Both must go before the scene ends.
    Softkey::pop();
    Softkey::pop();
    // The destination travels in the scene's result: index 0 gives -100, index 3 gives -103.
    // endMagicWarp uses the same form.
    endScene(-100 - k);
    return true;
}

}  // namespace orv
