// Random encounters: the step window, the experience rule, ships, upper tiles, terrain and
// overlapping areas, the group draw, backgrounds, item 130, generated floors and bad rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "scene/ThreadBtl.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/TableEdit.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

// Tiles of layer 0: 1 field (terrain 0), 2 forest (3), 3 odd ground (7).
constexpr int FIELD = 1, FOREST = 2, ODD = 3;

Row area(Cell range, std::vector<int> groups, int hosuu, int bg = -1) {
    return Row{std::move(range), Cell::list(std::move(groups)), Cell::num(hosuu), Cell::num(bg)};
}

Row group(int ene, Cell tips) {
    return Row{Cell::num(ene), Cell::num(-1), Cell::num(-1), Cell::num(-1), std::move(tips), Cell::num(-1)};
}

class SceneFieldEncountTest : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"trace", "true"}});
        test::loadPlayState();
        map = std::make_unique<Map>(240, 240, 256, 256, 96);
        map->initOld(Map::Rows(20, std::vector<int>(20, FIELD)), Map::Rows(20, std::vector<int>(20, 255)),
                     nullptr, nullptr, nullptr, Main::masinf[0], Main::masinf[1], false);
        map->setSou(0, FOREST, 7, 5);
        map->setSou(0, FOREST, 3, 3);
        map->setSou(0, ODD, 8, 5);
        map->setSou(1, 10, 6, 5);  // a bridge
        SceneField::map = map.get();
        SceneField::isRnd = false;
        SceneField::chrControl = nullptr;
        Main::masinf[0][FIELD] = {0, 0};
        Main::masinf[0][FOREST] = {3, 0};
        Main::masinf[0][ODD] = {7, 0};
        Main::nowMap = 0;
        setMap(-1, Cell::list({0}));
        Main::GROUP_INF = {group(0, Cell::list({0, 1})), group(1, Cell::list({3})), group(2, Cell()),
                           group(3, Cell::list({0}))};
        for (int e = 0; e < 4; ++e) setExp(e, 10);
        Main::AREA_INF = {area(Cell(), {0}, 30)};
        // One companion needing 80 experience a level: 80 >> 3 = 10, no more than the area's 10.
        Pal& p = *Main::getPal(0);
        p.init(4, "Ann", true);
        p.lv = 10;
        Main::setPal(0, true);
        setNeed(80);
        Main::stepNow = 0;
        Main::makeSrt();
        started.clear();
        ThreadBtl::isEncount = false;
        Game::MersenneTwisterInitialize(12345);
    }
    void TearDown() override { Main::clearData(); }

    static void setMap(int bg, Cell areas, Cell rnd = Cell()) {
        Row& r = Main::MAP_INF[0];
        r = test::withCell(r, Main::MI_BG, Cell::num(bg));
        r = test::withCell(r, Main::MI_AREA, std::move(areas));
        r = test::withCell(r, Main::MI_RND, std::move(rnd));
    }
    static void setExp(int ene, int exp) {
        Main::ENE_INF[ene] = test::withCell(Main::ENE_INF[ene], Main::IE_EXP, Cell::num(exp));
    }
    static void setNeed(int need) {
        auto& g = Main::GROW_JOB[4];
        for (size_t k = 0; k < g.size(); ++k) g[k] = static_cast<int>(k) * need;
    }
    // One step onto (x, y) with the counter at before it.
    bool step(int before, int x = 5, int y = 5) {
        Main::stepNow = before;
        TaskChar chr;
        chr.init(map.get(), 2, x, y, 0);
        const bool r = SceneField::checkEncount(&chr);
        // A battle is an event of one command: kept, then ended as the event scene would.
        if (Main::isEvent() && Main::eveSrt) {
            const ScrCmnd* c = Main::eveSrt->getScrCmnd(0);
            EXPECT_EQ(Main::eveSrt->getSuuStep(), 1);
            EXPECT_EQ(c->getAsrt(), ScrCmnd::ASRT_BTL);
            EXPECT_EQ(c->getArg(0), 0);
            started.push_back({c->getArg(1), c->getArg(2), c->getArg(3) == 1});
            while (!Main::endSrt()) {
            }
            Main::stopEvent();
        }
        return r;
    }
    // The party aboard ship i (-1 on foot).
    void aboard(int i) {
        if (i < 0) {
            SceneField::chrControl = nullptr;
            return;
        }
        ship.init(map.get(), Main::INF_SHIP[i].type == 0 ? 2 : 3, 1, 1, Main::BASE_NO_SHIP + i);
        SceneField::chrControl = &ship;
    }
    // Of n steps from before, how many started a battle.
    int battles(int before, int n = 400) {
        int k = 0;
        for (int i = 0; i < n; ++i) k += step(before) ? 1 : 0;
        return k;
    }
    bool traced(const std::string& part) {
        const auto& t = fd->host().traces;
        return std::any_of(t.begin(), t.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; });
    }

    struct Battle {
        int noEneGroup, noBack;
        bool escapable;
    };
    std::vector<Battle> started;
    std::unique_ptr<test::FrameDriver> fd;
    TaskChar ship;
    std::unique_ptr<Map> map;
};

