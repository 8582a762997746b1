// The balance of the sample game: seeded battles of every encounter group of every area, and of each
// story boss, against the party of the level curve (data/src/curve.tsv), with the real battle thread in its
// automatic mode. Each case prints its table and fails naming the rows below their mark. Normal runs in
// the suite; the other difficulties are disabled cases, run by hand: ctest -C Balance -L balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Main.h"
#include "support/BalanceFight.h"
#include "support/Sanitized.h"

namespace orv {
namespace {

// Under the sanitizers a few battles per row check the battle code; the marks hold for the plain build.
using test::SANITIZED;
constexpr int BATTLES = SANITIZED ? 5 : 100;
constexpr const char* MUZU_NAMES[4]{"Easy", "Normal", "Hard", "Very hard"};
// Wins in percent each difficulty asks of the encounters; a boss asks 50 on Normal.
constexpr int MARKS[4]{95, 85, 60, 30};
constexpr int BOSS_MARK = 50;
constexpr int FIRST_MARK = 40;

struct Stage {
    int row = 0, muzu = 0;
    std::vector<int> areas;
    int boss = -1;
    std::vector<test::Member> party;
    // The encounters the route meets in each of areas.
    std::vector<int> battles;
};

std::vector<int> ints(const std::string& cell) {
    std::vector<int> v;
    std::stringstream ss(cell);
    for (std::string s; std::getline(ss, s, ',');) v.push_back(std::stoi(s));
    return v;
}

std::vector<Stage> readCurve() {
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/src/curve.tsv");
    std::vector<Stage> out;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> c;
        std::stringstream ss(line);
        for (std::string s; std::getline(ss, s, '\t');) c.push_back(s);
        Stage st;
        st.row = std::stoi(c.at(0));
        st.muzu = std::stoi(c.at(1));
        st.areas = ints(c.at(2));
        st.boss = std::stoi(c.at(3));
        const auto jobs = ints(c.at(4)), lvs = ints(c.at(5)), weapons = ints(c.at(6));
        for (size_t i = 0; i < jobs.size(); ++i) st.party.push_back({jobs[i], lvs.at(i), {weapons.at(i)}});
        st.battles = ints(c.at(7));
        out.push_back(st);
    }
    return out;
}

struct Tally {
    int wins = 0, first = 0, battles = 0;
};

Tally fightMany(test::BalanceFight& bf, const std::vector<test::Member>& party, int group, int muzu) {
    Tally t;
    for (int s = 1; s <= BATTLES; ++s) {
        const auto r = bf.fight(party, group, muzu, static_cast<uint32_t>(1000 * group + s));
        t.wins += r.result == 0;
        t.first += r.partyFirst;
        ++t.battles;
    }
    return t;
}

// The stages of the curve on difficulty muzu that meet encounter area area (or, area -1, end with a boss).
void checkArea(int area, int muzu) {
    test::BalanceFight bf;
    std::vector<std::string> below;
    int first = 0, battles = 0;
    std::printf("%-6s %-6s %-5s %-10s %s\n", "stage", "area", "group", "difficulty", "wins");
    for (const Stage& st : readCurve()) {
        if (st.muzu != muzu) continue;
        std::vector<std::pair<int, int>> rows;  // group, mark
        if (area < 0) {
            if (st.boss >= 0) rows.push_back({st.boss, muzu == 1 ? BOSS_MARK : 0});
        } else if (std::find(st.areas.begin(), st.areas.end(), area) != st.areas.end()) {
            for (int g : Main::AREA_INF.at(static_cast<size_t>(area))[Main::AI_GROUP].ints())
                rows.push_back({g, MARKS[muzu]});
        }
        for (auto [g, mark] : rows) {
            const Tally t = fightMany(bf, st.party, g, muzu);
            first += t.first;
            battles += t.battles;
            const int pct = 100 * t.wins / t.battles;
            std::printf("%-6d %-6d %-5d %-10s %d%%\n", st.row, area, g, MUZU_NAMES[muzu], pct);
            if (!SANITIZED && pct < mark) {
                std::ostringstream o;
                o << "curve row " << st.row << ", area " << area << ", group " << g << ", "
                  << MUZU_NAMES[muzu] << ": " << pct << "% won, below " << mark << "%";
                below.push_back(o.str());
            }
        }
    }
    if (battles > 0 && !SANITIZED) {
        std::printf("the party acts first in %d%% of %d battles\n", 100 * first / battles, battles);
        EXPECT_GE(100 * first / battles, FIRST_MARK) << "area " << area << " " << MUZU_NAMES[muzu];
    }
    for (const auto& b : below) ADD_FAILURE() << b;
}

void checkOtherDifficulties(int area) {
    for (int muzu : {0, 2, 3}) checkArea(area, muzu);
}

// The simulation skips the pixels of the paint pass; a battle ends as it does on the painted screen: the
// same result, first turn, frames to the outcome and rewards for the same seed.
TEST(BalanceTable, UnpaintedBattlesEndAsPainted) {
    test::BalanceFight bf;
    const std::vector<Stage> curve = readCurve();
    // The Hollow's groups and its boss against the Normal party that meets them, and the shrine's court.
    for (auto [row, group] : {std::pair{6, 4}, {6, 5}, {6, 18}, {9, 23}}) {
        const Stage& st = curve.at(static_cast<size_t>(row));
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            bf.setPainted(true);
            const auto a = bf.fight(st.party, group, st.muzu, seed);
            bf.setPainted(false);
            const auto b = bf.fight(st.party, group, st.muzu, seed);
            SCOPED_TRACE("group " + std::to_string(group) + " seed " + std::to_string(seed));
            EXPECT_NE(a.result, -1);
            EXPECT_EQ(a.result, b.result);
            EXPECT_EQ(a.partyFirst, b.partyFirst);
            EXPECT_EQ(a.decided, b.decided);
            EXPECT_EQ(a.exp, b.exp);
            EXPECT_EQ(a.gold, b.gold);
        }
    }
}

