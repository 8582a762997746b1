// Generated floors: the cave walkers and tile pass, the room maze, the floor values, and the stairs,
// boxes and room edges with their built scripts; bad floor rows still give playable floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>

#include "Env.h"
#include "Event.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Random.h"
#include "Script.h"
#include "edit/Editor.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "srt/ScrCmndCommon.h"
#include "support/BuiltScript.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TableEdit.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using SF = SceneField;
using C = ScrCmndCommon;
using test::args;
using test::ops;

// The platform's uniform source, seeded like the game's stream so a run can be repeated.
struct SeededUniform : plat::UniformRandom {
    std::mt19937 mt;
    double next() override { return mt() * 0x1.0p-32; }
};

// A uniform source that always answers the same.
struct ConstUniform : plat::UniformRandom {
    double v = 0;
    double next() override { return v; }
};

constexpr int TEST_MAP = 6;

class SceneFieldFloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"trace", "true"}});
        test::loadPlayState();
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        map = std::make_unique<Map>(240, 240, 256, 256, 96);
        seed(7);
        Main::nowMap = TEST_MAP;
        Main::setVal(151, 0);
        Main::setVal(152, 0);
        Main::setVal(153, 0);
        SF::madeRndMap2 = false;
    }
    void TearDown() override {
        plat::env().uniform = nullptr;
        Main::clearData();
    }
    void seed(uint32_t s) {
        Game::MersenneTwisterInitialize(s);
        uni.mt.seed(s);
        plat::env().uniform = &uni;
    }
    // Map TEST_MAP with the given floor rows (as rows 0, 1, ... of INF_RND), background bg.
    static void setFloors(std::vector<Row> rows, int bg = 26) {
        std::vector<int> nos;
        for (size_t i = 0; i < rows.size(); ++i) nos.push_back(static_cast<int>(i));
        Main::INF_RND = std::move(rows);
        Row& m = Main::MAP_INF[TEST_MAP];
        m = test::withCell(m, Main::MI_RND, Cell::list(nos));
        m = test::withCell(m, Main::MI_BG, Cell::num(bg));
    }
    static Row floorRow(std::vector<int> data, Cell items = Cell(), Cell back = Cell::list({23, 20})) {
        return Row{Cell::list(std::move(data)), Cell::list({0}), Cell::num(20), std::move(items),
                   std::move(back)};
    }
    bool traced(const std::string& part) const {
        const auto& t = fd->host().traces;
        return std::any_of(t.begin(), t.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; });
    }
    // Tiles reachable from the player's start over passable tiles.
    std::set<std::pair<int, int>> reachable() const {
        std::set<std::pair<int, int>> seen{{Main::nowPosX, Main::nowPosY}};
        std::deque<std::pair<int, int>> q{{Main::nowPosX, Main::nowPosY}};
        while (!q.empty()) {
            auto [x, y] = q.front();
            q.pop_front();
            for (const auto& d : Game::DIR) {
                const int nx = x + d[0], ny = y + d[1];
                if (map->isTooreru(nx, ny) && seen.insert({nx, ny}).second) q.push_back({nx, ny});
            }
        }
        return seen;
    }
    // A floor event as the map holds it: its character's tile, page 0 and the page's built script.
    struct Eve {
        int sou, no, x, y;
        bool box;
        int flg;  // the page's flag condition, -1 none
        const Script* srt;
    };
    std::optional<Eve> find(int sou, int no) const {
        Event* e = map->getEvent(sou, no);
        if (!e || !e->isAlive() || !e->chr) return std::nullopt;
        const EvePtn& p = *e->getOwnPtn(0);
        int flg = -1;
        if (p.getSuuJouken() > 0) {
            const EveJouken& j = p.getJouken(0);
            if (j.getKind() == 3 && j.getVal() == 0) flg = j.getNo();
        }
        return Eve{sou, no, e->chr->getMapX(), e->chr->getMapY(), p.animSrcImg == 11, flg, p.getSrt2()};
    }
    std::vector<Eve> eves() const {
        std::vector<Eve> v;
        for (int sou = 0; sou < TaskChar::SUU_SOU; ++sou)
            for (int no = 0; no < 256; ++no)
                if (auto e = find(sou, no)) v.push_back(*e);
        return v;
    }
    const Script& srtOf(int sou, int no) const {
        auto e = find(sou, no);
        if (!e || !e->srt)
            throw std::runtime_error("no event " + std::to_string(sou) + "/" + std::to_string(no));
        return *e->srt;
    }

    std::unique_ptr<test::FrameDriver> fd;
    std::unique_ptr<Map> map;
    SeededUniform uni;
};

std::vector<int> flgOffs() {
    return std::vector<int>(16, C::ASRT_FLG_OFF);
}

std::vector<int> cat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Cave ---------------------------------------------------------------------------------------

