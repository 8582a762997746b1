// An event started from the field: its script from the pool (or a page's built script), run once at
// once; a script that waits hands the event to the field's event scene. Boarding and landing start
// the common scripts.
#include "Bamen.h"
#include "ByteArray.h"
#include "Main.h"
#include "Map.h"
#include "Script.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"

namespace orv {

bool Main::checkAndStartEvent(Map* map, int x, int y, TaskChar* chr, int kind) {
    if (isEvent() || !map) return false;
    for (int sou = TaskChar::SUU_SOU - 1; sou >= 0; --sou) {
        if (!map->ariChr(chr, sou, x, y)) continue;
        TaskChar* c = map->getChrOfSou(sou, x, y);
        if (!c || c == chr) continue;
        if (const plat::ByteArray* srt = c->getSrt()) {
            SceneField::stopMsgMapNm();
            SceneField::hideDropUp();
            eveType = kind;
            if (!startEvent(*srt, c, chr, map)) return false;
            return step1();
        }
        if (Script* s = c->getSrt2()) {
            eveType = kind;
            startEventSrt(s, c, chr, map);
            return step1();
        }
    }
    return false;
}

bool Main::startEvent(const plat::ByteArray& srt, TaskChar* chr, TaskChar* aite, Map* map) {
    Script* s = startSrtObj(srt);
    if (!s) return false;
    startEventSrt(s, chr, aite, map);
    return true;
}

bool Main::step1() {
    if (!isEvent()) return true;
    Script* root = eveSrt;
    if (!root || !root->update()) {
        // A script the root called in this run stays and runs first; the ended root follows it.
        if (root && getNowSrt() != root) {
            // Unless the play is to end: then it ends unrun, and the event scene ends each level.
            if (needEnd) getNowSrt()->setEnd();
            if (SceneField* f = SceneField::get()) f->initEvent();
            log("<Main#step1> OK");
            return true;
        }
        endSrt();
        stopEvent();
        return false;
    }
    SceneField* f = SceneField::get();
    if (SceneEvent::isOtherScene()) {
        // The command opened a screen: the event scene waits below it for its result, unpaused.
        if (f) f->initEventUnder();
    } else {
        if (f) f->initEvent();
        Bamen::setPause(true);
    }
    log("<Main#step1> OK");
    return true;
}

bool Main::checkLanding(Map* map, int x, int y, TaskChar* chr, int, int kind) {
    log(std::string("Main#checkLanding isEvent=") + (isEvent() ? "true" : "false"));
    log("<Main#checkLanding> " + std::to_string(x) + "," + std::to_string(y));
    if (isEvent() || !map) return false;
    if (!map->isTooreru(x, y) || map->ariAny2(chr, x, y)) return false;
    if (srtCmns.size() < 2) return false;
    eveType = kind;
    return startEvent(srtCmns[1], nullptr, chr, map);
}

bool Main::checkRiding(Map* map, TaskChar* chr, TaskChar* ship, int kind) {
    if (isEvent() || srtCmns.empty()) return false;
    eveType = kind;
    return startEvent(srtCmns[0], ship, chr, map);
}

}  // namespace orv
