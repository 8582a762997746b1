// Picture layers on the fast and the transformed path: source rectangles, zoom, mirror, rotation,
// the clip test of transformed pictures and a missing picture.
#include <gtest/gtest.h>

#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "layer/LayerImg.h"

namespace orv {
namespace {

constexpr uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, Y = 0xFFFFFF00u, K = 0xFF000000u;

// A 24 x 24 logical picture with one colour per quadrant: red, green above, blue, yellow below.
plat::Bitmap quadrants() {
    plat::Bitmap b(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) b.setPixel(x, y, y < 24 ? (x < 24 ? R : G) : (x < 24 ? B : Y));
    return b;
}

struct Img : ::testing::Test {
    JGraphics g{240, 240};
    plat::Bitmap pic = quadrants();
    LayerImg img;
    void SetUp() override {
        Layer::make(50);
        Main::logs.clear();
        clearScreen();
        img.setImgSrc(&pic);
        img.init(100, 100, 24, 24);
    }
    void clearScreen() {
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
    }
    void paint() {
        img.repaint();
        Layer::paintSprite(&g);
    }
    // The pixel at the centre of logical pixel (x, y).
    uint32_t at(int x, int y) const { return g.getBitmapData().getPixel(2 * x + 1, 2 * y + 1); }
};

TEST_F(Img, PlainCopyTakesTheSourceRectangle) {
    img.setSize(12, 24);
    img.setPosSrc(12, 0);
    img.start();
    EXPECT_FALSE(img.isTransformed());
    paint();
    EXPECT_EQ(at(100, 100), G);
    EXPECT_EQ(at(111, 123), Y);
    EXPECT_EQ(at(112, 100), K);
}

TEST_F(Img, ZoomCentresThePictureOnItsBox) {
    img.setZoom(200, 200);
    img.start();
    EXPECT_EQ(img.getZoomX(), 200);
    EXPECT_EQ(img.getZoomW(), 48);
    paint();
    EXPECT_EQ(at(88, 88), R);
    EXPECT_EQ(at(135, 135), Y);
    EXPECT_EQ(at(87, 88), K);
    EXPECT_EQ(at(136, 135), K);
}

TEST_F(Img, MirrorAndQuarterTurn) {
    img.setZoom(-100, 100);
    img.start();
    paint();
    EXPECT_EQ(at(100, 100), G);
    EXPECT_EQ(at(123, 100), R);
    EXPECT_EQ(at(100, 123), Y);
    EXPECT_EQ(at(99, 100), K);
    EXPECT_EQ(at(124, 100), K);
    clearScreen();
    img.clear();
    img.setAngle(90);
    paint();
    // Clockwise about the centre: the top-left quadrant goes to the top right.
    EXPECT_EQ(at(118, 105), R);
    EXPECT_EQ(at(105, 105), B);
    EXPECT_EQ(at(118, 118), G);
    EXPECT_EQ(at(105, 118), Y);
}

TEST_F(Img, ClearReturnsToTheFastPathKeepingPictureAndOffset) {
    img.setPosSrc(3, 4);
    img.setZoom(50, 150);
    img.setAngle(30);
    img.setCol(1, 2, 3, -160);
    EXPECT_EQ(img.getAlpha(), -160);
    img.clear();
    EXPECT_FALSE(img.isTransformed());
    EXPECT_EQ(img.getImgSrc(), &pic);
    EXPECT_EQ(img.getPosSrcX(), 3);
    EXPECT_EQ(img.getPosSrcY(), 4);
}

TEST_F(Img, TransformedPictureUnderABandIsSkippedWhole) {
    Layer win;
    win.init(0, 160, 240, 80);
    img.setPos(100, 150);
    img.startPrio(10);  // above the backdrop's priority 0, which no band cuts
    win.startPrio(100);
    win.startClip();
    ASSERT_GE(win.getClipNo(), 0);
    paint();
    EXPECT_EQ(at(100, 159), R);  // the plain copy stops at the band's edge
    EXPECT_EQ(at(100, 160), K);
    clearScreen();
    img.setAlpha(-1);
    paint();
    EXPECT_EQ(at(100, 150), K);
    // The test takes the child's painted position: under the band through its parent only.
    clearScreen();
    img.del();
    Layer oya;
    oya.init(0, 40, 240, 10);
    oya.makeChilds(2);
    img.setPos(100, 100);
    oya.addChild(&img, 0);
    oya.start();
    oya.changePrio(50);
    Layer::paintSprite(&g);
    EXPECT_EQ(at(100, 145), K);
    clearScreen();
    img.setPos(100, 60);
    oya.repaint();
    Layer::paintSprite(&g);
    EXPECT_EQ(at(100, 100), 0xFFFE0000u);  // drawn, one step of alpha less
}

TEST_F(Img, NullPictureLeavesItsBreadcrumbAndDrawsNothing) {
    img.setImgSrc(nullptr);
    EXPECT_EQ(Main::getLogs(), "<LayerImg#setImgSrc> null,");
    img.start();
    paint();
    img.setZoom(200, 200);
    paint();
    EXPECT_EQ(at(100, 100), K);
    EXPECT_EQ(at(88, 88), K);
}

}  // namespace
}  // namespace orv
