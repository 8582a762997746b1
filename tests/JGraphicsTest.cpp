// The graphics port: every argument times 2, dimming at setColor, squeezing, the clip of image copies
// and the renderer choice.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "support/FakeText.h"
#include "support/FrameDriver.h"
#include "support/PaintFixture.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

using G = JGraphics;

// Opaque black serves twice: as the default ink that bbox looks for, and as the alpha part that is
// combined with a coded pixel's number.
constexpr uint32_t OP = 0xFF000000u;

// Bounding box of the pixels of colour c: x0, y0, x1, y1 (exclusive), or all -1.
std::array<int, 4> bbox(const plat::Bitmap& b, uint32_t c) {
    // The minimum starts at the far edge and the maximum at -1, so the first match replaces all
    // four and a right edge still negative at the end means that no pixel had the colour.
    std::array<int, 4> r{b.width(), b.height(), -1, -1};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.getPixel(x, y) == c) {
                r[0] = std::min(r[0], x);
                r[1] = std::min(r[1], y);
                // The right and bottom edges are one past the last match, so a single pixel at (5,
                // 7) gives {5, 7, 6, 8} and width is r[2] - r[0].
                r[2] = std::max(r[2], x + 1);
                r[3] = std::max(r[3], y + 1);
            }
    if (r[2] < 0) return {-1, -1, -1, -1};
    return r;
}

using test::coded;

// Gives each test a fresh 240 x 240 port, 480 x 480 pixels, with the fake text renderer in place.
// The order of the members matters: fake is constructed before g and destroyed after it. Language
// 1 is set for the test and 0 put back, because Main::lang is shared by the whole program.
struct Port : ::testing::Test {
    test::FakeTextScope fake;
    G g{240, 240};
    // A reference, not a copy, so the checks read the pixels as they stand after the latest draw.
    const plat::Bitmap& b = g.getBitmapData();
    void SetUp() override { Main::lang = 1; }
    void TearDown() override { Main::lang = 0; }
};

TEST_F(Port, MadeWhiteAtTwiceItsSize) {
    EXPECT_EQ(g.getWidth(), 480);
    EXPECT_EQ(g.getHeight(), 480);
    EXPECT_EQ(b.getPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel(479, 479), 0xFFFFFFFFu);
    EXPECT_EQ(g.getColor(), G::BLACK);
    EXPECT_FALSE(g.hasClip());
    // A height of 0 is accepted and stays 0 after doubling, while the odd width 3 becomes 6.
    G odd(3, 0);
    EXPECT_EQ(odd.getWidth(), 6);
    EXPECT_EQ(odd.getHeight(), 0);
}

TEST_F(Port, ColourNumbersAndNames) {
    // Numbers 0 to 16 have a colour of their own; those on either side, here -1 and 17, fall back
    // to the colour of number 0.
    EXPECT_EQ(G::getColorOfNo(-1), 0x8888FF);
    EXPECT_EQ(G::getColorOfNo(17), 0x8888FF);
    EXPECT_EQ(G::getColorOfNo(0), 0x8888FF);
    EXPECT_EQ(G::getColorOfNo(16), 0x660000);
    EXPECT_EQ(G::getColorOfNo(14), G::WHITE);
    EXPECT_EQ(G::getColorOfNo(11), G::RED);
    EXPECT_EQ(G::getColorOfRGB(0x12, 0x34, 0x56), 0x123456);
    // The parts are shifted and then added: 1 * 0x10000 plus 0x100 * 0x100 carries into red as
    // 0x20000, where a bitwise or would give 0x10000.
    EXPECT_EQ(G::getColorOfRGB(1, 0x100, 0), 0x20000);  // the parts are not masked
    g.setColorOfRGB2({0xAA, 0xBB, 0xCC});
    EXPECT_EQ(g.getColor(), 0xAABBCC);
}

