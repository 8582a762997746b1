// Generated dungeons entered through the real field on the sample game: the floor values, the walled
// grid, the player on the stairs back, the stairs and boxes standing on the map as events that can be
// reached on foot, and a box's picture on the screen.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <random>
#include <set>

#include "Bamen.h"
#include "ByteArray.h"
#include "Env.h"
#include "Event.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Random.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "layer/LayerImg.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "support/BattleRules.h"
#include "support/FieldPlay.h"
#include "support/PlayState.h"
#include "support/SpriteOnScreen.h"
#include "support/Steps.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;
using SF = SceneField;
using Tile = std::pair<int, int>;

struct SeededUniform : plat::UniformRandom {
    std::mt19937 mt;
    double next() override { return mt() * 0x1.0p-32; }
};

constexpr int WARREN = 6;

struct SceneFieldDungeonTest : ::testing::Test {
    FieldPlay play;
    SeededUniform uni;
    void SetUp() override {
        play.newGame();
        Game::MersenneTwisterInitialize(11);
        uni.mt.seed(11);
        plat::env().uniform = &uni;
        // On the world map, by the Deep Warren's mouth.
        play.placeAt(0, 23, 20, 0);
        play.start();
        ASSERT_EQ(Main::nowMap, 0);
    }
    void TearDown() override { plat::env().uniform = nullptr; }
    static Map& map() { return *SF::getMap(); }
    static TaskChar* ctrl() { return SF::chrControl; }
    // Tiles reachable on foot from the controlled character.
    static std::set<Tile> reachable() {
        const Tile start{ctrl()->getMapX(), ctrl()->getMapY()};
        std::set<Tile> seen{start};
        std::deque<Tile> q{start};
        while (!q.empty()) {
            auto [x, y] = q.front();
            q.pop_front();
            for (const auto& d : Game::DIR)
                if (map().isTooreru(x + d[0], y + d[1]) && seen.insert({x + d[0], y + d[1]}).second)
                    q.push_back({x + d[0], y + d[1]});
        }
        return seen;
    }
    // The character standing for event (sou, no) is on tile p and runs a built script.
    static void standsAt(int sou, int no, const SF::Pos& p) {
        SCOPED_TRACE(std::to_string(sou) + "-" + std::to_string(no));
        TaskChar* c = map().getChr(sou, no);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getMapX(), p[0]);
        EXPECT_EQ(c->getMapY(), p[1]);
        ASSERT_NE(c->getSrt2(), nullptr);
        EXPECT_GT(c->getSrt2()->getSuuStep(), 0);
    }
};

