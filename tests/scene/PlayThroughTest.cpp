// The sample game played through on keys alone, from the first frame of the real program to its
// ending and back to the title, in segments per area: each starts from the save the one before wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Bamen.h"
#include "Main.h"
#include "scene/SceneField.h"
#include "support/PlayThrough.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

using test::PlayThrough;

constexpr int WORLD = 0, TOWN = 1, HOLLOW = 2, HOME = 5;
constexpr int FLG_GOAL = 120, FLG_COMPASS = 121, COMPASS = 59;

int difficulty() {
    const char* d = std::getenv("ORV_PLAY_DIFFICULTY");
    return d && *d >= '0' && *d <= '3' ? *d - '0' : 1;
}

// The curve's levels of the party arriving at a stage (0 the world, 1 the hollow, ...).
std::vector<int> curveLevels(int stage) {
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/src/curve.tsv");
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("NO", 0) == 0) continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
        if (std::stoi(cols[1]) != difficulty() || n++ != stage) continue;
        std::vector<int> lvs;
        std::stringstream ls(cols[5]);
        for (std::string c; std::getline(ls, c, ',');) lvs.push_back(std::stoi(c));
        return lvs;
    }
    return {};
}

// The places of the story on the maps, from their event files.
struct Place {
    int x, y;
};
constexpr Place COTTAGE_DOOR{30, 27}, BROOKVALE_GATE{30, 32}, HOLLOW_MOUTH{11, 11}, HOME_PATH{16, 13},
    TOWN_GATE{11, 16}, HOLLOW_FOOT{7, 23};
constexpr Place ELDER{10, 5}, INN{8, 4}, JOURNAL{10, 4}, SPRING{2, 6}, GOLEM{19, 6}, SAILOR{10, 15};
constexpr Place TOWER_DOOR{34, 9}, HARPY{5, 6}, KEEPER{8, 6}, TOWER_FOOT{2, 23}, GULL_REST{35, 10};
constexpr int TOWER = 3, BOAT = 0, GULL = 3;
constexpr int FLG_BOAT = 104, FLG_HARPY = 122, FLG_GULL = 123;
constexpr Place MINE_MOUTH{75, 22}, MINE_DOWN[4]{{15, 19}, {21, 19}, {17, 19}, {11, 19}}, MINE_UP{2, 6},
    GHOUL{5, 18};
constexpr Place SHRINE_MOUTH{22, 96}, BOULDER{9, 16}, HYDRA{9, 7};
constexpr int MINE1 = 17, MINE5 = 21, SHRINE = 4, STAR_SHARD = 30;
constexpr int FLG_TOLL = 131, FLG_GHOUL = 124, FLG_GATE = 125, FLG_HYDRA = 126;

struct Play : PlayThrough {
    using PlayThrough::PlayThrough;
    // Into Brookvale, a night at the inn, and out on the world again.
    void restInBrookvale() {
        if (Main::nowMap == WORLD) {
            ASSERT_EQ(walkTo(BROOKVALE_GATE.x, BROOKVALE_GATE.y), "");
        }
        ASSERT_EQ(Main::nowMap, TOWN);
        ASSERT_EQ(rest(INN.x, INN.y), "");
        EXPECT_GT(health(), 0.99);
        ASSERT_EQ(walkTo(TOWN_GATE.x, TOWN_GATE.y), "");
        ASSERT_EQ(Main::nowMap, WORLD);
    }
    // Out of Brookvale onto the great gull, wherever it waits on the world.
    void onTheGull() {
        if (Main::nowMap == TOWN) {
            ASSERT_EQ(walkTo(TOWN_GATE.x, TOWN_GATE.y), "");
        }
        ASSERT_EQ(Main::nowMap, WORLD);
        ASSERT_EQ(Main::shipMaps[GULL], WORLD);
        ASSERT_EQ(board(Main::shipXs[GULL], Main::shipYs[GULL]), "");
    }
    // Back to Brookvale on the gull, a night at the inn, and the journal keeper's save.
    void saveInBrookvale() {
        if (Main::nowMap != WORLD) return;
        onTheGull();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(walkTo(BROOKVALE_GATE.x, BROOKVALE_GATE.y), "");
        ASSERT_EQ(Main::nowMap, TOWN);
        ASSERT_EQ(rest(INN.x, INN.y), "");
        ASSERT_EQ(save(JOURNAL.x, JOURNAL.y), "");
        EXPECT_TRUE(Main::existSave);
        mark("saved");
    }
    // Meets the battles round the cottage until the lead has the level lv, resting when worn.
    void trainTo(int lv) {
        for (int i = 0; i < 60 && levels()[0] < lv; ++i) {
            if (health() < 0.5) restInBrookvale();
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_EQ(wander(
                          33, 28, 33, 33, [&] { return health() < 0.5 || levels()[0] >= lv; }, 10),
                      "");
        }
        ASSERT_GE(levels()[0], lv);
    }
};

