// The main menu's frame: its start (pictures, a pending invite, the build), the entry list, the
// companion screen with its status pages, quit, quick save and dismount.
#include "scene/SceneMainMenu.h"

#include <algorithm>

#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Orvel.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadLoad.h"
#include "scene/ThreadSave.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

constexpr int W_MAIN = 80;
// Both row counts fill the same 180: 9 rows of 20, or 10 rows of 18 when landing is offered. That
// leaves 8 for the frame.
constexpr int H_MAIN = 188;
constexpr int PRIO_DETAIL = 700;

}  // namespace

SceneMainMenu::SceneMainMenu()
    : sprMenu(std::make_unique<LayerMenuText>(10)),
      sprPal(std::make_unique<LayerMenu>()),
      sprDetail(std::make_unique<Layer>()),
      snSub(std::make_unique<SceneThread>()),
      menuItemKind(std::make_unique<TaskMenuNormal>(SUU_KIND)),
      sprMenuItemKind(std::make_unique<LayerMenuText>(SUU_KIND)),
      sprMenuSort(std::make_unique<LayerMenuText>(9)),
      sprMenuWorp(std::make_unique<LayerMenuText>(MAX_SUU_WORP)),
      sprMenuEquip(std::make_unique<LayerMenu>()),
      sprMenuChgMgc(std::make_unique<LayerMenu>()) {
    for (int k = 0; k < SUU_KIND; ++k) {
        menuItems[static_cast<size_t>(k)] = std::make_unique<TaskMenuNormal>(SUU_ITEM_KIND);
        sprMenuItems[static_cast<size_t>(k)] = std::make_unique<LayerMenu>();
    }
    instance = this;
    // The function captures this, so it must not outlive the menu; the destructor clears it
    // together with instance.
    onTop = [this] { return Bamen::getNowScene() == this; };
}

SceneMainMenu::~SceneMainMenu() {
    // Menus were given raw layer pointers, as in makeMenuPal. They are let go here in the body,
    // before the members that own the layers are destroyed.
    for (MenuLease* m : {&menuMain, &menuPal, &menuSort, &menuWorp, &menuEquip, &menuChgMgc}) m->drop();
    releaseEquipMenus();
    if (menuZukan) menuZukan->stop();
    if (menuItemKind) menuItemKind->stop();
    for (auto& m : menuItems)
        if (m) m->stop();
    // If a newer menu has already put itself in instance, its pointers are left alone.
    if (instance == this) {
        instance = nullptr;
        onTop = nullptr;
    }
}

// ---- Status-page magic pages -------------------------------------------------------------------

int SceneMainMenu::getPgMgc(const Pal& pal) {
    // Pages count from 0. If a page held 10 and pgMgc were 3, a companion with 12 magics would get
    // (12 - 1) / 10 = 1, its last page; one with none gets 0. The stored pgMgc stays as it is.
    const int n = pal.getSuuMgc();
    if (pgMgc == 0 || n > pgMgc * SUU_PG_MGC) return pgMgc;
    return n > 0 ? (n - 1) / SUU_PG_MGC : 0;
}

bool SceneMainMenu::hasNextMgc(const Pal& pal) {
    // The stored page is enough here: beyond the last page the test is false anyway.
    return pal.getSuuMgc() > (pgMgc + 1) * SUU_PG_MGC;
}

bool SceneMainMenu::hasPrevMgc(const Pal& pal) {
    return getPgMgc(pal) > 0;
}

int SceneMainMenu::getRowCol(int entry) const {
    return entry >= 0 && entry < static_cast<int>(rowCols.size()) ? rowCols[static_cast<size_t>(entry)] : -1;
}

// ---- Building --------------------------------------------------------------------------------

bool SceneMainMenu::wait(int next) {
    Bamen::setPause(true);
    phase = next;
    return true;
}

void SceneMainMenu::runSub(std::shared_ptr<plat::co::Thread> t, int next) {
    snSub->init(std::move(t));
    phase = next;
    snSub->start();
}

