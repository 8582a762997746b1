// Checks of the level curve against the jobs, the areas and their encounter groups.
#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "Builder.h"
#include "BuilderCurve.h"
#include "BuilderNumbers.h"
#include "Main.h"
#include "ScrCmnd.h"

namespace orv::mkdata {

namespace {

// Indexed by a muzu from 0 to 3. validateCurve refuses a row with another value before it builds a
// message from this table.
constexpr const char* MUZU_NAMES[4]{"Easy", "Normal", "Hard", "Very hard"};

// Throws and never returns, so code after a call can rely on the checked condition without a
// return of its own.
[[noreturn]] void fail(const std::string& where, const std::string& msg) {
    throw BuildError(where + ": " + msg);
}

struct Fighter {
    int hp = 0, atk = 0, def = 0;
};

// Adds the weapon's stats to those the job has at this level. A negative weapon means none is
// carried and leaves the job's stats alone.
Fighter partyMember(int job, int lv, int weapon) {
    Fighter f{Main::getJobStsByLv(job, Main::STS_MHP, lv), Main::getJobStsByLv(job, Main::STS_ATK, lv),
              Main::getJobStsByLv(job, Main::STS_DEF, lv)};
    if (weapon >= 0) {
        f.hp += Main::getItmSts(weapon, Main::STS_MHP);
        f.atk += Main::getItmSts(weapon, Main::STS_ATK);
        f.def += Main::getItmSts(weapon, Main::STS_DEF);
    }
    return f;
}

// An enemy row as the battle sets it up on difficulty muzu: the level halved on Easy, the worn items
// and the boss multipliers, the stats raised on Hard and Very hard.
Fighter enemy(int no, int muzu) {
    const Row& r = Main::ENE_INF.at(size_t(no));
    const int job = r[Main::IE_JOB];
    int lv = r[Main::IE_LV];
    // Halving level 1 gives 0, so the result is held at 1. Level 7 becomes 3.
    if (muzu == 0) lv = std::max(1, lv >> 1);
    std::array<int, 3> s{Main::getJobStsByLv(job, Main::STS_MHP, lv),
                         Main::getJobStsByLv(job, Main::STS_ATK, lv),
                         Main::getJobStsByLv(job, Main::STS_DEF, lv)};
    constexpr std::array<int, 3> IX{Main::STS_MHP, Main::STS_ATK, Main::STS_DEF};
    // Item numbers outside the table are passed over, so an empty slot marked by a negative number
    // adds nothing.
    for (int it : r.listOrNone(Main::IE_EQUIP).ints())
        if (it >= 0 && size_t(it) < Main::INF_ITM.size())
            for (size_t k = 0; k < 3; ++k) s[k] += Main::getItmSts(it, IX[k]);
    // The multipliers are found by stat number, not by k. A list that is missing or too short
    // leaves the remaining stats as they are.
    const auto boss = r.listOrNone(Main::IE_BOSS).ints();
    // The order matters: items are added before this loop, so they are multiplied too. A base of
    // 100 with 20 from items and a multiplier of 3 gives 360, then 540 on Hard or 720 on Very
    // hard.
    for (size_t k = 0; k < 3; ++k) {
        if (size_t(IX[k]) < boss.size()) s[k] *= boss[size_t(IX[k])];
        if (muzu == 2) s[k] += s[k] >> 1;
        if (muzu == 3) s[k] *= 2;
    }
    return {s[0], s[1], s[2]};
}

// Half the attack less a quarter of the defence: attack 40 against defence 20 gives 20 - 5 = 15.
// The floor of 1 means each blow takes some HP, however high the defence.
int dmg(const Fighter& a, const Fighter& d) {
    return std::max(1, (a.atk >> 1) - (d.def >> 2));
}

// Plain attacks, round by round: the party first, all on the first enemy standing; each enemy on the
// member with the most HP.
bool beats(std::vector<Fighter> party, std::vector<Fighter> enes) {
    // The cap ends fights in which both sides barely scratch each other. Reaching it counts as a
    // loss for the party.
    for (int round = 0; round < 500; ++round) {
        for (const Fighter& p : party) {
            if (p.hp <= 0) continue;
            auto e = std::find_if(enes.begin(), enes.end(), [](const Fighter& f) { return f.hp > 0; });
            // The last enemy can fall partway through the party's turn, which leaves the next
            // member without a target.
            if (e == enes.end()) return true;
            e->hp -= dmg(p, *e);
        }
        if (std::none_of(enes.begin(), enes.end(), [](const Fighter& f) { return f.hp > 0; })) return true;
        for (const Fighter& e : enes) {
            if (e.hp <= 0) continue;
            // Chosen anew for each enemy, since the blow before may have changed who has the most
            // HP. On a tie the earlier member is hit. The party must not be empty here, which
            // validateCurve ensures.
            auto p = std::max_element(party.begin(), party.end(),
                                      [](const Fighter& a, const Fighter& b) { return a.hp < b.hp; });
            // If even the highest HP is 0 or less, nobody in the party is standing.
            if (p->hp <= 0) return false;
            p->hp -= dmg(e, *p);
        }
        if (std::none_of(party.begin(), party.end(), [](const Fighter& f) { return f.hp > 0; })) return false;
    }
    return false;
}

}  // namespace

// Throws at the first fault. The order counts: the rows' numbers are checked first, because the
// later steps use them as indexes into the game tables without checking again.
void validateCurve(const std::vector<CurveRow>& curve) {
    for (size_t j = 0; j < Main::STS_JOB.size(); ++j) {
        const auto& s = Main::STS_JOB[j];
        // An empty job row passes here and is refused below only if a curve row names it.
        if ((!s.empty() && s[0] <= 0) || (s.size() > 7 && s[7] <= 0))
            fail("jobs.tsv row " + std::to_string(j) + " column STS_JOB", "a job with zero HP");
    }
    for (const CurveRow& c : curve) {
        if (c.muzu < 0 || c.muzu > 3) fail(c.where + " column MUZU", "difficulty 0-3");
        // The three lists run in parallel, entry i of each describing member i, so their lengths
        // must agree before the loop below indexes them.
        if (c.jobs.empty() || c.jobs.size() > 4 || c.lvs.size() != c.jobs.size() ||
            c.weapons.size() != c.jobs.size())
            fail(c.where + " column JOBS", "one to four members, each with a level and a weapon");
        for (size_t i = 0; i < c.jobs.size(); ++i) {
            if (c.jobs[i] < 0 || size_t(c.jobs[i]) >= Main::STS_JOB.size() ||
                Main::STS_JOB[size_t(c.jobs[i])].empty())
                fail(c.where + " column JOBS", "job " + std::to_string(c.jobs[i]) + " does not exist");
            if (c.lvs[i] < 1 || c.lvs[i] > 99) fail(c.where + " column LVS", "levels 1-99");
            const int w = c.weapons[i];
            // The range test comes before getItmCol so that the column is read only for an item
            // that exists. Negative numbers skip the check, as partyMember takes them for no
            // weapon.
            if (w >= 0 && (size_t(w) >= Main::INF_ITM.size() || Main::getItmCol(w, Main::II_KIND) != 0))
                fail(c.where + " column WEAPONS", "item " + std::to_string(w) + " is no weapon");
        }
        if (c.boss >= 0 && size_t(c.boss) >= Main::GROUP_INF.size())
            fail(c.where + " column BOSS", "group " + std::to_string(c.boss) + " does not exist");
        for (int a : c.areas)
            if (a < 0 || size_t(a) >= Main::AREA_INF.size())
                fail(c.where + " column AREAS", "area " + std::to_string(a) + " does not exist");
        if (c.battles.size() != c.areas.size() ||
            std::any_of(c.battles.begin(), c.battles.end(), [](int n) { return n < 0; }))
            fail(c.where + " column BATTLES", "a count of battles, 0 or more, for each area");
    }
    // The areas a map meets that hold encounters, and the groups of each.
    std::set<int> met;
    for (const Row& m : Main::MAP_INF)
        for (int a : m.listOrNone(Main::MI_AREA).ints())
            if (a >= 0 && size_t(a) < Main::AREA_INF.size() &&
                Main::AREA_INF[size_t(a)][Main::AI_HOSUU].asInt() > 0)
                met.insert(a);
    // Each such area needs a curve row on all four difficulties, so two areas call for eight
    // matches. One row can serve several areas, but only on its own difficulty.
    for (int a : met)
        for (int muzu = 0; muzu < 4; ++muzu)
            if (std::none_of(curve.begin(), curve.end(), [&](const CurveRow& c) {
                    return c.muzu == muzu && std::find(c.areas.begin(), c.areas.end(), a) != c.areas.end();
                }))
                fail("areas.tsv row " + std::to_string(a),
                     std::string("no level curve row on ") + MUZU_NAMES[muzu] + " meets this area");
    for (const CurveRow& c : curve) {
        std::vector<Fighter> party;
        for (size_t i = 0; i < c.jobs.size(); ++i)
            party.push_back(partyMember(c.jobs[i], c.lvs[i], c.weapons[i]));
        // Fights the row's party against one group. beats takes its fighters by value, so each
        // group meets the party at full HP.
        auto beatsGroup = [&](int g) {
            std::vector<Fighter> enes;
            for (int k = 0; k < 4; ++k) {
                // A group has four enemy slots, and a negative number marks an empty one.
                const int e = Main::GROUP_INF.at(size_t(g))[Main::GI_ENE + k];
                if (e >= 0) enes.push_back(enemy(e, c.muzu));
            }
            // beats would report a win over no enemies at all, so a group without any is ruled out
            // first.
            return !enes.empty() && beats(party, enes);
        };
        for (int a : c.areas) {
            const auto groups = Main::AREA_INF[size_t(a)][Main::AI_GROUP].ints();
            // One beatable group is enough. An area with no groups fails as well, since none_of is
            // true for an empty list.
            if (std::none_of(groups.begin(), groups.end(), beatsGroup))
                fail(c.where + " column AREAS", "area " + std::to_string(a) +
                                                    " has no group the party can beat on " +
                                                    MUZU_NAMES[c.muzu]);
        }
    }
}

// Gathers the groups and items the game data refers to, then holds the curve's weapons and the
// group table against them. It reads scripts and battle pages from in, so that must be complete.
void checkBalanceUses(const std::vector<CurveRow>& curve, const CovInput& in) {
    std::set<int> used{NO_GROUP_FRIEND};
    for (const Row& a : Main::AREA_INF)
        for (int g : a.listOrNone(Main::AI_GROUP).ints()) used.insert(g);
    // A floor's boss group is its tenth parameter.
    for (const Row& f : Main::INF_RND) {
        for (int g : f.listOrNone(Main::IR_GROUP).ints()) used.insert(g);
        const auto d = f.listOrNone(Main::IR_DATA).ints();
        if (d.size() > 9) used.insert(d[9]);
    }
    // What the shops sell (their goods follow the background and the kind), and what enemies drop.
    std::set<int> goods;
    for (const auto& [name, s] : in.scripts)
        for (int i = 0; i < s->getSuuStep(); ++i) {
            const ScrCmnd& c = *s->getScrCmnd(i);
            // Only a group written as a plain number can be counted. One held in a variable is not
            // known at build time.
            if (c.getAsrt() == ScrCmnd::ASRT_BTL && c.getSuuArgs() > 1 && !c.isVar(1))
                used.insert(c.getArg(1));
            if (c.getAsrt() == ScrCmnd::ASRT_SHOP || c.getAsrt() == ScrCmnd::ASRT_BUY)
                for (int k = 2; k < c.getSuuArgs(); ++k) goods.insert(c.getArg(k));
        }
    for (const Row& e : Main::ENE_INF) {
        const Cell& hoka = e.listOrNone(Main::IE_HOKA);
        // A negative value is a byte read as signed, so adding 256 restores the item number: -56
        // becomes 200.
        if (hoka.size() > 2) goods.insert(hoka[1] < 0 ? hoka[1] + 256 : hoka[1]);
    }
    for (const CurveRow& c : curve)
        for (int w : c.weapons)
            if (w >= 0 && !goods.count(w))
                fail(c.where + " column WEAPONS",
                     "item " + std::to_string(w) + " is sold by no shop and dropped by no enemy");
    for (const CovEvent& e : in.events)
        for (const CovPage& p : e.pages)
            if (p.picture == -2) used.insert(p.group);
    int last = -1;
    // Finds the highest used group below NO_GROUP_FRIEND. It stays -1 if there is none, and then
    // each row checked below must be filler.
    for (int g : used)
        if (g < NO_GROUP_FRIEND) last = std::max(last, g);
    // The exact shape of an unused row. A row that differs in any of these cells counts as a real
    // group.
    const auto filler = [](const Row& r) {
        return r[Main::GI_ENE].asInt() == 0 && r[Main::GI_ENE + 1].asInt() < 0 &&
               r[Main::GI_ENE + 2].asInt() < 0 && r[Main::GI_ENE + 3].asInt() < 0 &&
               r[Main::GI_TIP].isNull() && r[Main::GI_BGM].asInt() < 0;
    };
    for (int g = 0; g < NO_GROUP_FRIEND && size_t(g) < Main::GROUP_INF.size(); ++g)
        if (!used.count(g) && (g < last || !filler(Main::GROUP_INF[size_t(g)])))
            fail("groups.tsv row " + std::to_string(g), "a group no area, floor, script or battle page uses");
}

}  // namespace orv::mkdata