TEST_F(SceneFieldFloorTest, CaveFloorsAreWalledAndEveryStairsAndBoxIsReachableFloor) {
    setFloors({floorRow({3, 4, 20, 12, 200, 0, 0, -1, -1, -1}, Cell::list({1, 2, 3, 4, 5})),
               floorRow({3, 4, 20, 12, 200, 1, -1, 0, -1, 12})});
    for (uint32_t s = 1; s <= 40; ++s) {
        SCOPED_TRACE(s);
        seed(s);
        Main::setVal(151, 0);
        Main::setVal(153, 5);
        SF::makeRndFloor(*map, TEST_MAP, 0, 2);
        EXPECT_TRUE(SF::isRnd);
        EXPECT_EQ(Main::getVal(153), 0);
        ASSERT_EQ(map->getWidth(), 40);
        ASSERT_EQ(map->getHeight(), 48);
        for (int x = 0; x < 20; ++x) EXPECT_EQ(SF::aryRnd[0][x] + SF::aryRnd[11][x], 0);
        for (int y = 0; y < 12; ++y) EXPECT_EQ(SF::aryRnd[y][0] + SF::aryRnd[y][19], 0);
        for (int x = 0; x < 40; ++x) EXPECT_EQ(map->getSou(0, x, 0), 9);
        // Arrived going down: on the way back, which leads to the world at IR_BACK.
        ASSERT_TRUE(SF::posRndPrev);
        EXPECT_EQ(*SF::posRndPrev, (SF::Pos{6, 18}));
        EXPECT_EQ(map->getSou(1, 6, 18), 217);
        const auto seen = reachable();
        std::vector<SF::Pos> marks{*SF::posRndPrev};
        if (SF::posRndNext) marks.push_back(*SF::posRndNext);
        for (const auto& p : SF::posRndItms) marks.push_back(*p);
        for (const SF::Pos& p : marks) {
            EXPECT_TRUE(seen.count({p[0], p[1]})) << p[0] << "," << p[1];
            const int t = map->getSou(0, p[0], p[1]);
            EXPECT_TRUE(t == 32 || t == 33 || t == 49) << t;
        }
        for (const auto& p : SF::posRndItms) EXPECT_EQ(map->getSou(0, (*p)[0], (*p)[1]), 49);
        EXPECT_EQ(std::set<SF::Pos>(marks.begin(), marks.end()).size(), marks.size());
    }
}

TEST_F(SceneFieldFloorTest, FloorValuesTellDownFromUp) {
    setFloors(
        {floorRow({3, 4, 20, 12, 200, 0, 0, -1, -1, -1}), floorRow({3, 4, 20, 12, 200, 5, -1, 0, -1, -1})});
    // Down to floor 1 from floor 0 of the same map: the player stands on the way back.
    Main::setVal(151, 1);
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 2);
    EXPECT_EQ(Main::getVal(153), 1);
    EXPECT_EQ(*SF::posRndPrev, (SF::Pos{Main::nowPosX, Main::nowPosY}));
    // Set 5 draws the way back with 233 and the way on with 217.
    EXPECT_EQ(map->getSou(1, Main::nowPosX, Main::nowPosY), 233);
    ASSERT_TRUE(SF::posRndNext);
    EXPECT_EQ(map->getSou(1, (*SF::posRndNext)[0], (*SF::posRndNext)[1]), 217);
    // Back up to floor 0: the player stands on the way on, the way back is to its right.
    Main::setVal(151, 0);
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 2);
    EXPECT_EQ(Main::getVal(153), 0);
    EXPECT_EQ(*SF::posRndNext, (SF::Pos{Main::nowPosX, Main::nowPosY}));
    EXPECT_EQ(*SF::posRndPrev, (SF::Pos{Main::nowPosX + 1, Main::nowPosY}));
    // A floor index past the end builds floor 0.
    Main::setVal(151, 7);
    SF::makeRndFloor(*map, TEST_MAP, 0, 2);
    EXPECT_EQ(Main::getVal(151), 0);
    EXPECT_EQ(Main::getVal(153), 0);
}

TEST_F(SceneFieldFloorTest, WalkersKeepTheirRulesOverManyRuns) {
    // One step opens only the start cell and leaves no room.
    SF::makeRnd(2, 3, 6, 6, 1);
    int open = 0;
    for (const auto& r : SF::aryRnd) open += std::count(r.begin(), r.end(), 1);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(SF::aryRnd[3][2], 1);
    EXPECT_TRUE(SF::aryRoom.empty());
    // On a 3 x 3 grid both walkers stay on the one inner cell and B turns at a border at every move:
    // the start cell, dropped once, comes back as the room of those turns.
    int again = 0;
    for (uint32_t s = 1; s <= 20; ++s) {
        seed(s);
        SF::makeRnd(1, 1, 3, 3, 40);
        EXPECT_TRUE(SF::aryRoom.empty() || SF::aryRoom == std::vector<int>{4}) << s;
        again += SF::aryRoom.size();
    }
    EXPECT_GT(again, 10);
    for (uint32_t s = 1; s <= 200; ++s) {
        seed(s);
        const int w = 3 + static_cast<int>(s % 9), h = 3 + static_cast<int>(s % 5);
        SF::makeRnd(1, 1, w, h, 5 + static_cast<int>(s % 60));
        std::set<int> rooms(SF::aryRoom.begin(), SF::aryRoom.end());
        ASSERT_EQ(rooms.size(), SF::aryRoom.size()) << s;
        for (int v : SF::aryRoom) ASSERT_EQ(SF::aryRnd[v / w][v % w], 1) << s;
        for (int x = 0; x < w; ++x) ASSERT_EQ(SF::aryRnd[0][x] + SF::aryRnd[h - 1][x], 0) << s;
        for (int y = 0; y < h; ++y) ASSERT_EQ(SF::aryRnd[y][0] + SF::aryRnd[y][w - 1], 0) << s;
    }
}

