// The map model on hand-made blocks: cells, wrapping and clamping, passability, counters, the flags
// an entry clears, bad blocks and rows; the view: centring, limits, screen positions, scroll
// permission and the frames of a scroll step.
#include <gtest/gtest.h>

#include <set>

#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "support/FrameDriver.h"
#include "support/SampleMap.h"

namespace orv {
namespace {

using test::makeBlock;

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        t0.assign(256, {0, 0});
        t1.assign(256, {0, 1});
        t1[255] = {0, 0};
        cleared.clear();
        Map::setFlgHook = [this](int no, bool val) {
            if (!val) cleared.insert(no);
        };
    }
    void TearDown() override { Map::setFlgHook = nullptr; }

    // A w x h map with every cell of layer 0 set to fill0 and of layer 1 to 255; cells set by hand.
    struct Grid {
        int w, h;
        std::vector<uint8_t> l0, l1;
        Grid(int w, int h, uint8_t fill0 = 0)
            : w(w), h(h), l0(size_t(w) * h, fill0), l1(size_t(w) * h, 255) {}
        uint8_t& at(int layer, int x, int y) { return (layer ? l1 : l0)[size_t(y) * w + x]; }
        plat::ByteArray block() const { return makeBlock(w, h, l0, l1); }
    };
    void load(const Grid& g, bool loop) {
        plat::ByteArray b = g.block();
        map.init(&b, nullptr, nullptr, nullptr, t0, t1, loop, 99);
    }

    Map::TipInf t0, t1;
    std::set<int> cleared;
    Map map{240, 240, 256, 256, 96};
};

