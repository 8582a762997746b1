// The general command's opcodes on the field: map tiles, warps, positions and facings, the screen
// shake, the view scroll and ships.
#include <string>

#include "Main.h"
#include "Map.h"
#include "Script.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/ThreadBtl.h"
#include "srt/ScrCmndCommon.h"
#include "srt/ScrLayout.h"
#include "task/TaskChar.h"
#include "task/TaskScroll.h"

namespace orv {

namespace {

// The live character of event (sou, no) on the event map, else null.
TaskChar* eventChr(int sou, int no) {
    TaskChar* c = Main::eveMap ? Main::eveMap->getChr(sou, no) : nullptr;
    return c && c->isAlive() ? c : nullptr;
}

TaskChar* liveAite() {
    TaskChar* c = Main::eveAite;
    return c && c->isAlive() ? c : nullptr;
}

// p, or null with a trace line when the command needs it and it is missing.
template <class T>
T* needed(T* p, int asrt, const char* who) {
    if (!p) {
        const scr::Layout* l = scr::layoutOf(asrt);
        Main::log("<ScrCmndCommon#doStep> " + std::string(l ? l->name : "?") + ": no " + who +
                  ", nothing done");
    }
    return p;
}

// The map change of a warp; the characters of the map left are gone afterwards.
void worp(int noMap) {
    SceneEvent::stopText();
    TaskChar* before = SceneField::chrControl;
    const bool ok = SceneField::whyNotMap(noMap).empty();
    if (ok && before) {
        Main::nowPosX = before->getMapX();
        Main::nowPosY = before->getMapY();
        Main::mukiControl = before->getMuki();
    }
    // A refused map leaves everything as it is (the change itself traces why); the script goes on.
    SceneField::changeMap(noMap);
    if (!ok) return;
    // The event's characters belonged to the map left: the player stays the player, the others are
    // no more, so later commands do not act on whatever character took their place.
    TaskChar* after = SceneField::chrControl;
    Main::eveChr = before && Main::eveChr == before ? after : nullptr;
    Main::eveAite = before && Main::eveAite == before ? after : nullptr;
    Main::fadein(10, false);
}

}  // namespace

bool ScrCmndCommon::doField() {
    Map* map = SceneField::getMap();
    switch (asrt) {
        // ---- Map tiles ----
        case ASRT_SET_TIP:
            if (Main::eveMap && Main::eveMap->setSou(getArg(0), getArg2(1), getArg2(2), getArg2(3)))
                Main::needRepaintMap = true;
            return false;
        case ASRT_GET_TIP:
            if (Main::eveMap)
                script->setVal(getArg(1), Main::eveMap->getSou(getArg(0), getArg2(2), getArg2(3)));
            return false;

        // ---- Warps ----
        case ASRT_WORP:
            // Never yields: the commands after it run at once, on the new map.
            if (needed(map && SceneField::taskScr ? map : nullptr, asrt, "field map")) worp(getArg2(0));
            return false;
        case ASRT_VISIT:
            Main::addWorp(getArg2(0), getArg2(1), getArg2(2), getArg2(3), getArg2(4), getArg2(5));
            return false;

        // ---- Positions ----
        case ASRT_SETPOS:
            if (TaskChar* c = needed(Main::eveChr, asrt, "event character"))
                c->setPos(getArg2(0), getArg2(1));
            return false;
        case ASRT_SETPOS2:
            if (TaskChar* c = eventChr(getArg2(0), getArg2(1))) c->setPos(getArg2(2), getArg2(3));
            return false;
        case ASRT_SETPOS_P:
            if (TaskChar* c = needed(SceneField::chrControl, asrt, "player")) {
                c->setPos(getArg2(0), getArg2(1));
                if (map) {
                    map->setPosCenterMas(c->getMapX(), c->getMapY());
                    map->paintAll();
                }
            }
            return false;
        case ASRT_GETPOS:
        case ASRT_GETPOS_P:
            if (TaskChar* c = needed(asrt == ASRT_GETPOS ? Main::eveChr : SceneField::chrControl, asrt,
                                     asrt == ASRT_GETPOS ? "event character" : "player")) {
                script->setVal(getArg(0), c->getMapX());
                script->setVal(getArg(1), c->getMapY());
            }
            return false;
        case ASRT_GETPOS2:
            if (TaskChar* c = eventChr(getArg2(0), getArg2(1))) {
                script->setVal(getArg(2), c->getMapX());
                script->setVal(getArg(3), c->getMapY());
            }
            return false;

        // ---- Facings and the event's own reference ----
        case ASRT_MUKI_P_DIR:
            if (TaskChar* c = needed(SceneField::chrControl, asrt, "player")) c->setMuki(getArg2(0));
            return false;
        case ASRT_MUKI_P_GET:
            if (TaskChar* c = liveAite()) script->setVal(getArg(0), c->getMuki());
            return false;
        case ASRT_MUKI2_DIR:
            if (TaskChar* c = eventChr(getArg2(0), getArg2(1))) c->setMuki(getArg2(2));
            return false;
        case ASRT_SOUNO_JIBUN: {
            TaskChar* c = Main::eveChr;
            if (c && c->isAlive()) {
                script->setVal(getArg(0), c->getSou());
                script->setVal(getArg(1), c->getNo());
            }
            return false;
        }
        case ASRT_SCRIPT:
            // The called script runs after this one's next yield.
            if (Main::eveMap) Main::eveMap->startScriptSrt(getArg2(0), getArg2(1));
            return false;

        // ---- Screen ----
        case ASRT_EFFECT:
            // The shake is never waited on, whatever the hold byte says.
            ThreadBtl::doEffect(getArg2(0));
            return false;
        case ASRT_SCR_DIR: {
            if (!needed(map ? SceneField::taskScr : nullptr, asrt, "field map")) return false;
            const bool hold = getArg(3) != 0;
            SceneField::scroll(getArg2(0), getArg2(1), getArg2(2), hold);
            return hold && SceneField::taskScr->isWait();
        }

        // ---- Ships ----
        case ASRT_SHIP_ON:
            SceneField::shipOn(Main::eveChr);
            return false;
        case ASRT_SHIP_OFF:
            SceneField::shipOff(Main::eveAite);
            return false;
        case ASRT_SHIP_SET: {
            const int no = getArg2(0);
            if (!okNo(no, Main::SUU_SHIP, "ship")) return false;
            Main::setShip(no, getArg2(1), getArg2(2), getArg2(3));
            Main::setShip1(no, Main::nowMap, map);
            if (map) map->updateAllEvent();
            return false;
        }
        case ASRT_SHIP_DEL: {
            const int no = getArg2(0);
            if (!okNo(no, Main::SUU_SHIP, "ship")) return false;
            Main::delShip1(no, Main::nowMap, map);
            Main::delShip(no);
            if (map) map->updateAllEvent();
            return false;
        }
        default:
            return false;
    }
}

}  // namespace orv
