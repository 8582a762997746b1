/*
 * Runs a shop as a phase machine: update() looks at the phase, polls the open menu or starts the
 * next step, and returns true. A visit goes from the buy-or-sell choice to a list, then a quantity
 * window, then a message, and back to the list; an entry phase can skip the choice. The chosen
 * item is kept in noItm from the list until the deal is closed. Key pairs are pushed and popped as
 * windows open and close, so each way out of a window has to pop its own. What was done is
 * gathered as bits in result.
 */
#include "scene/SceneShop.h"

#include <algorithm>
#include <cstdint>

#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "ScrCmnd.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadEquip.h"
#include "scene/ThreadLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

// Phases.
constexpr int P_START = 0, P_OPEN = 1, P_CHOICE = 10, P_GOODS = 100, P_BUY_SUU = 110, P_EQUIP = 120,
              P_BUY_DONE = 130, P_FULL_DONE = 140, P_SELL = 200, P_SELL_SUU = 210, P_SELL_DONE = 230,
              P_MSG = 900;
constexpr int W_CHOICE = 80, H_CHOICE_ROW = 20;
constexpr int X_SUU = 8, Y_SUU = 60, W_SUU = 150, H_SUU = 70;
constexpr int X_NUM = 166, W_NUM = 66, H_NUM_ROW = 18;
constexpr int W_ICON = 14;

// An item number must lie inside both the data table and the name table, as either may be the
// shorter one.
bool okItem(int no) {
    return no >= 0 && static_cast<size_t>(no) < Main::INF_ITM.size() &&
           static_cast<size_t>(no) < Main::NM_ITM.size();
}

void showMap(bool on) {
    if (Main::eveMap) Main::eveMap->setVisible(on);
}

}  // namespace

SceneShop::SceneShop()
    : menuItem(std::make_unique<TaskMenuNormal>(SUU_ROW)),
      sprItem(std::make_unique<LayerMenu>()),
      menuSuu(std::make_unique<TaskMenuNormal>(SUU_ROW)),
      sprSuu(std::make_unique<LayerMenuText>(SUU_ROW)),
      snSub(std::make_unique<SceneThread>()) {}

SceneShop::~SceneShop() {
    releaseChoice();
    menuItem->stop();
    menuSuu->stop();
}

void SceneShop::start() {
    Bamen::start();
    result = 0;
    phase0 = ENTRY_ALL;
}

// start() comes first because it sets phase0 back to ENTRY_ALL; the other way round the entry
// would be lost.
void SceneShop::startPhase(int entry) {
    start();
    phase0 = entry;
}

// Ends this step and polls next on a later update, whereas go() runs the next phase within the
// same call.
bool SceneShop::wait(int next) {
    Bamen::setPause(true);
    phase = next;
    return true;
}

bool SceneShop::go(int next) {
    phase = next;
    return update();
}

// The sub-scene must have been given its thread through snSub->init before this; next is the phase
// to run when it is over.
bool SceneShop::runSub(int next) {
    phase = next;
    snSub->start();
    return true;
}

// Bits are added, so a visit with both a purchase and a sale reports both.
void SceneShop::addResult(int bit) {
    result |= bit;
}

bool SceneShop::update() {
    switch (phase) {
        case P_START:
            SceneEvent::stopText();
            Main::clearBmpEneWork();
            Main::addBmpEnePal();
            if (!Main::bmpEneWork.empty()) {
                snSub->init(std::make_shared<ThreadLoad>(snSub.get(), false, &Main::bmpEneWork));
                return runSub(P_OPEN);
            }
            return go(P_OPEN);
        case P_OPEN:
            // Only ENTRY_ALL asks first. ENTRY_SELL opens the sell list and any other entry the
            // goods.
            if (phase0 == ENTRY_ALL) {
                startChoice();
                return wait(P_CHOICE);
            }
            openList(phase0 == ENTRY_SELL);
            return wait(phase0 == ENTRY_SELL ? P_SELL : P_GOODS);
        case P_CHOICE:
            return updateChoice();
        case P_GOODS:
            return updateGoods();
        case P_BUY_SUU:
            return updateSuu(true);
        case P_EQUIP:
            snSub->init(std::make_shared<ThreadEquip>(noItm));
            return runSub(P_BUY_DONE);
        case P_BUY_DONE:
            closeSuu();
            restartList();
            return wait(P_GOODS);
        // The quantity window was never opened on this path, so unlike P_BUY_DONE there is nothing
        // to close.
        case P_FULL_DONE:
            restartList();
            return wait(P_GOODS);
        case P_SELL:
            return updateSell();
        case P_SELL_SUU:
            return updateSuu(false);
        case P_SELL_DONE: {
            closeSuu();
            // The sale may have used up the last of an item, so the rows are built again rather
            // than restarted.
            fillSell(menuItem->getPos());
            return wait(P_SELL);
        }
        case P_MSG:
            return afterMessage();
    }
    return true;
}

// ---- The buy-or-sell choice --------------------------------------------------------------------

void SceneShop::releaseChoice() {
    menuChoice.drop();
}