TEST_F(SceneFieldEncountTest, StepWindowOfThirty) {
    EXPECT_EQ(battles(22), 0);  // the 23rd step never
    EXPECT_EQ(Main::stepNow, 23);
    EXPECT_EQ(battles(23), 0);                    // the 24th: chance 0
    EXPECT_NEAR(battles(29) / 400.0, 0.5, 0.08);  // the 30th: trunc(6 x 100 / 12) = 50 %
    EXPECT_EQ(battles(35), 400);                  // the 36th always
    EXPECT_EQ(Main::stepNow, 0);
    ASSERT_FALSE(started.empty());
    const auto& c = started.back();
    EXPECT_EQ(c.noEneGroup, 0);
    EXPECT_EQ(c.noBack, Main::TIP2BG[0]);
    EXPECT_TRUE(c.escapable);
    EXPECT_TRUE(ThreadBtl::isEncount);
}

TEST_F(SceneFieldEncountTest, ExperienceRuleStretchesTheSteps) {
    struct Case {
        int need, exp, before;
        bool always;  // else never
    };
    // Steps 30: needing 800 against 10 asks 300 steps, capped at 60 (window 48-72); experience 0
    // doubles them; needing 88 (11 > 10) asks trunc(30 x 11 / 10) = 33 (window 27-39); no companion
    // that can still grow needs the most.
    for (const Case& c :
         {Case{800, 10, 46, false}, Case{800, 10, 71, true}, Case{80, 10, 46, true}, Case{80, 0, 46, false},
          Case{80, 0, 71, true}, Case{88, 10, 25, false}, Case{88, 10, 38, true}}) {
        setNeed(c.need);
        for (int e = 0; e < 4; ++e) setExp(e, c.exp);
        EXPECT_EQ(battles(c.before, 50), c.always ? 50 : 0) << c.need << " " << c.exp << " " << c.before;
    }
    Main::getPal(0)->lv = Pal::MAX_LV;
    EXPECT_EQ(battles(46, 50), 0);
    EXPECT_EQ(battles(71, 50), 50);
}

TEST_F(SceneFieldEncountTest, SmallStepCountsHaveNoWindow) {
    for (int hosuu : {1, 3, 4}) {
        Main::AREA_INF = {area(Cell(), {0}, hosuu)};
        EXPECT_EQ(battles(hosuu - 2, 50), 0) << hosuu;
        EXPECT_EQ(battles(hosuu - 1, 50), 50) << hosuu;
    }
}

TEST_F(SceneFieldEncountTest, ShipsCountAShareOfTheSteps) {
    Main::AREA_INF = {area(Cell(), {0}, 40)};  // window 32-48
    setExp(0, 80);
    EXPECT_EQ(battles(59, 50), 50);  // on foot 60 steps
    aboard(0);                       // 50 %: 30
    EXPECT_EQ(battles(59, 50), 0);
    EXPECT_EQ(battles(99, 50), 50);  // 50
    aboard(2);                       // 70 %: 41 or 42, inside the window
    int k = battles(59, 200);
    EXPECT_GT(k, 0);
    EXPECT_LT(k, 200);
    aboard(3);
    EXPECT_EQ(battles(999, 50), 0);
}

TEST_F(SceneFieldEncountTest, UpperTilesAndTerrain) {
    EXPECT_FALSE(step(100, 6, 5));  // under the bridge: not even counted
    EXPECT_EQ(Main::stepNow, 100);
    EXPECT_FALSE(step(100, 7, 5));  // forest: the area's group roams the field only
    EXPECT_EQ(Main::stepNow, 101);
    EXPECT_TRUE(started.empty());
}

TEST_F(SceneFieldEncountTest, FirstFittingAreaHoldingTheTileWins) {
    Main::AREA_INF = {area(Cell(), {3}, 0),                         // no steps: never
                      area(Cell::list({0, 0, 4, 4}), {1}, 30, 26),  // forest only, top-left
                      area(Cell(), {0}, 30, 25), area(Cell(), {2}, 30, 21)};
    setMap(-1, Cell::list({0, 1, 2, 3}));
    ASSERT_TRUE(step(1000, 5, 5));  // field: the forest area has nothing for it
    EXPECT_EQ(started.back().noEneGroup, 0);
    EXPECT_EQ(started.back().noBack, 25);
    ASSERT_TRUE(step(1000, 3, 3));  // forest inside the range
    EXPECT_EQ(started.back().noEneGroup, 1);
    EXPECT_EQ(started.back().noBack, 26);
    ASSERT_TRUE(step(1000, 7, 5));  // forest outside it: the roaming group of the last area
    EXPECT_EQ(started.back().noEneGroup, 2);
}