TEST_F(SceneFieldFloorTest, WallFacesTakeEndsAndMiddlesFromTheCellsAbove) {
    // Open cells: (1, 1) and (2, 1) side by side under rock; (2, 2) under (2, 1).
    SF::aryRnd = {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    ConstUniform low;
    plat::env().uniform = &low;
    for (int set : {0, 4}) {
        SF::ixCeil = SF::ixFloor = set;
        SF::ixWall = 3 * set;
        SF::make3D(4, 4);
        const auto& w = SF::RND_WALL;
        const int b = 3 * set;
        // Cell (1, 1): left column middle (rock above-left), right column middle (rock above cell 2 too).
        EXPECT_EQ(SF::maprand0[4][2], w[b + 1]);
        EXPECT_EQ(SF::maprand0[5][2], w[b + 1] + 16);
        EXPECT_EQ(SF::maprand0[4][3], w[b + 1]);
        // Cell (2, 2) has open (2, 1) above: no face, floor rows.
        EXPECT_EQ(SF::maprand0[8][4], SF::RND_FLOOR[set]);
        EXPECT_EQ(SF::maprand0[2][0], SF::RND_CEIL[set]);
    }
    // Cell (2, 2) under rock with an open cell above-left: the left end there.
    SF::aryRnd = {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}};
    SF::ixCeil = SF::ixFloor = 0;
    SF::ixWall = 0;
    low.v = 0.9;
    SF::make3D(5, 4);
    EXPECT_EQ(SF::maprand0[8][4], 50);
    EXPECT_EQ(SF::maprand0[9][4], 66);
    EXPECT_EQ(SF::maprand0[8][5], 51);
    EXPECT_EQ(SF::maprand0[10][4], 33);  // draws at or above 0.5 give the variant
    EXPECT_EQ(SF::RND_FLOOR[4], SF::RND_FLOOR2[4]);
}

// ---- Maze ---------------------------------------------------------------------------------------

TEST_F(SceneFieldFloorTest, MazeCarvesASpanningTreeAndEndsAtTheStart) {
    for (uint32_t s = 1; s <= 30; ++s) {
        seed(s);
        SF::makeRandomMap2(0, 0, 3, 2, 0, 5, 5, 0);
        EXPECT_EQ(SF::suuRepRnd2, 11);
        int passages = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                if (x % 2 == 0 && y % 2 == 0)
                    EXPECT_EQ(SF::aryRnd[y][x], 1);
                else if (x % 2 != y % 2)
                    passages += SF::aryRnd[y][x];
                else
                    EXPECT_EQ(SF::aryRnd[y][x], 0);
            }
        EXPECT_EQ(passages, 5);
        // Neither start (cell 0) nor goal (cell 14) is listed; every other room is.
        std::set<int> rooms(SF::aryRoom.begin(), SF::aryRoom.end());
        EXPECT_EQ(rooms, (std::set<int>{2, 4, 10, 12}));
        EXPECT_FALSE(SF::getPosRoom2(static_cast<int>(SF::aryRoom.size())));
        // Dead ends (rooms with one passage, other than start and goal) come first, and again later.
        std::set<int> dead;
        for (int v : {2, 4, 10, 12}) {
            const int x = v % 5, y = v / 5;
            int n = 0;
            for (const auto& d : Game::DIR) {
                const int px = x + d[0], py = y + d[1];
                if (px >= 0 && py >= 0 && px < 5 && py < 3) n += SF::aryRnd[py][px];
            }
            if (n == 1) dead.insert(v);
        }
        ASSERT_EQ(SF::aryRoom.size(), dead.size() + 4);
        EXPECT_EQ(std::set<int>(SF::aryRoom.begin(), SF::aryRoom.begin() + static_cast<long>(dead.size())),
                  dead);
    }
}

