// The command input of a companion: the command menu, the target lists, the magic and item lists
// with their panel, the ailment icons while the player chooses, and a confused companion's item.
#include <algorithm>
#include <string>

#include "Bamen.h"
#include "Battler.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "anim/BtlAnim.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskPuppet.h"

namespace orv {

namespace {

constexpr int SUU_MGC_MENU = 20;
constexpr int MENU_X = 50, MENU_Y = 160, MENU_W = 190, MENU_H = 80;
constexpr int CMND_W = 50;
constexpr int LIST_Y = 40, LIST_H = 120, PANEL_H = 40;
// The fixed refusal of a magic whose cost is 0, the same in every language.
constexpr const char* STR_MGC_NOT_READY = "この魔法は準備中のため使用できません";

// A number outside the table costs 0, which cmnd3 answers with the refusal text instead of a
// target list.
int mgcCost(int mgc) {
    if (mgc < 0 || static_cast<size_t>(mgc) >= Main::INF_MGC.size()) return 0;
    return Main::INF_MGC[static_cast<size_t>(mgc)].numOr0(static_cast<size_t>(Main::IM_USE));
}

// Counting starts at 1, so a battler whose only set entry is sicks[0] counts as healthy and gets
// no icon from sickAnimOn.
bool hasSick(const Battler& b) {
    for (size_t k = 1; k < b.sicks.size(); ++k)
        if (b.sicks[k]) return true;
    return false;
}

// Items of list 0 ever obtained, in stock and usable in battle, in list order.
std::vector<int> itemsForBattle() {
    std::vector<int> out;
    for (const Main::ItmSort& r : Main::aryItmSort[0])
        if (Main::ariItem(r.no) && Main::getSuuItmStock(r.no) > 0 && Main::usableItmBtl(r.no))
            out.push_back(r.no);
    return out;
}

void pauseWait() {
    Bamen::setPause(true);
}

}  // namespace

// ---- Start and the command menu ------------------------------------------------------------------

void ThreadBtl::cmndStart() {
    // The companion's auto_ setting may answer for the player: 1 and 2 go straight to the action
    // without opening a menu, other values fall through to it. With warikomi set the setting is
    // passed over and the menu opens even for an automatic companion.
    SceneEvent::stopText();
    const Battler& a = *btlAct;
    const Pal* pal = Main::isPal(a.noPal) ? Main::getPal(a.noPal) : nullptr;
    if (pal && !warikomi) {
        if (pal->auto_ == 1) return autoPlayer();
        if (pal->auto_ == 2) return autoAttack();
    }
    commanded = true;
    sickAnimOn();
    Main::noPalPaint = noPal;
    startMenuCmnd();
    Softkey::push(Game::getString("auto"), Game::getString("atk"));
    // Remembers that the two command keys are on the soft key stack, so that stopCmnd pops them
    // once however often it is called.
    softCmnd = true;
    // The party list stands beside the command menu as a display: paused, with the cursor on the
    // acting member.
    startMenuPal(true);
    pauseWait();
    wait();
    NEXT(cmndResult);
}

void ThreadBtl::startMenuCmnd() {
    if (!sprCmnd) sprCmnd = std::make_unique<LayerMenuText>(SUU_CMND);
    menuCmnd.take(sprCmnd.get());
    for (int i = 0; i < SUU_CMND; ++i) menuCmnd->addItem(i);
    menuCmnd->setPageRow(4);
    menuCmnd->startView(0, MENU_Y, CMND_W, MENU_H);
    sprCmnd->startPrio(PRIO_MENU_CMND);
    sprCmnd->setYohaku(Main::W_WAKU, Main::H_WAKU);
    std::vector<std::string> nms = Game::getStrAry0("cmnds");
    // Cuts or pads the labels to SUU_CMND, so there is exactly one for each item added above.
    nms.resize(SUU_CMND);
    sprCmnd->addMojis(nms);
    // Aqua marks the commands that cmndResult will refuse: magic under silence, items in a versus
    // battle. The two conditions here and there have to stay in step.
    if (btlAct->isSilence()) sprCmnd->setCol(CMND_MGC, JGraphics::AQUA);
    if (Main::getFlg(FLG_VERSUS)) sprCmnd->setCol(CMND_ITM, JGraphics::AQUA);
    const int pos = Main::getPosCmnd(noPal, Main::POS_CMND_FIRST);
    if (pos < SUU_CMND) menuCmnd->setPos(pos);
    menuCmnd->start();
}

void ThreadBtl::autoPlayer() {
    Battler::autoAction(0, noPal, 1, 0);
    Layer::repaintAll();
    NEXT(action);
}

void ThreadBtl::autoAttack() {
    Battler::autoAction(0, noPal, 1, 1);
    Layer::repaintAll();
    NEXT(action);
}

// The soft keys go first: a result of 0 or more settles the turn automatically, and the menu's own
// result is read only when no key was pressed.
void ThreadBtl::cmndResult() {
    const int soft = Softkey::getResult();
    if (soft >= 0) {
        Main::addLog("cmd_sft" + std::to_string(soft));
        if (soft == 0)
            autoPlayer();
        else
            autoAttack();
        stopCmnd();
        return;
    }
    const int res = menuCmnd->getResult();
    Main::addLog("cmd" + std::to_string(res) + "sft" + std::to_string(soft));
    // Stored before the command is judged, so the cursor comes back to this row next time even if
    // the command is refused or withdrawn.
    Main::setPosCmnd(noPal, Main::POS_CMND_FIRST, res);
    Battler& a = *btlAct;
    // Starts the same menu again and comes back to this step. Nothing was closed, so the soft keys
    // and the party list stay as they are.
    const auto refuse = [this] {
        menuCmnd->start();
        pauseWait();
        wait();
        NEXT(cmndResult);
    };
    switch (res) {
        case CMND_ATK:
            a.action = Battler::ACT_ATK;
            // noAite holds a slot number from 0 up, -1 for the whole of noAiteGroup, or -2 where
            // the command has no target, as with defending and escaping.
            if (a.bukiAll) {
                a.noAite = -1;
                a.noAiteGroup = 1;
                return cmndEnd();
            }
            // With a single enemy alive there is nothing to choose, so the list is skipped and the
            // turn goes on at once.
            if (Battler::getSuuAliveGroup(1) == 1) {
                a.noAite = Battler::getFirstNo(1);
                a.noAiteGroup = 1;
                return cmndEnd();
            }
            // Must come before startMenuEne. Both lists run on the one menuPal, and with
            // menuPalOpen still set a later stopMenuPal would stop the enemy list just started.
            stopMenuPal();
            startMenuEne();
            menuCmnd->pause(0);
            // A second level of keys above the command keys. cmnd2 pops it before stopCmnd pops
            // the lower one.
            Softkey::push(Game::getString("modoru"), std::nullopt);
            pauseWait();
            wait();
            NEXT(cmnd2);
            return;
        case CMND_MGC:
            a.action = Battler::ACT_MGC;
            if (a.isSilence()) return refuse();
            if (a.isAriMgc()) {
                menuCmnd->pause(0);
                startMenuMgc();
                NEXT(cmnd3);
                return;
            }
            stopCmnd();
            startText(btlStr("ngmgc", {a.nm}));
            NEXT(cmndRestart);
            return;
        case CMND_ITM:
            if (Main::getFlg(FLG_VERSUS)) return refuse();
            a.action = Battler::ACT_ITM;
            menuCmnd->pause(0);
            // On false no list was opened, so the menu can be closed and the message shown without
            // further cleaning up.
            if (startMenuItm()) {
                NEXT(cmndItm);
                return;
            }
            stopCmnd();
            startText(btlStr("ngitm"));
            NEXT(cmndRestart);
            return;
        case CMND_DEF:
            a.action = Battler::ACT_DEF;
            a.noAite = -2;
            return cmndEnd();
        case CMND_ESC:
            // The question is put when needConfEsc asks for it and drops out once sumiConfEscape
            // records a yes. The cursor starts on answer 1 while cmndEsc takes 0 as yes, so
            // confirming without moving does not escape.
            if (!sumiConfEscape && Main::needConfEsc) {
                stopCmnd();
                SceneThread::startMenuConfirm(Game::getString("escConf"))->setPos(1);
                wait();
                NEXT(cmndEsc);
                return;
            }
            a.action = Battler::ACT_ESC;
            a.noAite = -2;
            return cmndEnd();
        default:
            stopCmnd();
            NEXT(cmndStart);
            return;
    }
}

// The command menus were closed before the question, so a yes goes straight to the action without
// cmndEnd, and any other answer has to build the menu anew.
void ThreadBtl::cmndEsc() {
    const int answer = SceneThread::stopMenuConfirm();
    if (answer == 0) {
        sumiConfEscape = true;
        btlAct->action = Battler::ACT_ESC;
        btlAct->noAite = -2;
        Layer::repaintAll();
        NEXT(action);
        return;
    }
    cmndRestart();
}

void ThreadBtl::cmndRestart() {
    SceneEvent::stopText();
    NEXT(cmndStart);
}

void ThreadBtl::cmnd2() {
    clearCol(1);
    if (Softkey::getResult() == 0) {
        stopMenuEne();
        // Takes away the target list's key first; stopCmnd then finds the command keys on top and
        // pops those.
        Softkey::pop();
        stopCmnd();
        return cmndStart();
    }
    // The row and the slot differ once an enemy has fallen. With slots 0 and 2 alive, the second
    // row gives res 1, kept as the cursor memory, and code 2, which becomes noAite.
    const int res = menuPal->getResult();
    Battler& a = *btlAct;
    a.noAite = menuPal->getResultCd();
    a.noAiteGroup = 1;
    Main::setPosCmnd(noPal, Main::POS_CMND_AITE, res);
    stopMenuEne();
    Softkey::pop();
    cmndEnd();
}

void ThreadBtl::cmndEnd() {
    stopCmnd();
    Layer::repaintAll();
    NEXT(action);
}

// May be called in any state of the menus, since each part checks whether it is open. A list above
// the command menu must already have popped its own soft key, or that one would be popped here
// instead.
void ThreadBtl::stopCmnd() {
    menuCmnd.drop();
    if (sprCmnd) sprCmnd->del();
    if (softCmnd) Softkey::pop();
    softCmnd = false;
    stopMenuPal();
    stopMenuEne();
}

// ---- Magic and items -------------------------------------------------------------------------------

void ThreadBtl::startPanel(int cd) {
    if (!Main::sprItem) return;
    Main::sprItem->init(0, 0, Game::SCR_W, PANEL_H);
    Main::sprItem->startCd(cd);
    Main::sprItem->startClip();
}

void ThreadBtl::stopPanel() {
    if (Main::sprItem) Main::sprItem->del();
}

// Opens the magic or item list over codes, with its cursor memory, panel and soft key, and waits.
void ThreadBtl::startMenuList(const std::vector<int>& codes, bool itm) {
    if (!sprMenuMgc) sprMenuMgc = std::make_unique<LayerMenu>();
    menuMgc.take(sprMenuMgc.get());
    for (int c : codes) menuMgc->addItem(c);
    menuMgc->setSuuColum(2);
    menuMgc->setPageCR(2, itm ? 6 : 5);
    menuMgc->startView(0, LIST_Y, Game::SCR_W, LIST_H);
    sprMenuMgc->setYohaku(Main::W_WAKU, Main::H_WAKU);
    sprMenuMgc->startClip();
    // The cursor is set before noItmPaint is read, so the panel opens on the remembered entry and
    // not on the first. A remembered row beyond the end of a list that has become shorter is
    // ignored.
    const int pos = Main::getPosCmnd(noPal, itm ? Main::POS_CMND_ITM : Main::POS_CMND_MGC);
    if (pos < static_cast<int>(codes.size())) menuMgc->setPos(pos);
    menuIsItm = itm;
    Main::noItmPaint = menuMgc->getItem() ? menuMgc->getItem()->getCd() : -1;
    startPanel(itm ? CD_PANEL_ITM : CD_PANEL_MGC);
    menuMgc->startCd(itm ? CD_MENU_ITM : CD_MENU_MGC);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    pauseWait();
    wait();
}

void ThreadBtl::startMenuMgc() {
    std::vector<int> codes;
    // The first negative entry ends the list, and nothing after it is shown: 3, 7, -1, 9 offers 3
    // and 7. At most SUU_MGC_MENU entries are taken.
    for (size_t i = 0; i < btlAct->mgcs.size() && i < SUU_MGC_MENU; ++i) {
        if (btlAct->mgcs[i] < 0) break;
        codes.push_back(btlAct->mgcs[i]);
    }
    startMenuList(codes, false);
}

bool ThreadBtl::startMenuItm() {
    // The sorted lists are rebuilt on opening when needRemake asks for it, and otherwise reused.
    // itemsForBattle reads list 0, so the rebuild has to come before it.
    if (needRemake) {
        needRemake = false;
        Main::initSortItem();
        for (int k = 0; k < Main::SUU_ITM_SORT; ++k) Main::sortItem(k);
    }
    const std::vector<int> codes = itemsForBattle();
    if (codes.empty()) return false;
    startMenuList(codes, true);
    return true;
}

void ThreadBtl::stopMenuMgc() {
    stopPanel();
    dropMenuList();
}

// Closes the list but leaves the panel up, which nextCmnd needs while a target is chosen. The key
// is popped only if the list was open, so a second call does no harm.
void ThreadBtl::dropMenuList() {
    if (menuMgc) {
        menuMgc.drop();
        Softkey::pop();
    }
    if (sprMenuMgc) sprMenuMgc->del();
}

// Back from the magic or item list to the command menu.
void ThreadBtl::backToCmnd() {
    stopMenuMgc();
    // The command menu was merely paused under the list, so it resumes where it stood; the party
    // list beside it was never closed.
    menuCmnd->start();
    // The return key gave result 0, and cmndResult would read a 0 as the automatic action, so the
    // key state is reset before the menu waits again.
    Softkey::reset();
    if (sprPal) sprPal->repaint();
    pauseWait();
    wait();
    NEXT(cmndResult);
}

void ThreadBtl::cmnd3() {
    if (Softkey::getResult() == 0) return backToCmnd();
    Battler& a = *btlAct;
    const int res = menuMgc->getResult();
    const int mgc = menuMgc->getResultCd();
    // A magic that cannot be used or paid for reopens the list without a message. A cost of 8 with
    // 5 MP left is turned down, a cost of 5 with 5 MP goes through.
    if (!Main::usableMgcBtlOrField(mgc) || mgcCost(mgc) > a.getMp()) {
        menuMgc->startCd(menuMgc->getCd());
        pauseWait();
        wait();
        NEXT(cmnd3);
        return;
    }
    Main::setPosCmnd(noPal, Main::POS_CMND_MGC, res);
    if (mgcCost(mgc) == 0) {
        menuMgc->pause(0);
        startText(STR_MGC_NOT_READY);
        NEXT(cmndMgcRestart);
        return;
    }
    // nextCmnd settles noAite or opens a target list; the magic and its group are filled in here
    // once it has agreed. That is early enough, because cmnd4 and the action run as later steps.
    if (nextCmnd(mgc, CD_PANEL_MGC, &ThreadBtl::cmnd4, "cmnd4")) {
        a.noMgc = mgc;
        a.noAiteGroup = Main::isMgcToEne(mgc) ? 1 : 0;
    } else {
        cmndMgcRestart();
    }
}

// Reached after the refusal text and directly when nextCmnd finds no valid target. In both cases
// the list is still there and resumes under the code it was opened with.
void ThreadBtl::cmndMgcRestart() {
    SceneEvent::stopText();
    Layer::repaintAll();
    menuMgc->startCd(menuMgc->getCd());
    pauseWait();
    wait();
    NEXT(cmnd3);
}

void ThreadBtl::cmndItm() {
    if (Softkey::getResult() == 0) return backToCmnd();
    const int res = menuMgc->getResult();
    const int itm = menuMgc->getResultCd();
    Main::setPosCmnd(noPal, Main::POS_CMND_ITM, res);
    // An item is judged and aimed by the magic in its II_MGC column, so it shares nextCmnd with
    // the magic list. No MP is checked for it.
    const int mgc = Main::getItmCol(itm, Main::II_MGC);
    if (nextCmnd(mgc, CD_PANEL_ITM, &ThreadBtl::cmndItm4, "cmndItm4")) {
        btlAct->noItm = itm;
        btlAct->noAiteGroup = Main::isMgcToEne(mgc) ? 1 : 0;
    } else {
        menuMgc->startCd(menuMgc->getCd());
        pauseWait();
        wait();
        NEXT(cmndItm);
    }
}

// Decides the target by the kind of magic: everyone, the user, or one chosen from a list whose
// answer goes to func. It returns false only before anything has been closed, so the caller can
// simply resume its list; after true the list is gone and the next step is set.
bool ThreadBtl::nextCmnd(int mgc, int cdSpr, void (ThreadBtl::*func)(), const char* name) {
    Battler& a = *btlAct;
    if (Main::isMgcAll(mgc)) {
        if (!Main::usableMgcBtlTo(mgc, nullptr)) return false;
        a.noAite = -1;
        stopMenuMgc();
        cmndEnd();
        return true;
    }
    if (Main::isMgcToMe(mgc)) {
        if (!Main::usableMgcBtlTo(mgc, &a)) return false;
        a.noAite = noPal;
        stopMenuMgc();
        cmndEnd();
        return true;
    }
    // The paused party list is closed before either target list opens, since both use menuPal.
    stopMenuPal();
    if (Main::isMgcToEne(mgc)) {
        if (Battler::getSuuAliveGroup(1) == 1) {
            a.noAite = Battler::getFirstNo(1);
            stopMenuMgc();
            cmndEnd();
            return true;
        }
        startMenuEne();
    } else {
        startMenuPal(false);
        // Moves the cursor from the remembered row to the first member the magic works on. With
        // members in slots 0, 1 and 3 and only 3 suitable, it stops at row 2 and marks slot 3. If
        // nobody suits, the cursor stays and cmndTarget refuses the choice.
        for (int k = 0; k < menuPal->getSuuItem(); ++k) {
            const int slot = menuPal->getItemPos(k)->getCd();
            if (Main::usableMgcBtlTo(mgc, &Battler::getMember(0, slot))) {
                menuPal->setPos(k);
                changeSelPal(slot);
                break;
            }
        }
    }
    startPanel(cdSpr);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    pauseWait();
    wait();
    next([this, func] { (this->*func)(); }, name);
    // Comes after the push above, so the pop inside removes the upper of two return keys with the
    // same label. One remains over the command keys, and cmndTarget pops that one.
    dropMenuList();
    return true;
}

// The target of a magic or an item: mgc the magic that settles it.
void ThreadBtl::cmndTarget(int mgc, bool itm) {
    clearCol(1);
    // Read now because stopMenuEne clears the flag, while the choice of cursor memory at the end
    // still depends on it.
    const bool ene = menuEneOpen;
    if (Softkey::getResult() == 0) {
        stopMenuPal();
        stopMenuEne();
        Softkey::pop();
        stopPanel();
        // nextCmnd closed the party display, so it is put back before the magic or item list opens
        // over it.
        startMenuPal(true);
        if (itm) {
            startMenuItm();
            NEXT(cmndItm);
        } else {
            startMenuMgc();
            NEXT(cmnd3);
        }
        return;
    }
    const int res = menuPal->getResult();
    const int slot = menuPal->getResultCd();
    // A party list may hold members the magic does nothing for, so the choice is tested here, and
    // the list restarts if it fails. The enemy list holds living enemies alone and is not tested.
    if (!ene && !Main::usableMgcBtlTo(mgc, &Battler::getMember(0, slot))) {
        menuPal->startCd(menuPal->getCd());
        pauseWait();
        wait();
        if (itm)
            NEXT(cmndItm4);
        else
            NEXT(cmnd4);
        return;
    }
    // Both are called whichever list was open; the other returns at once on its flag.
    stopMenuPal();
    stopMenuEne();
    Softkey::pop();
    stopPanel();
    btlAct->noAite = slot;
    Main::setPosCmnd(noPal, ene ? Main::POS_CMND_AITE : Main::POS_CMND_MIKATA, res);
    cmndEnd();
}

void ThreadBtl::cmnd4() {
    cmndTarget(btlAct->noMgc, false);
}

void ThreadBtl::cmndItm4() {
    cmndTarget(Main::getItmCol(btlAct->noItm, Main::II_MGC), true);
}

// ---- Party and enemy lists -------------------------------------------------------------------------

void ThreadBtl::startMenuPal(bool needMe) {
    if (!menuPal) menuPal = std::make_unique<TaskMenuNormal>(Battler::SUU_MEMBER);
    if (!sprPal) sprPal = std::make_unique<LayerMenu>();
    menuPal->init();
    menuPal->setLayer(sprPal.get());
    int me = 0;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        // Fallen members are listed too, unlike in the enemy list, so a magic or item can be aimed
        // at them.
        if (!Battler::getMember(0, i).isActive()) continue;
        // The row is the number of items added so far. With slots 0, 2 and 3 active and noPal 2,
        // me becomes 1.
        if (i == noPal) me = menuPal->getSuuItem();
        menuPal->addItem(i);
    }
    menuPal->setPageRow(4);
    menuPal->startView(MENU_X, MENU_Y, MENU_W, MENU_H);
    sprPal->startPrio(PRIO_MENU_PAL);
    sprPal->setYohaku(Main::W_WAKU, Main::H_WAKU);
    sprPal->startClip();
    const int pos = Main::getPosCmnd(noPal, Main::POS_CMND_MIKATA);
    if (pos < menuPal->getSuuItem()) menuPal->setPos(pos);
    if (needMe) menuPal->setPos(me);
    menuPal->startCd(CD_MENU_PAL);
    menuPalOpen = true;
    if (needMe) {
        menuPal->pause(0);
        if (animSelEne) animSelEne->stop();
    }
}