TEST_F(SceneFieldEncountTest, GroupIsTheDrawnFittingOne) {
    Main::AREA_INF = {area(Cell(), {0, 1, 2, 3}, 30)};  // field groups 0, 2, 3
    for (int seed = 1; seed <= 20; ++seed) {
        Game::MersenneTwisterInitialize(seed);
        int r = Game::getRandomPlus(3);
        Game::MersenneTwisterInitialize(seed);
        ASSERT_TRUE(step(1000));  // far past the window: no draw before the group's
        const int fitting[] = {0, 2, 3};
        EXPECT_EQ(started.back().noEneGroup, fitting[r]);
    }
}

TEST_F(SceneFieldEncountTest, Backgrounds) {
    Main::AREA_INF = {area(Cell(), {2}, 30, -1)};
    struct Case {
        int mapBg, areaBg, x;
        int want;
    };
    for (const Case& c : {Case{25, 26, 5, 25}, Case{-1, 26, 5, 26}, Case{-1, -1, 7, Main::TIP2BG[3]},
                          Case{-1, -1, 8, Main::TIP2BG[0]}, Case{-1, -1, 5, Main::TIP2BG[0]}}) {
        setMap(c.mapBg, Cell::list({0}));
        Main::AREA_INF = {area(Cell(), {2}, 30, c.areaBg)};
        ASSERT_TRUE(step(1000, c.x, 5));
        EXPECT_EQ(started.back().noBack, c.want) << c.mapBg << " " << c.areaBg << " " << c.x;
    }
}

TEST_F(SceneFieldEncountTest, BellMakesEveryCountedStepFight) {
    Main::getPal(0)->setItem(4, Main::NO_ITEM_SUZU);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(step(0));
    EXPECT_FALSE(step(0, 6, 5));  // still nothing under an upper tile
    EXPECT_FALSE(step(0, 7, 5));  // nor where no group fits
}

TEST_F(SceneFieldEncountTest, GeneratedFloorIsOneAreaWithoutBackground) {
    SceneField::isRnd = true;
    setMap(-1, Cell(), Cell::list({5, 0}));
    Main::vals[151] = 1;
    Main::INF_RND.assign(1, Row{Cell::list({1, 1}), Cell::list({1}), Cell::num(30), Cell(), Cell()});
    EXPECT_FALSE(step(1000, 5, 5));  // field: the floor's group roams forests
    ASSERT_TRUE(step(1000, 7, 5));
    EXPECT_EQ(started.back().noEneGroup, 1);
    EXPECT_EQ(started.back().noBack, Main::TIP2BG[3]);
}

TEST_F(SceneFieldEncountTest, FullScriptPoolStillAnswersTrue) {
    for (int d = 0; d < Main::SUU_SCRIPT; ++d) Main::startSrt(Main::getNextSrt());
    EXPECT_TRUE(step(1000));
    EXPECT_TRUE(traced("<Main#startBtl> no script"));
    EXPECT_EQ(Main::stepNow, 0);
    EXPECT_FALSE(ThreadBtl::isEncount);
    EXPECT_TRUE(traced("<SceneField#checkEncount> no script"));
    Main::makeSrt();
}

TEST_F(SceneFieldEncountTest, TheBellWornTwiceGivesOneOpeningLine) {
    Pal& q = *Main::getPal(1);
    q.init(4, "Bo", true);
    Main::setPal(1, true);
    for (int i : {0, 1}) Main::getPal(i)->flgBtl = true;
    Main::NM_ITM.resize(256);
    Main::NM_ITM[Main::NO_ITEM_SUZU] = "Bell";
    ThreadBtl::preMsg.clear();
    ASSERT_TRUE(step(1000));
    EXPECT_TRUE(ThreadBtl::preMsg.empty());
    for (int i : {0, 1}) {
        Main::setItem(Main::NO_ITEM_SUZU, 2);
        Main::equip(i, Main::NO_ITEM_SUZU);
    }
    ASSERT_EQ(Main::getSuuItmEquipParty(Main::NO_ITEM_SUZU), 2);
    ASSERT_TRUE(step(1000));
    EXPECT_EQ(ThreadBtl::preMsg, "Bell" + Game::getString("stbtlhd"));
    ThreadBtl::preMsg.clear();
}

TEST_F(SceneFieldEncountTest, NoAreasOrBadRowsMeanNoBattle) {
    setMap(-1, Cell());
    EXPECT_FALSE(step(1000));
    EXPECT_EQ(Main::stepNow, 1001);
    setMap(-1, Cell::list({0}));
    Main::AREA_INF = {area(Cell(), {999}, 30)};
    EXPECT_FALSE(step(1000));
    EXPECT_TRUE(traced("<SceneField#checkEncount> GameError"));
    Main::AREA_INF = {area(Cell(), {0}, 30)};
    Main::GROUP_INF[0] = group(100000, Cell());
    EXPECT_FALSE(step(1000));
    Main::nowMap = -1;  // the player-made dungeon brings its own test
    EXPECT_FALSE(step(1000));
    EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace orv
