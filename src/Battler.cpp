/*
 * Builds the fighters of a battle in a fixed pool, runs the turn timer and answers questions about
 * who can fight. make() has to run before a slot is used, since getMember() throws on an empty
 * one. The set functions fill a slot from a companion, another Pal or the enemy tables, and init()
 * then marks it active by giving it a group. Once both sides stand, readyTimer() sets the pace and
 * repeated calls of updateTimer2() name the next actor in actGroup and actNo. After the battle
 * getPal() carries HP, MP and lasting ailments back to the companion.
 */
#include "Battler.h"

#include <algorithm>
#include <string>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"

namespace orv {

std::array<std::array<std::unique_ptr<Battler>, Battler::SUU_MEMBER>, Battler::SUU_GROUP> Battler::member;

namespace {

// Sets specialEquips[0] when worn in equipment slot 1; the same item in another slot does not
// count.
constexpr int NO_ITEM_SPECIAL = 244;

const std::vector<int>& itmList(int no, int col) {
    return Main::getItmList(no, col);
}

}  // namespace

Battler::Battler() {
    // An empty entry is -1, because 0 is a valid magic number and isAriMgc() tests for 0 or more.
    mgcs.fill(-1);
}

// ---- Pool ---------------------------------------------------------------------------------------

void Battler::make() {
    for (auto& g : member)
        for (auto& b : g) b = std::make_unique<Battler>();
    clearStatics();
}

void Battler::clearStatics() {
    MAX_ZAN_TIME = Pal::MAX_STS;
    actGroup = 0;
    actNo = 0;
    for (auto& r : prios) r.fill(0);
}

// Both indexes go through at(), so callers such as the AI may pass group and slot numbers without
// testing them first.
Battler& Battler::getMember(int group, int no) {
    auto& b = at(at(member, group, "battle group"), no, "battle slot");
    if (!b) throw GameError("battlers not made");
    return *b;
}

// Frees the slots by group alone. The other fields keep their old values until the slot is built
// again, so test isActive() before reading them.
void Battler::clear() {
    for (auto& g : member)
        for (auto& b : g)
            if (b) b->group = -1;
}

bool Battler::aliveGroup(int group) {
    return getSuuAliveGroup(group) > 0;
}

int Battler::getSuuAliveGroup(int group) {
    int n = 0;
    for (int i = 0; i < SUU_MEMBER; ++i) {
        const Battler& b = getMember(group, i);
        if (b.isActive() && b.isAlive()) ++n;
    }
    return n;
}

int Battler::getFirstNo(int group) {
    for (int i = 0; i < SUU_MEMBER; ++i) {
        const Battler& b = getMember(group, i);
        if (b.isActive() && b.isAlive()) return i;
    }
    return -1;
}

// Collects the living slots first, so each candidate comes from the shuffled list; with none left
// it returns -1 and shuffles nothing.
int Battler::getRndNo(int group) {
    std::vector<int> nos;
    for (int i = 0; i < SUU_MEMBER; ++i) {
        const Battler& b = getMember(group, i);
        if (b.isActive() && b.isAlive()) nos.push_back(i);
    }
    if (nos.empty()) return -1;
    return Game::shuffle(nos)[0];
}

// Stricter than aliveGroup(): a side whose living members are all held by an ailment that isCold()
// reports counts as inactive.
bool Battler::activeGroup(int group) {
    for (int i = 0; i < SUU_MEMBER; ++i) {
        const Battler& b = getMember(group, i);
        if (b.isActive() && b.isAlive() && !b.isCold()) return true;
    }
    return false;
}

// ---- Building -----------------------------------------------------------------------------------

void Battler::init(int grp) {
    // Resets what must not leak from the slot's last battle: shifts, their timers, bait percent
    // and the chosen action. Setting group is what makes the slot active.
    ups.fill(0);
    upTimes.fill(0);
    zkups.fill(0);
    zkupTimes.fill(0);
    esa = Main::PAR_2PAL;
    zanTime = MAX_ZAN_TIME;
    group = grp;
    action = -1;
    noAiteGroup = -1;
    noAite = -2;
}

void Battler::setWeapon(Battler& btl, int weapon) {
    btl.bukiSicks.clear();
    // A negative weapon means bare hands: one hit on one target, no critical value, no ailments.
    if (weapon < 0) {
        btl.anim = 0;
        btl.parAtk = 96;
        btl.bukiAll = false;
        btl.bukiRep = 1;
        btl.bukiCrt = 0;
        btl.bukiSickPar = 0;
        return;
    }
    // The item's animation number is translated through ANM2INF when it lies inside that table and
    // used as it is otherwise.
    int a = Main::getItmCol(weapon, Main::II_ANIM);
    btl.anim =
        a >= 0 && a < static_cast<int>(Main::ANM2INF.size()) ? Main::ANM2INF[static_cast<size_t>(a)] : a;
    btl.parAtk = Main::getItmCol(weapon, Main::II_PAR);
    btl.bukiAll = Main::getItmCol(weapon, Main::II_ALL) == 1;
    // A hit count below 1 still hits once.
    btl.bukiRep = std::max(1, Main::getItmCol(weapon, Main::II_REP));
    btl.bukiCrt = Main::getItmCol(weapon, Main::II_CRIT);
    btl.bukiSicks = itmList(weapon, Main::II_SICK);
    btl.bukiSickPar = Main::getItmCol(weapon, Main::II_SICK_PAR);
}

void Battler::setPal2Btl(const Pal& pal, Battler& btl, int grp) {
    btl.clearHisMgc();
    btl.infJob = &at(Main::INF_JOB, pal.job, "job");
    btl.nm = pal.getName();
    // Shifts off first: the HP and MP clamps read the effective maxima.
    btl.ups.fill(0);
    for (int i = 0; i < Main::SUU_STS; ++i) btl.sts[static_cast<size_t>(i)] = pal.getSts(i);
    btl.clearSicks();
    btl.setHpMp(0, pal.getHp());
    btl.setHpMp(1, pal.getMp());
    btl.mgcs.fill(-1);
    // Packs the magic list so that gaps in the companion's list vanish: 5, -1, 9 becomes 5, 9, -1.
    // isAriMgc() looks only at the first entry and autoAction() stops at the first -1, so both
    // rely on this.
    size_t n = 0;
    for (int i = 0; i < Pal::SUU_MGC; ++i) {
        int m = pal.getMgc(i);
        if (m >= 0) btl.mgcs[n++] = m;
    }
    for (size_t i = 0; i < btl.sicks.size() && i < pal.sicks.size(); ++i) {
        btl.sicks[i] = pal.sicks[i];
        // An ailment brought into the battle gets the time -1 instead of a positive count.
        btl.sickTimes[i] = pal.sicks[i] ? -1 : 0;
    }
    for (int i = 0; i < SUU_ZOKU; ++i) btl.zokus[static_cast<size_t>(i)] = pal.getZoku(i);
    setWeapon(btl, pal.getItem(0));
    btl.parYoke = 0;
    btl.bouguSicks.assign(Main::INF_SICK.size(), false);
    // Starts at 1 because slot 0 is the weapon, which setWeapon() has handled. Each worn item adds
    // one level per listed element, its II_PAR value to parYoke and its ailments to the bouguSicks
    // flags.
    for (int s = 1; s < Pal::SUU_ITEM; ++s) {
        int no = pal.getItem(s);
        if (no < 0) continue;
        for (int z : itmList(no, Main::II_ZOKU)) btl.addZoku(z, 1);
        btl.parYoke = num::add(btl.parYoke, Main::getItmCol(no, Main::II_PAR));
        for (int k : itmList(no, Main::II_SICK)) {
            if (k < 0 || static_cast<size_t>(k) >= btl.bouguSicks.size())
                throw GameError("ailment out of range");
            btl.bouguSicks[static_cast<size_t>(k)] = true;
        }
    }
    btl.specialEquips[0] = pal.getItem(1) == NO_ITEM_SPECIAL;
    btl.init(grp);
}

void Battler::setPal(int noPal, int pos) {
    Battler& b = getMember(0, pos);
    b.noPal = noPal;
    setPal2Btl(*Main::getPal(noPal), b, 0);
}

Battler& Battler::setEneEd(const Pal& pal, int grp, int pos) {
    Battler& b = getMember(grp, pos);
    // A job that no enemy row names takes row 0, as the job-to-row look-up does.
    b.noPal = Main::job2eneinf(pal.job);
    // Only the pointer is kept, so pal must outlive the battler's use of palEd.
    b.palEd = &pal;
    setPal2Btl(pal, b, grp);
    // setPal2Btl() copied the ailments and current HP and MP of pal; here they are undone so that
    // the fighter enters cured and full.
    for (size_t i = 0; i < b.sicks.size(); ++i) b.offSick(static_cast<int>(i));
    b.setHpMp(0, b.getSts(Main::STS_MHP));
    b.setHpMp(1, b.getSts(Main::STS_MMP));
    return b;
}

// Unlike setEneEd(), this keeps the HP, MP and ailments that pal has at the moment.
Battler& Battler::setNet(const Pal& pal, int grp, int pos, int noEne) {
    Battler& b = getMember(grp, pos);
    b.noPal = noEne;
    setPal2Btl(pal, b, grp);
    b.init(grp);
    b.exp = 0;
    b.gold = 0;
    return b;
}

// Stats are built in a fixed order: level value, item bonuses, boss multiplier, difficulty. A
// level value of 100 with an item bonus of 20, a multiplier of 2 and easyHard 2 gives 120, 240,
// then 360. Moving a step changes the result, as the multiplier also covers the items.
Battler& Battler::setEne(int job, int lv, int grp, int pos, int noEne, bool skipChousei) {
    Main::log("<Battler#setEne> job=" + std::to_string(job) + " lv=" + std::to_string(lv) +
              " noEne=" + std::to_string(noEne) + " muzu=" + std::to_string(Main::easyHard));
    Battler& b = getMember(grp, pos);
    const Row& ene = at(Main::ENE_INF, noEne, "enemy");
    b.clearHisMgc();
    b.infJob = &at(Main::INF_JOB, job, "job");
    b.nm = at(Main::NM_JOB, job, "job name");
    b.noPal = noEne;
    b.palEd = nullptr;
    b.ups.fill(0);
    for (int i = 0; i < Main::SUU_STS; ++i) b.sts[static_cast<size_t>(i)] = Main::getJobStsByLv(job, i, lv);
    b.clearZokus();
    for (int z : (*b.infJob)[Main::IJ_ZOKU].ints()) b.addZoku(z, 1);
    // A missing column, or one that is not a list, reads as an empty list, so short enemy rows
    // work. The static list keeps the returned reference valid.
    auto listOf = [&](int c) -> const std::vector<int>& {
        static const std::vector<int> none;
        return static_cast<size_t>(c) < ene.size() && ene[c].type() == Cell::Type::List ? ene[c].ints()
                                                                                        : none;
    };
    // A worn item outside the item table is passed over.
    std::vector<int> equips = listOf(Main::IE_EQUIP);
    for (int& no : equips)
        if (no >= 0 && static_cast<size_t>(no) >= Main::INF_ITM.size()) {
            Main::log("<Battler#setEne> enemy " + std::to_string(noEne) + " wears no item " +
                      std::to_string(no));
            no = -1;
        }
    for (size_t k = 0; k < equips.size(); ++k) {
        int no = equips[k];
        if (no < 0) continue;
        for (int i = 0; i < Main::SUU_STS; ++i)
            b.sts[static_cast<size_t>(i)] = num::add(b.sts[static_cast<size_t>(i)], Main::getItmSts(no, i));
        // The weapon at index 0 gives its stats but no elements; the elements come from the other
        // items.
        if (k >= 1)
            for (int z : itmList(no, Main::II_ZOKU)) b.addZoku(z, 1);
    }
    // A multiplier list of another length scales only the stats it names.
    const std::vector<int>& boss = listOf(Main::IE_BOSS);
    for (size_t j = 0; j < boss.size() && j < b.sts.size(); ++j) b.sts[j] = num::mul(b.sts[j], boss[j]);
    // Difficulty scaling is left out when the caller asks for it or flag 410 is set.
    if (!skipChousei && !Main::getFlg(410))
        for (int& s : b.sts) s = chouseiMuzu(s);
    for (int i = 0; i < Main::SUU_STS; ++i)
        Main::log(std::string(Main::NM_STS[static_cast<size_t>(i)]) + "=" +
                  std::to_string(b.sts[static_cast<size_t>(i)]));
    b.clearSicks();
    // HP and MP are filled only now, because the maxima change with every step above.
    b.setHpMp(0, b.getSts(Main::STS_MHP));
    b.setHpMp(1, b.getSts(Main::STS_MMP));
    b.mgcs.fill(-1);
    const auto& mj = at(Main::MGC_JOB, job, "job magic");
    size_t n = 0;
    // The row holds pairs of magic number and level needed. With 7, 1, 12, 10 an enemy of level 5
    // learns only 7. An unpaired last number is ignored, and learning stops when the list is full.
    for (size_t k = 0; k + 1 < mj.size() && n < b.mgcs.size(); k += 2)
        if (mj[k + 1] <= lv) b.mgcs[n++] = mj[k];
    setWeapon(b, -1);
    b.parYoke = 0;
    b.bouguSicks.assign(Main::INF_SICK.size(), false);
    b.specialEquips[0] = false;
    if (!equips.empty()) {
        // The bare-hand values set above stay when the weapon entry is negative.
        if (equips[0] >= 0) setWeapon(b, equips[0]);
        for (size_t k = 1; k < equips.size(); ++k)
            if (equips[k] >= 0) b.parYoke = num::add(b.parYoke, Main::getItmCol(equips[k], Main::II_PAR));
    }
    b.exp = 0;
    b.gold = 0;
    b.init(grp);
    return b;
}

// Mode 2 adds half, rounded down, so 101 becomes 151; mode 3 doubles; other modes change nothing.
int Battler::chouseiMuzu(int val) {
    switch (Main::easyHard) {
        case 2:
            return num::add(val, val >> 1);
        case 3:
            return num::mul(val, 2);
        default:
            return val;
    }
}

void Battler::getPal(int noPal, int pos) {
    const Battler& b = getMember(0, pos);
    Pal& pal = *Main::getPal(noPal);
    pal.setHpMp(0, b.getHp());
    pal.setHpMp(1, b.getMp());
    // Bounded by the shortest of the three tables, so none is read past its end.
    size_t n = std::min({Main::INF_SICK.size(), pal.sicks.size(), b.sicks.size()});
    for (size_t i = 0; i < n; ++i) {
        // Ailments without a positive IS_FIELD value are not written back; for those the companion
        // keeps the flag it had before the battle.
        if (Main::INF_SICK[i][Main::IS_FIELD].asInt() <= 0) continue;
        pal.sicks[i] = b.sicks[i];
        if (!b.sicks[i]) pal.sickTimes[i] = 0;
        pal.setSickStep(static_cast<int>(i));
    }
}

// ---- Turn timer -----------------------------------------------------------------------------------

void Battler::readyTimer() {
    int top = 0;
    for (auto& g : member)
        for (auto& b : g)
            if (b && b->isActive() && b->isAlive()) top = std::max(top, b->getSts(Main::STS_AGL));
    // A side whose agility is all 0 or less would make the first battler act for ever.
    MAX_ZAN_TIME = std::max(top, 1);
    for (auto& g : member)
        for (auto& b : g)
            if (b && b->isActive() && b->isAlive()) b->zanTime = MAX_ZAN_TIME >> 1;
}

// Names the next actor, or returns false if nobody is due yet, and the caller calls again. Take
// cap 40, A with agility 40, B with 10, both at 20. Call 1 ticks to -20 and 10; A acts, goes to
// 20, and B is halved to 5. Call 2 ticks to -20 and -5; A acts again. In call 3 B is already due
// at -5 and acts without a tick.
bool Battler::updateTimer2() {
    Battler* cand = nullptr;
    int cg = 0, cn = 0;
    auto scan = [&] {
        cand = nullptr;
        for (int g = 0; g < SUU_GROUP; ++g)
            for (int i = 0; i < SUU_MEMBER; ++i) {
                Battler& b = getMember(g, i);
                if (!b.isActive() || !b.isAlive()) continue;
                // The strict comparison gives a tie to the lower group, then to the lower slot.
                if (!cand || b.zanTime < cand->zanTime) {
                    cand = &b;
                    cg = g;
                    cn = i;
                }
            }
    };
    scan();
    if (!cand) return false;
    // Time passes only when nobody is due, and by one tick per call.
    if (cand->zanTime > 0) {
        for (auto& g : member)
            for (auto& b : g) {
                if (!b->isActive() || !b->isAlive()) continue;
                int agl = b->getSts(Main::STS_AGL);
                // Agility of 0 or less still counts as 1, so such a battler gets a turn in the
                // end.
                b->zanTime = num::add(b->zanTime, -(agl <= 0 ? 1 : agl));
            }
        scan();
    }
    if (cand->zanTime > 0) return false;
    actGroup = cg;
    actNo = cn;
    cand->zanTime = num::add(cand->zanTime, MAX_ZAN_TIME);
    // Halving the waiting times brings the others closer to their turn after each action. Those at
    // 0 or below are already due and stay as they are.
    for (auto& g : member)
        for (auto& b : g)
            if (b.get() != cand && b->isActive() && b->isAlive() && b->zanTime > 0) b->zanTime >>= 1;
    return true;
}

// ---- State tests ------------------------------------------------------------------------------------

bool Battler::hasSick(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < sicks.size() && sicks[static_cast<size_t>(ix)];
}

bool Battler::isCold() const {
    for (size_t i = 0; i < sicks.size() && i < Main::INF_SICK.size(); ++i)
        if (sicks[i] && Main::INF_SICK[i][Main::IS_ACT].asInt() == 1) return true;
    return false;
}

bool Battler::isSilence() const {
    for (size_t i = 0; i < sicks.size() && i < Main::INF_SICK.size(); ++i)
        if (sicks[i] && Main::INF_SICK[i][Main::IS_MGC].asInt() != 0) return true;
    return false;
}

int Battler::getParAtk() const {
    int v = parAtk;
    for (size_t i = 0; i < sicks.size() && i < Main::INF_SICK.size(); ++i) {
        // Percentages multiply one after another, rounding down each time: 96 with two ailments of
        // 50 gives 48, then 24. A value of 0 or less means the ailment does not touch accuracy.
        int w = Main::INF_SICK[i][Main::IS_PAR_WEAK].asInt();
        if (sicks[i] && w > 0) v = static_cast<int>(num::floorDiv(num::mul64(v, w), 100));
    }
    return v;
}

void Battler::addParPal(int val) {
    esa = Game::addLimit(esa, val, 100);
}

// ---- AI history ---------------------------------------------------------------------------------------

void Battler::addHisMgc(int no) {
    // Moves from the oldest end so that no entry is overwritten before it is copied; the oldest
    // drops out.
    for (size_t i = hisMgcs.size() - 1; i > 0; --i) hisMgcs[i] = hisMgcs[i - 1];
    hisMgcs[0] = no;
}

int Battler::getPrioHisMgc(int no, int val) const {
    // The first match is the newest use. With val 800 the latest choice returns 800, the one
    // before it 400, then 200 and 100.
    for (size_t k = 0; k < hisMgcs.size(); ++k)
        if (hisMgcs[k] == no) return val >> k;
    return 0;
}

}  // namespace orv
