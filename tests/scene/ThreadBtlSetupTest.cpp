// The battle's set-up on the sample tables: party rules, enemy levels by difficulty and floor,
// rewards, the drop, online enemy groups, the picture queue and the battle count.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "scene/ThreadBtl.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/TableEdit.h"

namespace orv {
namespace {

// The fifth cell stays unset and the sixth holds the music. Tests pass -1 for a free enemy slot,
// and the default music of -1 ends up as music 3.
Row group(std::array<int, 4> e, int bgm = -1) {
    return Row{Cell::num(e[0]), Cell::num(e[1]), Cell::num(e[2]), Cell::num(e[3]), Cell(), Cell::num(bgm)};
}

class ThreadBtlSetup : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"trace", "true"}});
        test::loadPlayState();
        Pal& p = test::joinPal(0, 4, 10);
        p.flgBtl = true;
        Main::nowMap = 0;
        // Value 151 is the floor that the floor level test sets to 0 or 1. At -1 it lies outside
        // the floor list, so the other tests see enemy levels without the raise.
        Main::setVal(151, -1);
        Game::MersenneTwisterInitialize(99);
        btl = std::make_shared<ThreadBtl>();
    }
    void TearDown() override {
        btl.reset();
        ThreadBtl::clearStatics();
        Main::clearData();
    }
    static void setEne(int e, size_t col, Cell c) {
        Main::ENE_INF[e] = test::withCell(Main::ENE_INF[e], col, c);
    }
    // An enemy of job e without drops, at level lv.
    static void plainEne(int e, int lv, int exp, int gold) {
        setEne(e, Main::IE_LV, Cell::num(lv));
        setEne(e, Main::IE_EXP, Cell::num(exp));
        setEne(e, Main::IE_GOLD, Cell::num(gold));
        setEne(e, Main::IE_EQUIP, Cell());
        setEne(e, Main::IE_HOKA, Cell::list({10}));
    }
    // The stats an enemy of row e has at level lv (slot 9 of the opposing side serves as scratch).
    static std::array<int, 7> stsAt(int e, int lv, bool online = false) {
        // The expected stats come from Battler::setEne itself, so a comparison with them checks
        // which level init chose, not the stat formula.
        const Battler& b = Battler::setEne(Main::ENE_INF[e][Main::IE_JOB], lv, 1, 9, e, online);
        std::array<int, 7> s = b.sts;
        Battler::getMember(1, 9).group = -1;
        return s;
    }
    std::vector<int> enemies() {
        std::vector<int> out;
        for (int i = 0; i < Battler::SUU_MEMBER; ++i)
            if (Battler::getMember(1, i).isActive()) out.push_back(Battler::getMember(1, i).noPal);
        return out;
    }
    bool traced(const std::string& s) {
        const auto& t = fd->host().traces;
        return std::any_of(t.begin(), t.end(),
                           [&](const std::string& x) { return x.find(s) != std::string::npos; });
    }
    std::unique_ptr<test::FrameDriver> fd;
    std::shared_ptr<ThreadBtl> btl;
};

TEST_F(ThreadBtlSetup, LevelsAndRewardsByDifficulty) {
    // Difficulty 0 lowers the level and leaves the rewards: 7 becomes 3, and 1 stays 1 instead of
    // falling to 0. Difficulty 1 keeps the level and pays one and a half times (40 to 60, 10 to
    // 15); difficulty 2 pays double.
    struct Case {
        int diff, lv, lvOut, exp, gold;
    } cases[] = {{0, 7, 3, 40, 10}, {0, 1, 1, 40, 10}, {1, 7, 7, 60, 15}, {2, 7, 7, 80, 20}};
    for (const Case& c : cases) {
        Main::easyHard = c.diff;
        plainEne(2, c.lv, 40, 10);
        Main::GROUP_INF[0] = group({2, -1, -1, -1});
        // The same object is set up again for each case, so init must replace the enemies and
        // totals of the round before; left-over experience would show in expKeiEne.
        btl->init(0, 16, true);
        const Battler& b = Battler::getMember(1, 0);
        const std::array<int, 7> got = b.sts;
        EXPECT_EQ(got, stsAt(2, c.lvOut)) << c.diff << " " << c.lv;
        EXPECT_EQ(std::pair(b.exp, b.gold), std::pair(c.exp, c.gold)) << c.diff;
        EXPECT_EQ(btl->expKeiEne, c.exp);
        EXPECT_EQ(btl->noBgm, 3);  // negative music: 3
    }
}

