// The map's drawing on tile sheets whose every cell and quarter has a colour of its own, so each drawn
// pixel tells which picture, cell and quarter it came from: autotile cells from the neighbours, the
// own-value-only range, plain and upper tiles, hidden upper tiles, the overlap sprites and the
// dungeon overview.
#include <gtest/gtest.h>

#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "support/MapProbe.h"
#include "support/SampleMap.h"

namespace orv {
namespace {

using test::makeBlock;

// A logical picture doubled, as the registry holds pictures.
plat::Bitmap doubled(int w, int h, const std::function<uint32_t(int, int)>& f) {
    plat::Bitmap b(2 * w, 2 * h);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x) b.setPixel(x, y, f(x / 2, y / 2));
    return b;
}

// Autotiles: red = column, green = cell row (y / 16), blue = the quarter's place (qy * 2 + qx) + 1.
const plat::Bitmap AUTO = doubled(512, 80, [](int x, int y) {
    return 0xFF000000u | uint32_t(x / 16) << 16 | uint32_t(y / 16) << 8 |
           uint32_t((y % 16) / 8 * 2 + (x % 16) / 8 + 1);
});
// Plain tiles: red 200, green = column, blue = row.
const plat::Bitmap PLAIN =
    doubled(256, 208, [](int x, int y) { return 0xFFC80000u | uint32_t(x / 16) << 8 | uint32_t(y / 16); });
// Upper tiles: opaque only in the middle 8 x 8 of a cell; red 250, green = column, blue = row.
const plat::Bitmap UPPER = doubled(256, 256, [](int x, int y) {
    bool mid = x % 16 >= 4 && x % 16 < 12 && y % 16 >= 4 && y % 16 < 12;
    return mid ? 0xFFFA0000u | uint32_t(x / 16) << 8 | uint32_t(y / 16) : 0u;
});

class MapDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        t0.assign(256, {0, 0});
        t1.assign(256, {0, 1});
        t1[255] = {0, 0};
    }
    void load(int w, int h, const std::vector<uint8_t>& l0, const std::vector<uint8_t>& l1,
              bool loop = false) {
        plat::ByteArray b = makeBlock(w, h, l0, l1);
        map.init(&b, &AUTO, &PLAIN, &UPPER, t0, t1, loop);
    }
    // The pixel of the shown buffer at logical (x, y) inside tile (col, row) of a view at (0, 0).
    uint32_t at(int col, int row, int x, int y) {
        return map.getShownGrp().getBitmapData().getPixel(2 * (16 + 16 * col + x), 2 * (16 + 16 * row + y));
    }
    // The autotile cell (0, 16, 32, 48, 64) quarter q of a tile came from, checking column and place.
    int cellOf(int col, int row, int q, int column) {
        static constexpr int QX[4] = {0, 8, 8, 0}, QY[4] = {0, 0, 8, 8};
        uint32_t p = at(col, row, QX[q] + 3, QY[q] + 3);
        EXPECT_EQ(int(p >> 16 & 255), column) << col << ", " << row << " quarter " << q;
        EXPECT_EQ(int(p & 255), QY[q] / 8 * 2 + QX[q] / 8 + 1) << col << ", " << row << " quarter " << q;
        return int(p >> 8 & 255) * 16;
    }

    Map::TipInf t0, t1;
    Map map{240, 240, 256, 256, 96};
};

TEST_F(MapDrawTest, AutotileQuartersFromTheNeighbours) {
    const int W = 7;
    std::vector<uint8_t> l0 = {
        0,   0,   0,   255, 255, 255, 240,  //
        0,   0,   0,   255, 255, 0,   255,  //
        0,   0,   0,   255, 255, 255, 255,  //
        255, 255, 255, 255, 255, 255, 255,  //
        255, 255, 255, 255, 0,   0,   0,    //
        255, 5,   229, 255, 255, 255, 255,  //
        255, 255, 255, 255, 229, 229, 255,  //
    };
    load(W, 7, l0, std::vector<uint8_t>(49, 255));
    map.paintAll();
    struct Case {
        int x, y, column;
        std::array<int, 4> cells;
    };
    const Case cases[] = {
        {1, 1, 0, {64, 64, 64, 64}},  // all eight neighbours alike: one whole copy of cell 64
        {0, 0, 0, {64, 64, 64, 64}},  // the corner: beyond the edge the edge tile goes on
        {2, 1, 0, {64, 16, 16, 64}},  // the right edge of the block: left and right halves
        {2, 0, 0, {64, 16, 16, 64}},  // the top right corner
        {1, 2, 0, {64, 64, 32, 32}},  // the bottom edge: top and bottom halves
        {5, 1, 0, {0, 0, 0, 0}},      // isolated
        {5, 4, 0, {32, 32, 32, 32}},  // only left and right alike
        {1, 5, 5, {0, 0, 0, 0}},      // 5 beside 229: the same look, no join
        {2, 5, 5, {0, 0, 0, 0}},      // and 229 beside 5
        {4, 6, 5, {0, 32, 64, 16}},   // 229 joins its own value (and the edge below)
        {6, 0, 16, {16, 64, 32, 0}},  // 240 and up: the second half of the autotile picture
    };
    for (const Case& c : cases)
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(cellOf(c.x, c.y, q, c.column), c.cells[q]) << c.x << ", " << c.y << " quarter " << q;
    // Nothing (255) is black.
    EXPECT_EQ(at(3, 3, 5, 5), 0xFF000000u);
}

