// Map characters stepping on small drawn maps through the real frame: step speeds and the slow
// start, the character test, random walkers, the controlled character's keys, bumps, counters,
// ship terrain and landing, touch routes, and bad page values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EvePtn.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "scene/SceneField.h"
#include "srt/ScrAsm.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"
#include "task/TaskScroll.h"
#include "task/TaskTouch.h"

namespace orv {
namespace {

constexpr int R = 1, D = 2, L = 3;  // facings; 0 is up
constexpr int KEY_ENTER = 0, KEY_UP = 1, KEY_RIGHT = 2, KEY_DOWN = 3, KEY_LEFT = 4;

// Drawn maps: '.' open ground, '#' wall, '~' water, 'c' counter.
struct TaskCharStepTest : ::testing::Test {
    test::FrameDriver fd{std::map<std::string, std::string>{{"trace", "true"}}};
    Map::TipInf t0, t1;
    std::unique_ptr<Map> map = std::make_unique<Map>(240, 240, 256, 256, 96);
    TaskScroll scr;

    void SetUp() override {
        test::loadPlayState();
        t0.assign(256, {0, 0});
        t0['#'] = {0, 1};
        t0['~'] = {2, 1};
        t0['c'] = {254, 1};
        t1.assign(256, {0, 0});
        SceneField::map = map.get();
        SceneField::link();
        Main::makeSrt();
        Main::srtCmns = {talk, talk};
        Main::spdMove = 1;
    }
    void TearDown() override {
        scr.stop();
        map.reset();
        TaskTouch::dropSpr();
        Main::clearData();
    }
    void draw(const std::vector<std::string>& rows) {
        Map::Rows m0, m1;
        for (const auto& r : rows) {
            m0.emplace_back();
            m1.emplace_back();
            for (char ch : r) {
                m0.back().push_back(static_cast<unsigned char>(ch));
                m1.back().push_back(255);
            }
        }
        map->initOld(m0, m1, nullptr, nullptr, nullptr, t0, t1, false);
        map->setVisible(true);
        map->setPosCenterMas(static_cast<int>(rows[0].size()) / 2, static_cast<int>(rows.size()) / 2);
    }
    void open(int w, int h) { draw(std::vector<std::string>(size_t(h), std::string(size_t(w), '.'))); }
    TaskChar* place(int sou, int no, int x, int y, bool tooru = false, int ptnIdou = 0, int spd = 2,
                    int weight = 0, int img = 6, EvePtn::Bytes srt = nullptr) {
        map->setEve(sou, no, x, y);
        map->setEvePtn(sou, no, 0, tooru, img, 0, 0, 24, 32, 2, false, 0, 0, ptnIdou, spd, weight, srt);
        map->updateAllEvent();
        return map->getChr(sou, no);
    }
    // Makes c the controlled character as the field does.
    void control(TaskChar* c) {
        c->setScroller(&scr);
        SceneField::chrControl = c;
        c->startMoveSrt(TaskChar::SRT_PLAYER);
    }
    // Offsets along dir of each frame until the step lands (0 last).
    std::vector<int> stepOffsets(TaskChar* c) {
        std::vector<int> out;
        for (int i = 0; i < 40 && c->isMoving(); ++i) {
            fd.frame();
            out.push_back(c->getOfsX() + c->getOfsY());
        }
        return out;
    }
    // A script that ends at once: its event is over within the start, leaving who took part.
    plat::ByteArray talk =
        ScrAsm::assemble("SET_VAL 0 1", "talk", [](const std::string&) { return std::nullopt; });
    EvePtn::Bytes talks = std::make_shared<const plat::ByteArray>(talk);
    // Who the last event was about, then forgotten.
    std::pair<TaskChar*, TaskChar*> lastEvent() {
        std::pair<TaskChar*, TaskChar*> r{Main::eveChr, Main::eveAite};
        Main::eveChr = Main::eveAite = nullptr;
        return r;
    }
    static void endEvent() {
        while (!Main::endSrt()) {
        }
        Main::stopEvent();
    }
    int landings(int x, int y) {
        int n = 0;
        const std::string line = "<Main#checkLanding> " + std::to_string(x) + "," + std::to_string(y);
        for (const auto& t : fd.host().traces) n += t == line;
        return n;
    }
    bool traced(const std::string& part) {
        for (const auto& t : fd.host().traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    void touchTile(int mx, int my) {
        const int px = mx * 16 - map->getViewX() + 8, py = my * 16 - map->getViewY() + 8;
        fd.game().onTouchDown(true, px * 2.0, py * 2.0);
    }
};

TEST_F(TaskCharStepTest, StepsTakeTheirSpeedsFramesAtTheirPixels) {
    open(30, 30);
    struct Case {
        int spd;
        std::vector<int> offsets;
    };
    const std::vector<Case> cases{
        {0, {0}},
        {1, {-8, 0}},
        {2, {-12, -8, -4, 0}},
        {3, {-14, -12, -10, -8, -6, -4, -2, 0}},
        {4, {-15, -14, -13, -12, -11, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0}},
    };
    for (const Case& k : cases) {
        TaskChar* c = place(2, 1 + k.spd, 10, 3 + 4 * k.spd, false, 0, k.spd);
        ASSERT_TRUE(c->startMove(D, true)) << k.spd;  // no slow start for others
        EXPECT_EQ(c->getMapY(), 4 + 4 * k.spd);       // the tile is already the target
        EXPECT_EQ(c->getOfsY(), -16);
        EXPECT_EQ(stepOffsets(c), k.offsets) << k.spd;
        EXPECT_FALSE(c->isMoving());
    }
}

TEST_F(TaskCharStepTest, TheControlledCharactersSlowStart) {
    open(30, 30);
    struct Case {
        int spdMove;
        bool oldWalk;
        std::vector<int> offsets;
    };
    const std::vector<Case> cases{
        {0, false, {-13, -10, -8, 0}},
        {1, false, {-13, -10, -8, 0}},
        {2, false, {-13, -10, -8, -6, 0}},
        {3, false, {-14, -12, -10, -8, -6, -4, -2, 0}},
        {1, true, {-8, 0}},
    };
    for (const Case& k : cases) {
        TaskChar* c = place(2, 0, 15, 15, true);
        SceneField::chrControl = c;
        Main::spdMove = k.spdMove;
        Main::setFlg(Main::NO_FLG_OLD_HOKOU, k.oldWalk);
        ASSERT_TRUE(c->startMove(R, true));
        EXPECT_EQ(c->getOfsX(), -16);
        EXPECT_EQ(stepOffsets(c), k.offsets) << k.spdMove << k.oldWalk;
        // Not a first step: the table's plain speed.
        ASSERT_TRUE(c->startMove(R, false));
        EXPECT_EQ(c->getScrSuu(), Map::D_SCR_CNT[static_cast<size_t>(k.spdMove)]);
        fd.frame(20);
    }
    Main::setFlg(Main::NO_FLG_OLD_HOKOU, false);
}

TEST_F(TaskCharStepTest, TheCharacterTestOfBothKindsAndOneTileForTwo) {
    open(10, 10);
    TaskChar* solid = place(2, 1, 2, 2);
    TaskChar* ghost = place(2, 2, 5, 5, true);
    place(1, 3, 3, 2);  // another layer
    place(2, 4, 5, 6);  // own layer of the ghost
    EXPECT_FALSE(solid->startMove(R, false));
    EXPECT_TRUE(ghost->isTooreru(3, 2));
    EXPECT_FALSE(ghost->startMove(D, false));
    // A page without a picture still blocks.
    place(0, 5, 2, 3, false, 0, 2, 0, -1);
    EXPECT_FALSE(solid->startMove(D, false));
    // Walls and the map's edge refuse too; a refused step changes nothing.
    TaskChar* edge = place(2, 6, 0, 0);
    EXPECT_FALSE(edge->startMove(L, false));
    EXPECT_EQ(edge->getMapX(), 0);
    EXPECT_FALSE(edge->isMoving());
    // Two characters stepping onto one tile in one frame: the second is refused.
    TaskChar* a = place(2, 7, 7, 8);
    TaskChar* b = place(2, 8, 9, 8);
    EXPECT_TRUE(a->startMove(R, false));
    EXPECT_FALSE(b->startMove(L, false));
}

TEST_F(TaskCharStepTest, RandomWalkersPauseTheirFrequencyTimesEightFrames) {
    open(30, 30);
    for (int weight : {0, 1}) {
        TaskChar* c = place(1, weight, 10 + 10 * weight, 15, false, 1, 2, weight);
        EXPECT_TRUE(c->isAshibumi());
        std::vector<int> starts;
        int x = c->getMapX(), y = c->getMapY();
        for (int f = 1; f <= 40; ++f) {
            fd.frame();
            if (c->getMapX() != x || c->getMapY() != y) starts.push_back(f);
            x = c->getMapX();
            y = c->getMapY();
        }
        // A step of 4 frames, then the pause.
        const int h = 8 * weight;
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts[0], 1 + h) << weight;
        EXPECT_EQ(starts[1] - starts[0], 4 + h) << weight;
        // Paused while an event runs, and back where it was.
        c->pauseNormalMove();
        fd.frame(30);
        EXPECT_EQ(c->getMapX(), x);
        c->restartNormalMove();
        fd.frame(30);
        EXPECT_TRUE(c->getMapX() != x || c->getMapY() != y);
        c->stop();
    }
}

TEST_F(TaskCharStepTest, AfterAnEventItsWalkerMovesOnWhileOthersFinishTheirPauses) {
    open(30, 30);
    TaskChar* a = place(1, 0, 10, 15, false, 1, 2, 5, 6, talks);
    TaskChar* b = place(1, 1, 20, 15, false, 1, 2, 5);
    TaskChar* me = place(2, 0, 15, 25, true);
    control(me);
    fd.frame(50);  // both have taken their first step and pause for 40 frames
    const std::pair posA{a->getMapX(), a->getMapY()}, posB{b->getMapX(), b->getMapY()};
    ASSERT_TRUE(Main::startEvent(talk, a, me, map.get()));
    EXPECT_FALSE(Main::step1());  // over at once
    EXPECT_FALSE(Main::isEvent());
    fd.frame(2);
    EXPECT_NE((std::pair{a->getMapX(), a->getMapY()}), posA);
    EXPECT_EQ((std::pair{b->getMapX(), b->getMapY()}), posB);
    // The controlled character reads the keys at once.
    fd.key(KEY_UP, true);
    fd.frame();
    fd.key(KEY_UP, false);
    EXPECT_EQ(me->getMapY(), 24);
}

TEST_F(TaskCharStepTest, BadPageValuesAreClampedAndBadArraysStop) {
    open(10, 10);
    map->setEve(2, 1, 4, 4);
    map->setEvePtn(2, 1, 0, false, 200, 0, 0, 24, 32, 2, false, 7, 0, 0, 9, 0, nullptr);
    map->updateAllEvent();
    TaskChar* c = map->getChr(2, 1);
    EXPECT_EQ(c->getSpdIdou(), 4);
    EXPECT_EQ(c->getPtnAnim(), 0);
    EXPECT_TRUE(traced("speed 9"));
    EXPECT_TRUE(traced("pattern 7"));
    EXPECT_EQ(c->getSpr()->getImgSrc(), nullptr);
    fd.frame();
    // A step script that loops without waiting, and one whose move lacks its operand.
    c->startMoveSrt(Puppet::makeAry({-1, 0, -2}));
    fd.frame();
    EXPECT_TRUE(traced("1000 entries"));
    c->startMoveSrt(Puppet::makeAry({TaskChar::CMND_MOVE}));
    fd.frame();
    EXPECT_FALSE(c->getPupTemp().isEnabled());
    EXPECT_TRUE(traced("outside 0-1"));
}

TEST_F(TaskCharStepTest, KeysInTheirOrderAndTheViewFollowsInTheSameFrame) {
    open(40, 40);
    TaskChar* c = place(2, 0, 20, 20, true);
    map->setPosCenterMas(20, 20);
    control(c);
    const int vy = map->getViewY();
    fd.key(KEY_DOWN, true);
    fd.key(KEY_RIGHT, true);
    fd.frame();
    EXPECT_EQ(c->getMuki(), D);
    EXPECT_EQ(c->getMapY(), 21);
    // The slow start: four frames to land.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(map->getViewY(), vy + 16);
        fd.frame();
    }
    // The walker lands and the view arrives in the same frame.
    EXPECT_EQ(c->getMapY(), 22);  // landed, and the held key steps on at once
    EXPECT_EQ(c->getScrSuu(), 2);
    EXPECT_EQ(map->getViewY(), vy + 16);
    fd.key(KEY_DOWN, false);
    fd.key(KEY_RIGHT, false);
    fd.frame(2);
    // After a frame without keys the next step is a first step again.
    fd.key(KEY_UP, true);
    fd.frame();
    EXPECT_EQ(c->getScrSuu(), 4);
    fd.key(KEY_UP, false);
    fd.frame(10);
}

TEST_F(TaskCharStepTest, BumpsCountersAndTheKeeperBehindThem) {
    draw({
        "#######",
        "#..K..#",
        "#..c..#",
        "#..c..#",
        "#.....#",
        "#######",
    });
    TaskChar* keeper = place(2, 5, 3, 1, false, 0, 2, 0, 6, talks);
    TaskChar* c = place(2, 0, 3, 4, true);
    TaskChar* other = place(2, 6, 4, 4, false, 0, 2, 0, 6, talks);
    TaskChar* trigger = place(0, 0, 2, 4, true, 0, 2, 0, -1, talks);
    control(c);
    fd.key(KEY_UP, true);
    fd.frame();
    EXPECT_EQ(c->getMapY(), 4);
    EXPECT_EQ(lastEvent(), std::pair(keeper, c));
    EXPECT_EQ(c->getSvDir(), -1);
    fd.key(KEY_UP, false);
    // Bumping into someone starts their event; the script ends at once, and so does the event.
    fd.key(KEY_RIGHT, true);
    fd.frame();
    EXPECT_EQ(lastEvent(), std::pair(other, c));
    EXPECT_FALSE(Main::isEvent());
    EXPECT_EQ(Main::suuSrt, 0);
    EXPECT_EQ(other->getMapX(), 4);
    fd.key(KEY_RIGHT, false);
    // Arriving starts the event of the arrival tile.
    fd.key(KEY_LEFT, true);
    fd.frame();
    fd.key(KEY_LEFT, false);
    fd.frame(6);
    EXPECT_EQ(c->getMapX(), 2);
    EXPECT_EQ(lastEvent(), std::pair(trigger, c));
}

TEST_F(TaskCharStepTest, ShipsSteerByTheirTerrainAndLandOnTheShore) {
    draw({
        "~~~~~~",
        "~~~~..",
        "~~~~..",
        "~~~~~~",
    });
    TaskChar* boat = place(2, Main::BASE_NO_SHIP, 2, 1, true);
    control(boat);
    fd.key(KEY_RIGHT, true);
    fd.frame();
    EXPECT_EQ(boat->getMapX(), 3);
    fd.frame(8);
    // Into walkable shore: the landing script runs as an event with no character, the ship as
    // partner, and no step.
    EXPECT_EQ(boat->getMapX(), 3);
    EXPECT_GE(landings(4, 1), 1);
    EXPECT_EQ(lastEvent(), (std::pair<TaskChar*, TaskChar*>(nullptr, boat)));
    fd.key(KEY_RIGHT, false);
    // No field scene runs the event here: it is ended by hand.
    EXPECT_TRUE(Main::isEvent());
    endEvent();
    fd.frame(2);
    // Enter: boarding finds no flying ship, then the landing test of the tile in front.
    fd.host().traces.clear();
    boat->setMuki(R);
    fd.key(KEY_ENTER, true);
    fd.frame();
    fd.key(KEY_ENTER, false);
    EXPECT_EQ(landings(4, 1), 1);
    EXPECT_EQ(lastEvent(), (std::pair<TaskChar*, TaskChar*>(nullptr, boat)));
    endEvent();
    // A flying ship crosses anything and sets nothing off by arriving.
    TaskChar* bird = place(3, Main::BASE_NO_SHIP + 3, 1, 2, true);
    control(bird);
    lastEvent();
    fd.key(KEY_RIGHT, true);
    fd.frame(20);
    fd.key(KEY_RIGHT, false);
    EXPECT_GT(bird->getMapX(), 3);
    EXPECT_EQ(lastEvent().first, nullptr);
}

TEST_F(TaskCharStepTest, TouchRoutesWalkTheirStepsAndEnd) {
    open(10, 10);
    TaskChar* c = place(2, 0, 5, 5, true);
    control(c);
    fd.frame();
    touchTile(7, 7);
    std::vector<std::pair<int, int>> tiles;
    for (int i = 0; i < 60 && tiles.size() < 4; ++i) {
        const int x = c->getMapX(), y = c->getMapY();
        fd.frame();
        if (c->getMapX() != x || c->getMapY() != y) tiles.emplace_back(c->getMapX(), c->getMapY());
    }
    EXPECT_EQ(tiles, (std::vector<std::pair<int, int>>{{6, 5}, {7, 5}, {7, 6}, {7, 7}}));
    fd.game().onTouchUp(true, 0, 0);
    fd.frame(8);
    TaskTouch* t = map->getTaskKeiro();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getAnim(), TaskTouch::Anim::Comp);
    // A walled-off target: the refusal.
    map->setSou(0, '#', 2, 1);
    map->setSou(0, '#', 1, 2);
    map->setSou(0, '#', 3, 2);
    map->setSou(0, '#', 2, 3);
    fd.frame(20);
    touchTile(2, 2);
    fd.frame();
    EXPECT_EQ(t->getAnim(), TaskTouch::Anim::NG);
    EXPECT_EQ(c->getMapX(), 7);
    fd.game().onTouchUp(true, 0, 0);
    fd.frame(20);
    // A key held during a route drops it after the step and is read at once.
    touchTile(7, 1);
    fd.frame(2);
    fd.key(KEY_LEFT, true);
    fd.frame(12);
    fd.key(KEY_LEFT, false);
    fd.game().onTouchUp(true, 0, 0);
    fd.frame(8);
    EXPECT_LT(c->getMapX(), 7);
    EXPECT_GT(c->getMapY(), 1);
}

TEST_F(TaskCharStepTest, ANewTargetDuringAStepTakesEffectAtTheNextRouteStep) {
    open(10, 10);
    TaskChar* c = place(2, 0, 5, 5, true);
    control(c);
    fd.frame();
    touchTile(7, 5);
    std::vector<std::pair<int, int>> tiles;
    for (int i = 0; i < 80 && tiles.size() < 4; ++i) {
        const int x = c->getMapX(), y = c->getMapY();
        fd.frame();
        if (c->getMapX() != x || c->getMapY() != y) {
            tiles.emplace_back(c->getMapX(), c->getMapY());
            if (tiles.size() == 1) {
                // A new touch in mid-step: the step ends where it was going.
                fd.game().onTouchUp(true, 0, 0);
                touchTile(6, 8);
            }
        }
    }
    EXPECT_EQ(tiles, (std::vector<std::pair<int, int>>{{6, 5}, {6, 6}, {6, 7}, {6, 8}}));
    fd.game().onTouchUp(true, 0, 0);
}

TEST_F(TaskCharStepTest, ATouchOffTheSmallMapPlansNothing) {
    open(6, 6);
    TaskChar* c = place(2, 0, 2, 2, true);
    control(c);
    fd.frame();
    // Left of the map, on the black border.
    fd.game().onTouchDown(true, 4, 100);
    fd.frame(10);
    EXPECT_EQ(c->getMapX(), 2);
    EXPECT_EQ(map->getTaskKeiro(), nullptr);
    fd.game().onTouchUp(true, 4, 100);
}

}  // namespace
}  // namespace orv
