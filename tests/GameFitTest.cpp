// Screen fit and pad layout on stages of many shapes, the soft-key labels, the embedded font and
// the promotion panel calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game.h"
#include "HostApi.h"
#include "Label.h"
#include "Main.h"
#include "pad/MvSoft.h"
#include "support/FakeText.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// A group's touch areas on the stage.
struct Extent {
    // Starting inside out lets the first corner replace all four bounds. A group with no touch
    // area keeps the infinities, so the position checks and isfinite() fail for it instead of
    // passing on a made-up zero.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

// Walks down the tree until it meets a child named "btn" and measures that child alone, so labels
// and other drawings beside it do not widen the extent. The caller's Extent is only ever grown,
// which lets one call gather a whole group.
void addAreas(plat::Container& c, Extent& e) {
    for (plat::Container* k : c.children()) {
        if (k->name() != "btn") {
            addAreas(*k, e);
            continue;
        }
        // The global matrix holds the scale and place of every ancestor, so the extent is in stage
        // coordinates and can be compared with the band edges directly.
        plat::Affine m = k->globalMatrix();
        double w = k->contentWidth(), h = k->contentHeight();
        // All four corners are mapped, because two opposite ones would not bound the area if a
        // matrix turned it.
        for (auto [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
            double x, y;
            m.apply(px, py, x, y);
            e.x0 = std::min(e.x0, x);
            e.y0 = std::min(e.y0, y);
            e.x1 = std::max(e.x1, x);
            e.y1 = std::max(e.y1, y);
        }
    }
}

class Fit : public ::testing::Test {
protected:
    // An unknown name gives back the untouched, infinite extent. This is also the state before the
    // first changeMuki2(), which is what builds the pad.
    Extent of(const char* name) {
        Extent e;
        plat::Container* g = drv.loop().stage().findByName(name);
        if (g) addAreas(*g, e);
        return e;
    }
    Extent cross() { return of(Game::NM_JOY_STICK); }
    Extent buttons() { return of(Game::NM_JOY_BTNS); }
    double V() { return 480 * drv.game().scaleX; }
    // Declared before the driver, so the fake text is in place when the driver is built and is
    // still there while the driver is torn down.
    test::FakeTextScope text;
    test::FrameDriver drv;
};

// Extents pass through several matrix products, so they are compared with this tolerance. Scales
// and view positions are compared as doubles directly.
constexpr double EPS = 1e-6;

TEST_F(Fit, TallStageUsesSixteenByNineAndTheBandBelowTheView) {
    drv.game().changeMuki2(6, 540, 1200);
    Game& g = drv.game();
    // The view is 480 units wide, so a width of 540 gives 540 / 480 = 1.125. The used area is 540
    // x 960, centred in 1200 with 120 left above and below; the square view ends at 120 + 540 =
    // 660.
    EXPECT_DOUBLE_EQ(g.scaleX, 1.125);
    EXPECT_DOUBLE_EQ(g.scaleY, 1.125);
    EXPECT_DOUBLE_EQ(g.x, 0);
    EXPECT_DOUBLE_EQ(g.y, 120);
    // Band from y = 660, 420 high; the groups are narrower than tall, so they are centred in it.
    Extent c = cross(), b = buttons();
    EXPECT_NEAR(c.x0, 0, EPS);
    EXPECT_NEAR(b.x1, 540, EPS);
    EXPECT_NEAR(c.cy(), 660 + 210, EPS);
    EXPECT_NEAR(b.cy(), 660 + 210, EPS);
    // Both groups must stay inside the band, which ends at 120 + 960 = 1080 and not at the stage's
    // own edge of 1200, and they must not overlap in the middle.
    EXPECT_GE(c.y0, 660 - EPS);
    EXPECT_LE(b.y1, 1080 + EPS);
    EXPECT_LT(c.x1, b.x0);
}

// One stage size and pattern with the scale and the view's top left corner expected for them.
struct Case {
    int w, h, ptn;
    double scale, viewX, viewY;
};

TEST_F(Fit, ViewPlacesAndScalesByPattern) {
    // Row one traced: a height of 360 gives 360 / 480 = 0.75, the 16:9 area is 640 wide and starts
    // at (800 - 640) / 2 = 80, and the 360 wide view is centred in it at 80 + 140 = 220. For 1000
    // x 480 the area is 853 wide from 73, whole numbers both, and the view stands against its
    // right edge. Patterns -1, 10 and 99 are outside 0 to 9 and must give the same place as 6.
    const std::vector<Case> cases{
        {800, 360, 2, 0.75, 220, 0}, {640, 360, 2, 0.75, 140, 0}, {360, 640, 6, 0.75, 0, 0},
        {600, 800, 6, 1, 60, 0},     {600, 800, 7, 1, 60, 0},     {800, 480, 0, 1, 320, 0},
        {800, 480, 3, 1, 320, 0},    {800, 480, 1, 1, 0, 0},      {800, 480, 4, 1, 0, 0},
        {800, 360, 8, 0.75, 220, 0}, {800, 360, 9, 0.75, 220, 0}, {1000, 480, 0, 1, 73 + 853 - 480, 0},
        {600, 800, -1, 1, 60, 0},    {600, 800, 10, 1, 60, 0},    {600, 800, 99, 1, 60, 0},
    };
    for (const Case& c : cases) {
        drv.game().changeMuki2(c.ptn, c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " pattern " + std::to_string(c.ptn));
        EXPECT_DOUBLE_EQ(drv.game().scaleX, c.scale);
        EXPECT_DOUBLE_EQ(drv.game().x, c.viewX);
        EXPECT_DOUBLE_EQ(drv.game().y, c.viewY);
    }
}

TEST_F(Fit, TwoBandsBesideACentredView) {
    // 800 x 360: used area 640 x 360 from x = 80; bands 140 wide from 80 and 580.
    drv.game().changeMuki2(2, 800, 360);
    Extent c = cross(), b = buttons();
    EXPECT_NEAR(c.x0, 80, EPS);
    // Touching both edges of the band shows that the group is scaled to the band's width of (640 -
    // 360) / 2 = 140, while its foot stays on the lower edge of the stage.
    EXPECT_NEAR(c.x1, 220, EPS);
    EXPECT_NEAR(b.x0, 580, EPS);
    EXPECT_NEAR(b.x1, 720, EPS);
    EXPECT_NEAR(c.y1, 360, EPS);
    EXPECT_NEAR(b.y1, 360, EPS);
    // 8 and 9 exchange the groups.
    drv.game().changeMuki2(9, 800, 360);
    // Same bands as before, so a layout run on an existing pad must move the groups fully and keep
    // nothing from the earlier placement.
    EXPECT_NEAR(buttons().x0, 80, EPS);
    EXPECT_NEAR(cross().x0, 580, EPS);
    EXPECT_NEAR(cross().y1, 360, EPS);
}

TEST_F(Fit, UprightPatternsPutTheCrossLeftExceptSeven) {
    // 600 x 800: band from 480, 320 high; the groups fill its width and keep its top.
    for (int ptn : {6, -1, 10, 99}) {
        drv.game().changeMuki2(ptn, 600, 800);
        Extent c = cross(), b = buttons();
        EXPECT_NEAR(c.x0, 0, EPS) << ptn;
        EXPECT_NEAR(b.x1, 600, EPS) << ptn;
        EXPECT_NEAR(c.y0, 480, EPS) << ptn;
        // The band is wider than the groups' own shape, so they are stretched to both its top at
        // 480 and its foot at 800.
        EXPECT_NEAR(c.y1, 800, EPS) << ptn;
        EXPECT_NEAR(b.y0, 480, EPS) << ptn;
    }
    drv.game().changeMuki2(7, 600, 800);
    EXPECT_NEAR(cross().x1, 600, EPS);
    EXPECT_NEAR(buttons().x0, 0, EPS);
}

// With a single band both groups share it, one above the other: the buttons start at the top and
// the cross stands on the bottom. To make room, Enter is pressed down to the height of a soft key.
TEST_F(Fit, OneBandBesideTheViewSquashesEnter) {
    drv.game().changeMuki2(0, 800, 480);  // view right, band 320 wide on the left
    // The pad does not exist before the first layout, and the pointer is followed two lines below,
    // so a missing key has to end the test here.
    ASSERT_NE(Game::softs[0], nullptr);
    // Button containers are named by a prefix and the logical key number; 0 is Enter. The pointer
    // is used again after two more layouts, which works because a layout moves the existing
    // buttons and does not build new ones.
    plat::Container* ent = drv.loop().stage().findByName(Game::NM_BTN + std::string("0"));
    double softH = Game::softs[0]->getBtn().contentHeight();
    // contentHeight() is the unscaled height, so the squash shows as the container's scaleY times
    // that height.
    EXPECT_DOUBLE_EQ(ent->scaleY * ent->getChildByName("btn")->contentHeight(), softH);
    Extent c = cross(), b = buttons();
    EXPECT_NEAR(b.x0, 0, EPS);
    EXPECT_NEAR(b.x1, 320, EPS);
    EXPECT_NEAR(b.y0, 0, EPS);
    EXPECT_NEAR(c.x0, 0, EPS);
    EXPECT_NEAR(c.y1, 480, EPS);
    // The other side: band from 480, cross against its right edge.
    drv.game().changeMuki2(4, 800, 480);
    EXPECT_NEAR(buttons().x0, 480, EPS);
    EXPECT_NEAR(cross().x1, 800, EPS);
    // Every other pattern gives Enter its own height back.
    drv.game().changeMuki2(2, 800, 480);
    // The factor is set afresh by each layout. If it were multiplied in, Enter would get smaller
    // with every turn of the screen.
    EXPECT_DOUBLE_EQ(ent->scaleY, 1);
}

// The pad is laid out and measured for sizes where a width, a height or a band is zero or
// negative. One division by such a value would put infinity or NaN into the transforms and so into
// the touch areas.
TEST_F(Fit, TinyAndEmptyStagesDivideByNothing) {
    for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {0, 600}, {600, 0}, {-5, -5}, {1, 1000}}) {
        for (int ptn : {0, 2, 6}) {
            drv.game().changeMuki2(ptn, w, h);
            Game& g = drv.game();
            EXPECT_TRUE(std::isfinite(g.scaleX) && std::isfinite(g.x) && std::isfinite(g.y)) << w << "x" << h;
            Extent c = cross(), b = buttons();
            // One sum is enough for the four bounds: an infinity or a NaN in any of them makes the
            // sum infinite or NaN, and opposite infinities add up to NaN.
            EXPECT_TRUE(std::isfinite(c.x0 + c.y1 + b.x0 + b.y1)) << w << "x" << h << " pattern " << ptn;
        }
    }
    drv.game().changeMuki2(6, 0, 0);
    // An empty stage gives a scale of exactly zero, not a small positive one.
    EXPECT_EQ(drv.game().scaleX, 0);
}