TEST_F(SceneFieldDungeonTest, TheFirstCaveFloorIsWalledAndItsStairsAndBoxesAreReachable) {
    Main::setVal(151, 0);
    Main::setVal(153, 4);
    SF::changeMap(WARREN);
    play.frame(2);
    EXPECT_EQ(Main::nowMap, WARREN);
    EXPECT_TRUE(SF::isRnd);
    EXPECT_EQ(Main::getVal(151), 0);
    EXPECT_EQ(Main::getVal(153), 0);

    // The grid's border cells are rock: none of their tiles can be walked on.
    const auto& grid = SF::aryRnd;
    const int h = static_cast<int>(grid.size()), w = static_cast<int>(grid[0].size());
    EXPECT_EQ(map().getWidth(), 2 * w);
    EXPECT_EQ(map().getHeight(), 4 * h);
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx) {
            if (cx != 0 && cy != 0 && cx != w - 1 && cy != h - 1) continue;
            EXPECT_EQ(grid[cy][cx], 0) << cx << "," << cy;
            for (int ty = 4 * cy; ty < 4 * cy + 4; ++ty)
                for (int tx = 2 * cx; tx < 2 * cx + 2; ++tx) EXPECT_FALSE(map().isTooreru(tx, ty));
        }

    // The player came down: on the stairs back.
    ASSERT_NE(ctrl(), nullptr);
    ASSERT_TRUE(SF::posRndPrev);
    ASSERT_TRUE(SF::posRndNext);
    EXPECT_EQ(ctrl()->getMapX(), (*SF::posRndPrev)[0]);
    EXPECT_EQ(ctrl()->getMapY(), (*SF::posRndPrev)[1]);

    const auto seen = reachable();
    std::vector<std::pair<SF::Pos, std::pair<int, int>>> eves{{*SF::posRndPrev, {1, 0}},
                                                              {*SF::posRndNext, {1, 1}}};
    for (size_t i = 0; i < SF::posRndItms.size(); ++i)
        if (SF::posRndItms[i]) eves.push_back({*SF::posRndItms[i], {2, 16 + static_cast<int>(i)}});
    ASSERT_EQ(eves.size(), 2u + 4u);  // four boxes on the first floor
    for (const auto& [p, e] : eves) {
        EXPECT_TRUE(map().isTooreru(p[0], p[1])) << p[0] << "," << p[1];
        EXPECT_TRUE(seen.count({p[0], p[1]})) << p[0] << "," << p[1];
        standsAt(e.first, e.second, p);
    }
    // Floor 0's way back is the exit to the world, by the entrance.
    const Script& back = *map().getChr(1, 0)->getSrt2();
    EXPECT_EQ(back.getScrCmnd(1)->getAsrt(), ScrCmnd::ASRT_WORP);
    EXPECT_EQ(back.getScrCmnd(1)->getArg(0), 0);
    EXPECT_EQ(back.getScrCmnd(2)->getArg(0), 23);
    EXPECT_EQ(back.getScrCmnd(2)->getArg(1), 20);

    // A box on the screen shows the box picture: the view is centred two tiles below it, clear of
    // the player's sprite.
    const SF::Pos box = *SF::posRndItms[0];
    Main::nowPosX = box[0];
    Main::nowPosY = box[1] + 2;
    SF::startControl(ctrl());
    play.frame(2);
    TaskChar* chr = map().getChr(2, 16);
    const LayerImg& s = *chr->getSpr();
    ASSERT_TRUE(s.isChild());
    const plat::Bitmap& screen = play.screen();
    const auto [diff, n] = cellDiff(s, screen);
    EXPECT_EQ(s.getPosSrcY(), 224);
    EXPECT_GT(n, 50);
    EXPECT_EQ(diff, 0);
    EXPECT_FALSE(writePng(screen, "dungeon_box.png").empty());
}

TEST_F(SceneFieldDungeonTest, TheSecondFloorRecordsItsIndex) {
    Main::setVal(151, 1);
    SF::changeMap(WARREN);
    play.frame(2);
    EXPECT_EQ(Main::getVal(151), 1);
    EXPECT_EQ(Main::getVal(153), 1);
    ASSERT_TRUE(SF::posRndPrev);
    EXPECT_EQ(ctrl()->getMapX(), (*SF::posRndPrev)[0]);
    EXPECT_EQ(ctrl()->getMapY(), (*SF::posRndPrev)[1]);
    // Its way back climbs to floor 0 of the same map; its way on (past the boss) leads out.
    const Script& back = *map().getChr(1, 0)->getSrt2();
    EXPECT_EQ(back.getScrCmnd(0)->getAsrt(), ScrCmnd::ASRT_VAL_DEC);
    ASSERT_TRUE(SF::posRndNext);
    standsAt(1, 1, *SF::posRndNext);
    EXPECT_TRUE(reachable().count({(*SF::posRndNext)[0], (*SF::posRndNext)[1]}));
}

TEST_F(SceneFieldDungeonTest, MazeMapsBuildWithReachableStairsAndRoomEdges) {
    for (int m : {7, 8}) {
        SCOPED_TRACE(m);
        SF::changeMap(0);
        SF::changeMap(m);
        play.frame(2);
        EXPECT_EQ(Main::nowMap, m);
        EXPECT_TRUE(SF::isRnd);
        ASSERT_TRUE(SF::posRndPrev);
        EXPECT_EQ(ctrl()->getMapX(), (*SF::posRndPrev)[0]);
        EXPECT_EQ(ctrl()->getMapY(), (*SF::posRndPrev)[1]);
        standsAt(1, 0, *SF::posRndPrev);
        const auto seen = reachable();
        // Some tile of every open side's edge can be reached, and each stands for a warp event.
        const int nw = SF::wRndMap2, nh = SF::hRndMap2;
        struct Side {
            bool open;
            int first, n;
        };
        for (const Side& sd : {Side{SF::cnctUp, 32, nw}, Side{SF::cnctRight, 48, nh},
                               Side{SF::cnctDown, 64, nw}, Side{SF::cnctLeft, 80, nh}}) {
            if (!sd.open) continue;
            bool any = false;
            for (int i = 0; i < sd.n; ++i) {
                TaskChar* c = map().getChr(1, sd.first + i);
                ASSERT_NE(c, nullptr) << sd.first + i;
                any |= seen.count({c->getMapX(), c->getMapY()}) > 0;
            }
            EXPECT_TRUE(any) << sd.first;
        }
        EXPECT_TRUE(SF::cnctUp || SF::cnctRight || SF::cnctDown || SF::cnctLeft);
    }
}