TEST_F(ThreadBtlSetup, FloorLevelRaisesWeakerEnemies) {
    Main::easyHard = 1;
    Main::MAP_INF[0] = test::withCell(Main::MAP_INF[0], Main::MI_RND, Cell::list({0}));
    std::vector<int> data(11, 0);
    // Entry 10 of the floor's data is the lowest enemy level, here 30; eleven entries are just
    // enough to hold it.
    data[10] = 30;
    Main::INF_RND[0] = test::withCell(Main::INF_RND[0], Main::IR_DATA, Cell::list(data));
    Main::setVal(151, 0);
    plainEne(2, 20, 40, 0);
    plainEne(3, 35, 40, 0);
    Main::GROUP_INF[0] = group({2, 3, -1, -1}, 6);
    btl->init(0, 16, true);
    const std::array<int, 7> s0 = Battler::getMember(1, 0).sts, s1 = Battler::getMember(1, 1).sts;
    EXPECT_EQ(s0, stsAt(2, 30));
    // Raised from 20 to 30, the enemy's experience of 40 becomes 1040 before getValOfGameLv is
    // applied. The second enemy is at 35, above the floor's 30, so it keeps its level and its 40.
    EXPECT_EQ(Battler::getMember(1, 0).exp, Main::getValOfGameLv(1040));
    EXPECT_EQ(s1, stsAt(3, 35));
    EXPECT_EQ(Battler::getMember(1, 1).exp, Main::getValOfGameLv(40));
    EXPECT_EQ(btl->noBgm, 6);
    // Outside the floor list: no raise.
    Main::setVal(151, 1);
    btl->init(0, 16, true);
    const std::array<int, 7> s2 = Battler::getMember(1, 0).sts;
    EXPECT_EQ(s2, stsAt(2, 20));
}

TEST_F(ThreadBtlSetup, DropsRollEachWornItemAndTheExtraEntryThenOneWins) {
    // Two worn items (one outside the items: skipped, no roll), an extra entry of a negative item.
    plainEne(2, 5, 10, 10);
    setEne(2, Main::IE_EQUIP, Cell::list({13, 999, 101}));
    // The extra entry is item -56 with chance 40. The negative number stands for item 200 (-56 +
    // 256), and the bonus of 20 lifts the chance to 60.
    setEne(2, Main::IE_HOKA, Cell::list({10, -56, 40}));
    Main::GROUP_INF[0] = group({2, -1, -1, -1});
    Main::startDropUp(1000, 20);  // a running bonus of 20 %
    std::set<int> won;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Game::MersenneTwisterInitialize(seed);
        // Predicts init's rolls by making the same draws from the same seed. The order counts:
        // worn items first, then the extra entry. Nothing is drawn for 999, or the second roll
        // would fall to it instead of 101.
        const int r0 = Game::getRandomPlus(100), r1 = Game::getRandomPlus(100), r2 = Game::getRandomPlus(100);
        std::vector<int> want;
        if (r0 < 50) want.push_back(13);
        if (r1 < 50) want.push_back(101);
        if (r2 < 60) want.push_back(200);
        // The winner comes from the generator too, after the rolls, so the shuffle has to run
        // before the seed is set again. With no passing item the drop is -1.
        const int item = want.empty() ? -1 : Game::shuffle(want)[0];
        Game::MersenneTwisterInitialize(seed);
        btl->init(0, 16, true);
        EXPECT_EQ(btl->dropCands, want) << seed;
        EXPECT_EQ(btl->eneItem, item) << seed;
        if (want.size() == 2) won.insert(item);
    }
    EXPECT_GE(won.size(), 2u);  // either of two passing items can be won
    EXPECT_TRUE(traced("wears no item 999"));
}

TEST_F(ThreadBtlSetup, OnlineKindsRepeatForTheSameSeedValue) {
    Main::setVal(53, 53);
    for (int kind : {1, 2, 3}) {
        Main::setVal(52, kind);
        Game::MersenneTwisterInitialize(1);
        // Group -1 builds the enemies from values 52 (kind) and 53 (seed). The shared generator
        // gets a different seed before the second init, so equal enemies and an equal drop show
        // that the choice does not hang on its state.
        btl->init(-1, 16, true);
        const std::vector<int> first = enemies();
        const int item = btl->eneItem;
        Game::MersenneTwisterInitialize(2);
        btl->init(-1, 16, true);
        EXPECT_EQ(enemies(), first) << kind;
        EXPECT_EQ(btl->eneItem, item) << kind;
        // Ends the test on an empty list, because first[0] is read below for kind 3.
        ASSERT_FALSE(first.empty()) << kind;
        int size = 0;
        for (int e : first) {
            const Row& r = Main::ENE_INF[e];
            EXPECT_EQ(!r[Main::IE_BOSS].isNull(), kind == 2) << kind << " " << e;
            size += Main::INF_JOB[r[Main::IE_JOB]][Main::IJ_SIZE];
        }
        EXPECT_LE(size, 4);
        EXPECT_EQ(btl->noBgm, 3);
        if (kind == 3) {
            const std::array<int, 7> s = Battler::getMember(1, 0).sts;
            EXPECT_EQ(s, stsAt(first[0], 99, true));
        }
    }
    for (int kind : {0, 4}) {
        Main::setVal(52, kind);
        btl->init(-1, 16, true);
        EXPECT_TRUE(enemies().empty()) << kind;
    }
}