TEST_F(Fit, InitFitCentresAtTheTop) {
    drv.game().initFit(600, 1000);
    // 600 / 480 = 1.25, and the view then fills the width, which leaves x at 0.
    EXPECT_DOUBLE_EQ(drv.game().scaleX, 1.25);
    EXPECT_DOUBLE_EQ(drv.game().x, 0);
    drv.game().initFit();  // the stage: 480 x 720
    // 0.9 makes the view 432 wide, and (480 - 432) / 2 = 24 centres it. The height limits the size
    // here, since the width alone would allow a scale of 1.
    EXPECT_DOUBLE_EQ(drv.game().scaleX, 0.9);
    EXPECT_DOUBLE_EQ(drv.game().x, 24);
    EXPECT_DOUBLE_EQ(drv.game().y, 0);
}

TEST_F(Fit, LabelsKeepTheirProportionsOnTheStage) {
    drv.game().changeMuki2(6, 600, 800);
    plat::Container* btns = drv.loop().stage().findByName(Game::NM_JOY_BTNS);
    // The stage must stretch the group unevenly for this test to mean anything; with equal factors
    // an uncorrected label would pass too.
    ASSERT_GT(btns->scaleX, btns->scaleY);
    plat::Label& t = Game::softs[0]->getTxt();
    // The label's own scale has to undo the uneven stretch, so the products of both levels are
    // compared and not the label's factors alone.
    EXPECT_NEAR(t.scaleX * btns->scaleX, t.scaleY * btns->scaleY, EPS);
    // Centred on the button's origin.
    EXPECT_NEAR(t.x + t.contentWidth() * t.scaleX / 2, 0, EPS);
}