void ThreadBtl::stopMenuPal() {
    // The flag tells whose list menuPal is running at the moment; without this check the call
    // would stop an open enemy list.
    if (!menuPalOpen) return;
    menuPalOpen = false;
    menuPal->stop();
    if (animSelEne) animSelEne->stop();
}

void ThreadBtl::startMenuEne() {
    if (!menuPal) menuPal = std::make_unique<TaskMenuNormal>(Battler::SUU_MEMBER);
    if (!sprEne) sprEne = std::make_unique<LayerMenuText>(Battler::SUU_MEMBER);
    menuPal->init();
    menuPal->setLayer(sprEne.get());
    std::vector<std::string> nms;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        const Battler& b = Battler::getMember(1, i);
        if (!b.isActive() || !b.isAlive()) continue;
        // Item and name are added together, so that name k belongs to row k even when slots are
        // skipped.
        menuPal->addItem(i);
        // The plain name: the list draws no markup, unlike the messages that use getViewNm.
        nms.push_back(b.nm);
    }
    menuPal->setPageRow(4);
    menuPal->startView(MENU_X, MENU_Y, MENU_W, MENU_H);
    sprEne->startPrio(PRIO_MENU_PAL);
    sprEne->setYohaku(Main::W_WAKU, Main::H_WAKU);
    sprEne->addMojis(nms);
    sprEne->startClip();
    const int pos = Main::getPosCmnd(noPal, Main::POS_CMND_AITE);
    if (pos < menuPal->getSuuItem()) menuPal->setPos(pos);
    menuPal->startCd(CD_MENU_ENE);
    menuEneOpen = true;
}

