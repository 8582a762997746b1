/*
 * Keeps a character's job, level, stats, spells, equipment and zokus in step with each other.
 * Stats start from the job's curve at a level; what a stat holds above that curve is its surplus,
 * which changeLv carries over and setLv throws away. So the job has to be set before the level,
 * and code that needs the old stats reads them before setLv. Spells live in two parallel arrays,
 * mgcs and mgcLvs, with -1 for an empty slot. kyuushuu, the fusion, uses nearly all of these parts
 * in one fixed order.
 */
#include "Pal.h"

#include <algorithm>
#include <cmath>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"

namespace orv {

void Pal::clear() {
    kind = -1;
    nm.clear();
}

// Order matters: setLv reads the curve of the job set just before it, initMgc fills only slots
// that hold -1, and HP and MP come from stats 0 and 1 after items is emptied, so no equipment is
// counted.
void Pal::init(int jobNo, const std::string& name, bool isTest) {
    kind = jobNo;
    nm = name;
    setJob(jobNo, isTest);
    setLv(1);
    exp = 0;
    plus = 0;
    clearZokus();
    setJobZokus();
    mgcs.fill(-1);
    mgcLvs.fill(0);
    initMgc();
    items.fill(-1);
    setHp(getSts(0));
    setMp(getSts(1));
    clearSicks();
}

void Pal::copyFromPal(const Pal& from, bool withItems) {
    copyFrom(from);
    kind = from.job;
    nm = from.nm;
    job = from.job;
    lv = from.lv;
    exp = from.exp;
    if (withItems)
        items = from.items;
    else
        items.fill(-1);
    mgcs = from.mgcs;
    mgcLvs = from.mgcLvs;
    plus = from.plus;
    flgBtl = from.flgBtl;
    auto_ = from.auto_;
}

// ---- Level, experience and stats ---------------------------------------------------------------

int Pal::curve(int ix, int atLv) const {
    return Main::getJobStsByLv(job, ix, atLv);
}

void Pal::setLv(int val) {
    lv = val;
    for (int i = 0; i < Main::SUU_STS; ++i) sts[i] = curve(i, val);
}

// Moves the level but keeps each stat's distance from the curve: 58 on a curve value of 50 is a
// surplus of 8, and becomes 63 if the new level's curve gives 55.
void Pal::changeLv(int val) {
    int old = lv;
    std::array<int64_t, 7> surplus{};
    for (int i = 0; i < Main::SUU_STS; ++i) surplus[i] = int64_t{sts[i]} - curve(i, old);
    setLv(val);
    for (int i = 0; i < Main::SUU_STS; ++i)
        sts[i] = static_cast<int>(std::min<int64_t>(curve(i, val) + surplus[i], MAX_STS_PURE[i]));
    // An item whose stone gives a stat index shifts that stat by the level change, downward when
    // the level falls. Slot 0 takes no part, and the cap here is MAX_STS, not the pure limit.
    int64_t d = int64_t{val} - old;
    for (int slot = 1; slot < SUU_ITEM; ++slot) {
        int st = Main::getItmStone(items[slot]);
        if (st >= 0) sts[st] = static_cast<int>(std::min<int64_t>(sts[st] + d, MAX_STS));
    }
}

void Pal::setLvBonus() {
    int64_t sum = 0;
    for (int i = 0; i < Main::SUU_STS; ++i) sum += int64_t{sts[i]} - curve(i, 1);
    // Truncates twice, first the mean surplus over the level 1 curve, then the percentage: a mean
    // of 35 with a PAR_BONUS of 10 would add 3 to each stat.
    int64_t bonus = sum / Main::SUU_STS * Main::PAR_BONUS / 100;
    for (int i = 0; i < Main::SUU_STS; ++i)
        sts[i] = static_cast<int>(std::min<int64_t>(sts[i] + bonus, MAX_STS_PURE[i]));
}

// The sum is made in 64 bits, so it cannot wrap before the cap. The level stays as it is;
// getLvOfExp tells which one the total reaches.
void Pal::addExp(int val) {
    exp = static_cast<int>(std::min<int64_t>(int64_t{exp} + val, MAX_EXP));
}

int Pal::getExpOfLv(int atLv) const {
    if (job < 0 || static_cast<size_t>(job) >= Main::GROW_JOB.size()) return 0;
    const auto& g = Main::GROW_JOB[static_cast<size_t>(job)];
    if (atLv < 1 || atLv >= 100 || static_cast<size_t>(atLv - 1) >= g.size()) return 0;
    return g[static_cast<size_t>(atLv - 1)];
}

int Pal::getLvOfExp() const {
    if (job < 0 || static_cast<size_t>(job) >= Main::GROW_JOB.size() || Main::GROW_JOB[job].empty()) return 1;
    const auto& g = Main::GROW_JOB[static_cast<size_t>(job)];
    // Entry i holds the experience for level i + 1, so the first entry above exp has the reached
    // level as its index: in a table starting 0, 10, 30, exp 10 stops at index 2, level 2.
    for (size_t i = 0; i < g.size() && i < 100; ++i)
        if (g[i] > exp) return static_cast<int>(i);
    return 99;
}

int Pal::getSts(int ix) const {
    return static_cast<int>(std::min<int64_t>(int64_t{getPureSts(ix)} + getUp(ix), MAX_STS));
}

int Pal::getUp(int ix) const {
    // The result is unused; the call is there for its check of ix.
    at(sts, ix, "stat");
    int64_t up = 0;
    for (int no : items)
        if (no >= 0) up += Main::getItmSts(no, ix);
    return static_cast<int>(std::clamp<int64_t>(up, INT32_MIN, INT32_MAX));
}

int Pal::getStsKei() const {
    int64_t sum = 0;
    for (int i = 0; i < Main::SUU_STS; ++i) sum += getSts(i);
    return static_cast<int>(sum);
}

// How far the pure stat may still rise. The room between one and a half times the level 99 curve
// and MAX_STS is scaled by p, which ROOT[plus] moves from MIN_TANE towards MAX_TANE, and the
// surplus already held is taken off. A curve value of 201 gives a top of 301; 400 left above the
// top at p 50 is a room of 200, and a surplus of 30 leaves 170.
int Pal::getZanTane(int ix) const {
    int64_t p = MIN_TANE + int64_t{MAX_TANE - MIN_TANE} * at(Main::ROOT, plus, "plus") / 100;
    int64_t surplus = int64_t{getPureSts(ix)} - curve(ix, lv);
    int64_t top = curve(ix, 99);
    top += num::floorDiv(top, 2);
    // Integer division truncates toward zero, so a negative room stays negative.
    int64_t room = (MAX_STS - top) * p / 100;
    return static_cast<int>(std::clamp<int64_t>(room - surplus, INT32_MIN, INT32_MAX));
}

int Pal::getMaxSts(int ix) const {
    return num::add(getPureSts(ix), getZanTane(ix));
}

// Gives a negative number when the stat is already past its room.
int Pal::getAddSts(int ix, int val) const {
    return std::min(getZanTane(ix), val);
}

// ---- Job and equipment -------------------------------------------------------------------------

void Pal::setJob(int val, bool isTest) {
    job = val;
    // With isTest set, onEne is skipped and checkEquip empties an unfit slot itself, without
    // Main::equipOff.
    if (!isTest) Main::onEne(job, Main::IS_ENE_PAL | Main::IS_ENE_KS);
    checkEquip(job, isTest);
}

std::string Pal::getJobName() const {
    return at(Main::NM_JOB, job, "job");
}

std::string Pal::getJobNmPlus() const {
    std::string s = getJobName();
    if (plus > 0) s += "+" + std::to_string(plus);
    return s;
}

void Pal::setJobZokus() {
    // A number listed twice is added twice, the same counting that kyuushuu uses for the job's
    // minimum.
    for (int e : at(Main::INF_JOB, job, "job")[Main::IJ_ZOKU].ints()) addZoku(e, 1);
}

void Pal::checkEquip(int jobNo, bool isTest) {
    for (int ix = 0; ix < SUU_ITEM; ++ix) {
        int no = items[ix];
        if (no < 0 || Main::okJob(jobNo, no)) continue;
        if (isTest)
            setItem(ix, -1);
        else
            Main::equipOff(*this, ix);
    }
}

int Pal::getItem(int ix) const {
    return at(items, ix, "equipment slot");
}

void Pal::setItem(int ix, int no) {
    at(items, ix, "equipment slot") = no;
    // The item may have changed what getSts returns, so HP and MP are passed through setHpMp again
    // at their present values.
    setHpMp(0, getHp());
    setHpMp(1, getMp());
}

// ---- Magic -------------------------------------------------------------------------------------

int Pal::getMgcAtLv(int ix, int atLv) const {
    // A slot's level is the one from which its spell can be used; below it the slot reads as
    // empty.
    if (ix < 0 || ix >= SUU_MGC || mgcLvs[ix] > atLv) return -1;
    return mgcs[ix];
}

void Pal::setMgc(int ix, int val, int atLv) {
    at(mgcs, ix, "magic slot") = val;
    mgcLvs[ix] = atLv;
}

int Pal::getSuuMgcAtLv(int atLv) const {
    int n = 0;
    for (int ix = 0; ix < SUU_MGC; ++ix)
        if (getMgcAtLv(ix, atLv) >= 0) ++n;
    return n;
}

bool Pal::inMgc(int mgc) const {
    // Levels are ignored, so a spell that cannot be used yet counts too, and -1 finds an empty
    // slot.
    return std::find(mgcs.begin(), mgcs.end(), mgc) != mgcs.end();
}

void Pal::forgetMgc(int ix) {
    at(mgcs, ix, "magic slot");
    // Later slots move up by one, spell and level together, so forgetting leaves no gap.
    for (int i = ix; i + 1 < SUU_MGC; ++i) {
        mgcs[i] = mgcs[i + 1];
        mgcLvs[i] = mgcLvs[i + 1];
    }
    mgcs[SUU_MGC - 1] = -1;
    mgcLvs[SUU_MGC - 1] = 0;
}

void Pal::changeMgc(int ix0, int ix1) {
    std::swap(at(mgcs, ix0, "magic slot"), at(mgcs, ix1, "magic slot"));
    std::swap(mgcLvs[ix0], mgcLvs[ix1]);
}

bool Pal::isBugSekaiju() const {
    return job != 121 && (inMgc(47) || inMgc(148));
}

void Pal::initMgcDbg() {
    constexpr std::array<int, 4> dbg{125, 126, 132, 148};
    for (int i = 0; i < 4; ++i) setMgc(i, dbg[i], 1);
}

void Pal::mergeOne(int mgc, int atLv) {
    // A spell already held keeps its slot and the lower of the two levels: 12 merged with 8
    // becomes 8, with 15 it stays 12. The whole array is searched before a free slot is taken,
    // since a gap may lie in front of the held spell.
    for (int i = 0; i < SUU_MGC; ++i) {
        if (mgcs[i] != mgc) continue;
        if (atLv < mgcLvs[i]) mgcLvs[i] = atLv;
        return;
    }
    // With no free slot left the new spell is dropped silently.
    for (int i = 0; i < SUU_MGC; ++i) {
        if (mgcs[i] != -1) continue;
        mgcs[i] = mgc;
        mgcLvs[i] = atLv;
        return;
    }
}

void Pal::initMgc() {
    if (job < 0 || static_cast<size_t>(job) >= Main::MGC_JOB.size()) return;
    const auto& list = Main::MGC_JOB[static_cast<size_t>(job)];
    // The list holds pairs of spell and level; an odd last entry is ignored.
    for (size_t k = 0; k + 1 < list.size(); k += 2) mergeOne(list[k], list[k + 1]);
}

void Pal::clearMgc() {
    // Drops spells above the present level but does not close the gaps; mergeOne fills them from
    // the front.
    for (int i = SUU_MGC - 1; i >= 0; --i) {
        if (mgcLvs[i] > 0 && mgcLvs[i] > lv) {
            mgcs[i] = -1;
            mgcLvs[i] = 0;
        }
    }
}

void Pal::mergeMgc(const Pal& aite) {
    // Only spells the partner can use at its own level are passed on.
    for (int i = 0; i < SUU_MGC; ++i)
        if (aite.mgcs[i] >= 0 && aite.mgcLvs[i] <= aite.lv) mergeOne(aite.mgcs[i], aite.mgcLvs[i]);
}

// ---- Fusion ------------------------------------------------------------------------------------

void Pal::kyuushuu(const Pal& aite, int newJob) {
    // Taken before setLv(1) overwrites sts, as the gains below need the stats from before the
    // fusion.
    const std::array<int, 7> old = sts;
    const std::array<int, 7> aiteSts = aite.sts;
    const std::array<int, SUU_ZOKU> aiteZokus = aite.zokus;
    const int aitePlus = aite.plus;
    // Has to run before setLv(1): it compares with lv, and at level 1 it would drop spells already
    // learned.
    clearMgc();
    mergeMgc(aite);
    setJob(newJob, true);
    setLv(1);
    exp = 0;
    // A plus of 2 and one of 1 make 2 + 1 + 1 = 4, up to MAX_PLUS. rootMe then uses this raised
    // value, rootAite the partner's own.
    plus = std::min(plus + aitePlus + 1, MAX_PLUS);
    double rootMe = at(Main::ROOT, plus, "plus");
    double rootAite = at(Main::ROOT, aitePlus, "plus");
    for (int i = 0; i < Main::SUU_STS; ++i) {
        // Each side gives its stat times its root over 400, rounded up once after adding: 200 at
        // root 50 and 100 at root 30 give 25 + 7.5, so 33.
        double gain = std::ceil(old[i] * rootMe / 10 / 40 + aiteSts[i] * rootAite / 10 / 40);
        sts[i] = static_cast<int>(std::min<int64_t>(int64_t{sts[i]} + num::toInt(gain), MAX_STS_PURE[i]));
    }
    // Comes after the merge, so inherited spells have their slots first and the new job's spells
    // take what is free.
    initMgc();
    for (int i = 0; i < SUU_ZOKU; ++i) zokus[i] = num::add(zokus[i], aiteZokus[i]);
    for (int i = 0; i < SUU_ZOKU; ++i) {
        // An even index and the odd one after it are opposites and cancel out: 3 and 1 become 2
        // and 0. This precedes the cap of 4, so 6 and 3 leave 3.
        if (i % 2 == 0 && zokus[i] > 0 && zokus[i + 1] > 0) {
            int d = zokus[i] - zokus[i + 1];
            zokus[i] = std::max(d, 0);
            zokus[i + 1] = std::max(-d, 0);
        }
        if (zokus[i] > 4) zokus[i] = 4;
    }
    const auto& list = at(Main::INF_JOB, job, "job")[Main::IJ_ZOKU].ints();
    for (int i = 0; i < SUU_ZOKU; ++i) {
        int n = static_cast<int>(std::count(list.begin(), list.end(), i));
        // The job's own zokus are a minimum: where the total falls short it is raised to the
        // listed count and its opposite is cleared.
        if (zokus[i] < n) {
            zokus[i] = n;
            zokus[i % 2 == 0 ? i + 1 : i - 1] = 0;
        }
    }
    // The stats were rebuilt from level 1, so HP and MP go through setHpMp once more.
    setHpMp(0, getHp());
    setHpMp(1, getMp());
}

// ---- Debug -------------------------------------------------------------------------------------

std::vector<std::string> Pal::getArray() const {
    std::vector<std::string> a;
    auto add = [&](auto v) { a.push_back(std::to_string(v)); };
    // The values carry no names, so a reader depends on this order; plus is not among them.
    add(kind);
    add(job);
    add(lv);
    add(exp);
    add(getHp());
    add(getMp());
    for (int v : sts) add(v);
    for (bool v : sicks) add(v ? 1 : 0);
    for (int v : items) add(v);
    for (int v : mgcs) add(v);
    for (int v : mgcLvs) add(v);
    add(flgBtl ? 1 : 0);
    for (int v : zokus) add(v);
    a.push_back(nm);
    add(auto_);
    return a;
}

void Pal::log() const {
    Main::log("<Pal#log> nm=" + nm + " " + getJobName() + "+" + std::to_string(plus) +
              " LV:" + std::to_string(lv));
    for (int i = 0; i < Main::SUU_STS; ++i)
        Main::log(" " + Game::getStrAry("STS_NM", i).value_or("") + ":" + std::to_string(getSts(i)));
    for (int i = 0; i < SUU_MGC; ++i) {
        int m = getMgc(i);
        // An empty slot or a number outside the name table is passed over, so logging never
        // indexes past its end.
        if (m >= 0 && static_cast<size_t>(m) < Main::NM_MGC.size())
            Main::log(" mgc[" + std::to_string(i) + "]=" + Main::NM_MGC[static_cast<size_t>(m)]);
    }
    for (int i = 0; i < SUU_ITEM; ++i) {
        int no = items[i];
        if (no >= 0 && static_cast<size_t>(no) < Main::NM_ITM.size())
            Main::log(" itm[" + std::to_string(i) + "]=" + Main::NM_ITM[static_cast<size_t>(no)]);
    }
    for (int i = 0; i < SUU_ZOKU; ++i)
        if (zokus[i] > 0)
            Main::log(" zoku[" + std::to_string(i) + "]=" + Game::getStrAry("NM_ZOKU", i).value_or("") +
                      std::to_string(zokus[i]));
}

}  // namespace orv