TEST_F(Fit, SoftKeyLabelsAreSqueezedToTheButtonWidthOnly) {
    EXPECT_EQ(Game::softs[0], nullptr);
    // The soft keys are static and null until the first layout, so the calls that label and clear
    // them must accept that state.
    Game::setSoftKey1("OK");  // no pad yet: nothing happens
    Game::clearSoftKey();
    EXPECT_EQ(Game::selectedSoft, -1);
    drv.game().changeMuki2(6, 600, 800);
    // The reference is held over the second layout below, which relies on the same key objects
    // being laid out again.
    MvSoft& s = *Game::softs[0];
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.wBase, s.getBtn().contentWidth());
    Game::setSoftKey1("OK");
    EXPECT_TRUE(s.visible);
    // The horizontal scale of an unsqueezed label. It is the value a short text must return to
    // after a long one has been squeezed.
    const double base = s.svTextScaleX;
    EXPECT_GT(base, 0);
    EXPECT_DOUBLE_EQ(s.getTxt().scaleX, base);
    EXPECT_EQ(s.getTxt().text(), "OK");
    Game::setSoftKey1("A LABEL MUCH TOO LONG");
    // The squeeze changes the horizontal scale until the drawn width equals wBase, the unscaled
    // button width.
    EXPECT_NEAR(s.getTxt().contentWidth() * s.getTxt().scaleX, s.wBase, EPS);
    // A later layout does not squeeze again; the next label goes back to the base scale.
    drv.game().changeMuki2(2, 800, 480);
    Game::setSoftKey1("OK");
    EXPECT_DOUBLE_EQ(s.getTxt().scaleX, base);
    Game::setSoftKey2("X");
    EXPECT_TRUE(Game::softs[1]->visible);
    EXPECT_EQ(Game::softLabels[0], "OK");
    EXPECT_EQ(Game::softLabels[1], "X");
    // Set away from -1 first, so that the check below sees clearSoftKey() reset the selection as
    // well as both texts and both keys.
    Game::selectedSoft = 1;
    Game::clearSoftKey();
    EXPECT_EQ(Game::selectedSoft, -1);
    EXPECT_FALSE(Game::softLabels[0] || Game::softLabels[1]);
    EXPECT_FALSE(Game::softs[0]->visible);
    EXPECT_FALSE(Game::softs[1]->visible);
}