void ThreadBtl::stopMenuEne() {
    if (!menuEneOpen) return;
    menuEneOpen = false;
    menuPal->stop();
    if (animSelEne) animSelEne->stop();
}

void ThreadBtl::changeSelEne(int ix) {
    if (!btl || ix < 0 || ix >= Battler::SUU_MEMBER) return;
    // The animation is stopped before it gets its new target, then started afresh there. The
    // highlight below does not depend on it and is set even when there is no animation.
    if (animSelEne) {
        animSelEne->stop();
        animSelEne->setTarget(btl->getSpr(1, ix));
        animSelEne->startTask(prioAnim);
    }
    btl->alphaOn(1, ix);
}

void ThreadBtl::changeSelPal(int ix) {
    if (!btl || ix < 0 || ix >= Battler::SUU_MEMBER) return;
    if (!animSelEne) return;
    animSelEne->stop();
    animSelEne->setTarget(btl->getSpr(0, ix));
    animSelEne->startTask(prioAnim);
}

// The menus let go of their layers before the layers are removed. The layer objects themselves
// stay owned here for a later start.
void ThreadBtl::releaseCmnd() {
    menuCmnd.drop();
    menuMgc.drop();
    if (menuPal) menuPal->stop();
    for (Layer* l : {static_cast<Layer*>(sprCmnd.get()), static_cast<Layer*>(sprPal.get()),
                     static_cast<Layer*>(sprEne.get()), static_cast<Layer*>(sprMenuMgc.get())})
        if (l) l->del();
    if (taskPupSick) taskPupSick->stop();
}