TEST_F(SceneFieldFloorTest, RoomEntriesPutThePlayerByTheSideCameFrom) {
    SF::makeRandomMap2(0, 0, 3, 2, 0, 5, 4, 0);
    struct Case {
        int muki, x, y;
    };
    for (const Case& c : {Case{0, 7, 10}, Case{1, 1, 6}, Case{2, 7, 1}, Case{3, 13, 6}, Case{-1, 7, 6}}) {
        SF::intoRandomMap2(2, 0, c.muki, 0);
        EXPECT_EQ(Main::nowPosX, c.x) << c.muki;
        EXPECT_EQ(Main::nowPosY, c.y) << c.muki;
    }
    // Open sides follow the carved passages, never past the grid.
    SF::intoRandomMap2(4, 2, 2, 1);
    EXPECT_FALSE(SF::cnctRight);
    EXPECT_FALSE(SF::cnctDown);
    EXPECT_EQ(SF::cnctUp, SF::aryRnd[1][4] == 1);
    EXPECT_EQ(SF::cnctLeft, SF::aryRnd[2][3] == 1);
}

TEST_F(SceneFieldFloorTest, OneRoomMazeHasBothStairsAndNoBox) {
    setFloors({floorRow({6, 6, 1, 1, -2, 0, 0, 0, -1, -1}, Cell::list({1, 2}))});
    SF::makeRndFloor(*map, TEST_MAP, 0, 2);
    EXPECT_EQ(map->getWidth(), 18);
    ASSERT_TRUE(SF::posRndPrev);
    ASSERT_TRUE(SF::posRndNext);
    EXPECT_EQ(*SF::posRndPrev, (SF::Pos{9, 9}));
    EXPECT_TRUE(SF::posRndItms.empty());
    EXPECT_FALSE(find(2, 16));
    const auto [x, y] = *SF::posRndNext;
    EXPECT_TRUE(x >= 7 && x <= 10 && y >= 7 && y <= 10);
    EXPECT_EQ(map->getSou(1, x, y), 233);
    for (int no = 32; no < 96; ++no) EXPECT_FALSE(find(1, no));
}

// In a maze of one room both ways lie in that room: over 200 builds of every block size, of void
// and of rock rooms, the way on never lands on the way back (which would win and hold the party on
// the floor) and stands on a floor tile the party reaches from where it arrives.
TEST_F(SceneFieldFloorTest, OneRoomMazeNeverPutsTheWayOnOnTheWayBack) {
    for (int kind : {-2, -3})
        for (int nw = 3; nw <= 16; ++nw) {
            setFloors({floorRow({nw, nw, 1, 1, kind, 0, 0, 0, -1, -1})});
            int same = 0, off = 0;
            std::string first;
            for (uint32_t s = 1; s <= 200; ++s) {
                seed(s);
                SF::madeRndMap2 = false;
                SF::makeRndFloor(*map, TEST_MAP, 0, 2);
                ASSERT_TRUE(SF::posRndPrev && SF::posRndNext);
                const auto [x, y] = *SF::posRndNext;
                const auto on = find(1, 1);
                const bool bad = *SF::posRndNext == *SF::posRndPrev;
                const bool unreached = !map->isTooreru(x, y) || !reachable().count({x, y}) || !on ||
                                       on->x != x || on->y != y || map->getSou(1, x, y) != 233;
                same += bad;
                off += unreached;
                if ((bad || unreached) && first.empty())
                    first =
                        "seed " + std::to_string(s) + " at " + std::to_string(x) + "," + std::to_string(y);
            }
            EXPECT_EQ(same, 0) << "kind " << kind << " block " << nw << ": " << first;
            EXPECT_EQ(off, 0) << "kind " << kind << " block " << nw << ": " << first;
        }
}