TEST_F(Fit, PadWithoutAHostPressesThroughTheFacade) {
    drv.game().changeMuki2(6, 600, 800);
    // Without a host the pad's buttons feed the key state themselves, and the isPressed queries
    // must answer from it.
    Game::setHostApi(nullptr);
    plat::Stage& st = drv.loop().stage();
    st.setTouchPoints(true);
    // Gives the stage position of the middle of button k's touch area, so the touches follow the
    // layout and need no fixed coordinates.
    auto centre = [&](int k, double& x, double& y) {
        plat::Container* b = st.findByName(Game::NM_BTN + std::to_string(k))->getChildByName("btn");
        b->globalMatrix().apply(b->contentWidth() / 2.0, b->contentHeight() / 2.0, x, y);
    };
    double x, y, x2, y2;
    // Logical key 4 is Left and 3 is Down.
    centre(4, x, y);
    centre(3, x2, y2);
    st.touchBegin(0, x, y);
    drv.frame();
    EXPECT_TRUE(Game::isPressedLeft());
    st.touchMove(0, x2, y2);  // out of Left, over Down
    drv.frame();
    // A release is seen one snapshot after the press it ends.
    EXPECT_TRUE(Game::isPressedLeft());
    EXPECT_TRUE(Game::isPressedDown());
    drv.frame();
    EXPECT_FALSE(Game::isPressedLeft());
    EXPECT_TRUE(Game::isPressedDown());
    st.touchEnd(0, x2, y2);
    centre(0, x, y);
    st.touchBegin(1, x, y);
    st.touchEnd(1, x, y);  // a tap within one frame
    drv.frame();
    // Press and release both came before the snapshot, so the tap must be kept for one frame or a
    // quick touch would be lost.
    EXPECT_TRUE(Game::isPressedEnter());
    drv.frame();
    EXPECT_FALSE(Game::isPressedEnter());
    EXPECT_FALSE(Game::isPressedDown());
}