TEST_F(SceneFieldDungeonTest, TheWorldHasTheWarrenEntranceEvent) {
    TaskChar* c = map().getChr(1, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getMapX(), 23);
    EXPECT_EQ(c->getMapY(), 19);
    ASSERT_NE(c->getSrt(), nullptr);
    plat::ByteArray bin = *c->getSrt();
    Script s(10, 10, 10);
    ASSERT_TRUE(s.setByData(bin));
    ASSERT_EQ(s.getSuuStep(), 3);
    const std::vector<std::vector<int>> want{
        {ScrCmnd::ASRT_VAL_SET, 151, 0}, {ScrCmnd::ASRT_WAIT, 1}, {ScrCmnd::ASRT_WORP, WARREN}};
    for (int i = 0; i < 3; ++i) {
        const ScrCmnd& cm = *s.getScrCmnd(i);
        std::vector<int> got{cm.getAsrt()};
        for (int a = 0; a < cm.getSuuArgs(); ++a) got.push_back(cm.getArg(a));
        EXPECT_EQ(got, want[static_cast<size_t>(i)]);
    }
}

// By keys from the world: into the Warren, down its stairs, past the boss question twice and the
// boss battle, out to the world by the entrance.
struct WarrenByKeys : SceneFieldDungeonTest {
    static std::shared_ptr<ThreadBtl> btl() {
        return std::dynamic_pointer_cast<ThreadBtl>(SceneEvent::snBtl->thread);
    }
    static bool inBattle() { return Bamen::getNowScene() == SceneEvent::snBtl.get() && btl(); }
    static bool walking() { return FieldPlay::phase() == 105 && !Main::isEvent(); }
    static bool showing(const std::string& text) {
        return Main::isEvent() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() &&
               SceneEvent::sprMsg->getMsg() == text;
    }
    // Enter every few frames until the battle thread has ended.
    void battle(test::BattleRules* rules) {
        auto t = btl();
        for (int f = 0; f < 40000 && !t->isEnded(); ++f) {
            if (f % 6 == 0)
                play.tap(KEY_ENTER);
            else
                play.frame();
            if (rules) rules->feed(play.driver().host().traces);
        }
        if (rules) rules->end(*t);
        ASSERT_TRUE(t->isEnded());
        ASSERT_EQ(t->btlResult, 0);
    }
    // Frames until pred holds, Enter through any random encounter on the way.
    bool until(const std::function<bool()>& pred, int n = 300) {
        return test::untilBy(
            [&] {
                if (inBattle()) battle(nullptr);
                play.frame();
            },
            pred, n);
    }
    // Walks by keys to (x, y); stops where an event other than a random encounter starts.
    void walkTo(int x, int y) {
        for (int n = 0; n < 400 && ctrl() && !(ctrl()->getMapX() == x && ctrl()->getMapY() == y); ++n) {
            ASSERT_TRUE(until(walking));
            const int d = FieldPlay::firstStep(x, y);
            ASSERT_GE(d, 0) << "no way from " << ctrl()->getMapX() << "," << ctrl()->getMapY();
            play.step(d);
            if (Main::isEvent() && !inBattle()) return;
        }
    }
    // Onto the way on by keys, up to its first text.
    void ontoTheWayOn(const std::string& text) {
        const SF::Pos to = *SF::posRndNext;
        walkTo(to[0], to[1]);
        ASSERT_TRUE(until([&] { return showing(text); }));
        EXPECT_EQ(ctrl()->getMapX(), to[0]);
        EXPECT_EQ(ctrl()->getMapY(), to[1]);
    }
};

