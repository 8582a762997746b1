// The main menu's equipment screen: a companion, one of its five slots, then what to put there:
// an item from the stock, nothing, or an item another companion wears, which is taken from it.
#include <algorithm>
#include <vector>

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

// Both windows further down share the bottom of the screen: the stock list opens at 160 and
// reaches over the description that starts at 180. The slot list's height follows from H_ROW, 20
// per slot plus the frame above and below.
constexpr int X_SLOT = 116, Y_SLOT = 56, H_ROW = 20;
constexpr int Y_DESC = 180;
constexpr int Y_ITEMS = 160, ROWS_ITEMS = 4, H_ROW_ITEMS = 18;
// The stat change preview between the head's stat column (ending at 70) and the slot list.
constexpr int X_UP = 70, Y_UP = 60, W_UP = X_SLOT - X_UP;
constexpr int W_FROM = 100, MAX_ROWS_FROM = 5;
constexpr int SE_EQUIP = 11;

// The cursor position as a slot index. The clamp keeps it inside the companion's slots, so a
// position of -1 reads as slot 0 and can't index outside them.
int slotOf(const TaskMenuNormal* m) {
    return std::clamp(m->getPos(), 0, Pal::SUU_ITEM - 1);
}

}  // namespace

// Lets go of the menus in whatever phase the screen is. The two leases are dropped, while menuItem
// is only stopped, because startMenuItemEquip creates it once and uses it again. It may not exist
// yet, hence the test. The magic screen keeps its spell list in the menuEquip lease too.
void SceneMainMenu::releaseEquipMenus() {
    menuEquip.drop();
    menuChgMgc.drop();
    if (menuItem) menuItem->stop();
}

// Builds the slot list from what noPalEquip wears now, so that must name a companion before the
// call. The cursor comes from Main::posEquipPaint, which lets a rebuild land on the same slot. One
// soft key level is pushed here, and whoever releases the list has to pop it.
void SceneMainMenu::makeMenuEquip() {
    if (!sprMenuEquip) sprMenuEquip = std::make_unique<LayerMenu>();
    Pal* p = Main::getPal(noPalEquip);
    menuEquip.take(sprMenuEquip.get());
    // The entry's position is the slot and its code is the item worn there, so later steps read
    // the slot from the position and not from the result code.
    for (int pos = 0; pos < Pal::SUU_ITEM; ++pos) menuEquip->addItem(p->getItem(pos));
    menuEquip->setPageRow(Pal::SUU_ITEM);
    menuEquip->startView(X_SLOT, Y_SLOT, Game::SCR_W - X_SLOT, Pal::SUU_ITEM * H_ROW + 2 * Main::H_WAKU);
    sprMenuEquip->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuEquip->setPos(Main::posEquipPaint);
    menuEquip->startCd(4000);
    Softkey::push(Game::getString("modoru"), Game::getString("next"));
}

// Leaves the soft keys alone: each caller follows it with its own Softkey::pop.
void SceneMainMenu::releaseMenuEquip() {
    menuEquip.drop();
    if (sprMenuEquip) sprMenuEquip->del();
}