TEST_F(MapDrawTest, PlainAndUpperTilesAndALowerTileThatHidesTheUpper) {
    t0[40] = {0, 2};
    t0[41] = {0, 3};
    t0[42] = {0, 1};
    load(4, 1, {38, 40, 41, 42}, {255, 23, 23, 23});
    map.paintAll();
    // Plain 38: column 6, row 1 of the plain picture.
    EXPECT_EQ(at(0, 0, 8, 8), 0xFFC80601u);
    // Codes 2 and 3 on layer 0 hide the upper tile; code 1 shows it over the plain tile.
    EXPECT_EQ(at(1, 0, 8, 8), 0xFFC80801u);
    EXPECT_EQ(at(2, 0, 8, 8), 0xFFC80901u);
    EXPECT_EQ(at(3, 0, 8, 8), 0xFFFA0701u);  // upper 23: column 7, row 1
    EXPECT_EQ(at(3, 0, 1, 1), 0xFFC80A01u);  // its clear rim shows the tile below
    // Beyond the right edge of a bounded map: black.
    EXPECT_EQ(at(5, 0, 8, 8), 0xFF000000u);
}

TEST_F(MapDrawTest, OverlapSpritesAtPriority8000) {
    t0[2] = {0, 2};
    t1[20] = {0, 2};
    t1[11] = {0, 1};
    std::vector<uint8_t> l0(400, 38), l1(400, 255);
    l0[4 * 20 + 3] = 2;
    l1[5 * 20 + 5] = 20;
    l1[6 * 20 + 6] = 11;
    load(20, 20, l0, l1);
    map.setPosCenterMas(0, 0);
    map.paintAll();
    List* kids = map.getLayer()->getChilds();
    MapProbe::addKasane(map, 3, 4);
    MapProbe::addKasane(map, 3, 4);
    MapProbe::addKasane(map, 5, 5);
    MapProbe::addKasane(map, 6, 6);   // code 1: nothing
    MapProbe::addKasane(map, 2, 2);   // plain code 0, empty upper: nothing
    MapProbe::addKasane(map, 17, 0);  // beyond the grid
    EXPECT_EQ(kids->count(), 2);
    LayerImg* lower = MapProbe::kasane(map, 3, 4);
    ASSERT_TRUE(lower->isChild());
    EXPECT_EQ(lower->getPrio(), 8000);
    EXPECT_EQ(lower->getX(), 48);
    EXPECT_EQ(lower->getY(), 64);
    EXPECT_EQ(lower->getWidth(), 16);
    // The very pixels of the map picture under it.
    EXPECT_EQ(lower->getImgSrc(), &map.getShownGrp().getBitmapData());
    EXPECT_EQ(lower->getPosSrcX(), 64);
    EXPECT_EQ(lower->getPosSrcY(), 80);
    LayerImg* upper = MapProbe::kasane(map, 5, 5);
    ASSERT_TRUE(upper->isChild());
    EXPECT_EQ(upper->getImgSrc(), &UPPER);
    EXPECT_EQ(upper->getPosSrcX(), 64);
    EXPECT_EQ(upper->getPosSrcY(), 16);
    // The frame step takes them all off again.
    MapProbe::update(map);
    EXPECT_EQ(kids->count(), 0);
    // While a step to the right is under way the sprite of column x sits in grid column x + 1.
    ASSERT_TRUE(map.startScroll(1, 4));
    MapProbe::addKasane(map, 3, 4);  // column 2 of the new view
    MapProbe::addKasane(map, 4, 4);  // not under code 2: nothing
    LayerImg* moving = MapProbe::kasane(map, 3, 4);
    EXPECT_TRUE(moving->isChild());
    EXPECT_EQ(moving->getX(), 16 * 2 + 16);
    EXPECT_EQ(kids->count(), 1);
}

TEST_F(MapDrawTest, DungeonOverview) {
    std::vector<uint8_t> l0(30 * 20, 38), l1(30 * 20, 255);
    l0[2 * 30 + 3] = 49;
    l1[10 * 30 + 20] = 217;
    l1[19 * 30 + 29] = 233;
    load(30, 20, l0, l1);
    EXPECT_DOUBLE_EQ(map.makeDungMap(), 0.5);
    const plat::Bitmap& ov = *map.getDungMapSrc();
    // The centre of tile (x, y) lies at ((16 x + 8) zoom, (16 y + 8) zoom), in logical pixels.
    auto centre = [&](int x, int y) { return ov.getPixel(2 * (8 * x + 4), 2 * (8 * y + 4)); };
    EXPECT_EQ(centre(3, 2), 0xFF888888u);
    EXPECT_EQ(centre(20, 10), 0xFFFFFFFFu);
    EXPECT_EQ(centre(29, 19), 0xFFFFFF00u);
    EXPECT_EQ(centre(0, 0), 0xFFC80601u);
    EXPECT_EQ(centre(16, 12), 0xFFC80601u);  // a tile of the second block column and row
    // The map fills 240 x 160; the rest is black.
    for (int x = 0; x < 480; x += 37) EXPECT_EQ(ov.getPixel(x, 2 * 170), 0xFF000000u) << x;
    EXPECT_EQ(ov.getPixel(2 * 239, 2 * 238), 0xFF000000u);

    map.initOld(Map::Rows(256, std::vector<int>(256, 38)), Map::Rows(256, std::vector<int>(256, 255)), &AUTO,
                &PLAIN, &UPPER, t0, t1, false);
    EXPECT_DOUBLE_EQ(map.makeDungMap(), 15.0 / 256);
    map.initOld(Map::Rows(5, std::vector<int>(8, 38)), Map::Rows(5, std::vector<int>(8, 255)), &AUTO, &PLAIN,
                &UPPER, t0, t1, false);
    EXPECT_DOUBLE_EQ(map.makeDungMap(), 1.0);
}

}  // namespace
}  // namespace orv