// A segment's stores: a copy of the folder the segment before saved into, or a fresh one.
std::filesystem::path segmentFolder(const std::string& name, const std::string& before) {
    const auto dir = test::playFolder(difficulty(), name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir.parent_path());
    if (before.empty())
        std::filesystem::create_directories(dir);
    else
        std::filesystem::copy(test::playFolder(difficulty(), before), dir,
                              std::filesystem::copy_options::recursive);
    return dir;
}

TEST(PlayThrough, DISABLED_Hollow) {
    Play p(segmentFolder("Hollow", ""), {false, difficulty()});
    ASSERT_EQ(p.newGame(), "");
    EXPECT_EQ(Main::nowMap, HOME);
    p.mark("new_game");
    ASSERT_EQ(p.talkTo(ELDER.x, ELDER.y), "");
    EXPECT_TRUE(Main::getFlg(FLG_GOAL));
    p.mark("goal");
    ASSERT_EQ(p.walkTo(HOME_PATH.x, HOME_PATH.y), "");
    ASSERT_EQ(Main::nowMap, WORLD);
    p.mark("world");
    p.trainTo(curveLevels(1)[0]);
    if (HasFatalFailure()) return;
    p.mark("trained");
    for (int tries = 0; tries < 4 && !Main::getFlg(FLG_COMPASS); ++tries) {
        if (tries > 0) p.restInBrookvale();
        ASSERT_EQ(p.walkTo(HOLLOW_MOUTH.x, HOLLOW_MOUTH.y), "");
        ASSERT_EQ(Main::nowMap, HOLLOW);
        p.mark("hollow");
        ASSERT_EQ(p.talkTo(SPRING.x, SPRING.y), "");
        if (Main::nowMap != HOLLOW) continue;
        ASSERT_EQ(p.talkTo(GOLEM.x, GOLEM.y), "");
    }
    ASSERT_TRUE(Main::getFlg(FLG_COMPASS));
    EXPECT_EQ(Main::getItem(COMPASS), 1);
    p.mark("golem");
    ASSERT_EQ(p.walkTo(HOLLOW_FOOT.x, HOLLOW_FOOT.y), "");
    ASSERT_EQ(p.walkTo(BROOKVALE_GATE.x, BROOKVALE_GATE.y), "");
    ASSERT_EQ(Main::nowMap, TOWN);
    ASSERT_EQ(p.save(JOURNAL.x, JOURNAL.y), "");
    EXPECT_TRUE(Main::existSave);
    EXPECT_EQ(Main::posSave, 0);
    p.mark("saved");
}

// Continued from the save in Brookvale: the sailor's boat to the lighthouse isle, the harpy on the
// lamp, the keeper's gull, and back to Brookvale on the gull to save.
TEST(PlayThrough, DISABLED_Tower) {
    Play p(segmentFolder("Tower", "Hollow"), {false, difficulty()});
    ASSERT_EQ(p.continueGame(), "");
    ASSERT_EQ(Main::nowMap, TOWN);
    EXPECT_TRUE(Main::getFlg(FLG_COMPASS));
    p.mark("continued");
    ASSERT_EQ(p.talkTo(SAILOR.x, SAILOR.y), "");
    ASSERT_TRUE(Main::getFlg(FLG_BOAT));
    p.mark("boat_lent");
    for (int tries = 0; tries < 4 && !Main::getFlg(FLG_HARPY); ++tries) {
        p.restInBrookvale();
        if (HasFatalFailure()) return;
        ASSERT_EQ(p.board(Main::shipXs[BOAT], Main::shipYs[BOAT]), "");
        p.mark("aboard");
        ASSERT_EQ(p.walkTo(TOWER_DOOR.x, TOWER_DOOR.y), "");
        ASSERT_EQ(Main::nowMap, TOWER);
        p.mark("lighthouse");
        ASSERT_EQ(p.talkTo(HARPY.x, HARPY.y), "");
    }
    ASSERT_TRUE(Main::getFlg(FLG_HARPY));
    p.mark("harpy");
    ASSERT_EQ(p.talkTo(KEEPER.x, KEEPER.y), "");
    ASSERT_TRUE(Main::getFlg(FLG_GULL));
    p.mark("gull_lent");
    ASSERT_EQ(p.walkTo(TOWER_FOOT.x, TOWER_FOOT.y), "");
    ASSERT_EQ(Main::nowMap, WORLD);
    ASSERT_EQ(p.board(Main::shipXs[GULL], Main::shipYs[GULL]), "");
    ASSERT_EQ(p.walkTo(BROOKVALE_GATE.x, BROOKVALE_GATE.y), "");
    ASSERT_EQ(Main::nowMap, TOWN);
    ASSERT_EQ(p.save(JOURNAL.x, JOURNAL.y), "");
    p.mark("saved");
}