void SceneMainMenu::makeMenuPal() {
    menuPal.drop();
    menuPal.take(sprPal.get());
    // Negative entries are empty places and get no row. The item code is the companion's number,
    // which updatePal later reads back with getResultCd.
    for (int no : Main::palSort)
        if (no >= 0) menuPal->addItem(no);
    menuPal->setPageRow(Main::SUU_PARTY);
    menuPal->setCd(1000);
    menuPal->startView(W_MAIN, 0, Game::SCR_W - W_MAIN, Game::SCR_H);
    sprPal->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuPal->pause(1);
}

void SceneMainMenu::startMain() {
    if (!menuMain) {
        menuMain.take(sprMenu.get());
    } else {
        menuMain->init();
        menuMain->setLayer(sprMenu.get());
    }
    const TaskChar* c = SceneField::chrControl;
    withLand = c && c->isBird();
    const int n = withLand ? 10 : 9;
    const int hRow = withLand ? 18 : 20;
    for (int i = 0; i < n; ++i) menuMain->addItem(i);
    menuMain->setPageRow(n);
    menuMain->startView(0, 0, W_MAIN, H_MAIN);
    sprMenu->setYohaku2(Main::W_WAKU, Main::H_WAKU, hRow);
    const auto texts = Game::getStrAry0("menus");
    rowCols.fill(JGraphics::WHITE);
    // The colour shows that quick save is not available; updateMain refuses the entry by the same
    // test.
    if (!Main::isSvQuick()) rowCols[E_SAVE] = JGraphics::AQUA;
    for (int i = 0; i < n; ++i) {
        const size_t u = static_cast<size_t>(i);
        sprMenu->addMoji(i == E_LAND ? Game::getString("rdoff") : u < texts.size() ? texts[u] : "");
        sprMenu->setCol(i, rowCols[u]);
    }
    menuMain->start();
    Main::spr2->init(0, H_MAIN, W_MAIN, Game::SCR_H - H_MAIN);
    Main::spr2->startCd(2900);
}

bool SceneMainMenu::restartMain() {
    // A sub-menu or screen closed over the entry list leaves nothing of itself.
    Layer::repaintAll();
    menuMain->start();
    // The companion screen changes this to 2910, so the entry list sets its own code again.
    Main::spr2->setCd(2900);
    Main::spr2->repaint();
    return wait(10);
}

void SceneMainMenu::endScene(int res) {
    menuMain.drop();
    menuPal.drop();
    // Takes off one key set, the one pushed in phase 2. A sub-screen therefore has to pop its own
    // sets before it returns to the entry list.
    Softkey::pop();
    Main::spr2->del();
    setResult(res);
    stop();
}

// ---- The phases ------------------------------------------------------------------------------