TEST_F(MapTest, StoredBlockCellsAndTheBlockLeftAsItWas) {
    plat::ByteArray b = makeBlock(3, 2, {1, 2, 3, 4, 5, 6}, std::vector<uint8_t>(6, 255));
    const std::vector<uint8_t> before = b.bytes();
    map.init(&b, nullptr, nullptr, nullptr, t0, t1, false);
    EXPECT_EQ(map.getWidth(), 3);
    EXPECT_EQ(map.getHeight(), 2);
    EXPECT_EQ(map.getSou(0, 2, 1), 6);
    EXPECT_EQ(map.getSou(0, 0, 0), 1);
    EXPECT_EQ(map.getSou(1, 0, 0), 255);
    EXPECT_EQ(b.bytes(), before);
    // Entering again reads the same tiles.
    map.setSou(0, 9, 2, 1);
    map.init(&b, nullptr, nullptr, nullptr, t0, t1, false);
    EXPECT_EQ(map.getSou(0, 2, 1), 6);
    // A stored map clears flags 29-39; a generated floor leaves 29-31 alone.
    EXPECT_EQ(cleared, (std::set<int>{29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    cleared.clear();
    map.initOld({{16, 17}, {18, 19}, {20, 21}}, {{255, 255}, {255, 7}, {255, 255}}, nullptr, nullptr, nullptr,
                t0, t1, false);
    EXPECT_EQ(cleared, (std::set<int>{32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(map.getWidth(), 2);
    EXPECT_EQ(map.getHeight(), 3);
    EXPECT_EQ(map.getSou(0, 1, 2), 21);
    EXPECT_EQ(map.getSou(1, 1, 1), 7);
}

TEST_F(MapTest, OutsideCellsClampOnBoundedMapsAndWrapOnLoopMaps) {
    Grid g(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) g.at(0, x, y) = uint8_t(10 * y + x), g.at(1, x, y) = uint8_t(x);
    load(g, false);
    EXPECT_EQ(map.getSou(0, -3, 4), map.getSou(0, 0, 4));
    EXPECT_EQ(map.getSou(0, 12, 12), map.getSou(0, 9, 9));
    EXPECT_EQ(map.getSou(0, 4, -50), 4);
    EXPECT_EQ(map.getSou(1, -1, 0), 255);
    EXPECT_EQ(map.getSou(1, 3, 10), 255);
    EXPECT_TRUE(map.outMapTrue(10, 0));
    EXPECT_TRUE(map.outMap(-1, 0));

    Grid w(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) w.at(0, x, y) = uint8_t((x * 7 + y * 13) % 251);
    load(w, true);
    EXPECT_FALSE(map.outMap(-1, 0));
    EXPECT_TRUE(map.outMapTrue(-1, 0));
    EXPECT_EQ(map.getSou(0, -1, 0), map.getSou(0, 119, 0));
    EXPECT_EQ(map.getSou(0, 120, 5), map.getSou(0, 0, 5));
    // Further out than one map size still lands on a cell of the map: -1000 is row 80.
    EXPECT_EQ(map.getSou(0, 0, -1000), map.getSou(0, 0, 80));
    EXPECT_EQ(map.getSou(0, 365, 0), map.getSou(0, 5, 0));
    EXPECT_EQ(map.getRoundMapX(-1), 119);
    EXPECT_EQ(map.getRoundMapY(120), 0);
}

TEST_F(MapTest, WalkerBoatAndFlyingShipPassability) {
    // Codes on layer 0: 0 open (value 0), 1 blocked (1), 2 (2), 3 (3); terrain 2 water on value 4.
    t0[1] = {0, 1};
    t0[2] = {0, 2};
    t0[3] = {0, 3};
    t0[4] = {2, 1};
    t0[6] = {254, 1};
    // Layer 1: 10 open, 11 blocked, 12 hands on, 13 top of a run, 14 a counter.
    t1[10] = {0, 0};
    t1[11] = {0, 1};
    t1[12] = {0, 2};
    t1[13] = {0, 3};
    t1[14] = {254, 1};
    Grid g(8, 6);
    g.at(0, 0, 1) = 2;  // code 2 below an open tile
    g.at(0, 1, 0) = 1;
    g.at(0, 1, 1) = 2;                                        // code 2 below a blocked tile
    g.at(0, 2, 0) = 2;                                        // code 2 in the top row
    g.at(0, 3, 1) = 3, g.at(0, 3, 2) = 3, g.at(0, 3, 3) = 3;  // a run of code 3
    g.at(0, 4, 0) = 3;                                        // code 3 in the top row
    g.at(0, 5, 1) = 1, g.at(1, 5, 1) = 10;                    // open bridge over a blocked tile
    g.at(0, 5, 2) = 4, g.at(1, 5, 2) = 10;                    // open bridge over water
    g.at(0, 5, 3) = 4;                                        // water
    g.at(0, 6, 1) = 1, g.at(1, 6, 1) = 12;                    // hands on to a blocked tile
    g.at(1, 6, 2) = 12;                                       // hands on to an open tile
    g.at(1, 6, 3) = 11;                                       // blocked over open
    g.at(1, 7, 1) = 13, g.at(1, 7, 2) = 13;                   // a run of upper code 3
    g.at(0, 0, 4) = 6;                                        // lower counter
    g.at(1, 1, 4) = 14;                                       // upper counter
    load(g, false);
    struct Case {
        int x, y;
        bool walk;
    };
    const Case cases[] = {
        {0, 1, true},  {1, 1, false}, {2, 0, false}, {3, 1, true},  {3, 2, false},  {3, 3, false},
        {4, 0, false}, {5, 1, true},  {5, 2, true},  {5, 3, false}, {6, 1, false},  {6, 2, true},
        {6, 3, false}, {7, 1, true},  {7, 2, false}, {0, 0, true},  {-1, 0, false}, {8, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(map.isTooreru(c.x, c.y), c.walk) << c.x << ", " << c.y;

    const std::vector<int> water{2}, none{};
    // A boat: never under an upper tile, only on its terrain; none given walks like a walker.
    EXPECT_TRUE(map.isTooreruGeo(5, 3, water));
    EXPECT_FALSE(map.isTooreruGeo(5, 2, water));
    EXPECT_FALSE(map.isTooreruGeo(0, 0, water));
    EXPECT_TRUE(map.isTooreruGeo(0, 0, none));
    EXPECT_FALSE(map.isTooreruGeo(6, 3, none));
    EXPECT_EQ(map.isTooreruGeo(5, 2, std::nullopt), map.isTooreru(5, 2));
    EXPECT_FALSE(map.isTooreruGeo(-1, 3, none));
    // A flying ship with no list goes everywhere on the map, upper tiles or not.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_TRUE(map.isTooreruGeoUnder(x, y, none)) << x << ", " << y;
    EXPECT_TRUE(map.isTooreruGeoUnder(5, 2, water));
    EXPECT_FALSE(map.isTooreruGeoUnder(0, 0, water));
    EXPECT_FALSE(map.isTooreruGeoUnder(8, 0, none));

    EXPECT_TRUE(map.isCounter(0, 4));
    EXPECT_TRUE(map.isCounter(1, 4));
    EXPECT_FALSE(map.isCounter(2, 4));
    EXPECT_FALSE(map.isCounter(0, -1));

    // On a loop map the edges lead round: the top row's tile above is the bottom row.
    Grid l(4, 4);
    l.at(0, 0, 0) = 2;
    l.at(0, 0, 3) = 1;
    l.at(0, 1, 0) = 2;
    load(l, true);
    EXPECT_FALSE(map.isTooreru(0, 0));
    EXPECT_TRUE(map.isTooreru(1, 0));
    EXPECT_TRUE(map.isTooreru(-3, 4));
}

TEST_F(MapTest, BadBlocksAndRowsChangeNothing) {
    Grid g(4, 3, 7);
    load(g, false);
    cleared.clear();
    auto refused = [&](const std::function<void()>& f, const std::string& part) {
        try {
            f();
            ADD_FAILURE() << "taken: " << part;
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        EXPECT_TRUE(cleared.empty()) << part;
        EXPECT_EQ(map.getWidth(), 4) << part;
        EXPECT_EQ(map.getSou(0, 3, 2), 7) << part;
    };
    auto initWith = [&](const plat::ByteArray* b, const Map::TipInf& a0, const Map::TipInf& a1) {
        map.init(b, nullptr, nullptr, nullptr, a0, a1, false, 12);
    };
    refused([&] { initWith(nullptr, t0, t1); }, "map 12");
    plat::ByteArray shortBlock = makeBlock(5, 5, std::vector<uint8_t>(25, 1), std::vector<uint8_t>(20, 255));
    refused([&] { initWith(&shortBlock, t0, t1); }, "holds 47 bytes, not 52");
    plat::ByteArray longBlock = makeBlock(2, 2, std::vector<uint8_t>(4, 1), std::vector<uint8_t>(8, 255));
    refused([&] { initWith(&longBlock, t0, t1); }, "map 12");
    plat::ByteArray sizeOnly = makeBlock(1, 0, {}, {});
    refused([&] { initWith(&sizeOnly, t0, t1); }, "map 12");
    plat::ByteArray garbage(std::vector<uint8_t>{1, 2, 3, 4, 5});
    refused([&] { initWith(&garbage, t0, t1); }, "does not inflate");
    plat::ByteArray good = makeBlock(2, 2, std::vector<uint8_t>(4, 1), std::vector<uint8_t>(4, 255));
    plat::ByteArray truncated(std::vector<uint8_t>(good.bytes().begin(), good.bytes().end() - 4));
    refused([&] { initWith(&truncated, t0, t1); }, "does not inflate");
    Map::TipInf small(200, {0, 0});
    refused([&] { initWith(&good, small, t1); }, "256 entries");

    auto initRows = [&](const Map::Rows& r0, const Map::Rows& r1) {
        map.initOld(r0, r1, nullptr, nullptr, nullptr, t0, t1, false);
    };
    refused(
        [&] { initRows(Map::Rows(257, std::vector<int>(4, 0)), Map::Rows(257, std::vector<int>(4, 255))); },
        "exceeds the grid");
    refused(
        [&] { initRows(Map::Rows(4, std::vector<int>(300, 0)), Map::Rows(4, std::vector<int>(300, 255))); },
        "exceeds the grid");
    refused([&] { initRows({{1, 2}, {3}}, {{255, 255}, {255, 255}}); }, "row 1 is not 2 long");
    refused([&] { initRows({{1, 2}, {3, 4}}, {{255, 255}}); }, "differ in height");
    refused([&] { initRows({{1, 256}}, {{255, 255}}); }, "outside 0-255");
    refused([&] { initRows({}, {}); }, "no rows");
    // The largest grid is taken.
    initRows(Map::Rows(256, std::vector<int>(256, 3)), Map::Rows(256, std::vector<int>(256, 255)));
    EXPECT_EQ(map.getSou(0, 255, 255), 3);
}

TEST(MapSetSou, OutsideOrOutOfRangeIsIgnoredWithATrace) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    Map::TipInf t(256, {0, 0});
    Map map(240, 240, 256, 256, 96);
    plat::ByteArray b = makeBlock(4, 4, std::vector<uint8_t>(16, 1), std::vector<uint8_t>(16, 255));
    map.init(&b, nullptr, nullptr, nullptr, t, t, false);
    map.setSou(1, 40, 3, 3);
    EXPECT_EQ(map.getSou(1, 3, 3), 40);
    fd.host().traces.clear();
    map.setSou(0, 9, 300, 5);
    map.setSou(0, 256, 1, 1);
    map.setSou(0, -1, 1, 1);
    map.setSou(2, 9, 1, 1);
    map.setSou(0, 9, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(map.getSou(0, x, y), 1);
    ASSERT_EQ(fd.host().traces.size(), 5u);
    EXPECT_EQ(fd.host().traces[0], "<Map#setSou> ignored sou=0 val=9 x=300 y=5");
}

// ---- View ------------------------------------------------------------------------------------

TEST_F(MapTest, CentringAndLimits) {
    struct Case {
        int w, h;
        bool loop;
        int mx, my, vx, vy;
    };
    const Case cases[] = {
        {40, 40, false, 2, 2, 0, 0},        {40, 40, false, 20, 20, 208, 208},
        {40, 40, false, 38, 38, 400, 400},  {10, 10, false, 0, 0, -40, 0},
        {10, 10, false, 9, 6, -40, 0},      {10, 10, false, 3, 7, -40, -80},
        {10, 10, false, 5, 9, -40, -80},    {20, 20, true, 2, 2, 240, 240},
        {20, 14, false, 17, 11, 80, -16},   {12, 30, false, 0, 15, -24, 128},
        {120, 120, true, 0, 0, 1808, 1808},
    };
    for (const Case& c : cases) {
        load(Grid(c.w, c.h), c.loop);
        map.setPosCenterMas(c.mx, c.my);
        EXPECT_EQ(map.getViewX(), c.vx) << c.w << " x " << c.h << " at " << c.mx << ", " << c.my;
        EXPECT_EQ(map.getViewY(), c.vy) << c.w << " x " << c.h << " at " << c.mx << ", " << c.my;
    }
    // On the 20 x 20 loop map centred on (2, 2), column 2 is on screen at 112 and column 0 at 80.
    load(Grid(20, 20), true);
    map.setPosCenterMas(2, 2);
    EXPECT_EQ(map.getScrPxFromMapPos(32), 112);
    EXPECT_EQ(map.getScrPxFromMapPos(0), 80);
    EXPECT_EQ(map.getScrPyFromMapPos(16 * 19), 64);
    map.setPos(-16, 400);
    EXPECT_EQ(map.getViewX(), 304);
    EXPECT_EQ(map.getViewY(), 80);
}

TEST_F(MapTest, ScrollPermissionAndFollowing) {
    load(Grid(12, 30), false);
    map.setPosCenterMas(6, 0);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(map.isOkScrollView(d), d == 2) << d;
    map.setPosCenterMas(6, 29);
    EXPECT_TRUE(map.isOkScrollView(0));
    EXPECT_FALSE(map.isOkScrollView(2));
    // Following a character that entered (x, y) going dir: rows 7 to height - 8 on a 12 x 30 map,
    // never across it (masRight 4 < masLeft 7); columns 7 to width - 8 on a 40 x 40 map.
    struct Case {
        int w, h, x, y, dir;
        bool follow;
    };
    const Case cases[] = {
        {12, 30, 6, 7, 2, false},  {12, 30, 6, 8, 2, true},   {12, 30, 6, 22, 2, true},
        {12, 30, 6, 23, 2, false}, {12, 30, 6, 7, 0, true},   {12, 30, 6, 22, 0, false},
        {12, 30, 7, 10, 1, false}, {12, 30, 4, 10, 3, false}, {40, 40, 8, 0, 1, true},
        {40, 40, 7, 0, 1, false},  {40, 40, 32, 0, 1, true},  {40, 40, 33, 0, 1, false},
        {40, 40, 7, 0, 3, true},   {40, 40, 32, 0, 3, false},
    };
    for (const Case& c : cases) {
        load(Grid(c.w, c.h), false);
        EXPECT_EQ(map.isOkScroll(c.x, c.y, c.dir), c.follow)
            << c.w << " x " << c.h << ": " << c.x << ", " << c.y << " dir " << c.dir;
    }
    load(Grid(20, 20), true);
    for (int d = 0; d < 4; ++d) EXPECT_TRUE(map.isOkScrollView(d) && map.isOkScroll(0, 0, d)) << d;
}

TEST_F(MapTest, ScrollStepFrames) {
    struct Case {
        int frames;
        std::vector<int> shown;  // getViewX after each frame step, the start included
    };
    const Case cases[] = {
        {4, {0, 4, 8, 12, 16, 16}},
        {5, {0, 3, 6, 9, 12, 16, 16}},
        {1, {0, 16, 16}},
        {0, {0, 16, 16}},  // lands at once, as one frame
    };
    for (const Case& c : cases) {
        load(Grid(40, 40), false);
        map.setPosCenterMas(0, 0);
        map.paintAll();
        ASSERT_TRUE(map.startScroll(1, c.frames));
        std::vector<int> got{map.getViewX()};
        for (size_t k = 1; k < c.shown.size(); ++k) {
            bool done = map.updateScroll();
            got.push_back(map.getViewX());
            EXPECT_EQ(done, k + 1 >= c.shown.size() - 1) << c.frames << " frame " << k;
        }
        EXPECT_EQ(got, c.shown) << c.frames;
        EXPECT_EQ(map.getLayer()->getPosSrcX(), 16);
    }
    // A refused step changes nothing.
    load(Grid(40, 40), false);
    map.setPosCenterMas(0, 0);
    map.paintAll();
    EXPECT_FALSE(map.startScroll(3, 4));
    EXPECT_FALSE(map.startScroll(0, 4));
    EXPECT_EQ(map.getViewX(), 0);
    EXPECT_EQ(map.getLayer()->getPosSrcX(), 16);
    EXPECT_TRUE(map.updateScroll());
    // Stopping mid-step lands on the new origin.
    ASSERT_TRUE(map.startScroll(2, 8));
    map.updateScroll();
    map.stopScroll();
    EXPECT_EQ(map.getViewY(), 16);
    EXPECT_EQ(map.getLayer()->getPosSrcY(), 16);
}

}  // namespace
}  // namespace orv
