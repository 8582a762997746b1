// Touch routes on small hand-drawn maps: open ground, a corridor with people in it, a keeper behind
// a counter, a shore for boats, a loop map searched on screen; the limits, the marker and the point
// to tile conversion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Map.h"
#include "layer/LayerImg.h"
#include "support/FrameDriver.h"
#include "task/TaskTouch.h"

namespace orv {
namespace {

using Anim = TaskTouch::Anim;
using Keiro = Map::Keiro;
constexpr int U = 0, R = 1, D = 2, L = 3;

// Drawn maps: '.' open ground, '#' wall, '~' water, 'c' counter, '^' open ground under an upper tile.
struct KeiroTest : ::testing::Test {
    struct Chr {
        int sou, x, y;
    };
    test::FrameDriver fd;
    Map::TipInf t0, t1;
    Map map{240, 240, 256, 256, 96};
    std::vector<Chr> chrs;

    KeiroTest() {
        t0.assign(256, {0, 0});
        t0['#'] = {0, 1};
        t0['~'] = {2, 1};
        t0['c'] = {254, 1};
        t1.assign(256, {0, 0});
        map.setChrTiles([this](int sou, std::vector<std::array<int, 2>>& out) {
            for (const Chr& c : chrs)
                if (c.sou == sou) out.push_back({c.x, c.y});
        });
    }
    void draw(const std::vector<std::string>& rows, bool loop = false) {
        Map::Rows m0, m1;
        for (const auto& r : rows) {
            m0.emplace_back();
            m1.emplace_back();
            for (char ch : r) {
                m0.back().push_back(ch == '^' ? '.' : static_cast<unsigned char>(ch));
                m1.back().push_back(ch == '^' ? 7 : 255);
            }
        }
        map.initOld(m0, m1, nullptr, nullptr, nullptr, t0, t1, loop);
    }
    void open(int w, int h) { draw(std::vector<std::string>(size_t(h), std::string(size_t(w), '.'))); }
    Keiro walk(int x0, int y0, int x1, int y1, bool ship = false, bool bird = false) {
        return map.getKeiroNew(x0, y0, x1, y1, ship, bird, false);
    }
    Anim marker() { return map.getTaskKeiro() ? map.getTaskKeiro()->getAnim() : Anim::None; }
};

TEST_F(KeiroTest, OpenGroundRoutesAndTheMarker) {
    open(10, 10);
    struct Case {
        int x0, y0, x1, y1;
        Keiro want;
    };
    const std::vector<Case> cases{
        {5, 5, 7, 7, {R, R, D, D}},
        {5, 5, 5, 8, {D, D, D}},
        {5, 5, 2, 5, {L, L, L}},
        {5, 5, 3, 2, {U, U, U, L, L}},
        {0, 0, 9, 9, Keiro{R, R, R, R, R, R, R, R, R, D, D, D, D, D, D, D, D, D}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(walk(c.x0, c.y0, c.x1, c.y1), c.want) << c.x1 << "," << c.y1;
        EXPECT_EQ(marker(), Anim::Keiro);
        EXPECT_EQ(map.getTaskKeiro()->getMx(), c.x1);
        EXPECT_EQ(map.getTaskKeiro()->getMy(), c.y1);
        EXPECT_TRUE(map.getTaskKeiro()->isAlive());
    }
    // The marker's end animations, and nothing once it has gone.
    map.completeKeiro();
    EXPECT_EQ(marker(), Anim::Comp);
    fd.frame(TaskTouch::FRAMES_COMP);
    EXPECT_FALSE(map.getTaskKeiro()->isAlive());
    map.cancelKeiro();
    EXPECT_EQ(marker(), Anim::Comp);
}

TEST_F(KeiroTest, OwnTileAndTilesOffTheMapPlanNothing) {
    open(10, 10);
    EXPECT_TRUE(walk(4, 4, 4, 4).empty());
    EXPECT_TRUE(walk(4, 4, -1, 3).empty());
    EXPECT_EQ(map.getTaskKeiro(), nullptr);
    // Beyond the map: no route and no refusal; the marker keeps spinning.
    EXPECT_TRUE(walk(4, 4, 12, 3).empty());
    EXPECT_EQ(marker(), Anim::Keiro);
}

TEST_F(KeiroTest, WallsAndTheStepLimitRefuse) {
    draw({".....", ".###.", ".#.#.", ".###.", "....."});
    EXPECT_TRUE(walk(0, 0, 2, 2).empty());
    EXPECT_EQ(marker(), Anim::NG);
    fd.frame(TaskTouch::FRAMES_NG);
    EXPECT_FALSE(map.getTaskKeiro()->isAlive());
    // Around the walls by the shortest way.
    EXPECT_EQ(walk(0, 2, 4, 2).size(), 8u);

    // A route of 99 steps is found, one of 100 is refused.
    draw({std::string(120, '.')});
    EXPECT_EQ(walk(0, 0, 99, 0), Keiro(99, R));
    EXPECT_TRUE(walk(0, 0, 100, 0).empty());
    EXPECT_EQ(marker(), Anim::NG);
}

TEST_F(KeiroTest, PeopleOfTheWalkersLayerBlockACorridorUnlessFlying) {
    draw({"#########", "#.......#", "#########"});
    chrs = {{2, 4, 1}};
    EXPECT_TRUE(walk(1, 1, 7, 1).empty());
    // The last step may lead onto the person.
    EXPECT_EQ(walk(1, 1, 4, 1), (Keiro{R, R, R}));
    // A flying ship goes through people and over walls.
    EXPECT_EQ(walk(1, 1, 7, 1, true, true), Keiro(6, R));
    EXPECT_EQ(walk(1, 1, 4, 0, true, true), (Keiro{R, R, R, U}));
    // Characters of other layers are no obstacle; nor is anyone when characters are ignored.
    chrs = {{3, 4, 1}, {0, 5, 1}, {1, 6, 1}};
    EXPECT_EQ(walk(1, 1, 7, 1), Keiro(6, R));
    chrs = {{2, 4, 1}};
    EXPECT_EQ(map.getKeiroNew(1, 1, 7, 1, false, false, true), Keiro(6, R));
}

TEST_F(KeiroTest, AKeeperBehindTwoCounterTilesIsReachedAcrossThem) {
    draw({"..........", "..........", "..........", "#####c####", "#####c####", "..........", "..........",
          ".........."});
    chrs = {{2, 5, 2}};
    EXPECT_EQ(walk(5, 7, 5, 2), Keiro(5, U));
    EXPECT_EQ(walk(2, 6, 5, 2), (Keiro{R, R, R, U, U, U, U}));
    // Without a person there, or off the counter's line, the counter is a wall.
    chrs.clear();
    EXPECT_TRUE(walk(5, 7, 5, 2).empty());
    chrs = {{2, 4, 2}};
    EXPECT_TRUE(walk(5, 7, 4, 2).empty());
}

TEST_F(KeiroTest, BoatsPlanWithTheirShipsTerrain) {
    draw({"~~~~~~", "~....~", "~~~~^~", "~~~~~~"});
    // Around the island on water; the tile under an upper tile is closed to a boat.
    EXPECT_EQ(walk(0, 1, 5, 1, true).size(), 7u);
    EXPECT_EQ(walk(0, 2, 5, 3, true), (Keiro{R, R, R, D, R, R}));
    EXPECT_EQ(walk(3, 2, 5, 2, true).size(), 4u);
    EXPECT_EQ(walk(3, 2, 5, 2).size(), 2u);  // a walker passes under it
    // The target itself is never closed: the boat plans onto the shore and bumps there.
    EXPECT_EQ(walk(0, 3, 2, 1, true).size(), 4u);
    // A ship that moves on terrain class 0 plans over land instead.
    const std::array<int, 1> land{0};
    EXPECT_EQ(map.getKeiroNew(1, 1, 4, 1, true, false, false, land), Keiro(3, R));
    EXPECT_TRUE(map.getKeiroNew(1, 1, 4, 3, true, false, false, land).empty());
}

TEST_F(KeiroTest, LoopMapsSearchOnlyTheTilesOnScreenAcrossTheSeam) {
    std::vector<std::string> rows(40, std::string(40, '.'));
    // A wall down tile column 3 (screen column 8) with its only gap off screen.
    for (int y = 0; y < 40; ++y) rows[size_t(y)][3] = y == 30 ? '.' : '#';
    draw(rows, true);
    map.setRange(0, 0, 240, 240);
    map.setPos(35 * 16, 5 * 16);  // view columns 35-39 and 0-9, rows 5-19
    // Across the seam: from tile (38, 10) on screen cell (3, 5) to tile (1, 5) on screen cell (6, 0).
    EXPECT_EQ(map.getKeiro(38, 10, 6 * 16 + 5, 9, false, false, false), (Keiro{U, U, U, U, U, R, R, R}));
    EXPECT_EQ(map.getTaskKeiro()->getMy(), 5);
    EXPECT_EQ(map.p2mx(6 * 16 + 5), 1);
    // Beyond the wall only through tiles off screen: refused.
    EXPECT_TRUE(map.getKeiro(38, 10, 12 * 16, 5 * 16, false, false, false).empty());
    EXPECT_EQ(marker(), Anim::NG);
    // A flying ship crosses; a person on screen blocks a walker.
    EXPECT_EQ(map.getKeiro(38, 10, 12 * 16, 5 * 16, true, true, false), Keiro(9, R));
    chrs = {{2, 0, 10}};
    EXPECT_EQ(map.getKeiro(38, 10, 7 * 16, 5 * 16, false, false, false).size(), 6u);
}

// The plain depth-first search the breadth-first one replaces, with its backtrack: both must plan the
// same routes.
struct DepthFirst {
    int w, h;
    std::vector<int> d;
    int limit = 100;
    int tx = 0, ty = 0;
    int& at(int x, int y) { return d[size_t(y) * w + x]; }
    void search(int x, int y, int n) {
        if (at(x, y) >= 0 && at(x, y) <= n) return;
        at(x, y) = n;
        if (x == tx && y == ty) {
            limit = n;
            return;
        }
        if (n + 1 >= limit) return;
        const int dx = tx - x, dy = ty - y;
        const int hTo = dx > 0 ? R : L, vTo = dy > 0 ? D : U;
        const std::vector<int> order = dx != 0 ? std::vector<int>{hTo, vTo, (vTo + 2) % 4, (hTo + 2) % 4}
                                               : std::vector<int>{vTo, L, R, (vTo + 2) % 4};
        for (int dir : order) {
            const int nx = x + (dir == R) - (dir == L), ny = y + (dir == D) - (dir == U);
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || at(nx, ny) == -2) continue;
            search(nx, ny, n + 1);
        }
    }
    Keiro route(const std::vector<std::string>& rows, int sx, int sy) {
        w = int(rows[0].size());
        h = int(rows.size());
        d.assign(size_t(w) * h, -1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rows[size_t(y)][size_t(x)] == '#' && !(x == sx && y == sy) && !(x == tx && y == ty))
                    at(x, y) = -2;
        search(sx, sy, 0);
        if (at(tx, ty) < 0) return {};
        Keiro out(size_t(at(tx, ty)));
        int x = tx, y = ty;
        for (int n = at(tx, ty) - 1; n >= 0; --n) {
            const int ax = sx - x, ay = sy - y;
            const int hTo = ax > 0 ? R : L, vTo = ay > 0 ? D : U;
            const std::vector<int> order = std::abs(ax) < std::abs(ay)
                                               ? std::vector<int>{hTo, vTo, (vTo + 2) % 4, (hTo + 2) % 4}
                                               : std::vector<int>{vTo, hTo, (hTo + 2) % 4, (vTo + 2) % 4};
            for (int dir : order) {
                const int nx = x + (dir == R) - (dir == L), ny = y + (dir == D) - (dir == U);
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || at(nx, ny) != n) continue;
                x = nx;
                y = ny;
                out[size_t(n)] = (dir + 2) % 4;
                break;
            }
        }
        return out;
    }
};

TEST_F(KeiroTest, PlansTheRoutesOfThePlainDepthFirstSearch) {
    std::mt19937 rnd(7);
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> rows(9, std::string(11, '.'));
        for (auto& r : rows)
            for (auto& c : r)
                if (rnd() % 100 < 30) c = '#';
        draw(rows);
        const int sx = int(rnd() % 11), sy = int(rnd() % 9), tx = int(rnd() % 11), ty = int(rnd() % 9);
        if (sx == tx && sy == ty) continue;
        DepthFirst ref;
        ref.tx = tx;
        ref.ty = ty;
        const Keiro want = ref.route(rows, sx, sy);
        EXPECT_EQ(walk(sx, sy, tx, ty), want) << round;
        found += !want.empty();
    }
    EXPECT_GT(found, 100);
}

TEST_F(KeiroTest, PointsOnASmallMapAndTheTouchMarker) {
    open(10, 10);
    map.setRange(0, 0, 240, 240);
    map.setPosCenterMas(5, 5);  // centred across: a border of 40 pixels left and right
    EXPECT_EQ(map.p2mx(0), -3);
    EXPECT_EQ(map.p2mx(39), -1);
    EXPECT_EQ(map.p2mx(40), 0);
    EXPECT_EQ(map.p2my(159), 9);
    EXPECT_EQ(map.p2my(160), 10);

    map.showTouch(45, 70);
    LayerImg* spr = map.getSprTouch();
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(spr->getOya(), map.getLayer());
    EXPECT_EQ(spr->getPrio(), Map::PRIO_TOUCH);
    EXPECT_EQ(spr->getAlpha(), -160);
    EXPECT_EQ(spr->getX(), 32);
    EXPECT_EQ(spr->getY(), 64);
    map.showTouch(100, 10);
    EXPECT_EQ(spr->getX(), 96);
    map.hideTouch();
    EXPECT_FALSE(spr->isChild());
    map.hideTouch();
}

}  // namespace
}  // namespace orv