// ---- Ailment icons -----------------------------------------------------------------------------------

void ThreadBtl::sickAnimOn() {
    int shown = 0;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            LayerMonster* s = getSpr(g, i);
            if (!s) continue;
            // Every icon is cleared first, so one left from an earlier turn cannot stay on a
            // battler who has recovered or fallen.
            s->sickAnimOff();
            const Battler& b = Battler::getMember(g, i);
            if (!b.isActive() || !b.isAlive() || !hasSick(b)) continue;
            s->sickAnimOn();
            ++shown;
        }
    if (!taskPupSick) taskPupSick = std::make_unique<TaskPuppet>();
    if (shown == 0) {
        taskPupSick->stop();
        return;
    }
    taskPupSick->getPup().setID(-1);
    taskPupSick->startTask(getSprListener(), SRT_SICK);
    sickY = 0;
    // A second pass, after the puppet has started and sickY is back at 0, brings all living
    // sprites to the same starting state.
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < Battler::SUU_MEMBER; ++i)
            if (LayerMonster* s = getSpr(g, i); s && s->isAlive()) s->updateSick(g, i);
}

void ThreadBtl::sickAnimOff() {
    for (auto& side : sprEnes)
        for (auto& s : side)
            if (s) s->sickAnimOff();
    if (taskPupSick) taskPupSick->stop();
}