// Offers what noPalEquip can put into this slot. Entry codes are item numbers, closed by -1 for
// taking the slot's piece off. The soft key level pushed at the end is popped when an item is put
// on or the list is left.
void SceneMainMenu::startMenuItemEquip(int slot) {
    if (!menuItem) {
        // At most SUU_ITEM_KIND items are added below, and the one more is the closing -1 entry.
        menuItem = std::make_unique<TaskMenuNormal>(SUU_ITEM_KIND + 1);
        sprMenuItem = std::make_unique<LayerMenu>();
    }
    // Held or worn first, then the ones only obtained once, each by total bonus.
    std::vector<int> have, once;
    // The item table may be shorter or longer than SUU_ITEM_KIND; the smaller count bounds the
    // loop.
    const int n = std::min(SUU_ITEM_KIND, static_cast<int>(Main::INF_ITM.size()));
    for (int no = 0; no < n; ++no) {
        if (!Main::ariItem(no) || !Main::okEquipAt(no, slot) || !Main::okJobPal(noPalEquip, no)) continue;
        (Main::getItem(no) > 0 || Main::getSuuItmEquip(no) > 0 ? have : once).push_back(no);
    }
    // The two groups are sorted apart so that an item with none in stock and none worn can't rise
    // above one that can be had, whatever its bonus.
    Main::sortEquips(have);
    Main::sortEquips(once);
    menuItem->init();
    menuItem->setLayer(sprMenuItem.get());
    for (int no : have) menuItem->addItem(no);
    for (int no : once) menuItem->addItem(no);
    // updateEquipItem takes -1 as the wish to empty the slot.
    menuItem->addItem(-1);
    menuItem->setPageRow(ROWS_ITEMS);
    menuItem->startView(0, Y_ITEMS, Game::SCR_W, ROWS_ITEMS * H_ROW_ITEMS + 2 * Main::H_WAKU);
    sprMenuItem->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuItem->setPos(0);
    menuItem->startCd(4100);
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

// Asks whose piece to take. It returns false before anything is changed when nobody else wears the
// item, so the caller can simply restart its list. Otherwise the item list is paused and the
// answer is handled by updateEquipFrom.
bool SceneMainMenu::startEquipFrom(int no) {
    std::vector<int> from = Main::getPalsItmEquip(no);
    // The companion being equipped may wear the item as well, in another slot for instance, and
    // must not be offered as its own source.
    std::erase(from, noPalEquip);
    if (from.empty()) return false;
    if (!sprMenuChgMgc) sprMenuChgMgc = std::make_unique<LayerMenu>();
    menuItem->pause(0);
    SceneEvent::paintText(Game::getString("slateq"));
    menuChgMgc.take(sprMenuChgMgc.get());
    for (int slot : from) menuChgMgc->addItem(slot);
    // Two wearers give two rows and a height of 40 plus the frame; seven give five rows, and the
    // others are reached by scrolling.
    const int rows = std::min(static_cast<int>(from.size()), MAX_ROWS_FROM);
    menuChgMgc->setPageRow(rows);
    // The list grows upwards from the top of the message window.
    const int h = rows * H_ROW + 2 * Main::H_WAKU;
    menuChgMgc->startView(Game::SCR_W - W_FROM, SceneEvent::Y_WIN - h, W_FROM, h);
    sprMenuChgMgc->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuChgMgc->startCd(1019);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    return true;
}

// The common end of each successful change. Two soft key levels are open here, the item list's and
// the slot list's; both are popped before makeMenuEquip pushes a new one. The slot list is rebuilt
// because its entries carry the item numbers worn before the change.
bool SceneMainMenu::remakeMenuEquip() {
    Main::playSe(SE_EQUIP);
    Main::sprUpSts->del();
    menuItem->stop();
    Softkey::pop();
    sprDetail->repaint();
    Main::sprItem->repaint();
    releaseMenuEquip();
    Softkey::pop();
    makeMenuEquip();
    return wait(420);
}

// Runs one step of the screen by phase: 400 opens it, 410 waits for the companion, 420 for the
// slot, 430 for the item and 450 for the wearer to take it from. 435 clears the refusal message
// and goes back to 430.
bool SceneMainMenu::updateEquip() {
    switch (phase) {
        case 400:
            Main::posEquipPaint = 0;
            Softkey::push(Game::getString("modoru"), std::nullopt);
            menuPal->startCd(1000);
            return wait(410);
        case 410:
            return chooseEquipPal();
        case 420:
            return updateEquipSlot();
        case 430:
            return updateEquipItem();
        case 435:
            SceneEvent::stopText();
            Layer::repaintAll();
            menuItem->startCd(4100);
            return wait(430);
        case 450:
            return updateEquipFrom();
    }
    return true;
}

// Leaving pops the soft key level that phase 400 pushed. A valid choice is stored twice, in
// noPalEquip for the logic and in Main::noPalPaint for the painting; the two have to change
// together.
bool SceneMainMenu::chooseEquipPal() {
    if (Softkey::getResult() == 0) {
        menuPal->pause(1);
        Softkey::pop();
        return restartMain();
    }
    if (menuPal->getResult() < 0) return wait(410);
    const int slot = menuPal->getResultCd();
    if (!Main::isPal(slot)) {
        menuPal->startCd(1000);
        return wait(410);
    }
    noPalEquip = slot;
    Main::noPalPaint = slot;
    menuPal->pause(0);
    sprDetail->init(0, 0, Game::SCR_W, Game::SCR_H);
    sprDetail->startCd(4000);
    Main::noItmPaint = -1;
    Main::sprItem->init(0, Y_DESC, Game::SCR_W, Game::SCR_H - Y_DESC);
    Main::sprItem->startCd(3000);
    makeMenuEquip();
    return wait(420);
}

bool SceneMainMenu::updateEquipSlot() {
    // Copied on each pass, so the choice below and a later rebuild of the list both use the slot
    // under the cursor.
    Main::posEquipPaint = slotOf(menuEquip.get());
    const int sk = Softkey::getResult();
    if (sk == 0) {
        sprDetail->del();
        Main::sprItem->del();
        releaseMenuEquip();
        Softkey::pop();
        sprMenu->repaint();
        Main::spr2->repaint();
        menuPal->startCd(1000);
        return wait(410);
    }
    if (sk == 1) {
        Softkey::reset();
        // The next living companion in party order, wrapping from the last to the first.
        const int n = menuPal->getSuuItem();
        // With three companions and the cursor at 2, the positions tried are 0, 1 and then 2
        // again, so a sole survivor gets itself back. With no entries the loop doesn't run and the
        // modulo by zero is not reached.
        const int at = menuPal->getPos();
        for (int k = 1; k <= n; ++k) {
            const int pos = (at + k) % n;
            const int slot = menuPal->getItemPos(pos)->getCd();
            if (!Main::isPal(slot) || !Main::getPal(slot)->isAlive()) continue;
            menuPal->setPos(pos);
            noPalEquip = slot;
            Main::noPalPaint = slot;
            break;
        }
        sprDetail->repaint();
        releaseMenuEquip();
        Softkey::pop();
        makeMenuEquip();
        return wait(420);
    }
    if (menuEquip->getResult() < 0) return wait(420);
    const int slot = Main::posEquipPaint;
    menuEquip->pause(0);
    Main::setUpStsWorn(noPalEquip, slot);
    Main::sprUpSts->init(X_UP, Y_UP, W_UP, Main::SUU_STS * Main::NY_LINE);
    Main::sprUpSts->startCd(4100);
    startMenuItemEquip(slot);
    return wait(430);
}

bool SceneMainMenu::updateEquipItem() {
    if (Softkey::getResult() == 0) {
        Main::sprUpSts->del();
        menuItem->stop();
        Softkey::pop();
        sprDetail->repaint();
        menuEquip->startCd(4000);
        return wait(420);
    }
    if (menuItem->getResult() < 0) return wait(430);
    const int no = menuItem->getResultCd();
    const int slot = Main::posEquipPaint;
    Pal& pal = *Main::getPal(noPalEquip);
    // Stock goes first: an item with a piece in stock is put on without asking any wearer. With
    // none in stock, a wearer is asked for, unless this slot already holds the item. Whatever
    // leads to no change falls through to the end, which restarts the list.
    if (no == -1) {
        if (Main::equipOff(pal, slot)) return remakeMenuEquip();
    } else if (Main::getItem(no) > 0) {
        if (Main::equip(noPalEquip, no)) return remakeMenuEquip();
        // The worn piece could not go back to the stock.
        menuItem->pause(0);
        SceneEvent::startText(Game::getString("motezu"));
        return wait(435);
    } else if (no != pal.getItem(slot) && startEquipFrom(no)) {
        ubauEquipAite = -1;
        return wait(450);
    }
    menuItem->startCd(4100);
    return wait(430);
}

// Waits until a soft key or an entry answers, with the key winning over the entry. The question,
// its list and its soft key level are cleared away for both outcomes before the answer is looked
// at.
bool SceneMainMenu::updateEquipFrom() {
    const int sk = Softkey::getResult();
    const int r = menuChgMgc->getResult();
    if (sk < 0 && r < 0) return wait(450);
    SceneEvent::stopText();
    ubauEquipAite = sk < 0 ? menuChgMgc->getResultCd() : -1;
    menuChgMgc.drop();
    sprMenuChgMgc->del();
    Softkey::pop();
    if (ubauEquipAite < 0 || !Main::isPal(ubauEquipAite)) {
        Layer::repaintAll();
        menuItem->startCd(4100);
        return wait(430);
    }
    const int slot = Main::posEquipPaint;
    Pal& from = *Main::getPal(ubauEquipAite);
    // Read before equipOff empties the slot. If the other companion wears item 40 here, 40 goes to
    // the stock first and is then put on from there, like any stocked item.
    const int no = from.getItem(slot);
    Main::equipOff(from, slot);
    // Refused, the piece stays in the stock.
    if (no >= 0) Main::equip(noPalEquip, no);
    return remakeMenuEquip();
}

}  // namespace orv