TEST_F(Fit, EmbeddedFontOnlyWhenLoadedAndNamed) {
    drv.game().changeMuki2(6, 600, 800);
    plat::Label& t = Game::softs[0]->getTxt();
    Game::nmFont = "Umekomi";
    // The font choice is made when a label is set, so the text is set again after each change to
    // see its effect. It takes all three of a font name, the loaded flag and the run's mvFont
    // parameter.
    Game::setSoftKey1("A");
    EXPECT_FALSE(t.format().embedded);  // nothing loaded
    Game::loadedFont = true;
    Game::setSoftKey1("A");
    EXPECT_FALSE(t.format().embedded);  // the run names no font
    Game::PARAMS["mvFont"] = "1";
    Game::setSoftKey1("A");
    EXPECT_TRUE(t.format().embedded);
    EXPECT_EQ(t.format().name, "Umekomi");
    // Never registered: the label shows nothing and the trace names the font.
    EXPECT_EQ(t.contentWidth(), 0);
    ASSERT_FALSE(drv.host().traces.empty());
    EXPECT_NE(drv.host().traces.back().find("\"Umekomi\" is not registered"), std::string::npos);
    // Registered, the label draws with it.
    text.text.fontName = "Umekomi";
    text.text.registerFont(test::FakeText::fontBytes());
    Game::setSoftKey1("AB");
    // Looks at the latest spec the fake text received, which proves that the name reaches the text
    // drawing and not just the label's format.
    EXPECT_EQ(text.text.specs.back().name, "Umekomi");
    EXPECT_GT(t.contentWidth(), 0);
    // Both are static and outlive this test's driver, so they are put back for the tests that run
    // later.
    Game::loadedFont = false;
    Game::nmFont.clear();
}

// Records the calls in order in one list, so the test can check the sequence as well as the calls.
struct PrHost : test::RecordingHost {
    std::vector<std::string> calls;
    void setViewAd(bool show) override { calls.push_back(show ? "show" : "hide"); }
    void reloadAd() override { calls.push_back("reload"); }
};

TEST_F(Fit, PromotionPanelGoesThroughTheHost) {
    EXPECT_FALSE(drv.game().getPr().visible);
    Game::startPr();  // no host attached: nothing
    PrHost h;
    drv.game().setRoot(&h);
    Game::startPr(3);
    Game::stopPr();
    Game::reloadPr();
    EXPECT_EQ(h.calls, (std::vector<std::string>{"show", "hide", "reload"}));
    // The host is a local of this test while the game lives on in the fixture, so it must be
    // detached before it goes out of scope.
    drv.game().setRoot(nullptr);
}

}  // namespace
}  // namespace orv