// The route from each stage of the curve on difficulty muzu to the next: the stage's party fights the
// encounters the route meets in each of its areas and its boss, the wins' experience carried from battle to
// battle, and must reach the next stage's levels with at most EXTRA battles more per area; the gold won
// on the way (what is left carried on) buys the weapons the next stage wears.
constexpr int EXTRA = 3;
constexpr int NEW_GAME_GOLD = 50;

void checkProgress(int muzu) {
    test::BalanceFight bf;
    std::vector<Stage> stages;
    for (const Stage& st : readCurve())
        if (st.muzu == muzu) stages.push_back(st);
    std::vector<std::string> short_;
    std::printf("%-6s %-8s %-8s %-11s %-22s %s\n", "stage", "areas", "battles", "gold/cost", "levels reached",
                "curve");
    // A new game's gold, less the first stage's weapons.
    int purse = NEW_GAME_GOLD;
    for (const auto& m : stages.at(0).party)
        if (m.equip.at(0) >= 0) purse -= Main::getItmCol(m.equip.at(0), Main::II_PRICE);
    for (size_t k = 0; k + 1 < stages.size(); ++k) {
        const Stage& st = stages[k];
        const Stage& next = stages[k + 1];
        std::vector<test::Member> party = st.party;
        int fought = 0, gold = 0;
        uint32_t seed = 7000 + 100 * static_cast<uint32_t>(st.row);
        auto fight = [&](int group) {
            const auto r = bf.fight(party, group, muzu, ++seed);
            party = r.after;
            ++fought;
            if (r.result == 0) gold += r.gold;
            return r.result == 0;
        };
        auto reached = [&] {
            for (size_t i = 0; i < next.party.size() && i < party.size(); ++i)
                if (party[i].job == next.party[i].job && party[i].lv < next.party[i].lv) return false;
            return true;
        };
        for (size_t a = 0; a < st.areas.size(); ++a) {
            const auto groups = Main::AREA_INF.at(static_cast<size_t>(st.areas[a]))[Main::AI_GROUP].ints();
            for (int n = 0; n < st.battles.at(a); ++n) fight(groups[static_cast<size_t>(n) % groups.size()]);
        }
        // A lost boss is fought again after a rest, at most three times in all.
        if (st.boss >= 0)
            for (int tries = 0; tries < 3 && !fight(st.boss); ++tries) {
            }
        const int routeBattles = fought;
        for (size_t a = 0; a < st.areas.size() && !reached(); ++a) {
            const auto groups = Main::AREA_INF.at(static_cast<size_t>(st.areas[a]))[Main::AI_GROUP].ints();
            for (int n = 0; n < EXTRA && !reached(); ++n)
                fight(groups[static_cast<size_t>(n) % groups.size()]);
        }
        std::string areas, lvs, want;
        for (int a : st.areas) areas += (areas.empty() ? "" : ",") + std::to_string(a);
        for (const auto& m : party) lvs += (lvs.empty() ? "" : ",") + std::to_string(m.lv);
        for (const auto& m : next.party) want += (want.empty() ? "" : ",") + std::to_string(m.lv);
        // The weapons of the next stage that the party does not wear yet.
        int cost = 0;
        for (size_t i = 0; i < next.party.size(); ++i) {
            const int w = next.party[i].equip.at(0);
            if (w >= 0 && (i >= party.size() || party[i].equip.at(0) != w))
                cost += Main::getItmCol(w, Main::II_PRICE);
        }
        purse += gold;
        const std::string money = std::to_string(purse) + "/" + std::to_string(cost);
        std::printf("%-6d %-8s %d+%-6d %-11s %-22s %s\n", st.row, areas.c_str(), routeBattles,
                    fought - routeBattles, money.c_str(), lvs.c_str(), want.c_str());
        if (purse < cost)
            short_.push_back("curve row " + std::to_string(st.row) + ", areas " + areas + ", " +
                             MUZU_NAMES[muzu] + ": " + std::to_string(purse) +
                             " gold for the next stage's weapons at " + std::to_string(cost));
        purse = std::max(0, purse - cost);
        if (!reached())
            short_.push_back("curve row " + std::to_string(st.row) + ", areas " + areas + ", " +
                             MUZU_NAMES[muzu] + ": levels " + lvs + " after " + std::to_string(fought) +
                             " battles, the next stage has " + want);
    }
    for (const auto& s : short_) ADD_FAILURE() << s;
}