TEST_F(Port, DimmingAtSetColorOnlyForText) {
    // The factor is a percentage applied to each colour part and truncated: 255 * 0.65 = 165.75
    // becomes 165, which is 0xA5.
    g.setParCol(65);
    g.setColorOfName(G::WHITE);
    EXPECT_EQ(g.getColor(), 0xFFFFFF);
    EXPECT_EQ(g.getTextColor(), 0xA5A5A5);
    g.setColor(0x102030);
    EXPECT_EQ(g.getTextColor(),
              (10 << 16) | (20 << 8) | 31);  // 0x10*0.65=10.4, 0x20*0.65=20.8, 0x30*.65=31.2
    g.setParCol(100);
    EXPECT_EQ(g.getTextColor(), (10 << 16) | (20 << 8) | 31);  // a later factor changes nothing set
    // The new factor of 100 takes effect here, because the dimmed text colour is worked out when a
    // colour is set and not when the factor is.
    g.setColor(G::WHITE);
    EXPECT_EQ(g.getTextColor(), 0xFFFFFF);

    g.setParCol(65);
    g.setColor(G::WHITE);
    g.fillRect(0, 0, 10, 10);
    g.drawString("ab", 0, 20);
    EXPECT_EQ(b.getPixel(5, 5), 0xFFFFFFFFu);
    // The text starts at logical y 20, pixel row 40, and its fake glyphs are solid blocks 20 x 24
    // pixels, so (5, 45) lies inside the first one.
    EXPECT_EQ(b.getPixel(5, 45), 0xFFA5A5A5u);
}

TEST_F(Port, FillsLinesAndOutlinesInViewPixels) {
    g.setColor(G::RED);
    g.fillRect(10, 20, 5, 5);
    EXPECT_EQ(bbox(b, 0xFFFF0000u), (std::array<int, 4>{20, 40, 30, 50}));
    // Zero and negative sizes draw nothing; a fill past the edges is cut.
    g.setColor(G::BLUE);
    g.fillRect(50, 50, 0, 10);
    g.fillRect(50, 50, -5, 10);
    EXPECT_EQ(bbox(b, 0xFF0000FFu)[0], -1);
    // Logical 230 and 235 become pixels 460 and 470, and the far corner is cut at the 480 pixel
    // edge.
    g.fillRect(230, 235, 100, 100);
    EXPECT_EQ(bbox(b, 0xFF0000FFu), (std::array<int, 4>{460, 470, 480, 480}));
    // From -10, a size of 11 reaches logical 1, so pixels 0 and 1 are filled and pixel 2 stays
    // white.
    g.fillRect(-10, -10, 11, 11);
    EXPECT_EQ(b.getPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel(2, 2), 0xFFFFFFFFu);

    g.setColor(G::GREEN);
    // The outline runs through the far corner: 100 + 10 gives pixel column 220 and 100 + 5 gives
    // row 210, both drawn, hence the exclusive edges 221 and 211. A filled rectangle of the same
    // size would end at 220 and 210.
    g.drawRect(100, 100, 10, 5);
    EXPECT_EQ(bbox(b, 0xFF00FF00u), (std::array<int, 4>{200, 200, 221, 211}));
    EXPECT_EQ(b.getPixel(210, 205), 0xFFFFFFFFu);  // hollow
    g.setColor(G::BLACK);
    // Both ends are drawn and the line is one pixel thick, not two: columns 0 to 10 on row 300.
    g.drawLine(0, 150, 5, 150);
    EXPECT_EQ(bbox(b, OP), (std::array<int, 4>{0, 300, 11, 301}));
}

TEST_F(Port, AlphaFillsBlend) {
    g.setColor(G::BLACK);
    g.fillRectA(0, 0, 4, 4, 0.5);
    // 0.5 * 255 = 127.5 is rounded to 128, and black at 128 over white leaves 255 - 128 = 127, or
    // 0x7F.
    EXPECT_EQ(b.getPixel(0, 0), 0xFF7F7F7Fu);  // alpha 128 of 255
    g.fillRectA(10, 0, 4, 4, 0);
    EXPECT_EQ(b.getPixel(20, 0), 0xFFFFFFFFu);
    g.fillRectA(10, 0, 4, 4, 1);
    EXPECT_EQ(b.getPixel(20, 0), OP);
    g.setColor(G::RED);
    g.drawRect(30, 30, 2, 2, 0.5);
    // The two sides that meet at the corner must not both blend there; a second pass would take
    // green and blue from 0x7F down to about 0x3F.
    EXPECT_EQ(b.getPixel(60, 60), 0xFFFF7F7Fu);  // the corner is blended once
}

