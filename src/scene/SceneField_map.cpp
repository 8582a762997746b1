// The map change, the hand-over of control to the party walker or a ship, boarding and getting
// off, the scripted scroll, pausing the map under another screen and the map's music.
#include <string>

#include "Cell.h"
#include "Event.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "edit/Editor.h"
#include "scene/SceneField.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskChar.h"
#include "task/TaskScroll.h"

namespace orv {

namespace {

// Returns an empty name for a number outside the table, such as a player-made dungeon's, and
// showMapName then shows no banner.
std::string nameOf(int noMap) {
    if (noMap < 0 || static_cast<size_t>(noMap) >= Main::MAP_INF.size()) return "";
    const Row& r = Main::MAP_INF[static_cast<size_t>(noMap)];
    return static_cast<size_t>(Main::MI_NAME) < r.size() && r[Main::MI_NAME].type() == Cell::Type::Text
               ? r[Main::MI_NAME].str()
               : "";
}

bool hasCol(const Row& r, int c) {
    return static_cast<size_t>(c) < r.size() && !r[c].isNull();
}

// The layer a ship's character stands on; noShip must be a valid index, as it is not checked here.
int shipSou(int noShip) {
    return Main::INF_SHIP[static_cast<size_t>(noShip)].type == 0 ? 2 : 3;
}

}  // namespace

int SceneField::getNoMap() {
    return Main::nowMap;
}

// The party walker, even while a ship has control; shipOn and shipOff use it to reach the
// character that was left waiting.
TaskChar* SceneField::getChrPal() {
    return map ? map->getChr(2, Main::kindControl) : nullptr;
}

// Gives -1 on foot or with nobody in control, so it has to be asked before chrControl is cleared.
int SceneField::getNowNoShip() {
    return chrControl && chrControl->isShip() ? chrControl->getNo() - Main::BASE_NO_SHIP : -1;
}

// ---- Map change ------------------------------------------------------------------------------

std::string SceneField::whyNotMap(int noMap) {
    const std::string what = "map " + std::to_string(noMap);
    // An empty result means the map can be entered; other text is the reason for the log. A
    // negative number stands for the player-made dungeon, which is validated at each entry.
    if (noMap < 0) {
        if (!Main::editor) return what + ": no player-made dungeon";
        std::string fault = Main::editor->validate();
        return fault.empty() ? "" : what + ": the player-made dungeon is unsound: " + fault;
    }
    if (static_cast<size_t>(noMap) >= Main::MAP_INF.size()) return what + ": no such map row";
    const Row& r = Main::MAP_INF[static_cast<size_t>(noMap)];
    // A filled floor column decides alone: such a map is generated and needs no stored block.
    if (hasCol(r, Main::MI_RND)) {
        const Cell& c = r[Main::MI_RND];
        return c.type() == Cell::Type::List && !c.ints().empty() ? "" : what + ": an empty floor list";
    }
    if (static_cast<size_t>(noMap) >= Main::mapdt.size() || !Main::mapdt[static_cast<size_t>(noMap)])
        return what + ": no stored map block";
    return "";
}

// Returns true only for a stored map that left entries in bmpEneWork. False covers a refusal as
// well as a generated floor that was entered, so it does not tell a caller that the change failed.
bool SceneField::changeMap(int noMap) {
    if (!map) return false;
    if (std::string why = whyNotMap(noMap); !why.empty()) {
        // Refused before anything is torn down: play goes on where it is.
        Main::log("<SceneField#changeMap> refused " + why);
        Main::addLog("chgMapNG" + std::to_string(noMap));
        return false;
    }
    // Emptied first so that the return value at the end speaks of the new map alone.
    Main::clearBmpEneWork();
    // Only the maze's room moves read the facing.
    const int muki = chrControl ? chrControl->getMuki() : 2;
    taskScr->stop();
    map->setVisible(false);
    // Read before chrControl is cleared below. The ship is entered on the new map at once, so that
    // setShips and subChgMap can find it there and put the party back aboard.
    noShip = getNowNoShip();
    if (noShip >= 0) Main::shipMaps[static_cast<size_t>(noShip)] = noMap;
    map->stopAllEvent();
    chrControl = nullptr;
    map->hideKeiro();
    const int before = Main::nowMap;
    // Steps are counted on maps without an area column too, and dropping them here keeps them from
    // bringing on a battle in the next map. isRnd still describes the map being left.
    if (before >= 0 && !isRnd && static_cast<size_t>(before) < Main::MAP_INF.size() &&
        !hasCol(Main::MAP_INF[static_cast<size_t>(before)], Main::MI_AREA))
        initEnc();
    Main::nowMap = noMap;
    needAutoSrt = true;
    if (noMap < 0) {
        makeEdFloor(*map, before);
        subChgMap(before);
        return false;
    }
    const size_t n = static_cast<size_t>(noMap);
    if (hasCol(Main::MAP_INF[n], Main::MI_RND)) {
        isRnd = true;
        makeRndFloor(*map, noMap, before, muki);
        subChgMap(before);
        return false;
    }
    isRnd = false;
    // Value 151 is the floor index that showMapName and checkEncount2 read; -1 marks a map without
    // floors.
    Main::setVal(151, -1);
    map->init(Main::mapdt[n].get(), Main::getBitmapData(1), Main::getBitmapData(0), Main::getBitmapData(2),
              Main::masinf[0], Main::masinf[1], Main::MAP_INF[n][Main::MI_LOOP].asInt() != 0, noMap);
    Main::setEveByData(map, n < Main::mapeve.size() ? Main::mapeve[n].get() : nullptr);
    subChgMap(before);
    return !Main::bmpEneWork.empty();
}

// The common end of a map change, for stored and generated maps alike. Ships are placed before
// control is handed over, because boarding looks the ship up on the map.
void SceneField::subChgMap(int before) {
    Main::addLog("m" + std::to_string(Main::nowMap) + "b=" + std::to_string(before));
    Main::setShips(Main::nowMap, map);
    map->updateAllEvent();
    setBgm();
    map->setVisible(true);
    map->startAllChr();
    map->start();
    // chrControl is empty at this point, so the walker takes control first; a party that arrived
    // by ship then boards, which stops the walker.
    changeControl(Main::kindControl);
    if (noShip >= 0)
        if (TaskChar* ship = map->getChr(shipSou(noShip), Main::BASE_NO_SHIP + noShip)) shipOn(ship);
    // A script may have caused the change, in which case nobody moves until it is done.
    if (Main::isEvent()) {
        map->pauseAllChr();
        if (chrControl) chrControl->stopMoveSrt();
    }
    if (Main::nowMap >= 0) showMapName(before);
    map->paintAll();
    Main::addLog("scmOk");
}

void SceneField::showMapName(int before) {
    std::string name = nameOf(Main::nowMap);
    const std::string nameBefore = nameOf(before);
    Main::addLog(name);
    if (before >= 0) Main::addLog(nameBefore);
    if (name.empty()) return;
    const Row& r = Main::MAP_INF[static_cast<size_t>(Main::nowMap)];
    const int floor = Main::getVal(151);
    // Only a list of more than two floors gets a floor number: index 0 shows as " B1F". Numbered
    // floors show their banner each time, others only when the name differs from the last map's.
    const bool rnd = floor >= 0 && hasCol(r, Main::MI_RND) && r[Main::MI_RND].size() > 2;
    Main::addLog(rnd ? "true" : "false");
    if (rnd)
        name += " B" + std::to_string(floor + 1) + "F";
    else if (name == nameBefore)
        return;
    Main::addLog("scm9");
    stopMsgMapNm();
    taskMsg = std::make_unique<TaskAutoMsg>("\\>" + name + "\\<", 50, 0, 0, 240, 28);
    Main::addLog("scm10");
}

void SceneField::setBgm() {
    int no = -1;
    if (Main::nowMap < 0)
        no = 1;
    else if (static_cast<size_t>(Main::nowMap) < Main::MAP_INF.size())
        no = Main::MAP_INF[static_cast<size_t>(Main::nowMap)][Main::MI_BGM].asInt();
    // With ngPlayBgm set, whatever is playing goes on, even into a map that has no music.
    if (Main::ngPlayBgm) return;
    if (no >= 0)
        Main::playBgm(no);
    else
        Main::stopBgm();
}

// ---- Control -----------------------------------------------------------------------------------

bool SceneField::startControl(TaskChar* chr) {
    // Moves control to chr: the old character is released, the new one placed, the view centred on
    // it and the player's move script started. A null chr only stops the scroll and leaves control
    // where it was.
    taskScr->stop();
    if (!chr) return true;
    if (chrControl) {
        // The old character must let go of the scroller, or both would move the view.
        chrControl->setScroller(nullptr);
        chrControl->stopMoveSrt();
        chrControl->restartNormalMove();
    }
    // nowPosX is a one-time order left by a warp or a room entry. It is used up here, so a later
    // change of control keeps the character's own position.
    if (Main::nowPosX >= 0) {
        chr->setPos(Main::nowPosX, Main::nowPosY);
        Main::nowPosX = -1;
    }
    map->setPosCenterMas(chr->getMapX(), chr->getMapY());
    map->paintAll();
    chr->stopMoveSrt();
    chr->stopMove();
    chr->setScroller(taskScr);
    chr->startMoveSrt(TaskChar::SRT_PLAYER);
    // Started and then halted, because a running script keeps the player from steering.
    if (Main::isEvent()) chr->stopMoveSrt();
    chrControl = chr;
    // Like the position, a requested facing is applied once and then cleared.
    if (Main::mukiControl >= 0) {
        chr->setMuki(Main::mukiControl);
        Main::mukiControl = -1;
    }
    return true;
}

// Puts the walker of the given kind in control on the present one's tile. Nothing happens while a
// ship has control, not even to kindControl.
void SceneField::changeControl(int kind, bool isCmnd) {
    if (!map) return;
    if (chrControl && chrControl->isShip()) return;
    Main::kindControl = kind;
    Event* e = map->getEvent(2, kind);
    // Marking the event dead makes the test below start it afresh, while the character in control
    // loses its picture and stops.
    if (isCmnd && e) {
        e->setAlive(false);
        if (chrControl) {
            chrControl->setPtnNo(-1, nullptr);
            chrControl->stop();
        }
    }
    if (!e || !e->isAlive()) Main::startMainEvent(map, kind);
    // The map's middle serves when nobody has control yet, as after a map change; startControl
    // still puts a pending nowPosX above it.
    int x = map->getWidth() / 2, y = map->getHeight() / 2;
    if (chrControl) {
        x = chrControl->getMapX();
        y = chrControl->getMapY();
    }
    TaskChar* chr = map->getChr(2, kind);
    if (!chr) {
        Main::log("<SceneField#changeControl> no character for kind " + std::to_string(kind));
        return;
    }
    chr->setPos(x, y);
    map->updateAllEvent();
    startControl(chr);
}

// ---- Ships -----------------------------------------------------------------------------------

void SceneField::shipOn(TaskChar* chrShip) {
    if (!map) return;
    TaskChar* walker = getChrPal();
    // A ship passed in is boarded wherever it is. Otherwise the layers are searched at the
    // controlled character's tile and the lowest one holding a ship wins.
    if (chrShip && chrShip->isShip()) {
        if (walker) walker->stop();
        startControl(chrShip);
        map->completeKeiro();
        return;
    }
    if (!chrControl) return;
    for (int sou = 0; sou < TaskChar::SUU_SOU; ++sou) {
        TaskChar* c = map->getChrOfSou(sou, chrControl->getMapX(), chrControl->getMapY());
        if (!c || !c->isShip()) continue;
        startControl(c);
        if (walker) walker->stop();
        return;
    }
}

// Logs its state before the checks that may end it, so the log shows which part was absent.
void SceneField::shipOff(TaskChar* chrShip) {
    if (!chrShip) return;
    Main::addLog("shipOff" + std::string(Game::VER_VIEW));
    TaskChar* walker = getChrPal();
    const int n = chrShip->getNo() - Main::BASE_NO_SHIP;
    const bool hasInf = n >= 0 && n < static_cast<int>(Main::INF_SHIP.size());
    Main::addLogNull("chr", walker);
    if (!hasInf) Main::addLog("infShip=NULL");
    Main::addLogNull("map", map);
    Main::addLog("shipOff" + std::to_string(chrShip->getMapX()) + "-" + std::to_string(chrShip->getMapY()) +
                 "-" + std::to_string(chrShip->getNo()) + "-" + std::to_string(chrShip->getMuki()));
    if (!walker || !map) return;
    walker->startPrio(TaskChar::PRIO);
    const int muki = chrShip->getMuki();
    int x = chrShip->getMapX(), y = chrShip->getMapY();
    // A bird sets the party down on its own tile, other ships one tile ahead in the direction they
    // face. On a looping map that step can cross the edge and is wrapped round.
    if (!chrShip->isBird()) {
        x += Game::DIR[static_cast<size_t>(muki)][0];
        y += Game::DIR[static_cast<size_t>(muki)][1];
        if (map->isLoop()) {
            x = map->getRoundMapX(x);
            y = map->getRoundMapY(y);
        }
    }
    walker->setPos(x, y);
    walker->setMuki(muki);
    startControl(walker);
    aliveControl();
    // Set again because startControl may have turned the walker to a pending mukiControl.
    walker->setMuki(muki);
}

// ---- Scroll and pause --------------------------------------------------------------------------

void SceneField::scroll(int dir, int suu, int spd, bool modal) {
    // startMas takes the speed before the distance, the reverse of this method's order.
    taskScr->startMas(map, dir, spd, suu);
    if (modal) taskScr->startWait();
}

// The counterpart of restartMap, which does not resume the scroll that is ended here.
void SceneField::pauseMap() {
    taskScr->stop();
    map->setVisible(false);
    map->stopAllChr();
}

void SceneField::restartMap() {
    map->setVisible(true);
    map->startAllChr();
    map->start();
}

}  // namespace orv
