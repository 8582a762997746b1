// The map in the real frame on the sample game: a scene holds the map as the field will, the sample
// data and tile sheets are loaded, frames are run and the screen is checked against the sheets
// (never against stored pictures: the art may change) and kept as PNG shots.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "Bamen.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "support/FrameDriver.h"
#include "support/MapProbe.h"
#include "support/SampleMap.h"
#include "support/TestLayer.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

// A field stand-in: holds the map and runs a step of the test in each of its frames.
struct MapScene : Bamen {
    Map map{240, 240, 256, 256, 96};
    std::function<void()> step;
    bool update() override {
        if (step) step();
        return true;
    }
};

// Enters map no as the map change does, centred on tile (x, y).
void enter(Map& map, int no, int x, int y) {
    map.init(Main::mapdt.at(no).get(), Main::getBitmapData(1), Main::getBitmapData(0), Main::getBitmapData(2),
             Main::masinf[0], Main::masinf[1], Main::MAP_INF.at(no)[Main::MI_LOOP] != 0, no);
    map.setPosCenterMas(x, y);
    map.paintAll();
}

class MapSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::loadSampleData()) << "the builder has not written the sample data";
        ASSERT_TRUE(test::loadTileSheets());
        scene.start();
    }
    const plat::Bitmap& screen() { return fd.game().getGrp()->getBitmapData(); }
    // Screen pixels (device) of logical rectangle (x, y, w, h) equal to src's at logical (sx, sy).
    static int differing(const plat::Bitmap& a, int x, int y, const plat::Bitmap& src, int sx, int sy, int w,
                         int h) {
        int n = 0;
        for (int j = 0; j < 2 * h; ++j)
            for (int i = 0; i < 2 * w; ++i)
                n += a.getPixel(2 * x + i, 2 * y + j) != src.getPixel(2 * sx + i, 2 * sy + j);
        return n;
    }
    static int countColour(const plat::Bitmap& b, int x, int y, int w, int h, uint32_t c) {
        int n = 0;
        for (int j = 2 * y; j < 2 * (y + h); ++j)
            for (int i = 2 * x; i < 2 * (x + w); ++i) n += b.getPixel(i, j) == c;
        return n;
    }
    void shot(const std::string& name) { EXPECT_FALSE(test::writePng(screen(), name).empty()) << name; }
    // The solid pixels of upper cell v, and how many of them the screen tile at logical (x, y)
    // does not show: wherever the roof is solid the roof shows, not what stands below it.
    std::pair<int, int> roofOver(int x, int y, int v) {
        const plat::Bitmap& upper = *Main::getBitmapData(2);
        int solid = 0, wrong = 0;
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i) {
                uint32_t s = upper.getPixel(2 * 16 * (v % 16) + i, 2 * 16 * (v / 16) + j);
                if (s >> 24 != 255) continue;
                ++solid;
                wrong += screen().getPixel(2 * x + i, 2 * y + j) != s;
            }
        return {solid, wrong};
    }

    test::FrameDriver fd;
    MapScene scene;
    Map& map = scene.map;
};

constexpr uint32_t BLACK = 0xFF000000u;

TEST_F(MapSceneTest, HomeCentredOnTheStartTile) {
    enter(map, 5, 17, 11);
    map.setVisible(true);
    fd.frame();
    shot("map_home.png");
    EXPECT_EQ(map.getWidth(), 20);
    EXPECT_EQ(map.getHeight(), 14);
    EXPECT_EQ(map.getViewX(), 80);
    EXPECT_EQ(map.getViewY(), -16);
    // The row above the map is black; the map starts below it.
    EXPECT_EQ(countColour(screen(), 0, 0, 240, 16, BLACK), 480 * 32);
    EXPECT_LT(countColour(screen(), 0, 16, 240, 16, BLACK), 480 * 32);
    // Tile (17, 11), meadow grass (38), at screen (192, 192): its cell of the plain sheet, pixel for pixel.
    ASSERT_EQ(map.getSou(0, 17, 11), 38);
    EXPECT_EQ(differing(screen(), 192, 192, *Main::getBitmapData(0), 96, 16, 16, 16), 0);
}

