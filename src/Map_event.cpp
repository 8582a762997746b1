// The map's events by layer and number, the pool of characters that shows them, the choice of
// every event's page, the operations on all characters and the look-ups by tile.
#include <string>

#include "Event.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "task/TaskChar.h"

namespace orv {

namespace {

// Event numbers come from data as signed bytes, ships and generated boxes from code.
constexpr int MAX_NO_EVE = 256;

}  // namespace

// Null stands both for a number outside the table and for a slot that was never filled, so callers
// can probe any pair. The slots own their events through pointers, so an Event* from here stays
// good when makeEvent grows the layer, while a reference to a slot does not.
Event* Map::getEvent(int sou, int noEve) {
    if (sou < 0 || sou >= TaskChar::SUU_SOU || noEve < 0) return nullptr;
    auto& l = eves[static_cast<size_t>(sou)];
    return static_cast<size_t>(noEve) < l.size() ? l[static_cast<size_t>(noEve)].get() : nullptr;
}

// Grows the layer only as far as needed: event 5 in an empty layer makes six slots, of which 0 to
// 4 stay null. That is why the loops over the table test for null first. An event already there is
// returned as it is, not replaced.
Event* Map::makeEvent(int sou, int noEve) {
    if (sou < 0 || sou >= TaskChar::SUU_SOU || noEve < 0 || noEve >= MAX_NO_EVE)
        throw GameError("event " + std::to_string(sou) + "-" + std::to_string(noEve) + " outside the table");
    auto& l = eves[static_cast<size_t>(sou)];
    if (static_cast<size_t>(noEve) >= l.size()) l.resize(static_cast<size_t>(noEve) + 1);
    auto& e = l[static_cast<size_t>(noEve)];
    if (!e) e = std::make_unique<Event>();
    return e.get();
}

// A caller may bring its own character; otherwise the next one of the pool is taken. With the pool
// used up the event still exists but has a null chr, and the methods below pass over it.
Event* Map::setEve(int sou, int noEve, int x, int y, TaskChar* chr) {
    Event* eve = makeEvent(sou, noEve);
    eve->init(x, y);
    if (!chr) chr = getNextChr();
    eve->chr = chr;
    if (chr) chr->init(this, sou, x, y, noEve);
    return eve;
}

// The event must have been made before, since this looks it up and does not create it. The script
// is moved into the page, which then shares its ownership.
void Map::setEvePtn(int sou, int noEve, int ptn, bool tooru, int img, int srcx, int srcy, int srcw, int srch,
                    int muki, bool ashibumi, int ptnAnim, int spdAnim, int ptnIdou, int spdIdou, int weight,
                    std::shared_ptr<const plat::ByteArray> srt) {
    Event* e = getEvent(sou, noEve);
    EvePtn* p = e ? e->getOwnPtn(ptn) : nullptr;
    if (!p)
        throw GameError("no page " + std::to_string(ptn) + " of event " + std::to_string(sou) + "-" +
                        std::to_string(noEve));
    p->init(tooru, img, srcx, srcy, srcw, srch, muki, ashibumi, ptnAnim, spdAnim, ptnIdou, spdIdou, weight,
            std::move(srt));
}

// Copies between two pages of one event. Unlike setEvePtn it creates a missing event, and that
// event stays in the table even when the page check then throws.
void Map::copyEvePtn(int sou, int noEve, int ptn, int fromPtn) {
    Event* e = makeEvent(sou, noEve);
    EvePtn* to = e->getOwnPtn(ptn);
    EvePtn* from = e->getOwnPtn(fromPtn);
    if (!to || !from) throw GameError("page copy " + std::to_string(fromPtn) + " to " + std::to_string(ptn));
    to->copy(*from);
}

void Map::addEveJouken(int sou, int noEve, int ptn, int kind, int no, int val) {
    Event* e = getEvent(sou, noEve);
    EvePtn* p = e ? e->getOwnPtn(ptn) : nullptr;
    if (!p)
        throw GameError("no page " + std::to_string(ptn) + " of event " + std::to_string(sou) + "-" +
                        std::to_string(noEve));
    p->addJouken(kind, no, val);
}

// Compares the page the event now chooses with the page its character shows, and touches the
// character only when they differ, so an unchanged page is not started over. With page 0 shown and
// page 2 chosen, the character is set up with page 2 and started.
void Map::updateAllEvent() {
    for (int sou = 0; sou < TaskChar::SUU_SOU; ++sou)
        for (auto& e : eves[static_cast<size_t>(sou)]) {
            if (!e || !e->isAlive() || !e->chr) continue;
            TaskChar* chr = e->chr;
            const int now = e->getPtnNo();
            if (now == chr->getPtnNo()) continue;
            if (now < 0) {
                // No page applies. The number -1 also keeps the character out of the operations on
                // all characters, which ask for a page of 0 or more.
                chr->setPtnNo(-1, nullptr);
                chr->stop();
            } else {
                chr->initPtn(now, e->getPtn(now));
                chr->startPrio(TaskChar::PRIO);
            }
        }
}

// Looks at layer 0 only, in order of number, and does nothing while an event is running. A script
// that starts but leaves no event running lets the loop go on to the next number.
void Map::updateAutoEvent() {
    if (Main::isEvent()) return;
    // By index: a script run from here may add events to the table.
    for (size_t i = 0; i < eves[0].size(); ++i)
        if (startScriptSouNo(0, static_cast<int>(i)) && Main::isEvent()) return;
}

// Runs the script of the page the character holds now, with that character as its owner. False can
// mean that nothing was started or that the first step answered false, so it does not prove that
// no script began.
bool Map::startScriptSouNo(int sou, int no) {
    Event* e = getEvent(sou, no);
    if (!e || !e->isAlive() || !e->chr || !e->chr->isAlive()) return false;
    const plat::ByteArray* srt = e->chr->getSrt();
    if (!srt) return false;
    if (!Main::startEvent(*srt, e->chr, nullptr, this)) return false;
    return Main::step1();
}

// Starts the page's script as an object of its own instead of through startEvent, and takes no
// first step. Neither the event nor the character has to be alive here; true means only that the
// script was handed over to run.
bool Map::startScriptSrt(int sou, int no) {
    Event* e = getEvent(sou, no);
    if (!e || !e->chr) return false;
    const plat::ByteArray* srt = e->chr->getSrt();
    if (!srt) return false;
    Script* s = Main::startSrtObj(*srt);
    if (!s) return false;
    Main::startSrt(s);
    return true;
}

// The character loses its page and stops before its event is cleared. The Event objects stay in
// their slots, so getEvent goes on returning them, and suuChr is not wound back here.
void Map::stopAllEvent() {
    for (auto& l : eves)
        for (auto& e : l) {
            if (!e || !e->isAlive()) continue;
            if (e->chr) {
                e->chr->setPtnNo(-1, nullptr);
                e->chr->stop();
            }
            e->clear();
        }
}

// Sets up the chosen page again even when it is already shown, which updateAllEvent would skip.
// Event 0 of layer 2 is left as it is, and an event without a page is passed over, not stopped.
void Map::resetAllEvent() {
    for (int sou = 0; sou < TaskChar::SUU_SOU; ++sou)
        for (size_t n = 0; n < eves[static_cast<size_t>(sou)].size(); ++n) {
            Event* e = eves[static_cast<size_t>(sou)][n].get();
            if (!e || !e->isAlive() || !e->chr || (sou == 2 && n == 0)) continue;
            const int now = e->getPtnNo();
            if (now < 0) continue;
            e->chr->initPtn(now, e->getPtn(now));
            e->chr->startPrio(TaskChar::PRIO);
        }
}

// Asks only whether the event is alive, not the character, unlike getChrOfSou.
TaskChar* Map::getChr(int sou, int no) {
    Event* e = getEvent(sou, no);
    return e && e->isAlive() ? e->chr : nullptr;
}

TaskChar* Map::getNextChr() {
    // suuChr is both the count handed out and the index of the next one. With three in the pool,
    // calls give 0, 1 and 2; the fourth logs, returns null and leaves suuChr at 3.
    if (suuChr >= static_cast<int>(chrs.size())) {
        Main::log("<Map#getNextChr> over flow");
        return nullptr;
    }
    return chrs[static_cast<size_t>(suuChr++)].get();
}

// Bounded by the pool's size and not by suuChr, so it also reaches characters not yet handed out.
TaskChar* Map::getPoolChr(int ix) const {
    return ix >= 0 && ix < static_cast<int>(chrs.size()) ? chrs[static_cast<size_t>(ix)].get() : nullptr;
}

// ---- All characters --------------------------------------------------------------------------

void Map::stopAllChr() {
    // Only characters handed out and holding a page are stopped.
    for (int i = 0; i < suuChr; ++i)
        if (chrs[static_cast<size_t>(i)]->getPtnNo() >= 0) chrs[static_cast<size_t>(i)]->stop();
}

void Map::startAllChr() {
    // The page test keeps a character that updateAllEvent took off the map from being started
    // again.
    for (int i = 0; i < suuChr; ++i)
        if (chrs[static_cast<size_t>(i)]->getPtnNo() >= 0)
            chrs[static_cast<size_t>(i)]->startPrio(TaskChar::PRIO);
}

void Map::pauseAllChr() {
    for (int i = 0; i < suuChr; ++i)
        if (chrs[static_cast<size_t>(i)]->getPtnNo() >= 0) chrs[static_cast<size_t>(i)]->pauseNormalMove();
}

void Map::restartAllChr() {
    for (int i = 0; i < suuChr; ++i)
        if (chrs[static_cast<size_t>(i)]->getPtnNo() >= 0) chrs[static_cast<size_t>(i)]->restartNormalMove();
}

void Map::repaintAllChr() {
    for (int i = 0; i < suuChr; ++i)
        if (chrs[static_cast<size_t>(i)]->getPtnNo() >= 0) chrs[static_cast<size_t>(i)]->updateSprite();
}

// ---- Look-ups by tile ------------------------------------------------------------------------

TaskChar* Map::getChrOfSou(int sou, int x, int y) {
    // The event and its character must both be alive. If two share the tile, the lower event
    // number wins. Coordinates are compared as given, without wrapping on loop maps.
    if (sou < 0 || sou >= TaskChar::SUU_SOU) return nullptr;
    for (auto& e : eves[static_cast<size_t>(sou)]) {
        if (!e || !e->isAlive() || !e->chr) continue;
        TaskChar* c = e->chr;
        if (c->isAlive() && c->getMapX() == x && c->getMapY() == y) return c;
    }
    return nullptr;
}

bool Map::ariChr(const TaskChar* jibun, int sou, int x, int y) {
    if (sou < 0 || sou >= TaskChar::SUU_SOU) return false;
    for (auto& e : eves[static_cast<size_t>(sou)]) {
        // Leaving out jibun keeps a character from being blocked by itself.
        if (!e || !e->isAlive() || !e->chr || e->chr == jibun) continue;
        const TaskChar* c = e->chr;
        if (c->isAlive() && c->getMapX() == x && c->getMapY() == y) return true;
    }
    return false;
}

// Goes through the pool instead of the event table, so the layer plays no part, and a character
// given to setEve from outside the pool is not seen.
bool Map::ariAny(const TaskChar* jibun, int x, int y) const {
    for (const auto& c : chrs)
        if (c.get() != jibun && c->isAlive() && c->getMapX() == x && c->getMapY() == y) return true;
    return false;
}

// As ariAny, but a ship on the tile does not count.
bool Map::ariAny2(const TaskChar* jibun, int x, int y) const {
    for (const auto& c : chrs)
        if (c.get() != jibun && !c->isShip() && c->isAlive() && c->getMapX() == x && c->getMapY() == y)
            return true;
    return false;
}

TaskChar* Map::getShip(int type, int x, int y) const {
    for (const auto& c : chrs) {
        if (!c->isShip() || !c->isAlive() || c->getMapX() != x || c->getMapY() != y) continue;
        // A ship's event number less BASE_NO_SHIP is its index in INF_SHIP, so number BASE_NO_SHIP
        // + 2 reads entry 2. A ship of another type does not end the search, as a second one may
        // lie on the same tile.
        const int n = c->getNo() - Main::BASE_NO_SHIP;
        if (n < static_cast<int>(Main::INF_SHIP.size()) &&
            Main::INF_SHIP[static_cast<size_t>(n)].type == type)
            return c.get();
    }
    return nullptr;
}

void Map::stop() {
    stopAllEvent();
    layerMap->del();
    Task::stop();
}

}  // namespace orv
