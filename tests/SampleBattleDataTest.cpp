// What the battle needs of the sample game: the cover magic, element weights, enemy magic with real
// choices, an all-target weapon on an enemy, and the bell's battle opening in every language.
#include <gtest/gtest.h>

#include <set>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "support/PlayState.h"
#include "support/SampleData.h"

namespace orv {
namespace {

// Checks that the sample game's tables and texts hold what battle code counts on. The play state
// is loaded anew before each test into the static tables of Main. Most tests then scan those
// tables or load one language's strings after another, while one puts battlers on the field and
// lets the automatic choice run. Tables and strings are statics shared by the whole test program,
// so the teardown clears both to keep them out of later tests.
class SampleBattleData : public ::testing::Test {
protected:
    void SetUp() override { test::loadPlayState(); }
    void TearDown() override {
        Main::clearData();
        Game::xmlStrings.reset();
    }
};

TEST_F(SampleBattleData, CoverMagicAndElementWeights) {
    const Row& m = Main::INF_MGC[48];
    EXPECT_EQ(m[Main::IM_KIND].asInt(), 0);
    EXPECT_EQ(m[Main::IM_TGT].asInt(), Main::TO_ME);
    EXPECT_GE(m[Main::IM_USE].asInt(), 1);
    EXPECT_TRUE(Main::isMgcOther(48));
    EXPECT_FALSE(Main::EX_MGC[48].empty());
    // A magic may leave its weights null, but one that has them must give exactly 8.
    for (size_t i = 0; i < Main::INF_MGC.size(); ++i) {
        const Cell& z = Main::INF_MGC[i][Main::IM_ZOKU];
        if (!z.isNull()) {
            EXPECT_EQ(z.size(), 8u) << "magic " << i;
        }
    }
}

TEST_F(SampleBattleData, EnemiesHaveRealChoices) {
    std::set<std::string> kinds;
    bool allWeapon = false;
    for (size_t e = 0; e < Main::ENE_INF.size(); ++e) {
        const Row& r = Main::ENE_INF[e];
        int job = r[Main::IE_JOB];
        const auto& mj = Main::MGC_JOB[static_cast<size_t>(job)];
        // The job's list is read in pairs, and only the first number of each is used, as the
        // magic's index. The k + 1 bound drops an unpaired last entry: with 5 entries k takes 0
        // and 2.
        for (size_t k = 0; k + 1 < mj.size(); k += 2) {
            int m = mj[k];
            if (!Main::usableMgcBtl(m)) continue;
            const Row& mr = Main::INF_MGC[static_cast<size_t>(m)];
            if (Main::isMgcToEne(m) && mr[Main::IM_HP].asInt())
                kinds.insert(Main::isMgcAll(m) ? "group" : "single");
            if (Main::isMgcToEne(m) && !mr[Main::IM_SICK].isNull()) kinds.insert("ailment");
            if (Main::isMgcToEne(m) && mr[Main::IM_STS].size() > 1) kinds.insert("lowering");
            if (!Main::isMgcToEne(m) && mr[Main::IM_HP].asInt()) kinds.insert("heal");
        }
        const Cell& eq = r[Main::IE_EQUIP];
        // The two checks on eq come first, so that an empty cell or a negative number is never
        // looked up as an item.
        if (eq.size() > 0 && eq[0] >= 0 && Main::getItmCol(eq[0], Main::II_ALL) == 1) allWeapon = true;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"ailment", "group", "heal", "lowering", "single"}));
    EXPECT_TRUE(allWeapon);
}

TEST_F(SampleBattleData, EnemyOfTheFirstAreaUsesItsMagic) {
    Battler::make();
    Battler::clear();
    // The reference is read again after every automatic choice below, so this battler has to stay
    // in its slot.
    Battler& a = Battler::setEne(0, 5, 1, 0, 0, true);
    Battler::setEne(1, 5, 0, 0, 1, true);
    Battler::setEne(1, 5, 0, 1, 1, true);
    // Beside it, an enemy that wears the all-target weapon.
    Battler& w = Battler::setEne(8, 5, 1, 1, 8, true);
    EXPECT_TRUE(w.bukiAll);
    // A fixed seed makes the game's random numbers repeat, so the result does not hang on luck.
    Game::MersenneTwisterInitialize(7);
    std::set<int> chosen;
    for (int i = 0; i < 300; ++i) {
        Battler::autoAction(1, 0, 0);
        // Every action other than 1 is recorded as -1. Two different entries therefore mean two
        // magics, or one magic and some other action.
        chosen.insert(a.action == 1 ? a.noMgc : -1);
    }
    EXPECT_GE(chosen.size(), 2u);
}

TEST_F(SampleBattleData, BellOpeningInEveryLanguage) {
    for (const char* lang : {"en", "ja", "zh", "zht", "es", "id"}) {
        Game::loadString(
            (test::sampleAssetRoot() / "xml/110" / (std::string("str_") + lang + ".xml")).string());
        // A key that comes back unchanged counts as a missing text.
        EXPECT_NE(Game::g("stbtlhd"), "stbtlhd") << lang;
    }
}

// What the command menus, the defeat and the victory need: their texts in every language, the
// revive item, enemies that join with a bonus and never, the office's map row.
TEST_F(SampleBattleData, WhatTheEndOfABattleNeeds) {
    for (const char* lang : {"en", "ja", "zh", "zht", "es", "id"}) {
        Game::loadString(
            (test::sampleAssetRoot() / "xml/110" / (std::string("str_") + lang + ".xml")).string());
        const auto cmnds = Game::getStrAry0("cmnds");
        EXPECT_EQ(cmnds.size(), 5u) << lang;
        for (const auto& c : cmnds) EXPECT_FALSE(c.empty()) << lang;
        for (const char* key : {"auto", "lvmax2", "kakeru", "suushoji", "jb27", "losebtl", "winbtl", "topal0",
                                "topal1", "topal2", "topal3", "topal4", "topal5", "topal6", "modoru"})
            EXPECT_NE(Game::g(key), key) << lang << " " << key;
    }
    // This stops the test before row 255 is read; 256 rows are the fewest that pass.
    ASSERT_GT(Main::INF_ITM.size(), 255u);
    EXPECT_GE(Main::getItmCol(255, Main::II_PRICE), 60);
    bool bonus = false, never = false;
    for (const Row& e : Main::ENE_INF) {
        if (e.size() <= Main::IE_PAL || e[Main::IE_PAL].isNull()) continue;
        const int b = e[Main::IE_PAL][0];
        // A value of 0 sets neither mark and -100 sets only the second, while 20, for example,
        // sets the first.
        bonus |= b != 0 && b != -100;
        never |= b == -100;
    }
    EXPECT_TRUE(bonus);
    EXPECT_TRUE(never);
    ASSERT_GT(Main::MAP_INF.size(), 22u);
    EXPECT_EQ(Main::MAP_INF[22][Main::MI_NAME].type(), Cell::Type::Text);
    EXPECT_FALSE(Main::MAP_INF[22][Main::MI_NAME].str().empty());
}

}  // namespace
}  // namespace orv