TEST_F(Port, SqueezedTextWidthAndPlacement) {
    const std::string ten = "0123456789";  // 100 logical pixels with the fake metrics
    EXPECT_EQ(g.stringWidth(ten), 100);
    // The last argument is the greatest width in logical pixels. Text of 100 is squeezed to 80 and
    // that width is returned; the pixels span 160, while the height stays 24.
    EXPECT_EQ(g.drawStringW(ten, 0, 0, 80), 80);
    EXPECT_EQ(bbox(b, OP), (std::array<int, 4>{0, 0, 160, 24}));
    // A limit wider than the text does not stretch it, so the natural width 100 comes back and the
    // ink ends at pixel 200.
    EXPECT_EQ(g.drawStringW(ten, 0, 50, 120), 100);
    EXPECT_EQ(bbox(b, OP)[2], 200);
    // The product of width and factor is truncated.
    EXPECT_EQ(g.drawStringW(ten, 0, 100, 33), 33);

    G c(240, 240);
    std::string five = "01234";  // 50 wide
    // Half the spare width is truncated: (75 - 50) / 2 = 12, so the text starts at 10 + 12 = 22,
    // pixel 44, and ends 100 pixels later.
    c.drawStringCenter(five, 10, 0, 75);
    EXPECT_EQ(bbox(c.getBitmapData(), OP), (std::array<int, 4>{44, 0, 144, 24}));  // x + 12
    G r(240, 240);
    // The whole spare width goes to the left: 10 + (75 - 50) = 35, pixel 70.
    r.drawStringRight(five, 10, 0, 75);
    EXPECT_EQ(bbox(r.getBitmapData(), OP), (std::array<int, 4>{70, 0, 170, 24}));
    G s(240, 240);
    s.drawStringRight(ten, 10, 0, 50);  // squeezed to 50, so it starts at x
    EXPECT_EQ(bbox(s.getBitmapData(), OP), (std::array<int, 4>{20, 0, 120, 24}));
}