void SceneShop::startChoice() {
    TaskMenuNormal& m =
        menuChoice.open({.texts = {Game::getString("kau"), Game::getString("uru")},
                         .view = {.x = 0, .y = 0, .w = W_CHOICE, .h = 2 * H_CHOICE_ROW + 2 * Main::H_WAKU},
                         .rowH = H_CHOICE_ROW});
    Softkey::push(Game::getString("modoru"), std::nullopt);
    m.start();
}

// The result is read before releaseChoice, which drops the menu it comes from. Row 1 is selling,
// row 0 buying.
bool SceneShop::updateChoice() {
    if (Softkey::getResult() == 0) {
        releaseChoice();
        Softkey::pop();
        stop();
        return true;
    }
    if (!menuChoice || menuChoice->getResult() < 0) return wait(P_CHOICE);
    const int r = menuChoice->getResultCd();
    releaseChoice();
    Softkey::pop();
    openList(r == 1);
    return wait(r == 1 ? P_SELL : P_GOODS);
}

// ---- The goods and sell lists -------------------------------------------------------------------

void SceneShop::openList(bool sell) {
    showMap(false);
    Main::noItmPaint = -1;
    Main::sprItemTop->init(0, 0, Game::SCR_W, H_TOP);
    Main::sprItemTop->startCd(3020);
    Main::sprItem->init(0, Y_BOX, Game::SCR_W, Game::SCR_H - Y_BOX);
    Main::sprItem->startCd(3000);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    itemOn = true;
    if (!sell) {
        fillGoods();
        return;
    }
    // The groups and order of the item screens, sorted once for this visit.
    Main::initSortItem();
    sellOrder.clear();
    for (int k = 0; k < Main::SUU_ITM_SORT; ++k) {
        Main::sortItem(k);
        for (const Main::ItmSort& s : Main::aryItmSort[static_cast<size_t>(k)]) sellOrder.push_back(s.no);
    }
    fillSell(0);
}

// Argument 1 of the shop command is the number of goods and their item numbers follow from
// argument 2: a count of 3 reads arguments 2, 3 and 4. Without a command the list is empty, and
// numbers outside the item tables are left out.
void SceneShop::fillGoods() {
    menuItem->init();
    menuItem->setLayer(sprItem.get());
    const int n = cmndShop ? cmndShop->getArg(1) : 0;
    for (int i = 0; i < n; ++i) {
        const int no = cmndShop->getArg(2 + i);
        if (okItem(no)) menuItem->addItem(no);
    }
    menuItem->setPageRow(ROWS_PAGE);
    menuItem->startView(0, Y_LIST, Game::SCR_W, ROWS_PAGE * H_ROW + 2 * Main::H_WAKU);
    sprItem->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuItem->setPos(0);
    menuItem->startCd(CD_BUY);
}

// Walks the order fixed by openList but reads the held amounts afresh, so a sold-out item drops
// out and the others keep their places.
void SceneShop::fillSell(int pos) {
    menuItem->init();
    menuItem->setLayer(sprItem.get());
    for (int no : sellOrder)
        if (okItem(no) && Main::getItem(no) > 0) menuItem->addItem(no);
    menuItem->setPageRow(ROWS_PAGE);
    menuItem->startView(0, Y_LIST, Game::SCR_W, ROWS_PAGE * H_ROW + 2 * Main::H_WAKU);
    sprItem->setYohaku(Main::W_WAKU, Main::H_WAKU);
    // Keeps the cursor on the list when its last row has gone: from position 4 of five rows, with
    // four left, it moves to 3.
    menuItem->setPos(std::min(pos, menuItem->getSuuItem() - 1));
    menuItem->startCd(CD_SELL);
}

// Starts the list again with its own code, so it serves for both buying and selling.
void SceneShop::restartList() {
    menuItem->startCd(menuItem->getCd());
}

void SceneShop::closeList() {
    menuItem->stop();
    itemOn = false;
    Main::sprItem->del();
    Main::sprItemTop->del();
    Softkey::pop();
    showMap(true);
}

// A visit that began with the choice returns to it through P_START; one that went straight to a
// list ends the scene.
bool SceneShop::backFromList() {
    closeList();
    if (phase0 == ENTRY_ALL) return go(P_START);
    stop();
    return true;
}

// An item that costs more than the gold in hand just restarts the list without a message. The
// price is tested before the held amount, so the message about a full stock appears only for
// something affordable.
bool SceneShop::updateGoods() {
    if (Softkey::getResult() == 0) return backFromList();
    if (menuItem->getResult() < 0) return wait(P_GOODS);
    noItm = menuItem->getResultCd();
    const int price = Main::getBuyPrice(noItm);
    if (price > Main::getGold()) {
        restartList();
        return wait(P_GOODS);
    }
    const int held = Main::getItem(noItm);
    menuItem->pause(0);
    if (held >= Main::MAX_SUU_ITEM) return message(Game::getString("motezu"), P_FULL_DONE);
    // The largest amount is the smaller of what the gold buys and what there is room for: 250 gold
    // at a price of 60 gives 4, and with room for only 3 more the list ends at 3.
    const int byGold = price > 0 ? Main::getGold() / price : 0;
    openSuu(true, std::min(byGold, Main::MAX_SUU_ITEM - held));
    return wait(P_BUY_SUU);
}

