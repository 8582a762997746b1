// The field scene's phase machine: start of play, the walking set-up and its rest in phase 105,
// the dispatch to the event scene, the main menu and the map view, the menu's and the event's
// results, the quick saves and leaving play.
#include "scene/SceneField.h"

#include <climits>
#include <cstdint>
#include <string>

#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "layer/LayerImg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"
#include "scene/ThreadSave.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskChar.h"
#include "task/TaskMenu.h"
#include "task/TaskScroll.h"
#include "task/TaskTouch.h"

namespace orv {

namespace {

// Marks that no warp is pending. Warps taken from the menu's result start at 0, so they do not
// collide with it.
constexpr int NO_WORP_NONE = -999;

// Empties what link() gave.
void unlink() {
    // The links go together, so nothing outside can reach the field through one of them once it is
    // dropped.
    Main::fieldLink = {};
    Main::getControl = nullptr;
    ThreadSave::pauseMap = nullptr;
    ThreadSave::restartMap = nullptr;
}

// Variable numbers for Main::getVal(): the first holds the drop bonus in percent, the second the
// warp used when the party has to be recovered.
constexpr int VAL_DROP_PER = 44, VAL_RECOVERY = 158;

}  // namespace

// ---- The one scene ---------------------------------------------------------------------------

std::unique_ptr<TaskAutoMsg> SceneField::taskMsg;
std::unique_ptr<TaskAutoMsg> SceneField::taskMsgDropUp;

SceneField::SceneField()
    : ownMap(std::make_unique<Map>(Game::SCR_W, Game::SCR_H, 256, 256, 96)),
      ownScr(std::make_unique<TaskScroll>()),
      ownMenu(std::make_unique<SceneMainMenu>()),
      ownEvent(std::make_unique<SceneEvent>()),
      snSub(std::make_unique<SceneThread>()),
      snSave(std::make_unique<SceneThread>()) {
    // The statics only borrow what this instance owns. The destructor clears them in its body,
    // before the members themselves are destroyed.
    map = ownMap.get();
    taskScr = ownScr.get();
    snMenu = ownMenu.get();
    snEvent = ownEvent.get();
}

SceneField::~SceneField() {
    // The banners are static and would outlive the scene, so they are stopped and released by
    // hand.
    if (taskMsg) taskMsg->stop();
    if (taskMsgDropUp) taskMsgDropUp->stop();
    taskMsg.reset();
    taskMsgDropUp.reset();
    chrControl = nullptr;
    // The event state must not outlive the map and its characters.
    if (Main::eveMap == map) {
        Main::eveMap = nullptr;
        Main::eveChr = Main::eveAite = nullptr;
    }
    map = nullptr;
    taskScr = nullptr;
    snMenu = nullptr;
    snEvent = nullptr;
    // Cleared only if it still names this scene, so a pointer to another one is left alone.
    if (SceneMain::snField == this) SceneMain::snField = nullptr;
}

SceneField* SceneField::make() {
    // An existing scene is reused, but the state of the last play is reset each time: pending
    // warp, cut-off step, automatic events, ship and random map mark.
    if (!instance) instance = std::make_unique<SceneField>();
    noWorp = NO_WORP_NONE;
    svMoving = needAutoSrt = false;
    noShip = -1;
    isRnd = false;
    link();
    return instance.get();
}

void SceneField::link() {
    // The lambdas capture nothing and read the statics when called, so they follow a change of the
    // steered character without being linked again.
    Main::fieldLink.ridesShip = [] { return getNowNoShip() >= 0; };
    Main::fieldLink.shipOff = [] { shipOff(chrControl); };
    Main::fieldLink.steers = [](const TaskChar& c) { return chrControl == &c; };
    Main::fieldLink.encount = [](const TaskChar& c) { return checkEncount(&c); };
    Main::fieldLink.forget = [](const TaskChar& c) {
        // A character that is going away is forgotten here, so chrControl does not dangle.
        if (chrControl == &c) chrControl = nullptr;
    };
    Main::getControl = [](int& muki, int& x, int& y) {
        // With nobody steered the three outputs stay untouched, so the caller must test the answer
        // first.
        if (!chrControl) return false;
        muki = chrControl->getMuki();
        x = chrControl->getMapX();
        y = chrControl->getMapY();
        return true;
    };
    // The auto-save's slot list covers the field: the map is paused under it.
    ThreadSave::pauseMap = &SceneField::pauseMap;
    ThreadSave::restartMap = &SceneField::restartMap;
}

void SceneField::drop() {
    if (!instance) return;
    // The links go before the instance, so nothing calls into the field while its map and
    // characters are being destroyed.
    unlink();
    instance.reset();
    TaskTouch::dropSpr();
}

void SceneField::clearStatics() {
    drop();
    // drop() returns early without an instance and then leaves the links in place, so they are
    // cleared here in either case.
    unlink();
    isRnd = false;
    map = nullptr;
    chrControl = nullptr;
    taskScr = nullptr;
    aryRnd.clear();
    aryRoom.clear();
    maprand0.clear();
    maprand1.clear();
    ixCeil = ixFloor = ixWall = ixWorp = 0;
    rndW = 0;
    wRndMap2 = hRndMap2 = 3;
    wRndMap2b = hRndMap2b = 9;
    rndMazeW = rndMazeH = 0;
    startPosRndMap2 = goalPosRndMap2 = {};
    xRndMap2 = yRndMap2 = 0;
    cnctUp = cnctRight = cnctDown = cnctLeft = false;
    madeRndMap2 = false;
    suuRepRnd2 = 0;
    posRndPrev.reset();
    posRndNext.reset();
    posRndItms.clear();
    suuFloorRnd = 1;
    mapRnd = nullptr;
    srtsRnd.clear();
    srtsRndOld.clear();
    snMenu = nullptr;
    snEvent = nullptr;
    noWorp = NO_WORP_NONE;
    svMoving = needAutoSrt = false;
    taskMsg.reset();
    taskMsgDropUp.reset();
    noShip = -1;
}

void SceneField::startPlay() {
    // The scene is made and linked before the drop bonus and the fade begin, and started only
    // after the bonus has been set up.
    SceneField* f = make();
    if (Main::getVal(VAL_DROP_PER) > 0) Main::startDropUpPlay();
    f->start();
    Main::fadein(20, false);
}

void SceneField::initEvent() {
    popOwnSoft();
    // Phase 119 is set before the event scene takes over, so the field resumes in eventResult()
    // when the event closes.
    phase = 119;
    snEvent->start();
}

void SceneField::initEventUnder() {
    // The top pair may be the screen's own: the field's goes from below it.
    popOwnSoft();
    phase = 119;
    snEvent->startUnderTop();
    // Phase 200 makes the event scene begin with otherResult(), taking the result of the screen
    // above it before any script continues.
    snEvent->setPhase(200);
}

void SceneField::popAll() {
    while (Softkey::getSuu() > 0) Softkey::pop();
    // The field's own pair went with the rest, so its remembered depth must not be used to remove
    // someone else's later.
    if (instance) instance->depthSoft = -1;
}

void SceneField::popOwnSoft() {
    // Removes by depth instead of popping the top, so a pair pushed above the field's stays in
    // place.
    Softkey::removeAt(depthSoft);
    depthSoft = -1;
}

// ---- Phases ----------------------------------------------------------------------------------

bool SceneField::update() {
    // A phase that returns false is followed by the next number: 105 rests while the pause lasts,
    // then 106 dispatches. In the same way 110 and 111 lead to the answer read in 112.
    switch (phase) {
        case 0:
            startPlayPhase();
            return true;
        case 10:
            map->resetAllEvent();
            phase = 104;
            return true;
        case 103:
            // When bmpEneWork holds entries they go to a load thread first, and phase 10 resets
            // the map's events before the walk set-up. An empty one leads directly to 104.
            if (!Main::bmpEneWork.empty()) {
                Main::addLog("to10");
                snSub->init(std::make_shared<ThreadLoad>(this, false, &Main::bmpEneWork));
                snSub->start();
                phase = 10;
                return true;
            }
            Main::addLog("104");
            return false;
        case 104:
            walkSetUp();
            return true;
        case 106:
            return dispatch();
        case 109:
            return menuResult();
        case 112: {
            const int answer = SceneThread::stopMenuConfirm();
            // Answer 0 saves before leaving; any other answer leaves play without saving.
            if (answer == 0) {
                startSave(6);
                phase = 113;
                return true;
            }
            return goTo(114);
        }
        case 113:
            // Only result 1 shows the success text; any other result goes on to leaving without
            // it.
            if (snSave->getResult() == 1) {
                SceneThread::startTextAuto(Game::getString("svok"), true);
                phase = 114;
                return true;
            }
            return false;
        case 114: {
            SceneEvent::stopText();
            Layer::repaintAll();
            // stop() comes first, so getNowScene() finds the scene below and not this one; that
            // scene is told with result 0.
            stop();
            if (Bamen* below = getNowScene()) below->setResult(0);
            return true;
        }
        case 119:
            return eventResult();
        case 120:
            if (Main::game) Main::game->clearColTran();
            SceneThread::startText(Game::getString("chzsvpos"));
            phase = 121;
            return true;
        case 121:
            SceneEvent::stopText();
            Main::fadein(10, false);
            startSave(5);
            phase = 122;
            return true;
        case 122:
            // Still below 0 after the slot list means that no slot was chosen. The question that
            // follows can turn the automatic save off, and the walk resumes with either answer.
            if (Main::posSave < 0) {
                SceneThread::startMenuConfirm(Game::getString("autosvcnf"));
                phase = 123;
                return true;
            }
            return goTo(103);
        case 123: {
            const int answer = SceneThread::stopMenuConfirm();
            if (answer == 0) {
                Main::autoSvs[0] = false;
                Main::saveConfig();
            }
            return goTo(103);
        }
        case 125:
        case 127:
            // The world map uses 125 and 126, the dungeon map 127 and 128: the odd phase reads the
            // key, the even one closes the view.
            return mapViewKey();
        case 126:
        case 128:
            return closeMapView();
        case 105:
        case 110:
        case 111:
        case 124:
            return false;
    }
    return true;
}

void SceneField::startPlayPhase() {
    phase = 103;
    const int noMap = Main::nowMap;
    // An unusable map at the start of play is a fault of the data or the save.
    if (std::string why = whyNotMap(noMap); !why.empty()) throw GameError("start of play: " + why);
    // Set to 0 first, so the change starts from map 0 and not from the very map it is about to
    // enter.
    Main::nowMap = 0;
    changeMap(noMap);
    // Only noted here; walkSetUp() carries the warp out once the map is ready.
    if (needRecovery()) noWorp = Main::getVal(VAL_RECOVERY);
    Main::addLog("noMap" + std::to_string(noMap));
    Main::addLog("p0ok");
    Main::addLog("nw" + std::to_string(noWorp));
}

// True when the steered character is walled in: one neighbour that isTooreru() accepts is enough
// for false. On a looping map the neighbours are wrapped first, so a character at the edge also
// looks at the opposite side.
bool SceneField::needRecovery() const {
    if (!chrControl) return false;
    for (const auto& d : Game::DIR) {
        int x = chrControl->getMapX() + d[0], y = chrControl->getMapY() + d[1];
        if (map->isLoop()) {
            x = map->getRoundMapX(x);
            y = map->getRoundMapY(y);
        }
        if (map->isTooreru(x, y)) return false;
    }
    return true;
}

void SceneField::walkSetUp() {
    if (Main::isEvent()) {
        // The event's scripts go with it, so a landing started again below runs once.
        while (!Main::endSrt()) {
        }
        Main::stopEvent();
    }
    // Pushed only onto an empty stack, so coming back here does not pile up pairs. The depth noted
    // is therefore 0, the place of the new pair. Without the map item, or on a small map, the
    // second key has no label.
    if (Softkey::getSuu() == 0) {
        depthSoft = Softkey::getSuu();
        Softkey::push(Game::getString("menu"), Main::getItem(Main::NO_ITEM_MAP) > 0 && usableMap()
                                                   ? Softkey::Label(Game::getString("map"))
                                                   : std::nullopt);
    }
    // Phase and pause are set before the steps below, so whatever a warp, a landing or an
    // automatic event does to them is not overwritten.
    phase = 105;
    Bamen::setPause(true);
    if (svMoving) {
        svMoving = false;
        if (chrControl) chrControl->endMove();
    }
    if (noWorp != NO_WORP_NONE) {
        // Copied and cleared before the call, so the warp runs once and a new one noted during it
        // is kept.
        const int no = noWorp;
        noWorp = NO_WORP_NONE;
        Main::startWorp(no);
    }
    if (snMenu->getResult() == SceneMainMenu::RES_LAND) {
        // Reset before the check, or the next set-up would start the landing again.
        snMenu->setResult(0);
        // The landing event again (the one the menu started ended above): it runs once.
        if (chrControl) chrControl->checkLanding();
    }
    refreshDropUp();
    if (needAutoSrt) {
        needAutoSrt = false;
        map->updateAutoEvent();
    }
    // Counts the entries that are not negative: 4, -1, 7 counts as 2. Both flags are written at
    // each set-up, so they also go off again when the totals no longer match.
    int zukan = 0;
    for (int job : Main::zukan) zukan += job >= 0 ? 1 : 0;
    Main::setFlg(Main::NO_FLG_COMP_ENE, Main::getSuuEneAll(Main::IS_ENE_PAL) == zukan);
    Main::setFlg(Main::NO_FLG_COMP_ITM, Main::getSuuItmAll() == Main::suuActiveItem);
}

bool SceneField::dispatch() {
    // A waiting event comes before the soft keys, so a key pressed in the same frame does not open
    // the menu over it.
    if (Main::isEvent()) {
        initEvent();
        return true;
    }
    const int r = Softkey::getResult();
    if (r == 0) {
        popOwnSoft();
        leaveWalk();
        phase = 109;
        snMenu->start();
        return true;
    }
    // No key and no event: the walk is set up again and rests once more.
    if (r != 1) return goTo(103);
    popOwnSoft();
    openMapView();
    return true;
}

// ---- The map view --------------------------------------------------------------------------

// The map is hidden and its characters stopped for the main menu or the map view; a step cut short
// is recorded so that the walk set-up finishes it with its arrival checks.
void SceneField::leaveWalk() {
    taskScr->stop();
    map->setVisible(false);
    // Read before stopAllChr(), after which the character would no longer count as moving and the
    // cut-off step would be lost.
    svMoving = chrControl && chrControl->isMoving();
    map->stopAllChr();
}

void SceneField::openMapView() {
    leaveWalk();
    if (Main::usableWorldMap()) {
        Main::spr->init(0, 0, Game::SCR_W, Game::SCR_H);
        Main::spr->startCd(9000);
        Main::spr->setRepeat(true);
        Main::startTaskMaps();
        phase = 125;
    } else {
        // The zoom is kept because mapViewKey() needs it to restart the drawing when the map type
        // changes.
        zoomMapDung = map->makeDungMap();
        Main::sprImg->clear();
        Main::sprImg->init(0, 0, Game::SCR_W, Game::SCR_H);
        Main::sprImg->setImgSrc(map->getDungMapSrc());
        Main::sprImg->setPosSrc(0, 0);
        Main::sprImg->start();
        Main::sprImg->setRepeat(true);
        Main::startTaskMapDung(zoomMapDung);
        phase = 127;
    }
    Softkey::push(Game::getString("modoru"), Softkey::Label(Game::getString("kirik")));
    SceneEvent::waitKey();
    if (Main::game) Main::game->initTouch();
}

bool SceneField::mapViewKey() {
    // The second key switches the map type and stays in this phase; anything else moves on to the
    // closing phase.
    if (Softkey::getResult() == 1) {
        Main::changeMapType();
        if (phase == 125)
            Main::startTaskMaps();
        else
            Main::startTaskMapDung(zoomMapDung);
        SceneEvent::waitKey();
        // Without the reset the same answer would be read again, and the type would switch once
        // more when the new wait ends.
        Softkey::reset();
        return true;
    }
    return goTo(phase + 1);
}

bool SceneField::closeMapView() {
    const bool world = phase == 126;
    if (!world) SceneEvent::stopWait();
    popAll();
    Main::stopTaskMaps();
    if (world) {
        Main::spr->setRepeat(false);
        Main::spr->del();
    } else {
        Main::sprImg->setRepeat(false);
        Main::sprImg->del();
        // The overview overwrote the map's picture buffers.
        map->paintAll();
    }
    // Comes after the repaint, so the map returns with its own picture and not the overview.
    restartMap();
    // Aboard a ship the walker stays hidden.
    TaskChar* walker = getChrPal();
    if (walker && walker != chrControl) walker->stop();
    return goTo(103);
}

bool SceneField::menuResult() {
    const int r = snMenu->getResult();
    popAll();
    if (r == SceneMainMenu::RES_QUIT) {
        map->stop();
        // The question appears only if the second automatic save is on and a quick save is
        // possible; otherwise play is left at once.
        if (Main::autoSvs[1] && Main::isSvQuick()) {
            SceneThread::startMenuConfirm(Game::getString("savesi"));
            phase = 110;
            return true;
        }
        return goTo(114);
    }
    if (r <= -100) {
        // -100 is warp 0 and -105 is warp 5. The warp itself runs in walkSetUp().
        noWorp = -r - 100;
        return goTo(103);
    }
    restartMap();
    TaskChar* walker = getChrPal();
    if (walker && walker != chrControl) walker->stop();
    return goTo(103);
}

bool SceneField::eventResult() {
    // This is the field's own result, left there by the event: 9 recovers the party, -99 and below
    // change the map, 123 and above ask for an automatic save. Other values simply resume the
    // walk.
    const int r = getResult();
    popAll();
    if (r == 9) {
        // The mailbox is emptied so that the next event does not find this result again.
        setResult(-1);
        noWorp = Main::getVal(VAL_RECOVERY);
        return goTo(103);
    }
    // Flag 999 lies past the flag store and reads as not set.
    if (Main::needEnd) {
        map->stop();
        Layer::repaintAll();
        stop();
        if (Bamen* below = getNowScene()) below->setResult(0);
        return true;
    }
    if (r <= -99) {
        // -100 - n is map n (taken in 64 bits: the lowest result has no positive twin).
        const int64_t wide = -int64_t{r} - 100;
        const int noMap = wide > INT_MAX ? INT_MAX : static_cast<int>(wide);
        // A refused map keeps the party where it is; no arrival point is left behind for later.
        if (chrControl && whyNotMap(noMap).empty()) {
            Main::nowPosX = chrControl->getMapX();
            Main::nowPosY = chrControl->getMapY();
            Main::mukiControl = chrControl->getMuki();
        }
        changeMap(noMap);
        Main::fadein(10, false);
        setResult(-1);
        return goTo(103);
    }
    if (r >= 123) {
        setResult(0);
        if (Main::autoSvs[0] && Main::isSvQuick()) {
            // Without a slot yet, phase 120 lets the player choose one first; with one, the save
            // runs and the walk resumes at 103.
            if (Main::posSave < 0) return goTo(120);
            Main::fadein(10, false);
            startSave(5);
            phase = 103;
            return true;
        }
    }
    return goTo(103);
}

void SceneField::startSave(int mode) {
    // The thread is given its host and its mode before the host takes it over. The outcome is read
    // later from snSave, as phase 113 does.
    auto t = std::make_shared<ThreadSave>(snSave.get());
    t->init(mode);
    snSave->init(std::move(t));
    snSave->start();
}

// ---- Banners ---------------------------------------------------------------------------------

void SceneField::refreshDropUp() {
    const int per = Main::getVal(VAL_DROP_PER);
    const int zan = Main::getDropUpZan();
    // The old banner stops first, so a remaining time of 0 leaves none on screen.
    hideDropUp();
    if (zan == 0) return;
    // The same texts in every language.
    std::string t = "ドロップ率+" + std::to_string(per) + "%";
    // Negative means the bonus has ended, and below 180 the text only says that little is left.
    // From there on whole minutes are shown, rounded down: 239 gives 3.
    if (zan < 0)
        t += " 終了";
    else if (zan < 180)
        t += " 残り わずか";
    else
        t += " 残り " + std::to_string(zan / 60) + " 分";
    taskMsgDropUp = std::make_unique<TaskAutoMsg>(t, 50, 0, 212, 240, 28);
}

void SceneField::hideDropUp() {
    // Only stops the banner; the object stays until the next one replaces it or the scene goes.
    if (taskMsgDropUp) taskMsgDropUp->stop();
}

void SceneField::stopMsgMapNm() {
    if (taskMsg) taskMsg->stop();
}

bool SceneField::usableMap() {
    // One side above 15 cells is enough: 16 by 10 can be viewed, 15 by 15 cannot. Without a map
    // the answer is false.
    return map && (map->getWidth() > 15 || map->getHeight() > 15);
}

}  // namespace orv