// Continued from the lighthouse's save: on the gull to the eastern isle, the toll, down the five
// levels of the Old Mine to the ghoul and its Star Shard, back up and to Brookvale to save.
TEST(PlayThrough, DISABLED_Mine) {
    Play p(segmentFolder("Mine", "Tower"), {false, difficulty()});
    ASSERT_EQ(p.continueGame(), "");
    ASSERT_TRUE(Main::getFlg(FLG_GULL));
    p.mark("continued");
    for (int tries = 0; tries < 4 && !Main::getFlg(FLG_GHOUL); ++tries) {
        if (Main::nowMap != TOWN) {
            p.onTheGull();
            if (HasFatalFailure()) return;
            ASSERT_EQ(p.walkTo(BROOKVALE_GATE.x, BROOKVALE_GATE.y), "");
        }
        p.restInBrookvale();
        if (HasFatalFailure()) return;
        p.onTheGull();
        if (HasFatalFailure()) return;
        ASSERT_EQ(p.walkTo(MINE_MOUTH.x, MINE_MOUTH.y), "");
        ASSERT_EQ(Main::nowMap, MINE1);
        EXPECT_TRUE(Main::getFlg(FLG_TOLL));
        p.mark("mine");
        for (int level = 0; level < 4 && Main::nowMap == MINE1 + level; ++level)
            ASSERT_EQ(p.walkTo(MINE_DOWN[level].x, MINE_DOWN[level].y), "");
        if (Main::nowMap != MINE5) continue;
        p.mark("mine_deep");
        ASSERT_EQ(p.talkTo(GHOUL.x, GHOUL.y), "");
    }
    ASSERT_TRUE(Main::getFlg(FLG_GHOUL));
    EXPECT_EQ(Main::getItem(STAR_SHARD), 1);
    p.mark("ghoul");
    for (int i = 0; i < 5 && Main::nowMap >= MINE1 && Main::nowMap <= MINE5; ++i)
        ASSERT_EQ(p.walkTo(MINE_UP.x, MINE_UP.y), "");
    ASSERT_EQ(Main::nowMap, WORLD);
    p.saveInBrookvale();
}

// Continued from the mine's save: on the gull to the crater, the Star Shard rolls the boulder
// away, the hydra, the ending, and the title again.
TEST(PlayThrough, DISABLED_Shrine) {
    Play p(segmentFolder("Shrine", "Mine"), {false, difficulty()});
    ASSERT_EQ(p.continueGame(), "");
    ASSERT_EQ(Main::getItem(STAR_SHARD), 1);
    p.mark("continued");
    auto endScreen = [] { return Bamen::getSuuNow() == 1 && Main::snMain->getPhase() == 622; };
    for (int tries = 0; tries < 4 && !Main::getFlg(FLG_HYDRA); ++tries) {
        if (Main::nowMap != TOWN) {
            p.onTheGull();
            if (HasFatalFailure()) return;
            ASSERT_EQ(p.walkTo(BROOKVALE_GATE.x, BROOKVALE_GATE.y), "");
        }
        p.restInBrookvale();
        if (HasFatalFailure()) return;
        p.onTheGull();
        if (HasFatalFailure()) return;
        ASSERT_EQ(p.walkTo(SHRINE_MOUTH.x, SHRINE_MOUTH.y), "");
        ASSERT_EQ(Main::nowMap, SHRINE);
        p.mark("shrine");
        if (!Main::getFlg(FLG_GATE)) {
            ASSERT_EQ(p.talkTo(BOULDER.x, BOULDER.y), "");
            ASSERT_TRUE(Main::getFlg(FLG_GATE));
            p.mark("gate_open");
        }
        // The hydra beaten, the ending runs to the end screen: the walk does not come back.
        ASSERT_EQ(p.talkTo(HYDRA.x, HYDRA.y), "");
        if (Main::getFlg(FLG_HYDRA)) break;
    }
    ASSERT_TRUE(Main::getFlg(FLG_HYDRA));
    EXPECT_EQ(p.read.back(), "Thank you for playing. The End.");
    ASSERT_TRUE(p.until(
        [&] {
            if (endScreen()) return true;
            if (Bamen::isPause()) p.tap(plat::key::ENTER);
            return false;
        },
        3000));
    p.mark("the_end");
    // Restart: the title's menu again, with the save to continue.
    p.tap(plat::key::ENTER);
    ASSERT_TRUE(p.until(
        [&] {
            if (Bamen::getSuuNow() != 1 || !Bamen::isPause()) return false;
            if (Main::snMain->getPhase() == 78) p.tap(plat::key::ENTER);  // the start screen
            return Main::snMain->getPhase() == 132;
        },
        3000))
        << Main::snMain->getPhase();
    p.mark("title");
}

}  // namespace
}  // namespace orv