TEST_F(MapSceneTest, NarrowTowerIsCentredBetweenBlackBands) {
    enter(map, 3, 6, 10);
    map.setVisible(true);
    fd.frame();
    shot("map_tower.png");
    ASSERT_EQ(map.getWidth(), 12);
    EXPECT_EQ(map.getViewX(), -24);
    EXPECT_EQ(countColour(screen(), 0, 0, 24, 240, BLACK), 48 * 480);
    EXPECT_EQ(countColour(screen(), 216, 0, 24, 240, BLACK), 48 * 480);
    EXPECT_LT(countColour(screen(), 24, 0, 16, 240, BLACK), 32 * 480);
    EXPECT_LT(countColour(screen(), 200, 0, 16, 240, BLACK), 32 * 480);
    EXPECT_FALSE(map.isOkScrollView(1));
    EXPECT_FALSE(map.isOkScrollView(3));
}

TEST_F(MapSceneTest, WorldScrollStepsAcrossTheSeamMatchAFreshPaint) {
    enter(map, 0, 7, 7);
    map.setVisible(true);
    ASSERT_TRUE(map.isLoop());
    ASSERT_EQ(map.getViewX(), 0);
    bool scrolling = false;
    scene.step = [&] {
        if (scrolling) scrolling = !map.updateScroll();
    };
    fd.frame();
    // A 4-frame step to the right: 4, 8, 12, then 16, and it rests.
    ASSERT_TRUE(map.startScroll(1, 4));
    scrolling = true;
    std::vector<int> xs;
    for (int k = 0; k < 5; ++k) {
        fd.frame();
        xs.push_back(map.getViewX());
    }
    EXPECT_EQ(xs, (std::vector<int>{4, 8, 12, 16, 16}));
    EXPECT_FALSE(scrolling);

    // Steps in all four directions, across both seams, each checked against a fresh paint.
    Map fresh(240, 240, 256, 256, 96);
    enter(fresh, 0, 0, 0);
    const int dirs[] = {3, 3, 3, 0, 0, 1, 2, 2, 2, 3, 0, 1, 1, 1, 1, 2, 3, 0};
    int n = 0;
    for (int d : dirs) {
        ASSERT_TRUE(map.startScroll(d, 4));
        scrolling = true;
        for (int k = 0; k < 4; ++k) fd.frame();
        ASSERT_FALSE(scrolling);
        fresh.setPos(map.getViewX(), map.getViewY());
        fresh.paintAll();
        const plat::Bitmap& want = fresh.getShownGrp().getBitmapData();
        EXPECT_EQ(differing(screen(), 0, 0, want, 16, 16, 240, 240), 0)
            << "step " << n << " to " << map.getViewX() << ", " << map.getViewY();
        EXPECT_EQ(differing(map.getShownGrp().getBitmapData(), 16, 16, want, 16, 16, 240, 240), 0) << n;
        ++n;
    }
    // Round both seams and back.
    EXPECT_EQ(map.getViewX(), 16);
    EXPECT_EQ(map.getViewY(), 0);
    shot("map_world_seam.png");
}

