// Label layers: centred on x by the label measure, with a black shadow one pixel right and down.
#include <gtest/gtest.h>

#include "JGraphics.h"
#include "Layer.h"
#include "layer/LayerText.h"
#include "support/FakeText.h"

namespace orv {
namespace {

// Exact metrics; labelW, when set, is the width of every text in the default font (the label
// measure).
struct LabelText : test::FakeText {
    int labelW = -1;
    int width(const plat::FontSpec& f, std::string_view t) override {
        return f.name.empty() && labelW >= 0 ? labelW : FakeText::width(f, t);
    }
};

struct Label : ::testing::Test {
    LabelText text;
    plat::TextEngine* saved = plat::env().text;
    JGraphics g{240, 240};
    const plat::Bitmap& b = g.getBitmapData();
    void SetUp() override {
        plat::env().text = &text;
        Layer::make(50);
        g.setColor(JGraphics::BLUE);
        g.fillRect(0, 0, 240, 240);
    }
    void TearDown() override { plat::env().text = saved; }
};

TEST_F(Label, CentredWithAShadowAndTheSizeRestored) {
    LayerText label("ABCD", JGraphics::YELLOW, 10);
    label.init(120, 50, 0, 0);
    label.start();
    EXPECT_EQ(label.getTextSize().width, 40);
    Layer::paintSprite(&g);
    // Measured as labels are (40 wide), so the text starts at 100; drawn at size 10 it is 33 wide.
    const int top = 100, mid = 110;
    EXPECT_EQ(b.getPixel(199, mid), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel(200, mid), 0xFFFFFF00u);
    EXPECT_EQ(b.getPixel(265, mid), 0xFFFFFF00u);
    EXPECT_EQ(b.getPixel(266, mid), 0xFF000000u);
    EXPECT_EQ(b.getPixel(220, top + 20), 0xFF000000u);
    EXPECT_EQ(b.getPixel(220, top + 22), 0xFF0000FFu);
    EXPECT_EQ(text.specs.back().px, 20);
    // The next text is back at the default size.
    g.drawString("A", 0, 0);
    EXPECT_EQ(text.specs.back().px, 24);
}

TEST_F(Label, AnOddWidthIsCentredOnTheHalfTruncated) {
    // 41 wide at x0 = 120: 120 - 20.5 truncated is 99.
    text.labelW = 41;
    LayerText label("A", JGraphics::YELLOW, 0);
    label.init(120, 50, 0, 0);
    label.start();
    Layer::paintSprite(&g);
    EXPECT_EQ(b.getPixel(197, 110), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel(198, 110), 0xFFFFFF00u);
}

}  // namespace
}  // namespace orv