TEST(BalanceTable, ProgressNormal) {
    checkProgress(1);
}
TEST(BalanceTable, DISABLED_ProgressOtherDifficulties) {
    for (int muzu : {0, 2, 3}) checkProgress(muzu);
}

// The first companion alone, as a new game makes it (level 1 and its worn items, no weapon bought yet),
// wins the encounters round the cottage on every difficulty: at least these shares of them.
constexpr int FIRST_COMPANION_MARKS[4]{90, 85, 60, 30};

void checkFirstCompanionAlone(int muzu) {
    test::BalanceFight bf;
    const std::vector<int>& e = Main::FIRST_JOB.at(0);
    const test::Member first{e.at(0), e.at(1), std::vector<int>(e.begin() + 3, e.end())};
    for (int g : Main::AREA_INF.at(6)[Main::AI_GROUP].ints()) {
        const Tally t = fightMany(bf, {first}, g, muzu);
        const int pct = 100 * t.wins / t.battles;
        std::printf("first companion, level %d, group %d, %s: %d%% won\n", first.lv, g, MUZU_NAMES[muzu],
                    pct);
        if (!SANITIZED) {
            EXPECT_GE(pct, FIRST_COMPANION_MARKS[muzu]) << "group " << g << ", " << MUZU_NAMES[muzu];
        }
    }
}

TEST(BalanceTable, FirstCompanionAloneWinsRoundTheCottageOnEasyAndNormal) {
    for (int muzu : {0, 1}) checkFirstCompanionAlone(muzu);
}
TEST(BalanceTable, DISABLED_FirstCompanionAloneWinsRoundTheCottageOnHardAndVeryHard) {
    for (int muzu : {2, 3}) checkFirstCompanionAlone(muzu);
}

// Round the cottage and the world beyond; on every difficulty the cottage's party is the first companion
// alone at level 1 (with the oak stick but on Easy).
TEST(BalanceTable, CottageNormal) {
    checkArea(6, 1);
}
TEST(BalanceTable, DISABLED_CottageOtherDifficulties) {
    checkOtherDifficulties(6);
}
TEST(BalanceTable, WorldNormal) {
    checkArea(0, 1);
}
TEST(BalanceTable, DISABLED_WorldOtherDifficulties) {
    checkOtherDifficulties(0);
}
// Mossy Hollow and the Old Mine.
TEST(BalanceTable, HollowAndMineNormal) {
    checkArea(2, 1);
}
TEST(BalanceTable, DISABLED_HollowAndMineOtherDifficulties) {
    checkOtherDifficulties(2);
}
// The lighthouse.
TEST(BalanceTable, LighthouseNormal) {
    checkArea(3, 1);
}
TEST(BalanceTable, DISABLED_LighthouseOtherDifficulties) {
    checkOtherDifficulties(3);
}
// The Tidal Shrine and the void rooms.
TEST(BalanceTable, ShrineNormal) {
    checkArea(4, 1);
}
TEST(BalanceTable, DISABLED_ShrineOtherDifficulties) {
    checkOtherDifficulties(4);
}
// The shrine's inner court and the rock rooms.
TEST(BalanceTable, ShrineCourtNormal) {
    checkArea(5, 1);
}
TEST(BalanceTable, DISABLED_ShrineCourtOtherDifficulties) {
    checkOtherDifficulties(5);
}
// The story bosses with the shops' weapons; on the other difficulties their share is only reported.
TEST(BalanceTable, BossesNormal) {
    checkArea(-1, 1);
}
TEST(BalanceTable, DISABLED_BossesOtherDifficulties) {
    checkOtherDifficulties(-1);
}

}  // namespace
}  // namespace orv