bool SceneMainMenu::update() {
    if (phase >= 300 && phase < 400) return updateItem();
    // These three numbers lie between the two blocks of updateConfigSub but belong to the item
    // screen.
    if (phase >= 1300 && phase < 1303) return updateItem();
    if (phase >= 400 && phase < 500) return updateEquip();
    if (phase >= 500 && phase < 600) return updateMagic();
    if (phase >= 1100 && phase < 1200) return updateMagicOrder();
    if (phase >= 600 && phase < 750) return updateParty();
    if (phase >= 750 && phase < 800) return updateRecord();
    if (phase >= 800 && phase < 900) return updateConfig();
    if ((phase >= 1200 && phase < 1300) || (phase >= 1305 && phase < 1600)) return updateConfigSub();
    switch (phase) {
        case 0:
            Main::clearBmpEneWork();
            Main::addBmpEnePal();
            // Pictures still to be loaded go through a thread, and phase 1 follows it. With none,
            // the false answer makes the scene step count from 0 to 1 by itself.
            if (!Main::bmpEneWork.empty()) {
                runSub(std::make_shared<ThreadLoad>(snSub.get(), false, &Main::bmpEneWork), 1);
                return true;
            }
            return false;
        case 1:
            if (Orvel::fid) {
                runSub(std::make_shared<ThreadFriend>(snSub.get(), 0), 2);
                return true;
            }
            return false;
        case 2:
            makeMenuPal();
            startMain();
            // The second label is shown only when the companions do not fit on one page, as a page
            // has SUU_PARTY rows.
            Softkey::push(Game::getString("modoru"), Main::getSuuPal() > Main::SUU_PARTY
                                                         ? Softkey::Label(Game::getString("next"))
                                                         : std::nullopt);
            return wait(10);
        case 10:
            return updateMain();
        case 100:
        case 101:
            return updatePal();
        case 200:
            return updateStatus();
        case 210:
            renamed();
            Layer::repaintAll();
            // Removes the blank key set pushed before the rename, so the companion screen's own
            // keys are back. The list then reopens on the same companion.
            Softkey::pop();
            menuPal->startCd(menuPal->getCd());
            return wait(101);
        case 900:
        case 902:
            return updateQuit();
        case 1000:
            runSub(
                [this] {
                    auto t = std::make_shared<ThreadSave>(snSub.get());
                    t->init(4);
                    return t;
                }(),
                1002);
            return true;
        case 1002:
            Layer::repaintAll();
            makeMenuPal();
            return restartMain();
        case 1600:
            // A successful check closes the menu with RES_LAND, leaving the landing to whoever
            // reads the result. Otherwise an error text is shown and the list comes back.
            if (SceneField::chrControl && SceneField::chrControl->checkLanding()) {
                endScene(RES_LAND);
                return true;
            }
            menuMain->pause(0);
            SceneEvent::startText(Game::getString("rdofferr"));
            return wait(1602);
        case 1602:
            SceneEvent::stopText();
            return restartMain();
    }
    return true;
}

bool SceneMainMenu::updateMain() {
    const int sk = Softkey::getResult();
    if (sk == 0) {
        endScene(RES_CLOSE);
        return true;
    }
    if (sk == 1) {
        menuPal->nextPage();
        menuPal->pause(1);
        Softkey::pop();
        Softkey::push(Game::getString("modoru"), Game::getString("next"));
        return restartMain();
    }
    const int r = menuMain->getResult();
    // Woken without a soft key or a row taken: pause again in the same phase.
    if (r < 0) return wait(10);
    const int e = menuMain->getResultCd();
    switch (e) {
        case E_ITEM:
            menuMain->pause(0);
            return goTo(300);
        case E_MAGIC:
            menuMain->pause(0);
            return goTo(500);
        case E_EQUIP:
            menuMain->pause(0);
            return goTo(400);
        case E_PARTY:
            menuMain->pause(0);
            return goTo(600);
        case E_RECORD:
            menuMain->pause(0);
            return goTo(750);
        case E_CONFIG:
            menuMain->pause(0);
            return goTo(800);
        case E_PAL:
            menuMain->pause(0);
            return goTo(100);
        case E_QUIT:
            menuMain->pause(0);
            return goTo(900);
        case E_SAVE:
            // Without quick save the entry only restarts the list, so phase 1000 is not reached.
            if (!Main::isSvQuick()) return restartMain();
            menuMain->pause(0);
            return goTo(1000);
        case E_LAND:
            // The list is not paused here, since a successful landing drops it; phase 1600 pauses
            // it only on failure.
            return goTo(1600);
    }
    return restartMain();
}

// ---- Companion screen ------------------------------------------------------------------------