// A group of four free slots is a plain empty battle, while a group number outside the table also
// leaves a trace. Neither stops init.
TEST_F(ThreadBtlSetup, EmptyBattles) {
    Main::GROUP_INF[0] = group({-1, -1, -1, -1});
    btl->init(0, 16, true);
    EXPECT_TRUE(enemies().empty());
    btl->init(999, 16, true);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(btl->noBgm, 3);
    EXPECT_TRUE(traced("<ThreadBtl#initEnes> no group 999"));
}

TEST_F(ThreadBtlSetup, PartyMembership) {
    // With slot 0 from SetUp this makes five members for four places. init clears flgBtl on the
    // one left over, so the change reaches the companion itself and lasts beyond this battle.
    for (int s = 1; s < 5; ++s) test::joinPal(s, 4, 5).flgBtl = true;
    Main::getPal(3)->auto_ = 1;
    btl->init(0, 16, true);
    EXPECT_FALSE(Main::getPal(4)->flgBtl);  // the fifth in slot order
    std::vector<int> party;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i)
        if (Battler::getMember(0, i).isActive()) party.push_back(Battler::getMember(0, i).noPal);
    EXPECT_EQ(party, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(btl->ariAuto);

    // All knocked out: the first in list order is restored.
    for (int s = 0; s < 4; ++s) Main::getPal(s)->setHp(0);
    btl->init(0, 16, true);
    EXPECT_TRUE(Main::getPal(0)->isAlive());
    EXPECT_FALSE(Main::getPal(1)->isAlive());

    // No battle member: the first companion becomes one.
    for (int s = 0; s < 5; ++s) Main::getPal(s)->flgBtl = false;
    btl->init(0, 16, true);
    EXPECT_TRUE(Main::getPal(0)->flgBtl);
    EXPECT_EQ(Battler::getMember(0, 0).noPal, 0);
    EXPECT_FALSE(btl->ariAuto);

    // A fixed party from values 68-71, passing over a negative value and an empty slot.
    Main::setFlg(996, true);
    // Gives 3, -1, 12, 1: companions 3 and 1 take places 0 and 1 without a gap, in the order of
    // the values. Their flgBtl was cleared above, so a fixed party does not depend on it.
    for (int i : {0, 1, 2, 3}) Main::setVal(68 + i, std::array{3, -1, 12, 1}[static_cast<size_t>(i)]);
    btl->init(0, 16, true);
    EXPECT_EQ(Battler::getMember(0, 0).noPal, 3);
    EXPECT_EQ(Battler::getMember(0, 1).noPal, 1);
    EXPECT_FALSE(Battler::getMember(0, 2).isActive());
}

TEST_F(ThreadBtlSetup, PictureQueueBattleCountAndBestiary) {
    test::joinPal(1, 5, 5);  // not a battle member
    // Value 145 holds the number of another value, here 149, and init sets that one to 0.
    Main::setVal(145, 149);
    Main::setVal(149, 77);
    Main::setVal(147, 4);
    Main::GROUP_INF[0] = group({2, 3, -1, -1});
    btl->init(0, 16, true);
    // The party's pictures come first, the reserve companion's included, then those of the enemies
    // in group order.
    EXPECT_EQ(Main::bmpEneWork,
              (std::vector<int>{Main::getImgJob(4), Main::getImgJob(5), Main::ENE_INF[2][Main::IE_IMG],
                                Main::ENE_INF[3][Main::IE_IMG]}));
    EXPECT_EQ(Main::getVal(147), 5);
    EXPECT_EQ(Main::getVal(149), 0);  // the value 145 names
    EXPECT_TRUE(Main::isEne(Main::ENE_INF[2][Main::IE_JOB], 1));
    EXPECT_EQ(ThreadBtl::btl, btl.get());
    EXPECT_EQ(ThreadBtl::animSelEne, nullptr);  // no animations built here
    // At the cap the count stays.
    Main::setVal(147, Game::MAX_INT);
    btl->init(0, 16, true);
    EXPECT_EQ(Main::getVal(147), Game::MAX_INT);
}

}  // namespace
}  // namespace orv
