// The sample game's story in the whole app run headless: the elder sets the goal and the hollow
// opens; the master of trials offers the drop-rate bonus; the Star Shard rolls the shrine's boulder away, and
// the way stays open on the next visit; the hydra beaten, the ending ends the play.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bamen.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "support/TitlePlay.h"
#include "task/TaskChar.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

constexpr int HOME = 5, WORLD = 0, HOLLOW = 2, SHRINE = 4, HALL = 71;
constexpr int FLG_GOAL = 120, FLG_GATE = 125, STAR_SHARD = 30;
constexpr int UP = 0;

struct StoryEndToEnd : test::TitlePlay {
    static TaskChar* ctrl() { return SceneField::chrControl; }
    static std::array<int, 2> at() { return {ctrl()->getMapX(), ctrl()->getMapY()}; }
    // Puts the walker on a map's tile, facing up.
    static void placeOn(int map, int x, int y) {
        Main::nowPosX = x;
        Main::nowPosY = y;
        Main::mukiControl = UP;
        SceneField::changeMap(map);
    }
    // Reads every text with Enter and backs out of any screen the event opens (the name entry);
    // the texts read. With a file name, the screen at the second text is written to it and
    // faceAtSecond says whether a face was shown beside that text.
    std::vector<std::string> readToTheEnd(const char* shotAtSecond = nullptr) {
        std::vector<std::string> read;
        for (int n = 0; n < 400 && Main::isEvent(); ++n) {
            if (Bamen::getNowScene() == SceneEvent::snBtl.get()) {
                press(plat::key::F1);
                frames(5);
            } else if (SceneEvent::taskMsg->isCursorShown()) {
                read.push_back(SceneEvent::sprMsg->getMsg());
                if (read.size() == 2 && shotAtSecond) {
                    shot(shotAtSecond);
                    faceAtSecond = SceneEvent::isFaceShown();
                }
                frames(5);
                press(plat::key::ENTER);
                frames(2);
            } else {
                frames(1);
            }
        }
        return read;
    }
    bool faceAtSecond = false;
};

TEST_F(StoryEndToEnd, TheElderSetsTheGoalAndTheHollowOpens) {
    play();
    // Before the goal, the hollow's mouth only tells the player to ask the elder.
    placeOn(WORLD, 11, 12);
    frames(60);
    walkIntoEvent(plat::key::UP);
    ASSERT_TRUE(Main::isEvent());
    EXPECT_EQ(readToTheEnd(), std::vector<std::string>{
                                  "A dark hole under the trees. Better ask the elder at the cottage first."});
    EXPECT_EQ(Main::nowMap, WORLD);

    placeOn(HOME, 10, 6);
    frames(30);
    walkIntoEvent(plat::key::UP);
    ASSERT_TRUE(Main::isEvent());
    // Five texts, the long one over two pages, and the name entry between the last two.
    const std::vector<std::string> told = readToTheEnd("story_goal.png");
    ASSERT_EQ(told.size(), 6u);
    EXPECT_TRUE(faceAtSecond) << "the elder speaks with her face beside the window";
    EXPECT_NE(told[1].find("Gull Lighthouse"), std::string::npos) << told[1];
    EXPECT_NE(told[2].find("Mossy Hollow"), std::string::npos) << told[2];
    EXPECT_EQ(told[2], told[3]);
    EXPECT_NE(told[5].find("river bridge"), std::string::npos) << told[5];
    EXPECT_TRUE(Main::getFlg(FLG_GOAL));
    // Asked again, she says where the hollow is.
    walkIntoEvent(plat::key::UP);
    const std::vector<std::string> hint = readToTheEnd();
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_NE(hint[0].find("north-west of the cottage"), std::string::npos) << hint[0];

    placeOn(WORLD, 11, 12);
    frames(60);
    walkIntoEvent(plat::key::UP);
    for (int i = 0; i < 100 && Main::isEvent(); ++i) frames(1);
    EXPECT_EQ(Main::nowMap, HOLLOW);
    EXPECT_EQ(at(), (std::array{7, 22}));
    frames(30);
    shot("story_hollow.png");
}

TEST_F(StoryEndToEnd, TheStarShardRollsTheShrineBoulderAwayForGood) {
    play();
    placeOn(SHRINE, 9, 17);
    frames(30);
    Map* map = SceneField::getMap();
    ASSERT_NE(map->getSou(1, 9, 16), 255);
    // Without the shard the boulder stays.
    walkIntoEvent(plat::key::UP);
    ASSERT_TRUE(Main::isEvent());
    readToTheEnd();
    EXPECT_NE(map->getSou(1, 9, 16), 255);
    EXPECT_FALSE(Main::getFlg(FLG_GATE));

    Main::setItem(STAR_SHARD, 1);
    walkIntoEvent(plat::key::UP);
    ASSERT_TRUE(Main::isEvent());
    readToTheEnd();
    EXPECT_TRUE(Main::getFlg(FLG_GATE));
    EXPECT_EQ(map->getSou(1, 9, 16), 255);
    shot("story_gate_open.png");
    // The way up is open.
    run.loop().key(plat::key::UP, true);
    for (int i = 0; i < 60 && at()[1] > 15; ++i) frames(1);
    run.loop().key(plat::key::UP, false);
    EXPECT_LE(at()[1], 15);

    // Back on another visit through the crater's entrance, the boulder is still gone.
    placeOn(WORLD, 21, 96);
    frames(30);
    walkIntoEvent(plat::key::RIGHT);
    for (int i = 0; i < 100 && (Main::isEvent() || Main::nowMap != SHRINE); ++i) frames(1);
    frames(10);
    ASSERT_EQ(Main::nowMap, SHRINE);
    EXPECT_EQ(at(), (std::array{10, 22}));
    EXPECT_EQ(SceneField::getMap()->getSou(1, 9, 16), 255);
}