TEST_F(MapSceneTest, WorldLakeBesideTheSeaAndTheBridge) {
    // The lake (225) and the sea (1) look alike but do not join.
    enter(map, 0, 36, 22);
    map.setVisible(true);
    fd.frame();
    shot("map_world_lake.png");
    ASSERT_EQ(map.getSou(0, 36, 22), 225);
    ASSERT_EQ(map.getSou(0, 37, 22), 1);
    const int sx = map.getScrPxFromMapPos(16 * 36), sy = map.getScrPyFromMapPos(16 * 22);
    ASSERT_EQ(sx, 112);
    const plat::Bitmap& autoTiles = *Main::getBitmapData(1);
    // Lake, top-right quarter: land above, sea beside: cell 0 of column 1.
    EXPECT_EQ(differing(screen(), sx + 8, sy, autoTiles, 16 + 8, 0, 8, 8), 0);
    // Sea, bottom-left quarter: sea below, lake beside: cell 16.
    EXPECT_EQ(differing(screen(), sx + 16, sy + 8, autoTiles, 16, 16 + 8, 8, 8), 0);
    EXPECT_FALSE(map.isTooreru(35, 22));

    // The bridge: walkers cross it, boats cannot pass under it.
    enter(map, 0, 22, 14);
    fd.frame();
    shot("map_world_bridge.png");
    const auto boat = Main::INF_SHIP[0].tipList();
    ASSERT_EQ(map.getSou(1, 22, 14), 14);
    EXPECT_TRUE(map.isTooreru(22, 14));
    EXPECT_FALSE(map.isTooreruGeo(22, 14, boat));
    EXPECT_TRUE(map.isTooreruGeo(21, 14, boat));
    EXPECT_FALSE(map.isTooreru(21, 14));
    // Drawn over the river: the middle of the bridge shows its planks.
    const plat::Bitmap& upper = *Main::getBitmapData(2);
    EXPECT_EQ(differing(screen(), 112 + 4, 112, upper, 16 * 14 + 4, 0, 8, 16), 0);
}

TEST_F(MapSceneTest, BrookvaleRoofHidesACharacterBehindIt) {
    enter(map, 1, 6, 1);
    map.setVisible(true);
    ASSERT_EQ(map.getSou(1, 6, 1), 17);
    ASSERT_TRUE(map.isTooreru(6, 1)) << "one walks behind a roof";
    // A stand-in for a character: a red square in tile (6, 1), below the overlap sprites.
    test::TestLayer chr([](JGraphics* g, int x, int y, test::TestLayer&) {
        g->setColor(JGraphics::RED);
        g->fillRect(x, y, 16, 16);
    });
    chr.init(map.getScrPxFromMapPos(96), map.getScrPyFromMapPos(16), 16, 16);
    chr.setRepeat(true);
    map.addChild(&chr, 100);
    fd.frame();
    shot("map_brookvale_in_front.png");
    const uint32_t RED = 0xFFFF0000u;
    EXPECT_EQ(countColour(screen(), 96, 16, 16, 16, RED), 32 * 32);
    MapProbe::addKasane(map, 6, 1);
    fd.frame();
    shot("map_brookvale_behind.png");
    const auto [solid, wrong] = roofOver(96, 16, 17);
    EXPECT_GT(solid, 32 * 24);
    EXPECT_EQ(wrong, 0);
    chr.delChild();
}

// The tower is 12 tiles wide: centred, its tiles sit 8 pixels off the view's tile grid, and a roof
// over a character must sit on its own tile all the same.
TEST_F(MapSceneTest, ARoofInTheNarrowTowerCoversItsOwnTile) {
    enter(map, 3, 6, 10);
    ASSERT_EQ(map.getSou(1, 2, 10), 255);
    ASSERT_TRUE(map.setSou(1, 17, 2, 10));  // a Brookvale roof piece on the floor beside the wall
    map.paintAll();
    map.setVisible(true);
    const int x = map.getScrPxFromMapPos(2 * 16), y = map.getScrPyFromMapPos(10 * 16);
    ASSERT_EQ(x % 16, 8);
    test::TestLayer chr([](JGraphics* g, int x, int y, test::TestLayer&) {
        g->setColor(JGraphics::RED);
        g->fillRect(x, y, 16, 16);
    });
    chr.init(x, y, 16, 16);
    chr.setRepeat(true);
    map.addChild(&chr, 100);
    MapProbe::addKasane(map, 2, 10);
    fd.frame();
    shot("map_tower_roof.png");
    const auto [solid, wrong] = roofOver(x, y, 17);
    EXPECT_GT(solid, 32 * 24);
    EXPECT_EQ(wrong, 0);
    chr.delChild();
}

}  // namespace
}  // namespace orv