TEST_F(SceneFieldFloorTest, MazeWarpsMoveByFacingAndBoxesGoToListedRooms) {
    setFloors({floorRow({5, 5, 4, 3, -2, 0, 0, 0, -1, -1}, Cell::list({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))});
    SF::makeRndFloor(*map, TEST_MAP, 0, 2);
    EXPECT_EQ(SF::xRndMap2, 0);
    EXPECT_EQ(SF::yRndMap2, 0);
    EXPECT_EQ(Main::nowPosX, 7);
    // The room edges of each open side, numbered by side.
    if (SF::cnctRight) {
        const auto e = find(1, 48);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->x, 14);
        EXPECT_EQ(e->y, 5);
        EXPECT_EQ(ops(*e->srt), (std::vector<int>{C::ASRT_WAIT, ScrCmnd::ASRT_WORP}));
        EXPECT_EQ(args(*e->srt, 1), (std::vector<int>{TEST_MAP}));
        EXPECT_TRUE(find(1, 52));
        EXPECT_FALSE(find(1, 53));
    }
    const auto grid = SF::aryRnd;
    const auto rooms = SF::aryRoom;
    // A move up from the top row would leave the grid: the room stays, with a trace.
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 0);
    EXPECT_EQ(SF::yRndMap2, 0);
    EXPECT_TRUE(traced("leaves the maze"));
    // Walk right and down through every room: the maze stays; a box stands only in its first listed room.
    for (int y = 0; y <= 4; y += 2)
        for (int x = 0; x <= 6; x += 2) {
            SF::xRndMap2 = x - 2;
            SF::yRndMap2 = y;
            SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 1);
            ASSERT_EQ(SF::xRndMap2, x);
            EXPECT_EQ(SF::aryRnd, grid);
            EXPECT_EQ(SF::aryRoom, rooms);
            EXPECT_EQ(Main::nowPosX, 1);
            const int cell = y * 7 + x;
            const auto first =
                std::find(rooms.begin(), rooms.begin() + std::min<size_t>(10, rooms.size()), cell);
            if (first == rooms.begin() + std::min<size_t>(10, rooms.size())) {
                EXPECT_TRUE(SF::posRndItms.empty());
            } else {
                const size_t i = static_cast<size_t>(first - rooms.begin());
                ASSERT_EQ(SF::posRndItms.size(), i + 1);
                EXPECT_EQ(map->getSou(0, (*SF::posRndItms[i])[0], (*SF::posRndItms[i])[1]), 49);
                // Mode 0: every maze box is on flag 168.
                EXPECT_EQ(find(2, 16 + static_cast<int>(i))->flg, 168);
            }
            EXPECT_EQ(SF::posRndPrev.has_value(), x == 0 && y == 0);
            EXPECT_EQ(SF::posRndNext.has_value(), x == 6 && y == 4);
        }
    // Entered from another map: a new maze, back in the start room.
    SF::makeRndFloor(*map, TEST_MAP, 0, 1);
    EXPECT_EQ(SF::xRndMap2, 0);
}

TEST_F(SceneFieldFloorTest, VoidRoomsGetEdgeTilesByTheirVoidNeighbours) {
    ConstUniform zero;  // every draw 0: no jagged widening, every floor tile the variant
    plat::env().uniform = &zero;
    SF::makeRandomMap2(0, 0, 2, 1, 0, 4, 4, 0);
    SF::cnctUp = SF::cnctLeft = true;
    SF::cnctRight = SF::cnctDown = false;
    SF::make3D2();
    auto over = [](int x, int y) { return SF::maprand1[y][x]; };
    EXPECT_EQ(SF::maprand0[5][5], 10);
    EXPECT_EQ(over(0, 0), 186);
    EXPECT_EQ(over(4, 4), 203);  // void only up-left
    EXPECT_EQ(over(7, 4), 185);  // right only: the up block above is open
    EXPECT_EQ(over(7, 0), 185);
    EXPECT_EQ(over(7, 7), 182);  // down and right
    EXPECT_EQ(over(4, 7), 170);  // down, the left block being open
    EXPECT_EQ(over(5, 7), 170);
    EXPECT_EQ(over(7, 5), 185);
    EXPECT_EQ(over(4, 0), 187);  // the up corridor's left edge
    EXPECT_EQ(over(0, 4), 202);
    EXPECT_EQ(over(5, 5), 255);
}

TEST_F(SceneFieldFloorTest, JaggedFillsWidenOpenSidesAndRaiseMoundsOnClosedOnes) {
    ConstUniform half;  // every draw 0.5: each step grows, every floor tile the plain floor
    half.v = 0.5;
    plat::env().uniform = &half;
    SF::makeRandomMap2(0, 0, 2, 1, 0, 6, 6, 0);
    SF::cnctUp = true;
    SF::cnctLeft = SF::cnctRight = SF::cnctDown = false;
    SF::make3D2();
    auto floor = [](int x, int y) { return SF::maprand0[y][x] == 208; };
    // Up open: steps j = 1, 3, 5 widen by 1, 2, 3 columns on both sides of the corridor.
    for (auto [x, y, is] : {std::tuple{12, 1, true},
                            {13, 1, false},
                            {13, 3, true},
                            {14, 4, false},
                            {14, 5, true},
                            {15, 5, false},
                            {5, 2, true},
                            {4, 2, false},
                            {4, 3, true},
                            {3, 6, true},
                            {2, 6, false}})
        EXPECT_EQ(floor(x, y), is) << x << "," << y;
    // Right closed: j = 0, 2 grow (below half of 6), j = 4 shrinks; the last step is three rows high.
    for (auto [x, y, is] : {std::tuple{12, 7, true},
                            {13, 7, false},
                            {13, 9, true},
                            {14, 9, false},
                            {12, 12, true},
                            {13, 10, false}})
        EXPECT_EQ(floor(x, y), is) << x << "," << y;
}