// The harpy beaten, the keeper lights the lamp (the view goes down to it and back), lends the great
// gull, which waits on the isle and follows warps, and steps aside.
TEST_F(StoryEndToEnd, TheLighthouseKeeperLendsTheGull) {
    constexpr int TOWER = 3, FLG_HARPY = 122, FLG_GULL = 123, FLG_GULL_WARPS = 165, GULL = 3;
    Main::setFlg(FLG_HARPY, true);
    play();
    placeOn(TOWER, 8, 7);
    frames(30);
    TaskChar* keeper = SceneField::getMap()->getChr(2, 21);
    ASSERT_NE(keeper, nullptr);
    walkIntoEvent(plat::key::UP);
    ASSERT_TRUE(Main::isEvent());
    EXPECT_EQ(Main::eveChr, keeper);
    const std::vector<std::string> told = readToTheEnd();
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[1], "The lamp blazes out over the sea.");
    EXPECT_TRUE(Main::getFlg(FLG_GULL));
    EXPECT_TRUE(Main::getFlg(FLG_GULL_WARPS));
    EXPECT_EQ((std::array{Main::shipMaps[GULL], Main::shipXs[GULL], Main::shipYs[GULL]}),
              (std::array{0, 35, 10}));
    EXPECT_EQ((std::array{keeper->getMapX(), keeper->getMapY()}), (std::array{6, 6}));
    EXPECT_EQ(ctrl(), SceneField::getMap()->getChr(2, 0));
    // Out of the door, the gull waits beside the isle's path.
    placeOn(WORLD, 34, 10);
    frames(30);
    TaskChar* gull = SceneField::getMap()->getChr(3, Main::BASE_NO_SHIP + GULL);
    ASSERT_NE(gull, nullptr);
    EXPECT_TRUE(gull->isAlive());
    EXPECT_EQ((std::array{gull->getMapX(), gull->getMapY()}), (std::array{35, 10}));
    shot("story_gull.png");
}

// The master of trials offers the drop-rate bonus on the first talk, and not again until eight hours
// have passed.
TEST_F(StoryEndToEnd, TheMasterOfTrialsOffersTheDropBonus) {
    play();
    // The wall clock of a real day (the headless one starts at 0).
    run.loop().clock().set(int64_t{600} * 60000);
    auto firstText = [this] {
        placeOn(HALL, 9, 5);
        frames(30);
        walkIntoEvent(plat::key::UP);
        for (int i = 0; i < 100 && !SceneEvent::taskMsg->isCursorShown(); ++i) frames(1);
        const std::string said = SceneEvent::sprMsg->getMsg();
        // Read on, and leave by the last row of her menu.
        for (int i = 0; i < 60 && Main::isEvent(); ++i) {
            if (!SceneEvent::taskMsg->isCursorShown())
                for (int k = 0; k < 3; ++k) press(plat::key::DOWN);
            press(plat::key::ENTER);
            frames(5);
        }
        EXPECT_FALSE(Main::isEvent());
        return said;
    };
    EXPECT_EQ(Main::getDropUpPer(), 0);
    EXPECT_EQ(firstText(), "Master: Luck smiles on you today: for a while, monsters will drop more.");
    EXPECT_EQ(Main::getDropUpPer(), 50);
    EXPECT_GT(Main::getDropUpZan(), 0);
    EXPECT_EQ(firstText(), "Master: Welcome to the Hall of Trials. The doors above lead to the trial caves.");
}

// A party strong enough for the hydra: Enter through the battle's menus attacks until it falls,
// then the ending's texts, and the play ends at the end screen.
TEST_F(StoryEndToEnd, TheHydraBeatenTheEndingEndsThePlay) {
    play();
    Pal& lead = *Main::getPal(0);
    lead.setLv(99);
    lead.setHp(99999);
    lead.setMp(99999);
    placeOn(SHRINE, 9, 8);
    frames(30);
    walkIntoEvent(plat::key::UP);
    ASSERT_TRUE(Main::isEvent());
    auto endScreen = [] { return Bamen::getSuuNow() == 1 && Main::snMain->getPhase() == 622; };
    const std::string theEnd = "Thank you for playing. The End.";
    std::vector<std::string> read;
    // Enter until the last text is read, then nothing more: the end screen comes by itself.
    for (int i = 0; i < 600 && !endScreen() && (read.empty() || read.back() != theEnd); ++i) {
        if (SceneEvent::taskMsg->isCursorShown() &&
            (read.empty() || read.back() != SceneEvent::sprMsg->getMsg())) {
            read.push_back(SceneEvent::sprMsg->getMsg());
            if (read.back() == theEnd) {
                shot("story_the_end.png");
                break;
            }
        }
        frames(4);
        press(plat::key::ENTER);
    }
    EXPECT_TRUE(Main::getFlg(126));
    frames(4);
    press(plat::key::ENTER);
    for (int i = 0; i < 300 && !endScreen(); ++i) frames(1);
    ASSERT_TRUE(endScreen());
    EXPECT_NE(std::find(read.begin(), read.end(), "The hydra sinks and the crystal shatters."), read.end());
    // The last boss does not join the party.
    EXPECT_EQ(std::find(read.begin(), read.end(), "Hydra joined you!"), read.end());
}

}  // namespace
}  // namespace orv
