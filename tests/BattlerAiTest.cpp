// The battle AI against its rules: what it may never choose, the party's score cut, standing idle,
// all-target weapons, the cover magic and magic numbers outside the table.
#include <gtest/gtest.h>

#include <set>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "support/PlayState.h"

namespace orv {
namespace {

// Runs Battler::autoAction on small hand-built fights and checks the action, magic and target it
// leaves on the battler, together with the static score grid Battler::prios. SetUp resets the
// shared battle state, writes magic rows with known costs and targets under the ids below and
// fixes the random seed; each test then places its battlers before asking for a choice. In the
// grid, row 0 is the plain attack, row r + 1 is magic slot r, and the column is the target's
// position. Because choices are drawn at random, the rule checks repeat the call many times.
enum : int { ME_ENE = 200, COSTLY, BOLT, STORM, HEAL, SLEEP, WEAKEN, NEXT };

Row magic(int use, int hp, int tgt, Cell sts = Cell(), Cell sick = Cell(), int suu = 1) {
    return Row{Cell::num(use), Cell::num(0),   Cell::num(0),  Cell::num(hp), Cell::num(0),  sts,
               sick,           Cell::num(0),   Cell::num(30), Cell::num(0),  Cell::num(50), Cell::num(5),
               Cell::num(100), Cell::num(tgt), Cell(),        Cell::num(-1), Cell::num(suu)};
}

class BattlerAiTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::loadPlayState();
        Battler::make();
        Battler::clear();
        Main::setFlg(410, false);
        Main::nowMap = 0;
        // The three magic tables are indexed by the same number, so they grow together. Any gap is
        // filled with copies of row 42, which must already exist.
        auto put = [](int no, Row r) {
            if (Main::INF_MGC.size() <= static_cast<size_t>(no)) {
                Main::INF_MGC.resize(static_cast<size_t>(no) + 1, Main::INF_MGC[42]);
                Main::EX_MGC.resize(static_cast<size_t>(no) + 1);
                Main::NM_MGC.resize(static_cast<size_t>(no) + 1);
            }
            Main::INF_MGC[static_cast<size_t>(no)] = std::move(r);
            Main::EX_MGC[static_cast<size_t>(no)] = "x";
        };
        put(ME_ENE, magic(1, 1, Main::TO_ME_ENE1));
        put(COSTLY, magic(50, 1, Main::TO_ENE1));
        put(BOLT, magic(2, 1, Main::TO_ENE1));
        put(STORM, magic(4, 1, Main::TO_ENES));
        put(HEAL, magic(2, 1, Main::TO_PAL1));
        put(SLEEP, magic(1, 0, Main::TO_ENE1, Cell(), Cell::list({3})));
        put(WEAKEN, magic(1, 0, Main::TO_ENE1, Cell::list({3, 1, 1, 0, 0, 0})));
        put(48, magic(1, 0, Main::TO_ME));
        Game::MersenneTwisterInitialize(7);
    }
    void TearDown() override { Main::clearData(); }

    // Both sides are built as enemies, group 0 included. The maximums go in before HP and MP
    // because those are clamped to them, and 20 MP leaves COSTLY, at 50, out of reach.
    static Battler& put(int group, int pos, int hp, std::vector<int> mgcs = {}) {
        Battler& b = Battler::setEne(0, 10, group, pos, 0, true);
        b.sts[Main::STS_MHP] = 300;
        b.sts[Main::STS_MMP] = 40;
        b.setHpMp(0, hp);
        b.setHpMp(1, 20);
        b.mgcs.fill(-1);
        for (size_t i = 0; i < mgcs.size(); ++i) b.mgcs[i] = mgcs[i];
        return b;
    }

    // The score cell of the battler's choice.
    static int chosenCell(const Battler& a) {
        // A choice aimed at the whole group (-1) keeps its score in column 0.
        size_t col = a.noAite < 0 ? 0 : static_cast<size_t>(a.noAite);
        if (a.action == 0) return Battler::prios[0][col];
        for (size_t r = 0; r < Battler::SUU_AUTO_MGC; ++r)
            if (a.mgcs[r] == a.noMgc) return Battler::prios[r + 1][col];
        // No slot holds the chosen magic; -1 makes the caller's check for a positive score fail.
        return -1;
    }
};

const std::vector<int> ALL{ME_ENE, COSTLY, BOLT, STORM, HEAL, SLEEP, WEAKEN};