TEST_F(SceneFieldFloorTest, RockRoomsLoseTheirLowestRowAndGainWallFaces) {
    ConstUniform zero;
    plat::env().uniform = &zero;
    SF::makeRandomMap2(0, 0, 2, 1, 0, 4, 4, 1);
    SF::cnctUp = true;
    SF::cnctLeft = SF::cnctRight = SF::cnctDown = false;
    SF::make3D3();
    auto t = [](int x, int y) { return SF::maprand0[y][x]; };
    // The up corridor reaches the map's top row: no rock above, its floor stays.
    EXPECT_EQ(t(4, 0), 212);
    EXPECT_EQ(t(5, 6), 212);
    EXPECT_EQ(t(4, 7), 14);  // the lowest row turns to rock
    for (int x = 0; x < 12; ++x) EXPECT_EQ(SF::maprand1[5][x], 255);
    // All sides closed: the centre's top row is the foot of a wall face over the row above.
    SF::cnctUp = false;
    SF::make3D3();
    for (int x = 4; x < 8; ++x) {
        EXPECT_EQ(t(x, 3), 115) << x;
        EXPECT_EQ(t(x, 4), 131) << x;
        EXPECT_EQ(t(x, 5), 212) << x;
        EXPECT_EQ(t(x, 7), 14) << x;
    }
    // Three rows of floor under rock: a wall foot, one row of floor, rock.
    SF::makeRandomMap2(0, 0, 1, 1, 0, 3, 3, 1);
    SF::cnctUp = SF::cnctLeft = SF::cnctRight = SF::cnctDown = false;
    SF::make3D3();
    for (int x = 3; x < 6; ++x) {
        EXPECT_EQ(t(x, 2), 115);
        EXPECT_EQ(t(x, 3), 131);
        EXPECT_EQ(t(x, 4), 212);  // the middle row of three stays floor
        EXPECT_EQ(t(x, 5), 14);
    }
}

// ---- Built scripts ------------------------------------------------------------------------------

TEST_F(SceneFieldFloorTest, StairsScriptsCommandByCommand) {
    setFloors(
        {floorRow({3, 4, 20, 12, 200, 0, 0, -1, -1, -1}), floorRow({3, 4, 20, 12, 200, 0, -1, 0, 300, 12})});
    // Floor 0: the way back leaves for map 0 at IR_BACK, facing down, floor value back to 0.
    SF::makeRndFloor(*map, TEST_MAP, 0, 2);
    const Script& back = srtOf(1, 0);
    EXPECT_EQ(ops(back), cat({C::ASRT_WAIT, ScrCmnd::ASRT_WORP, ScrCmnd::ASRT_SETPOS_P,
                              ScrCmnd::ASRT_MUKI_P_DIR, C::ASRT_VAL_SET},
                             flgOffs()));
    EXPECT_EQ(args(back, 1), (std::vector<int>{0}));
    EXPECT_EQ(args(back, 2), (std::vector<int>{23, 20}));
    EXPECT_EQ(args(back, 4), (std::vector<int>{151, 0}));
    EXPECT_EQ(args(back, 5), (std::vector<int>{168}));
    EXPECT_EQ(args(back, 20), (std::vector<int>{183}));
    // Its way on goes down a floor in the same map.
    EXPECT_EQ(ops(srtOf(1, 1)), cat({C::ASRT_VAL_INC, C::ASRT_WAIT, ScrCmnd::ASRT_WORP}, flgOffs()));
    EXPECT_EQ(args(srtOf(1, 1), 2), (std::vector<int>{TEST_MAP}));

    // Floor 1 with its gate flag off: only the text.
    Main::setVal(151, 1);
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 2);
    EXPECT_EQ(ops(srtOf(1, 0)), cat({C::ASRT_VAL_DEC, C::ASRT_WAIT, ScrCmnd::ASRT_WORP}, flgOffs()));
    EXPECT_EQ(ops(srtOf(1, 1)), (std::vector<int>{C::ASRT_TEXT}));
    EXPECT_EQ(srtOf(1, 1).getScrCmnd(0)->getStr(0), Game::getString("madaori"));

    // Gate flag on: the boss first, then out to the world.
    Main::setFlg(300, true);
    Main::setVal(151, 1);
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 2);
    const Script& on = srtOf(1, 1);
    EXPECT_EQ(ops(on),
              cat({C::ASRT_TEXT, C::ASRT_MENU, C::ASRT_IF_TRUE, C::ASRT_BTL, C::ASRT_IF_TRUE, C::ASRT_END,
                   C::ASRT_WAIT, ScrCmnd::ASRT_WORP, ScrCmnd::ASRT_SETPOS_P, ScrCmnd::ASRT_MUKI_P_DIR},
                  flgOffs()));
    EXPECT_EQ(on.getScrCmnd(0)->getStr(0), Game::getString("cnfori"));
    EXPECT_EQ(on.getScrCmnd(1)->getStr(1), Game::getString("oriru"));
    EXPECT_EQ(args(on, 2), (std::vector<int>{999, 0, 0}));
    EXPECT_TRUE(on.getScrCmnd(2)->isVar(1));
    EXPECT_FALSE(on.getScrCmnd(2)->isVar(2));
    EXPECT_EQ(args(on, 3), (std::vector<int>{0, 12, 26, 1}));
    EXPECT_EQ(args(on, 4), (std::vector<int>{6, 0, 0}));
    EXPECT_EQ(args(on, 7), (std::vector<int>{0}));
    // The jumps run as jumps: "yameru" (variable 0 = 0) ends the script at once; a won battle skips
    // the END after it.
    Script& run = *map->getEvent(1, 1)->getOwnPtn(0)->getSrt2();
    run.init();
    EXPECT_TRUE(run.update());  // the question's text waits to be read
    EXPECT_TRUE(run.update());  // and the menu for its answer
    ASSERT_NE(SceneEvent::taskMenu.get(), nullptr);
    SceneEvent::taskMenu.drop();
    EXPECT_FALSE(run.update());
    EXPECT_EQ(run.getStep(), 999);
    SceneEvent::stopText();
    run.setStep(5);
    run.getScrCmnd(4)->doStep();
    EXPECT_EQ(run.getStep(), 6);
    // A script of the floor before outlives the next build by one: its warp builds that floor.
    const int steps = on.getSuuStep();
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 2);
    EXPECT_EQ(run.getSuuStep(), steps);
    EXPECT_EQ(run.getScrCmnd(7)->getAsrt(), ScrCmnd::ASRT_WORP);

    // Mode 1: the boss only while the gate flag is off, and the win sets it.
    Main::setVal(152, 1);
    Main::setVal(151, 1);
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 2);
    EXPECT_EQ(ops(srtOf(1, 1))[0], C::ASRT_WAIT);
    Main::setFlg(300, false);
    Main::setVal(151, 1);
    SF::makeRndFloor(*map, TEST_MAP, TEST_MAP, 2);
    EXPECT_EQ(ops(srtOf(1, 1))[6], C::ASRT_FLG_ON);
    EXPECT_EQ(args(srtOf(1, 1), 6), (std::vector<int>{300}));
}

