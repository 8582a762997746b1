// Temporary stat and element shifts, their durations, and the physical damage formula.
#include <algorithm>

#include "Battler.h"
#include "Chara.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"

namespace orv {

// Adds the temporary shift to the stored stat on each read, so the stat itself never changes and
// ending a shift only means zeroing its entry.
int Battler::getSts(int ix) const {
    return num::add(Chara::getSts(ix), at(ups, ix, "stat"));
}

int Battler::getZoku(int ix) const {
    return num::add(Chara::getZoku(ix), at(zkups, ix, "element"));
}

// Chara::setHp calls this override while the knocked-out flag is on, so no shift outlives a
// knockout.
void Battler::die() {
    clearUps();
    clearZkups();
}

// Repeated shifts give less and less. Each pass adds the current step to base and halves it, until
// now is no more than half a step past base. With val 20, now up to 10 gives 20, up to 25 gives 10
// and up to 32 gives 5; beyond 37 it gives 0. A negative now, a shift the other way, gets the full
// val.
int Battler::getUpVal(int now, int val) {
    int64_t base = 0;
    while (val > 0) {
        int half = val >> 1;
        if (now <= base + half) break;
        base += val;
        val = half;
    }
    return val < 0 ? 0 : val;
}

int Battler::getTrueUp(int ix, int val) const {
    int u = at(ups, ix, "stat");
    return static_cast<int>(std::min<int64_t>(getUpVal(u, val), int64_t{Pal::MAX_STS} - u));
}

int Battler::getTrueDown(int ix, int val) const {
    int u = at(ups, ix, "stat");
    // Negating the shift makes earlier lowering count as progress in getUpVal. The second bound is
    // the current shifted stat, so lowering stops at 0.
    return static_cast<int>(
        std::min<int64_t>(getUpVal(num::wrap(-int64_t{u}), val), std::max(getSts(ix), 0)));
}

int Battler::getTrueZkup(int ix, int val) const {
    int z = at(zkups, ix, "element");
    return static_cast<int>(std::min<int64_t>(val, int64_t{Pal::MAX_ZKUP} - z));
}

int Battler::getTrueZkdown(int ix, int val) const {
    return std::min(val, std::max(getZoku(ix), 0));
}

namespace {

// A duration of turn actions (at most 8), spread by 25 %.
int durationOf(int turn) {
    int t = std::min(turn, Chara::MAX_TIME);
    int i = 0;
    while (!Main::isOkStep(i, t, Chara::MAX_PAR)) ++i;
    return i;
}

}  // namespace

void Battler::addUpTime(int ix, int turn) {
    // Replaces the remaining time instead of adding to it, even when the shift itself gained
    // nothing.
    at(upTimes, ix, "stat") = durationOf(turn);
}

void Battler::addZkupTime(int ix, int turn) {
    at(zkupTimes, ix, "element") = durationOf(turn);
}

int Battler::addUps(int ix, int val, int turn) {
    int v = getTrueUp(ix, val);
    // getTrueUp has already checked ix through at, so the plain index is in range here.
    ups[static_cast<size_t>(ix)] = num::add(ups[static_cast<size_t>(ix)], v);
    addUpTime(ix, turn);
    return v;
}

int Battler::subUps(int ix, int val, int turn) {
    int v = getTrueDown(ix, val);
    ups[static_cast<size_t>(ix)] = num::add(ups[static_cast<size_t>(ix)], -v);
    addUpTime(ix, turn);
    return v;
}

int Battler::addZkups(int ix, int val, int turn) {
    int v = getTrueZkup(ix, val);
    zkups[static_cast<size_t>(ix)] = num::add(zkups[static_cast<size_t>(ix)], v);
    addZkupTime(ix, turn);
    return v;
}

int Battler::subZkups(int ix, int val, int turn) {
    int v = getTrueZkdown(ix, val);
    zkups[static_cast<size_t>(ix)] = num::add(zkups[static_cast<size_t>(ix)], -v);
    addZkupTime(ix, turn);
    return v;
}

bool Battler::checkUpTIme(int ix) {
    if (at(ups, ix, "stat") == 0) return false;
    // The timer drops before the test, so a duration of 2 survives two calls and the third ends
    // the shift and returns true.
    if (--upTimes[static_cast<size_t>(ix)] >= 0) return false;
    ups[static_cast<size_t>(ix)] = 0;
    upTimes[static_cast<size_t>(ix)] = 0;
    return true;
}

bool Battler::checkZkupTIme(int ix) {
    if (at(zkups, ix, "element") == 0) return false;
    if (--zkupTimes[static_cast<size_t>(ix)] >= 0) return false;
    zkups[static_cast<size_t>(ix)] = 0;
    zkupTimes[static_cast<size_t>(ix)] = 0;
    return true;
}

bool Battler::clearUps() {
    bool any = false;
    for (size_t i = 0; i < ups.size(); ++i) {
        any |= ups[i] != 0;
        ups[i] = 0;
        upTimes[i] = 0;
    }
    return any;
}

bool Battler::clearZkups() {
    bool any = false;
    for (size_t i = 0; i < zkups.size(); ++i) {
        any |= zkups[i] != 0;
        zkups[i] = 0;
        zkupTimes[i] = 0;
    }
    return any;
}

int Battler::getDmg(const Battler& act, const Battler& aite) {
    // The qualified call skips the override that already includes ups; a plain getSts would count
    // the shift twice.
    int a = num::add(act.Chara::getSts(Main::STS_ATK), act.ups[Main::STS_ATK]) >> 1;
    int d = num::add(aite.Chara::getSts(Main::STS_DEF), aite.ups[Main::STS_DEF]) >> 2;
    int v = num::add(a, -d);
    // Attack 120 against defence 80 gives 60 - 20 = 40, or 20 when the target's action is 3. The
    // floor of 1 comes last, so halving cannot bring a hit to 0.
    if (aite.action == 3) v >>= 1;
    return v <= 0 ? 1 : v;
}

}  // namespace orv