bool SceneShop::updateSell() {
    if (Softkey::getResult() == 0) return backFromList();
    if (menuItem->getResult() < 0) return wait(P_SELL);
    noItm = menuItem->getResultCd();
    const int held = Main::getItem(noItm);
    // An item with no selling price can't be sold, so choosing it only restarts the list.
    if (held <= 0 || Main::getSellPrice(noItm) <= 0) {
        restartList();
        return wait(P_SELL);
    }
    menuItem->pause(0);
    openSuu(false, held);
    return wait(P_SELL_SUU);
}

// ---- Quantities -------------------------------------------------------------------------------

void SceneShop::openSuu(bool buy, int max) {
    Main::noItmPaint = noItm;
    Main::spr->init(X_SUU, Y_SUU, W_SUU, H_SUU);
    Main::spr->startCd(buy ? 3150 : 3250);
    const int inX = Main::W_WAKU + Main::W_MOJI + W_ICON;
    // The total strip covers the second line only: the first line's descenders reach below its em.
    Main::spr2->init(X_SUU + inX, Y_SUU + Main::H_WAKU + Main::H_MOJI + Main::NY_LINE,
                     W_SUU - inX - Main::W_WAKU, Main::NY_LINE);
    Main::spr2->startCd(buy ? 3152 : 3252);
    menuSuu->init();
    menuSuu->setLayer(sprSuu.get());
    // Buying counts up from 1, selling down from everything held.
    for (int i = 0; i < max; ++i) menuSuu->addItem(buy ? i + 1 : max - i);
    menuSuu->setPageRow(ROWS_PAGE);
    menuSuu->startView(X_NUM, Y_SUU, W_NUM, ROWS_PAGE * H_NUM_ROW + 2 * Main::H_WAKU);
    sprSuu->setYohaku2(Main::W_WAKU, Main::H_WAKU, H_NUM_ROW);
    sprSuu->setAlign(1);
    // The texts have to follow the same order as the codes added above: for a max of 3, buying
    // lists 1, 2, 3 and selling 3, 2, 1.
    for (int i = 0; i < max; ++i) sprSuu->addMoji(std::to_string(buy ? i + 1 : max - i));
    menuSuu->setPos(0);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    suuOn = true;
    menuSuu->startCd(CD_SUU);
}

void SceneShop::closeSuu() {
    menuSuu->stop();
    suuOn = false;
    Main::spr->del();
    Main::spr2->del();
    Softkey::pop();
}

// Serves both directions. The deal is booked as soon as an amount is chosen; the window stays up
// behind the thanks and is closed in P_BUY_DONE or P_SELL_DONE.
bool SceneShop::updateSuu(bool buy) {
    const int self = buy ? P_BUY_SUU : P_SELL_SUU;
    // Backing out trades nothing and returns to the list the item came from, on the same row.
    if (Softkey::getResult() == 0) {
        closeSuu();
        if (buy) {
            restartList();
            return wait(P_GOODS);
        }
        fillSell(menuItem->getPos());
        return wait(P_SELL);
    }
    if (menuSuu->getResult() < 0) return wait(self);
    const int n = menuSuu->getResultCd();
    menuSuu->pause(0);
    if (buy) {
        Main::addItem(noItm, n);
        // The product is formed in 64 bits and capped before the cast: a price of 100,000,000
        // times 30 is 3,000,000,000, more than a 32-bit int can hold.
        Main::decGold(
            static_cast<int>(std::min<int64_t>(int64_t{Main::getBuyPrice(noItm)} * n, Main::MAX_GOLD)));
        addResult(RES_BUY);
    } else {
        Main::decItem(noItm, n);
        // Gold past the cap is lost.
        Main::addGold(
            static_cast<int>(std::min<int64_t>(int64_t{Main::getSellPrice(noItm)} * n, Main::MAX_GOLD)));
        addResult(RES_SELL);
    }
    Main::sprItemTop->repaint();
    Main::sprItem->repaint();
    const std::string thank = Game::getString("thank");
    // Asks who should wear it only if the item is equipment and some companion's job allows it;
    // P_EQUIP then opens the equip screen. The texts are joined by a backslash and an n, two
    // characters, not by a newline character.
    if (buy && Main::isEquip(noItm) && !Main::getPalsOkJob(noItm).empty())
        return message(thank + "\\n" + Game::getString("whoequip"), P_EQUIP);
    return message(thank, buy ? P_BUY_DONE : P_SELL_DONE);
}

// ---- Messages ---------------------------------------------------------------------------------

bool SceneShop::message(const std::string& text, int next) {
    Softkey::push(std::nullopt, std::nullopt);
    SceneEvent::startText(text);
    phaseAfterMsg = next;
    return wait(P_MSG);
}

bool SceneShop::afterMessage() {
    SceneEvent::stopText();
    Softkey::pop();
    Layer::repaintAll();
    // Goes on within the same update, so the window behind the message is closed without waiting
    // for another frame.
    return go(phaseAfterMsg);
}

}  // namespace orv