TEST_F(SceneFieldFloorTest, LeaveConfirmationOnlyInOtherAuthorsDungeons) {
    setFloors({floorRow({3, 4, 20, 12, 200, 0, 67, 67, -1, -1})});
    Main::playerID0 = "abc";
    Main::playerID1 = 12;
    Main::editor->setID("someone");
    struct Case {
        int noMap, mode;
        std::string id;
        bool asks;
    };
    for (const Case& c : {Case{TEST_MAP, 2, "someone", false}, Case{-1, 2, "someone", true},
                          Case{-1, 2, "abc12", false}, Case{-1, 3, "", false}, Case{-1, 4, "", false}}) {
        Main::nowMap = c.noMap;
        Main::editor->setMode(c.mode);
        Main::editor->setID(c.id);
        auto s = std::make_unique<Script>(10, 10, 10);
        SF::addSrtEdBack(*s, 3);
        if (!c.asks) {
            EXPECT_EQ(s->getSuuStep(), 0) << c.noMap << c.mode << c.id;
            continue;
        }
        EXPECT_EQ(ops(*s), (std::vector<int>{C::ASRT_TEXT, C::ASRT_MENU, C::ASRT_IF_TRUE, C::ASRT_END}));
        EXPECT_EQ(s->getScrCmnd(0)->getStr(0), Game::getString("cnfedend"));
        EXPECT_EQ(s->getScrCmnd(1)->getStr(0), Game::getString("yes"));
        EXPECT_EQ(args(*s, 2), (std::vector<int>{7, 0, 0}));
    }
}

TEST_F(SceneFieldFloorTest, BoxesTakeFloorFlagsInModeZeroAndPairsOtherwise) {
    setFloors({floorRow({3, 4, 30, 20, 600, 0, 0, -1, -1, -1}, Cell::list({5, 6, 7, 8}))});
    SF::makeRndFloor(*map, TEST_MAP, 0, 2);
    ASSERT_EQ(SF::posRndItms.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto e = find(2, 16 + i);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->box);
        EXPECT_EQ(e->flg, 168 + i);
        EXPECT_EQ(ops(*e->srt),
                  (std::vector<int>{C::ASRT_PLAY_SOUND, C::ASRT_FLG_ON, C::ASRT_ADD_ITEM, C::ASRT_TEXT}));
        EXPECT_EQ(args(*e->srt, 0), (std::vector<int>{4}));
        EXPECT_EQ(args(*e->srt, 1), (std::vector<int>{168 + i}));
        EXPECT_EQ(args(*e->srt, 2), (std::vector<int>{5 + i, 1}));
        EXPECT_EQ(e->srt->getScrCmnd(3)->getStr(0), Game::getString("teniire", {std::to_string(5 + i)}));
    }
    const EvePtn& page = *map->getEvent(2, 16)->getOwnPtn(0);
    EXPECT_EQ(
        std::make_tuple(page.tooru, page.animSrcX, page.animSrcY, page.animSrcW, page.animSrcH, page.ptnAnim),
        std::make_tuple(false, 0, 224, 16, 16, 3));
    // Mode 1: (flag, item) pairs, half as many boxes; the events of the build before are gone.
    Main::setVal(152, 1);
    SF::makeRndFloor(*map, TEST_MAP, 0, 2);
    ASSERT_EQ(SF::posRndItms.size(), 2u);
    EXPECT_EQ(find(2, 17)->flg, 7);
    EXPECT_EQ(args(*find(2, 17)->srt, 2), (std::vector<int>{8, 1}));
    EXPECT_FALSE(find(2, 18));
}

