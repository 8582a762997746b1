// Leaving the looping world for a smaller map on the sample game: nothing of the world's picture stays
// on the screen, neither under the new map's name banner nor outside the new map's edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "scene/SceneField.h"
#include "support/FieldPlay.h"
#include "support/TextSupport.h"
#include "task/TaskAutoMsg.h"

namespace orv {
namespace {

constexpr uint32_t BLACK = 0xFF000000u;

// Device pixels (2 per logical pixel) of logical rectangle (x, y, w, h) that differ between a at
// (x, y) and b at (bx, by).
int differing(const plat::Bitmap& a, int x, int y, const plat::Bitmap& b, int bx, int by, int w, int h) {
    int n = 0;
    for (int j = 0; j < 2 * h; ++j)
        for (int i = 0; i < 2 * w; ++i)
            n += a.getPixel(2 * x + i, 2 * y + j) != b.getPixel(2 * bx + i, 2 * by + j);
    return n;
}

int notBlack(const plat::Bitmap& a, int x, int y, int w, int h) {
    int n = 0;
    for (int j = 2 * y; j < 2 * (y + h); ++j)
        for (int i = 2 * x; i < 2 * (x + w); ++i) n += a.getPixel(i, j) != BLACK;
    return n;
}

struct FieldMapChange : ::testing::Test {
    test::FieldPlay play;
    void SetUp() override {
        play.newGame();
        play.placeAt(0, 23, 20, 0);
        play.start();
        play.frame(60);
        ASSERT_EQ(Main::nowMap, 0);
    }
    void enter(int noMap, int x, int y) {
        Main::nowPosX = x;
        Main::nowPosY = y;
        SceneField::changeMap(noMap);
        play.frame(2);
        ASSERT_EQ(Main::nowMap, noMap);
    }
};

TEST_F(FieldMapChange, TheNameBannerShowsItsWindowAndThenTheNewMap) {
    Main::setVal(151, 0);
    enter(6, 0, 0);
    TaskAutoMsg* b = SceneField::getMsgMapNm();
    ASSERT_TRUE(b && b->isAlive());
    const plat::Bitmap& screen = play.screen();
    EXPECT_FALSE(test::writePng(screen, "field_cave_banner.png").empty());
    // Inside its frame the window is its skin, copied from the same position, apart from the text.
    const plat::Bitmap* skin = Main::getBitmapData(Main::NO_IMG_WIN);
    ASSERT_NE(skin, nullptr);
    const int inner = 2 * 232 * 2 * 20;
    EXPECT_LT(differing(screen, 4, 4, *skin, 4, 4, 232, 20), inner / 4);
    play.frame(50);
    EXPECT_FALSE(b->isAlive());
    // The band it covered shows the cave as the map painted it.
    EXPECT_EQ(differing(screen, 0, 0, SceneField::getMap()->getShownGrp().getBitmapData(), 16, 16, 240, 28),
              0);
}

TEST_F(FieldMapChange, OutsideASmallMapIsBlack) {
    struct Case {
        int map, x, y;
        int viewX, viewY;
    } cases[] = {
        {5, 17, 11, 80, -16},   // the cottage, one row short: a black row on top
        {71, 10, 10, 48, -32},  // the hall, two rows short, seen from below
        {3, 6, 10, -24, 48},    // the tower, 12 tiles wide: black bands left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        enter(0, 23, 20);
        play.frame(60);
        enter(c.map, c.x, c.y);
        play.frame(60);  // the banner is gone
        const Map& m = *SceneField::getMap();
        ASSERT_EQ(m.getViewX(), c.viewX);
        ASSERT_EQ(m.getViewY(), c.viewY);
        const plat::Bitmap& screen = play.screen();
        const int top = std::max(0, -c.viewY), left = std::max(0, -c.viewX);
        if (top > 0) EXPECT_EQ(notBlack(screen, 0, 0, 240, top), 0);
        if (left > 0) {
            EXPECT_EQ(notBlack(screen, 0, 0, left, 240), 0);
            EXPECT_EQ(notBlack(screen, 240 - left, 0, left, 240), 0);
        }
        // The map itself begins right there.
        EXPECT_GT(notBlack(screen, left, top, 240 - 2 * left, 16), 0);
    }
}

}  // namespace
}  // namespace orv