// ---- A confused companion's item ---------------------------------------------------------------------

bool ThreadBtl::setActItmRnd(Battler& b) {
    Main::initSortItem();
    aryItm = itemsForBattle();
    if (aryItm.empty()) return false;
    const int itm = Game::shuffle(aryItm)[0];
    b.noItm = itm;
    const int price = Main::getItmCol(itm, Main::II_PRICE);
    // Prices from 8 to 59 pass. An item at 7 or 60 ends the attempt, with no second draw.
    if (price < 8 || price >= 60) return false;
    const int mgc = Main::getItmCol(itm, Main::II_MGC);
    b.noAiteGroup = Main::isMgcToEne(mgc) ? 1 : 0;
    if (Main::isMgcAll(mgc)) {
        b.noAite = -1;
    } else if (Main::isMgcToMe(mgc)) {
        if (!Main::usableMgcBtlTo(mgc, &b)) return false;
        b.noAite = slotOf(b);
    } else {
        const int g = b.noAiteGroup;
        const int n = Battler::getSuuAliveGroup(g);
        if (n == 0) return false;
        b.noAite = n == 1 ? Battler::getFirstNo(g) : Battler::getRndNo(g);
        // A negative slot from the random choice is caught before it can index a member. Enemies
        // are tested here as well, unlike in cmndTarget.
        if (b.noAite < 0 || !Main::usableMgcBtlTo(mgc, &Battler::getMember(g, b.noAite))) return false;
    }
    b.action = Battler::ACT_ITM;
    return true;
}

}  // namespace orv