TEST_F(SceneFieldFloorTest, SampleFloorsAreWalkableFromTheStairsTheyArriveOn) {
    struct Case {
        int noMap, floor;
    };
    for (const Case& c : {Case{6, 0}, Case{6, 1}, Case{7, 0}, Case{8, 0}}) {
        for (uint32_t s = 1; s <= 10; ++s) {
            SCOPED_TRACE(std::to_string(c.noMap) + "/" + std::to_string(c.floor) + " seed " +
                         std::to_string(s));
            seed(s);
            Main::nowMap = c.noMap;
            Main::setVal(151, c.floor);
            SF::madeRndMap2 = false;
            SF::makeRndFloor(*map, c.noMap, c.floor == 0 ? 0 : c.noMap, 2);
            ASSERT_TRUE(SF::posRndPrev);
            const auto seen = reachable();
            // Every stairs and box; on each open side of a room some of its edge (in rock rooms the
            // side's first and last rows are wall and rock).
            std::map<int, bool> sides;
            for (const auto& e : eves()) {
                const bool in = seen.count({e.x, e.y}) > 0;
                if (e.sou == 1 && e.no >= 32)
                    sides[e.no / 16] |= in;
                else
                    EXPECT_TRUE(in) << e.sou << "/" << e.no;
            }
            for (auto [side, in] : sides) EXPECT_TRUE(in) << side;
            if (c.noMap == 6) {
                EXPECT_EQ(*SF::posRndPrev, (SF::Pos{Main::nowPosX, Main::nowPosY}));
                EXPECT_EQ(Main::getVal(153), c.floor);
                EXPECT_TRUE(SF::posRndNext);
            }
        }
    }
}

// ---- Bad rows -----------------------------------------------------------------------------------

TEST_F(SceneFieldFloorTest, BadRowsStillGivePlayableFloors) {
    std::vector<int> forty(40, 3);
    struct Case {
        const char* what;
        Row row;
        const char* trace;
    };
    const Case cases[] = {
        {"too wide, too low", floorRow({1, 1, 200, 2, 100, 0, 0, 0, -1, -1}), "grid width 200 held to 128"},
        {"no steps", floorRow({1, 1, 10, 10, 0, 0, 0, 0, -1, -1}), "walker steps 0 held to 1"},
        {"start on the border", floorRow({0, 0, 10, 10, 50, 0, 0, 0, -1, -1}), "start cell x 0 held to 1"},
        {"wide maze blocks", floorRow({20, 2, 2, 2, -2, 0, 0, 0, -1, -1}), "room block width 20 held to 16"},
        {"maze way -1", floorRow({5, 5, 2, 2, -3, 0, -1, 0, -1, -1}), "a way to the floor next to it"},
        {"40 boxes", floorRow({1, 1, 60, 40, 3000, 0, 0, 0, -1, -1}, Cell::list(forty)),
         "boxes 40 held to 31"},
        {"no IR_BACK", floorRow({1, 1, 10, 10, 50, 0, 0, -1, -1, -1}, Cell(), Cell()), "make3D"},
        {"broken IR_BACK", floorRow({1, 1, 10, 10, 50, 0, 0, 0, -1, -1}, Cell(), Cell::list({3})),
         "taken as absent"},
        {"short row", floorRow({1, 1, 10, 10, 50}), "has 5 parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fd->host().traces.clear();
        setFloors({c.row});
        SF::madeRndMap2 = false;
        ASSERT_NO_THROW(SF::makeRndFloor(*map, TEST_MAP, 0, 2));
        EXPECT_TRUE(traced(c.trace));
        EXPECT_LE(map->getWidth(), 256);
        EXPECT_LE(map->getHeight(), 256);
        EXPECT_FALSE(map->outMap(Main::nowPosX, Main::nowPosY));
        EXPECT_TRUE(map->isTooreru(Main::nowPosX, Main::nowPosY));
        EXPECT_LE(SF::posRndItms.size(), 31u);
        for (const auto& e : eves()) EXPECT_FALSE(map->outMap(e.x, e.y)) << e.no;
    }
    // Without IR_BACK the exits warp without placing the player.
    setFloors({cases[6].row});
    SF::makeRndFloor(*map, TEST_MAP, 0, 2);
    const auto& back = srtOf(1, 0);
    EXPECT_EQ(ops(back), cat({C::ASRT_WAIT, ScrCmnd::ASRT_WORP}, flgOffs()));
}

}  // namespace
}  // namespace orv
