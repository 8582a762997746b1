/*
 * Holds the state of a creature and keeps HP and ailment 0, the knocked-out flag, in step. HP
 * changes made through setHp switch that flag and then call die while it is on; setting ailment 0
 * directly empties HP in turn. The ailment flags and timers are parallel lists sized from
 * Main::INF_SICK by clearSicks, which has to run before they are indexed. Limits on HP and MP come
 * from the virtual getSts, so a subclass that shifts stats also shifts those limits.
 */
#include "Chara.h"

#include <algorithm>

#include "GameError.h"
#include "Main.h"
#include "Num.h"

namespace orv {

namespace {

constexpr int MAX_STS = 999;

const Row& sickRow(int ix) {
    return at(Main::INF_SICK, ix, "ailment");
}

}  // namespace

int Chara::getZoku(int ix) const {
    return at(zokus, ix, "element");
}

void Chara::setZoku(int ix, int val) {
    at(zokus, ix, "element") = val;
}

void Chara::addZoku(int ix, int val) {
    auto& z = at(zokus, ix, "element");
    z = num::add(z, val);
}

void Chara::clearZokus() {
    zokus.fill(0);
}

bool Chara::isSickDoku(int ix) {
    const Row& r = sickRow(ix);
    return r[Main::IS_FIELD].asInt() > 0 && r[Main::IS_DMGS].size() > 2;
}

void Chara::clearSicks() {
    size_t n = Main::INF_SICK.size();
    if (sicks.size() != n || sickTimes.size() != n) {
        sicks.assign(n, false);
        sickTimes.assign(n, 0);
    }
    initSicks();
}

void Chara::initSicks() {
    for (size_t i = 0; i < sicks.size(); ++i) offSick(static_cast<int>(i));
}

int Chara::ifSetSick(int ix) const {
    // This test comes before the flag, so a full timer refuses the ailment whatever its row says.
    if (at(sickTimes, ix, "ailment") >= MAX_TIME) return 0;
    if (!sicks[static_cast<size_t>(ix)]) return 2;
    return sickRow(ix)[Main::IS_TIME].asInt() < 0 ? 3 : 1;
}

int Chara::setSick(int ix) {
    int code = ifSetSick(ix);
    if (code == 0) return 0;
    const Row& row = sickRow(ix);
    size_t i = static_cast<size_t>(ix);
    sicks[i] = true;
    // Uses setHpMp because setHp would call setSick(0) again before the timer is set, and the two
    // would recurse without end.
    if (ix == 0) setHpMp(0, 0);
    int t = row[Main::IS_TIME].asInt();
    if (t < 0) {
        // A negative time marks a lasting ailment; checkSickTime never counts it down.
        sickTimes[i] = t;
    } else {
        // A repeated ailment extends the time left: 6 remaining plus 5 is capped at 8 before the
        // random spread.
        int cap = std::min(num::add(sickTimes[i], t), MAX_TIME);
        // The first step that passes the window test; one draw per candidate inside the window.
        int step = 0;
        while (!Main::isOkStep(step, cap, MAX_PAR)) ++step;
        sickTimes[i] = step;
    }
    // The new ailment drives out those at least 10 priority points below it: priority 30 removes
    // 20 and lower but leaves 21. It can never remove itself.
    int limit = row[Main::IS_PRIO].asInt() - 10;
    for (size_t j = 0; j < sicks.size(); ++j)
        if (sicks[j] && sickRow(static_cast<int>(j))[Main::IS_PRIO].asInt() <= limit)
            offSick(static_cast<int>(j));
    return code;
}

void Chara::offSick(int ix) {
    at(sickTimes, ix, "ailment") = 0;
    sicks[static_cast<size_t>(ix)] = false;
}

bool Chara::checkSickTime(int ix) {
    int& t = at(sickTimes, ix, "ailment");
    if (!sicks[static_cast<size_t>(ix)] || t < 0) return false;
    // A timer of 0 still lasts until the next call, which takes it below zero and switches the
    // ailment off.
    --t;
    if (t < 0) {
        offSick(ix);
        return true;
    }
    return false;
}

void Chara::setSickStep(int ix) {
    int& t = at(sickTimes, ix, "ailment");
    // Reuses the turn timer as a step counter, loaded with the interval from the damage list.
    // isSickDoku guarantees that entry 2 exists.
    if (sicks[static_cast<size_t>(ix)] && isSickDoku(ix)) t = sickRow(ix)[Main::IS_DMGS][2];
}

bool Chara::isAlive() const {
    // A holder whose ailment lists are not yet sized counts as not alive.
    return !sicks.empty() && !sicks[0];
}

int Chara::getTopPrioSick() const {
    int top = -1, best = -1;
    for (size_t j = 0; j < sicks.size(); ++j) {
        if (!sicks[j]) continue;
        int p = sickRow(static_cast<int>(j))[Main::IS_PRIO].asInt();
        // The strict comparison lets the lower row win a tie, and a negative priority is never
        // chosen.
        if (p > best) {
            best = p;
            top = static_cast<int>(j);
        }
    }
    return top;
}

int Chara::getSts(int ix) const {
    return at(sts, ix, "stat");
}

void Chara::addSts(int ix, int val) {
    auto& s = at(sts, ix, "stat");
    s = std::min(num::add(s, val), MAX_STS);
}

int Chara::getAddSts(int ix, int val) const {
    // The part of val that still fits under the cap: a stat of 995 offered 10 takes 4.
    return static_cast<int>(std::min<int64_t>(int64_t{MAX_STS} - at(sts, ix, "stat"), val));
}

void Chara::setHpMp(int ix, int val) {
    int top = getSts(ix);
    if (val > top)
        val = top;
    else if (val < 0)
        val = 0;
    at(hpmp, ix, "HP/MP") = val;
}

void Chara::setHpMp0(int ix, int val) {
    at(hpmp, ix, "HP/MP") = val;
}

int Chara::getHpMp(int ix) const {
    return at(hpmp, ix, "HP/MP");
}

void Chara::setHp(int val) {
    setHpMp(0, val);
    // A holder whose ailments are not yet sized (a companion being made) has no knocked-out flag.
    if (sicks.empty()) return;
    if (val <= 0)
        setSick(0);
    else
        offSick(0);
    if (sicks[0]) die();
}

int Chara::addHp(int val) {
    int old = hpmp[0];
    setHp(num::add(old, val));
    // Returns the change after clamping, so healing 30 at 90 of 100 HP reports 10.
    return hpmp[0] - old;
}

int Chara::addMp(int val) {
    int old = hpmp[1];
    setMp(num::add(old, val));
    return hpmp[1] - old;
}

int Chara::subMp(int val) {
    int old = hpmp[1];
    setMp(num::add(old, num::mul(val, -1)));
    return old - hpmp[1];
}

void Chara::setZouHpMp(int hp, int mp) {
    hpZou = hp;
    mpZou = mp;
}

void Chara::zouHpMp() {
    addHp(hpZou);
    addMp(mpZou);
    // Emptying the queue keeps a second call from granting the same increase again.
    hpZou = 0;
    mpZou = 0;
}

void Chara::copyFrom(const Chara& from) {
    // Copied directly, without setHp, so the value is not clamped and die is not called. A queued
    // increase is not copied.
    hpmp = from.hpmp;
    sts = from.sts;
    clearSicks();
    size_t n = std::min(sicks.size(), from.sicks.size());
    for (size_t i = 0; i < n; ++i) {
        sicks[i] = from.sicks[i];
        sickTimes[i] = from.sickTimes[i];
    }
    zokus = from.zokus;
}

}  // namespace orv