TEST_F(BattlerAiTest, EnemyNeverPicksWhatItMustNot) {
    Battler& a = put(1, 0, 300, ALL);
    put(1, 1, 100);
    put(0, 0, 250);
    put(0, 1, 5);  // an attack knocks it out
    put(0, 2, 120);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        Battler::autoAction(1, 0, 0);
        // One key per kind of choice: the magic's id, -1 for an attack (action 0) or -4 for idling
        // (action 3).
        seen.insert(a.action == 1 ? a.noMgc : -a.action - 1);
        ASSERT_NE(a.noMgc, ME_ENE);
        ASSERT_NE(a.noMgc, COSTLY);
        if (a.action == 1 && a.noAiteGroup == 0 && a.noAite >= 0) {
            EXPECT_LT(Battler::prios[0][static_cast<size_t>(a.noAite)], 1998) << a.noMgc;
            EXPECT_NE(a.noAite, 1);
        }
        if (a.action == 1 && a.noMgc == HEAL) {
            EXPECT_EQ(a.noAiteGroup, 1);
        }
        if (a.action == 1 && a.noMgc == STORM) {
            EXPECT_EQ(a.noAite, -1);
        }
        a.noMgc = -1;
    }
    // Guards against a run that meets the rules by repeating the same few choices.
    EXPECT_GE(seen.size(), 4u);
}

TEST_F(BattlerAiTest, SilencedOrWeaponOnlyOnlyAttacksOrIdles) {
    Battler& a = put(1, 0, 300, ALL);
    put(0, 0, 250);
    put(0, 1, 120);
    for (int type : {0, 1}) {
        // The second pass drops the ailment, so there the limit comes from the type argument
        // alone.
        a.offSick(2);
        if (type == 0) a.setSick(2);  // ailment 2 forbids magic
        for (int i = 0; i < 1000; ++i) {
            Battler::autoAction(1, 0, 0, type);
            ASSERT_TRUE(a.action == 0 || a.action == 3) << a.action;
        }
    }
}

TEST_F(BattlerAiTest, PartyNeverChoosesHalfTheBestOrLess) {
    Battler& a = put(0, 0, 150, ALL);
    put(0, 1, 60);
    put(1, 0, 250);
    put(1, 1, 20);
    put(1, 2, 180);
    for (int i = 0; i < 1000; ++i) {
        Battler::autoAction(0, 0, 1);
        // Idling has no cell in the score grid, so there is nothing to look up.
        if (a.action == 3) continue;
        ASSERT_GT(chosenCell(a), 0) << a.action << " " << a.noMgc;
        ASSERT_NE(a.noMgc, ME_ENE);
        ASSERT_NE(a.noMgc, COSTLY);
        a.noMgc = -1;
    }
}

TEST_F(BattlerAiTest, IdleWithoutAPositiveCell) {
    Battler& a = put(1, 0, 300);
    put(0, 0, 10).setHp(0);  // the only opponent is down
    // With 5 already in the history, an idle choice that went unrecorded could not score the full
    // 8 below.
    a.addHisMgc(5);
    Battler::autoAction(1, 0, 0);
    EXPECT_EQ(a.action, 3);
    EXPECT_EQ(a.noAite, -2);
    EXPECT_EQ(a.getPrioHisMgc(-1, 8), 8);  // the idle choice is the newest history entry
}

TEST_F(BattlerAiTest, AllTargetWeaponAimsAtTheGroup) {
    Battler& a = put(1, 0, 300);
    a.bukiAll = true;
    // Position 0 stays empty, so a score in column 0 belongs to the group and not to a battler
    // standing there.
    put(0, 2, 200);
    put(0, 5, 200);
    Battler::autoAction(1, 0, 0);
    EXPECT_EQ(a.action, 0);
    EXPECT_EQ(a.noAite, -1);
    EXPECT_EQ(a.noAiteGroup, 0);
    for (size_t c = 1; c < Battler::SUU_MEMBER; ++c) EXPECT_EQ(Battler::prios[0][c], 0);
}

TEST_F(BattlerAiTest, CoverOnceForTheWholeSide) {
    Battler& a = put(1, 0, 300, {48});
    Battler& b = put(1, 1, 300);
    put(1, 2, 300);
    put(0, 0, 10).setHp(0);
    Battler::autoAction(1, 0, 0);
    EXPECT_EQ(Battler::prios[1][0], 2 * 999 - 1);  // two comrades to cover, less the MP cost
    // A comrade has already chosen the same cover magic, so a second cast gains nothing and the
    // cell drops below zero.
    b.action = 1;
    b.noMgc = 48;
    // Forgets the first call's choice, so that repetition plays no part in the second score.
    a.clearHisMgc();
    Battler::autoAction(1, 0, 0);
    EXPECT_EQ(Battler::prios[1][0], -1);
}

TEST_F(BattlerAiTest, MagicOutsideTheTableSkipsItsRow) {
    // The bad id sits in the first slot, ahead of a usable one: its row must stay negative while
    // BOLT can still be chosen.
    Battler& a = put(1, 0, 300, {100000, BOLT});
    put(0, 0, 200);
    for (int i = 0; i < 50; ++i) {
        ASSERT_NO_THROW(Battler::autoAction(1, 0, 0));
        EXPECT_NE(a.noMgc, 100000);
        EXPECT_LT(Battler::prios[1][0], 0);
    }
}

}  // namespace
}  // namespace orv