TEST_F(WarrenByKeys, DownTheStairsPastTheBossAndOutAtTheEntrance) {
    // No save list after the first win (the player may turn it off).
    Main::autoSvs[0] = false;
    // A strong automatic party.
    for (int i = 0; i < 4; ++i) {
        Pal& p = test::joinPal(i, std::array{4, 40, 5, 6}[static_cast<size_t>(i)], 99);
        p.auto_ = 1;
        p.flgBtl = true;
        p.setHp(9999);
        p.setMp(9999);
    }
    // Onto the mouth of the Warren, above the walker.
    EXPECT_TRUE(play.step(0));
    ASSERT_TRUE(until([] { return Main::nowMap == WARREN && walking(); }));
    EXPECT_EQ(Main::getVal(151), 0);
    EXPECT_EQ(Main::getVal(153), 0);
    ASSERT_TRUE(SF::posRndPrev && SF::posRndNext);
    EXPECT_EQ(ctrl()->getMapX(), (*SF::posRndPrev)[0]);
    EXPECT_EQ(ctrl()->getMapY(), (*SF::posRndPrev)[1]);

    // The first floor's way on leads down at once.
    walkTo((*SF::posRndNext)[0], (*SF::posRndNext)[1]);
    ASSERT_TRUE(until([] { return Main::getVal(151) == 1 && walking(); }));
    EXPECT_EQ(Main::nowMap, WARREN);
    EXPECT_EQ(Main::getVal(153), 1);
    Main::setFlg(170, true);  // as a box of this floor would leave it

    // The second floor's way on asks first; "yameru" keeps the party on the stairs.
    const std::string ask = Game::getString("cnfori");
    ontoTheWayOn(ask);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(until([] { return SceneEvent::taskMenu && SceneEvent::taskMenu->isAlive(); }));
    play.frame(2);
    EXPECT_EQ(SceneEvent::taskMenu->getPos(), 0);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(until(walking));
    EXPECT_FALSE(inBattle());
    EXPECT_EQ(Main::nowMap, WARREN);
    EXPECT_EQ(Main::getVal(151), 1);
    const SF::Pos stairs = *SF::posRndNext;
    EXPECT_EQ(std::pair(ctrl()->getMapX(), ctrl()->getMapY()), std::pair(stairs[0], stairs[1]));

    // Off and on again: "oriru" starts the boss battle.
    int off = -1;
    for (int d = 0; d < 4 && off < 0; ++d)
        if (map().isTooreru(stairs[0] + Game::DIR[size_t(d)][0], stairs[1] + Game::DIR[size_t(d)][1]) &&
            !map().ariAny(ctrl(), stairs[0] + Game::DIR[size_t(d)][0], stairs[1] + Game::DIR[size_t(d)][1]))
            off = d;
    ASSERT_GE(off, 0);
    ASSERT_TRUE(play.step(off));
    ASSERT_TRUE(until(walking));
    ontoTheWayOn(ask);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(until([] { return SceneEvent::taskMenu && SceneEvent::taskMenu->isAlive(); }));
    play.frame(2);
    play.tap(KEY_DOWN);
    play.frame(2);
    EXPECT_EQ(SceneEvent::taskMenu->getPos(), 1);
    test::BattleRules rules;
    play.tap(KEY_ENTER);
    for (int i = 0; i < 100 && !inBattle(); ++i) play.frame();
    ASSERT_TRUE(inBattle());
    auto boss = btl();
    battle(&rules);
    EXPECT_EQ(boss->noLast, 154);  // the boss group's one enemy, the Warren's own boss

    // Out on the world at the entrance's tile below, facing down, the floor flags cleared.
    ASSERT_TRUE(until([] { return Main::nowMap == 0 && walking(); }));
    EXPECT_EQ(ctrl()->getMapX(), 23);
    EXPECT_EQ(ctrl()->getMapY(), 20);
    EXPECT_EQ(ctrl()->getMuki(), 2);
    for (int f = 168; f <= 183; ++f) EXPECT_FALSE(Main::getFlg(f)) << f;
    EXPECT_EQ(play.driver().escaped(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orv