TEST_F(Port, NullTextsAndPicturesDrawNothing) {
    // The cast gives the null the type of a C string argument; the calls below must return, with
    // width 0 where they measure.
    EXPECT_EQ(g.drawStringW(static_cast<const char*>(nullptr), 0, 0, 50), 0);
    g.drawString(static_cast<const char*>(nullptr), 0, 0);
    g.drawStringCenter(static_cast<const char*>(nullptr), 0, 0, 50);
    g.drawStringRight(static_cast<const char*>(nullptr), 0, 0, 50);
    g.drawImage(nullptr, 0, 0);
    g.drawImageRange(nullptr, 0, 0, 0, 0, 10, 10);
    g.drawImageEx(nullptr, 0, 0, 0, 0, 10, 10, 2, 2, 1, 0, 0, 0, 0);
    EXPECT_EQ(bbox(b, OP)[0], -1);
    EXPECT_EQ(g.stringWidth(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(g.drawStringW("", 0, 0, 50), 0);
}

TEST_F(Port, TextIsNeverClipped) {
    // The clip lies wholly below the text, yet all three glyphs, 3 x 20 pixels, must appear.
    g.setClip(0, 100, 10, 10);
    g.drawString("abc", 0, 0);
    EXPECT_EQ(bbox(b, OP), (std::array<int, 4>{0, 0, 60, 24}));
}

TEST_F(Port, SizesAndFonts) {
    g.setFontSize(10);
    EXPECT_EQ(g.stringWidth("ab"), 16);  // 2 x (20 x 5 / 6) / 2
    // The fake records the font of each request in specs; emptying it first means the entry read
    // below comes from the stringHeight call.
    fake.text.specs.clear();
    g.stringHeight();
    EXPECT_EQ(fake.text.specs.back().px, 20);
    EXPECT_EQ(fake.text.specs.back().name, plat::FONT_DEVICE_MONO);
    EXPECT_EQ(g.stringHeight(), 12);  // (20 + 4) / 2
    g.setFontSizeDefo();
    EXPECT_EQ(g.stringWidth("ab"), 20);
    g.setFont("Emb", true);
    g.stringWidth("ab");
    EXPECT_EQ(fake.text.specs.back().name, "Emb");
    EXPECT_TRUE(fake.text.specs.back().embedded);
    g.resetFont();
    g.stringWidth("ab");
    EXPECT_EQ(fake.text.specs.back().name, plat::FONT_DEVICE_MONO);
    EXPECT_FALSE(fake.text.specs.back().embedded);
    // The static measure uses the default font at 12, whatever the size argument.
    EXPECT_EQ(G::getFontLen("abc", 30), 30);
    EXPECT_EQ(fake.text.specs.back().name, "");
    EXPECT_EQ(fake.text.specs.back().px, 12);
    // The static measures neither double the size nor halve the result: at 12 pixels a glyph is 12
    // * 5 / 6 = 10 wide, so three make 30, and the height is 12 + 4 = 16.
    EXPECT_EQ(G::getFontLabel("abc").height, 16);
}

TEST_F(Port, EmbeddedFontsDrawWithTheRegisteredFaceAndAnUnknownOneIsTraced) {
    test::RecordingHost host;
    Game::setHostApi(&host);
    // Sets the name the fake gives to the font registered next; the port then has to ask for the
    // font under that name with the embedded flag set.
    fake.text.fontName = "Umekomi";
    const std::string nm = fake.text.registerFont(test::FakeText::fontBytes());
    g.setFont(nm, true);
    g.setColor(G::BLACK);
    g.drawString("ab", 0, 0);
    EXPECT_EQ(fake.text.specs.back().name, "Umekomi");
    EXPECT_TRUE(fake.text.specs.back().embedded);
    EXPECT_EQ(bbox(b, OP), (std::array<int, 4>{0, 0, 40, 24}));
    EXPECT_TRUE(host.traces.empty());
    // A name never registered: nothing is drawn in another font, and the trace says so once.
    g.setFontHankaku("Missing", true);
    g.setFont("Missing", true);
    g.drawString("cd", 100, 100);
    EXPECT_EQ(g.stringWidth("cd"), 0);
    EXPECT_EQ(bbox(b, OP), (std::array<int, 4>{0, 0, 40, 24}));
    ASSERT_EQ(host.traces.size(), 1u);
    EXPECT_NE(host.traces[0].find("\"Missing\" is not registered"), std::string::npos) << host.traces[0];
    g.resetFont();
    g.drawString("cd", 100, 100);
    // The box joins both draws: the first text at the origin and this one, from pixel 200 to 240
    // across and 200 to 224 down.
    EXPECT_EQ(bbox(b, OP), (std::array<int, 4>{0, 0, 240, 224}));
    // host is a local variable, so the pointer to it is withdrawn before it goes out of scope.
    Game::setHostApi(nullptr);
}

TEST_F(Port, RendererChosenPerUtf16Unit) {
    g.setFontHankaku("Half", false);
    struct Case {
        int lang;
        const char* text;
        bool half;
    };
    // The half-width font needs language 3 and a text whose every unit qualifies; one kana of
    // normal width turns the whole text over to the normal font. ÿ is U+00FF and Ā is U+0100, so
    // the two mark the upper end of the accepted Latin letters. The emoji is two surrogate units
    // in UTF-16, and neither qualifies.
    const Case cases[] = {
        {3, "Lv 99 HP", true}, {3, "Lv 99 かな", false}, {3, "ｶﾀｶﾅ abc", true},
        {3, "", true},         {3, "é ü ÿ", true},       {3, "Ā", false},
        {3, "😀", false},       {1, "Lv 99 HP", false},   {2, "ｶﾀｶﾅ", false},
    };
    for (const Case& c : cases) {
        Main::lang = c.lang;
        EXPECT_EQ(G::isHankakuText(c.text), c.half) << c.text;
        g.stringWidth(c.text);
        EXPECT_EQ(fake.text.specs.back().name, c.half ? "Half" : plat::FONT_DEVICE_MONO) << c.text;
        EXPECT_EQ(fake.text.specs.back().lang, Game::getLang());
    }
}

TEST_F(Port, ImageCopiesHonourTransparencyAndTheClip) {
    plat::Bitmap src = coded(32, 32);
    src.setPixel(0, 0, 0x00FF0000u);  // transparent
    src.setPixel(1, 0, 0x80000000u);  // half black
    // Only the position is doubled; the picture is copied pixel for pixel. Its 32 pixels therefore
    // cover 20 to 51, and screen pixel (22, 21) shows source pixel (2, 1), coded 0x0102.
    g.drawImage(&src, 10, 10);
    EXPECT_EQ(b.getPixel(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel(21, 20), 0xFF7F7F7Fu);
    EXPECT_EQ(b.getPixel(22, 21), OP | 0x0102u);
    EXPECT_EQ(b.getPixel(51, 51), OP | 0x1F1Fu);
    EXPECT_EQ(b.getPixel(52, 52), 0xFFFFFFFFu);

    // Clip (0, 20, 240, 220): a 16 x 16 copy at (0, 10) keeps its lower 6 rows, from source rows 10-15.
    G c(240, 240);
    const plat::Bitmap& cb = c.getBitmapData();
    c.setClip(0, 20, 240, 220);
    c.drawImageRange(&src, 0, 10, 0, 0, 16, 16);
    for (int y = 0; y < 480; ++y) {
        uint32_t p = cb.getPixel(5, y);
        // In pixels the copy covers rows 20 to 51 and the clip opens at row 40, leaving rows 40 to
        // 51. The source row is y - 20: clipping must skip the first 20 source rows rather than
        // move the picture down.
        if (y >= 40 && y < 52)
            EXPECT_EQ(p, OP | (uint32_t(y - 20) << 8) | 5u) << y;
        else
            EXPECT_EQ(p, 0xFFFFFFFFu) << y;
    }
    G d(240, 240);
    d.setClip(0, 20, 240, 220);
    // The copy ends at pixel row 20 and the clip begins at row 40, so nothing of it is left.
    d.drawImageRange(&src, 0, 0, 0, 0, 16, 10);
    EXPECT_EQ(bbox(d.getBitmapData(), 0xFFFFFFFFu), (std::array<int, 4>{0, 0, 480, 480}));
    // A source rectangle past the picture and a target past the screen are cut.
    G e(240, 240);
    // Source column 8 is pixel 16, so 16 of the 32 columns remain and fill 460 to 475. The top 8
    // rows lie above the screen: row 0 shows source row 8, and the remaining 24 rows end at 23.
    e.drawImageRange(&src, 230, -4, 8, 0, 100, 100);
    EXPECT_EQ(e.getBitmapData().getPixel(460, 0), OP | (8u << 8) | 16u);
    EXPECT_EQ(e.getBitmapData().getPixel(475, 0), OP | (8u << 8) | 31u);
    EXPECT_EQ(e.getBitmapData().getPixel(476, 0), 0xFFFFFFFFu);
    EXPECT_EQ(e.getBitmapData().getPixel(460, 24), 0xFFFFFFFFu);
}

// Drawn again under a region, every kind of draw gives the whole draw's pixels inside it and leaves
// the rest; the written box holds every pixel a draw changed.
TEST_F(Port, TheRegionCutsEveryDrawAndTheWrittenBoxHoldsWhatChanged) {
    plat::Bitmap pic = coded(40, 40);
    pic.setPixel(3, 3, 0x80FF0000u);
    // Each entry is run on two canvases, so a draw must depend on nothing but the canvas it is
    // given. The name labels failures and the pictures written for them. A new kind of draw is
    // covered by adding an entry here.
    const std::vector<std::pair<const char*, std::function<void(G&)>>> draws{
        {"fill", [](G& p) { p.fillRect(10, 10, 60, 40); }},
        {"alpha fill", [](G& p) { p.fillRectA(10, 10, 60, 40, 0.5); }},
        {"line", [](G& p) { p.drawLine(5, 8, 70, 50); }},
        {"outline", [](G& p) { p.drawRect(10, 10, 60, 40, 0.7); }},
        {"text", [](G& p) { p.drawString("abcdefgh", 8, 12); }},
        {"copy", [&](G& p) { p.drawImageRange(&pic, 12, 6, 0, 0, 20, 20); }},
        {"transformed", [&](G& p) { p.drawImageEx(&pic, 12, 6, 0, 0, 20, 20, 2, 1.5, 0.3, 10, 0, 0, 0); }},
    };
    for (const auto& [name, draw] : draws) {
        G whole(120, 80), part(120, 80);
        whole.setColor(0x3366CC);
        part.setColor(0x3366CC);
        // Something beneath, so a blend shows.
        for (G* p : {&whole, &part}) {
            p->setColor(0x224422);
            p->fillRect(0, 0, 120, 80);
            p->setColor(0x3366CC);
        }
        // A copy is needed here, since a reference would change along with the draw that follows.
        const plat::Bitmap before = part.getBitmapData();
        // Taking the box also starts a new one, so this discards the background fill, which would
        // otherwise widen the box to the whole canvas and let every later check pass.
        whole.takeWritten();
        draw(whole);
        const G::Written w = whole.takeWritten();
        ASSERT_TRUE(w.known) << name;
        // The region is given in logical pixels as x, y, width and height, here columns 40 to 89
        // and rows 28 to 51 of the bitmap, the same limits as in the loop below.
        part.setRegion(20, 14, 25, 12);
        draw(part);
        part.clearRegion();
        const plat::Bitmap& wb = whole.getBitmapData();
        const plat::Bitmap& pb = part.getBitmapData();
        int changed = 0;
        for (int y = 0; y < wb.height(); ++y)
            for (int x = 0; x < wb.width(); ++x) {
                const bool in = x >= 40 && x < 90 && y >= 28 && y < 52;
                EXPECT_EQ(pb.getPixel(x, y), in ? wb.getPixel(x, y) : before.getPixel(x, y))
                    << name << " at " << x << "," << y;
                // The box may be larger than the change, but no changed pixel may lie outside it;
                // its right and bottom edges are exclusive.
                if (wb.getPixel(x, y) != before.getPixel(x, y)) {
                    ++changed;
                    EXPECT_TRUE(x >= w.box.x0 && x < w.box.x1 && y >= w.box.y0 && y < w.box.y1)
                        << name << " at " << x << "," << y;
                }
            }
        // Without this, a draw that did nothing would satisfy every comparison above.
        EXPECT_GT(changed, 0) << name;
        // Stops at the first kind of draw that fails and writes both canvases, so the pictures
        // belong to the failure reported.
        if (::testing::Test::HasFailure()) {
            test::writePng(wb, std::string("region-whole-") + name + ".png");
            test::writePng(pb, std::string("region-part-") + name + ".png");
            return;
        }
    }
    // A write by other means leaves the box unknown.
    g.takeWritten();
    g.fillRect(0, 0, 4, 4);
    g.getBitmapData().setPixel(100, 100, 0);
    EXPECT_FALSE(g.takeWritten().known);
    g.fillRect(0, 0, 4, 4);
    // The unknown state lasts until the box is taken; the next draw starts a box that is known
    // again.
    EXPECT_TRUE(g.takeWritten().known);
}

TEST_F(Port, ClipRectangleOperations) {
    EXPECT_FALSE(g.outOfClip(-100, -100, 1000, 1000));
    // setClip takes a width and a height, but outOfClip takes two corners: this clip spans rows 20
    // to 160, so the rectangle below it just fits. One row more at either end, 19 or 161, already
    // counts as outside.
    g.setClip(0, 20, 240, 140);
    EXPECT_FALSE(g.outOfClip(0, 20, 240, 160));
    EXPECT_TRUE(g.outOfClip(0, 19, 10, 30));
    EXPECT_TRUE(g.outOfClip(0, 150, 10, 161));
    // The new rectangle is intersected with the clip: (0, 20)-(240, 160) and (10, 0)-(110, 100)
    // share (10, 20)-(110, 100). getClipScreen gives that as position and size in pixels: 20, 40,
    // 200, 160.
    g.addClip(10, 0, 100, 100);
    EXPECT_EQ(g.getClipScreen(), (std::array<int, 4>{20, 40, 200, 160}));
    g.addClip(200, 200, 10, 10);  // disjoint: nothing open
    EXPECT_EQ(g.getClipScreen(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(g.outOfClip(0, 0, 0, 0) || g.outOfClip(1, 1, 2, 2));
    plat::Bitmap src = coded(8, 8);
    g.drawImage(&src, 0, 0);
    EXPECT_EQ(b.getPixel(0, 0), 0xFFFFFFFFu);
    g.clearClip();
    // The width of -2 tells no clip at all, where everything is open, from the empty clip above,
    // whose width is 0 and which lets no image copy through.
    EXPECT_EQ(g.getClipScreen(), (std::array<int, 4>{0, 0, -2, 0}));
    EXPECT_FALSE(g.outOfClip(-5, -5, 500, 500));
    g.addClip(0, 0, 10, 10);  // with no clip, everything was open
    EXPECT_EQ(g.getClipScreen(), (std::array<int, 4>{0, 0, 20, 20}));
}

TEST_F(Port, TransformedDraws) {
    // 4 x 2 logical (8 x 4 pixels) at zoom 2: 16 x 8 pixels, each source pixel a 2 x 2 block.
    plat::Bitmap src = coded(8, 4);
    g.drawImageEx(&src, 10, 10, 0, 0, 4, 2, 2, 2, 0, 0, 0, 0, 0);
    EXPECT_EQ(b.getPixel(20, 20), OP);
    EXPECT_EQ(b.getPixel(21, 21), OP);
    // (35, 27) is the last pixel of the doubled picture: (35 - 20) / 2 = 7 and (27 - 20) / 2 = 3,
    // so it shows source pixel (7, 3).
    EXPECT_EQ(b.getPixel(35, 27), OP | (3u << 8) | 7u);
    EXPECT_EQ(b.getPixel(36, 20), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel(20, 28), 0xFFFFFFFFu);

    // Mirrored: zoom -1 extends leftwards from x.
    G m(240, 240);
    m.drawImageEx(&src, 10, 0, 0, 0, 4, 2, -1, 1, 0, 0, 0, 0, 0);
    // The first source column lies just left of x, at pixel 19, and the eighth at pixel 12; pixel
    // 20 itself is not touched.
    EXPECT_EQ(m.getBitmapData().getPixel(19, 0), OP);
    EXPECT_EQ(m.getBitmapData().getPixel(12, 0), OP | 7u);
    EXPECT_EQ(m.getBitmapData().getPixel(20, 0), 0xFFFFFFFFu);

    // A quarter turn clockwise about the centre: source (x, y) lands at (W/2 + H/2 - 1 - y, H/2 - W/2 + x).
    G r(240, 240);
    plat::Bitmap sq = coded(4, 4);
    r.drawImageEx(&sq, 10, 10, 0, 0, 2, 2, 1, 1, std::numbers::pi / 2, 0, 0, 0, 0);
    const plat::Bitmap& rb = r.getBitmapData();
    // For example, source pixel (1, 0) lands at (23, 21): the top row of the picture becomes its
    // right column, read downwards.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(rb.getPixel(20 + 3 - y, 20 + x), OP | (uint32_t(y) << 8) | uint32_t(x));

    // Colour offsets, clamped; an alpha offset fades the picture.
    G c(240, 240);
    plat::Bitmap red(2, 2, 0xFF800000u);
    // The last four arguments are added to red, green, blue and alpha: 0x80 + 200 is held at 255,
    // 0 + 16 gives 0x10, and 0 - 300 is held at 0.
    c.drawImageEx(&red, 0, 0, 0, 0, 1, 1, 1, 1, 0, 200, 16, -300, 0);
    EXPECT_EQ(c.getBitmapData().getPixel(0, 0), 0xFFFF1000u);
    c.drawImageEx(&red, 5, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, -255);
    EXPECT_EQ(c.getBitmapData().getPixel(10, 0), 0xFFFFFFFFu);
    // Not clipped.
    c.setClip(100, 100, 1, 1);
    c.drawImageEx(&red, 20, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(c.getBitmapData().getPixel(40, 0), 0xFF800000u);
    // Fractional positions of the plain transformed draw.
    G f(240, 240);
    // Half a logical pixel is one whole screen pixel, so the two-pixel picture covers columns 1
    // and 2; the position must not be cut to an integer before it is doubled.
    f.drawImageEx0(&red, 0.5, 0, 0, 0, 1, 1, 1, 1, 0);
    EXPECT_EQ(f.getBitmapData().getPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(f.getBitmapData().getPixel(1, 0), 0xFF800000u);
    EXPECT_EQ(f.getBitmapData().getPixel(2, 0), 0xFF800000u);
    EXPECT_EQ(f.getBitmapData().getPixel(3, 0), 0xFFFFFFFFu);
    // No check follows these two calls: a position that is not a number, like a zoom of zero, has
    // only to return normally.
    f.drawImageEx0(&red, std::nan(""), 0, 0, 0, 1, 1, 1, 1, 0);
    f.drawImageEx0(&red, 0, 0, 0, 0, 1, 1, 0, 0, 0);  // zero zoom draws nothing
}

}  // namespace
}  // namespace orv