bool SceneMainMenu::updatePal() {
    if (phase == 100) {
        Softkey::push(Game::getString("modoru"), Game::getString("name"));
        menuPal->startCd(1000);
        Main::spr2->setCd(2910);
        Main::spr2->repaint();
        return wait(101);
    }
    const int sk = Softkey::getResult();
    if (sk == 0) {
        menuPal->pause(1);
        Softkey::pop();
        return restartMain();
    }
    if (sk == 1) {
        const MenuItem* itm = menuPal->getItem();
        // With no row under the cursor the press is cleared, or it would be answered again on the
        // next pass.
        if (!itm) {
            Softkey::reset();
            return wait(101);
        }
        Softkey::push(std::nullopt, std::nullopt);
        startRename(itm->getCd());
        return true;
    }
    if (menuPal->getResult() < 0) return wait(101);
    noPalSts = menuPal->getResultCd();
    sprDetail->init(0, 0, Game::SCR_W, Game::SCR_H);
    // The page code carries the companion: number 5 gives 1105. updateStatus uses the same sum
    // when it moves to another companion.
    sprDetail->startPrioCd(PRIO_DETAIL, 1100 + noPalSts);
    Softkey::push(Game::getString("modoru"), Game::getString("next"));
    return waitStatus();
}

bool SceneMainMenu::waitStatus() {
    // Paired with stopWait, the first step of updateStatus.
    SceneEvent::waitKey();
    return wait(200);
}

bool SceneMainMenu::updateStatus() {
    SceneEvent::stopWait();
    const int n = menuPal->getSuuItem();
    int pos = menuPal->getPos();
    const int sk = Softkey::getResult();
    if (sk == 0) {
        sprDetail->del();
        // The page covered the whole screen: what lay under it is drawn again.
        Layer::repaintAll();
        Softkey::pop();
        menuPal->startCd(menuPal->getCd());
        return wait(101);
    }
    // The key that ended the wait: a fresh press, never a repeat.
    constexpr int UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4;
    const auto held = SceneEvent::isKeyAtWaitEnd;
    Pal* pal = Main::getPal(noPalSts);
    int move = 0;
    // Down or the "next" key goes to the next companion and up to the previous one. Right and left
    // turn the magic pages, and left counts from the page shown, not from a stored page that may
    // be too high. Other keys wait again without a redraw.
    if (sk == 1 || held(DOWN))
        move = 1;
    else if (held(UP))
        move = -1;
    else if (pal && held(RIGHT) && hasNextMgc(*pal))
        ++pgMgc;
    else if (pal && held(LEFT) && hasPrevMgc(*pal))
        pgMgc = getPgMgc(*pal) - 1;
    else
        return waitStatus();
    if (sk == 1) Softkey::reset();
    if (move != 0 && n > 0) {
        // Adding n keeps the sum from going negative, so the list wraps at both ends: with 4 rows,
        // up from 0 gives (0 - 1 + 4) % 4 = 3, and down from 3 gives 0. The test for n > 0
        // prevents a division by zero.
        pos = (pos + move + n) % n;
        menuPal->setPos(pos);
        noPalSts = menuPal->getItemPos(pos)->getCd();
        sprDetail->setCd(1100 + noPalSts);
    }
    sprDetail->repaint();
    return waitStatus();
}

bool SceneMainMenu::updateQuit() {
    if (phase == 900) {
        SceneMain::menu
            .open({.texts = {Game::getString("trueend"), Game::getString("modoru")},
                   .view = {.x = 60, .y = 90, .w = 120, .h = 2 * 20 + 2 * Main::H_WAKU},
                   .pos = 1})
            .start();
        Softkey::push(Game::getString("modoru"), std::nullopt);
        return wait(902);
    }
    TaskMenuNormal* m = SceneMain::menu.get();
    const int sk = Softkey::getResult();
    const int r = m ? m->getResult() : 0;
    if (sk < 0 && r < 0) return wait(902);
    SceneMain::menu.drop();
    Softkey::pop();
    // Quitting needs row 0 taken in the menu; a soft key press means back, whatever the row.
    if (sk < 0 && r == 0) {
        endScene(RES_QUIT);
        return true;
    }
    return restartMain();
}

void SceneMainMenu::clearStatics() {
    // The magic page outlasts a single menu, so the next one opens on the page last viewed unless
    // it is cleared here.
    pgMgc = 0;
    onTop = nullptr;
}

}  // namespace orv
