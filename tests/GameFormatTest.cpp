// Text forms of numbers, dates and play time, text cuts, screen copies and the view's colour
// transform.
#include <gtest/gtest.h>

#include "Clock.h"
#include "Game.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Label.h"
#include "Main.h"
#include "support/FakeText.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// The second argument is a least width and not an exact one: 7 becomes "07" but 123 keeps its
// three digits, and a width of zero or below adds nothing. Months are counted from 1, so 3 is
// printed as "03".
TEST(Format, NumbersAndDates) {
    EXPECT_EQ(Game::getMae0(7, 2), "07");
    EXPECT_EQ(Game::getMae0(123, 2), "123");
    EXPECT_EQ(Game::getMae0(0, 0), "0");
    EXPECT_EQ(Game::getMae0(5, -3), "5");
    plat::LocalDate d{2026, 3, 5, 9, 4, 7};
    EXPECT_EQ(Game::getFmtDate(d), "2026/03/05 09:04:07");
    EXPECT_EQ(Game::getFmtDate({1999, 12, 31, 23, 59, 58}), "1999/12/31 23:59:58");
}

// Replacing the text must leave name, embedded flag, size and language as the field was built,
// since a lost flag or language would change how the text is drawn.
TEST(Format, SetTextKeepsTheFieldsFormat) {
    plat::Label txt("txt", plat::FontSpec{"Sample", true, 31, "ja"});
    Game::setText(txt, "Menu");
    EXPECT_EQ(txt.text(), "Menu");
    EXPECT_EQ(txt.format().name, "Sample");
    EXPECT_TRUE(txt.format().embedded);
    EXPECT_EQ(txt.format().px, 31);
    EXPECT_EQ(txt.format().lang, "ja");
}

TEST(Format, PlayTimeWithTheEnglishAndJapaneseTables) {
    Game::loadString(std::string(ORV_SOURCE_DIR) + "/tests/fixtures/strings/str_en.xml");
    // 3,723,000 ms are 62 minutes and 3 seconds. Seconds are dropped, not rounded, which is why
    // 59,999 ms still reads as 0 minutes. The hours part is left out while it is zero.
    EXPECT_EQ(Game::getFmtTime((62 * 60 + 3) * 1000.0), "1 hours 2 min");
    EXPECT_EQ(Game::getFmtTime(59999), "0 min");
    EXPECT_EQ(Game::getFmtTime(60000), "1 min");
    EXPECT_EQ(Game::getFmtTime(100.0 * 3600 * 1000), "100 hours 0 min");
    Game::loadString(std::string(ORV_SOURCE_DIR) + "/tests/fixtures/strings/str_ja.xml");
    EXPECT_EQ(Game::getFmtTime((62 * 60 + 3) * 1000.0), "1時間2分");
    // Without a table the built-in form is used. The table is static, so this also keeps the
    // Japanese one from reaching later tests.
    Game::xmlStrings.reset();
    EXPECT_EQ(Game::getFmtTime(3 * 60000), "3min");
}

TEST(Format, CutsTrimsAndSmallHelpers) {
    EXPECT_EQ(Game::getStrCut("abcdef", 3), "abc");
    EXPECT_EQ(Game::getStrCut("abc", 3), "abc");
    EXPECT_EQ(Game::getStrCut("abc", 10), "abc");
    // Each of these characters takes three bytes in UTF-8, so a cut by bytes would end inside the
    // first one.
    EXPECT_EQ(Game::getStrCut("かなカナ", 2), "かな");  // counted in UTF-16 units
    EXPECT_EQ(Game::getStrCut("abc", -1), "");
    // The three bytes are the ideographic space U+3000. It is removed at both ends like the plain
    // space, in any mixture, and must be matched as a whole so that no stray byte remains.
    EXPECT_EQ(Game::getStrTrim("\xE3\x80\x80inner text "), "inner text");
    EXPECT_EQ(Game::getStrTrim(" a\t"), "a\t");  // a tab stays
    EXPECT_EQ(Game::getStrTrim("   "), "");
    EXPECT_EQ(Game::getStrTrim("\xE3\x80\x80 \xE3\x80\x80"), "");
    EXPECT_EQ(Game::getStrTrim("a\xE3\x80\x80 b"), "a\xE3\x80\x80 b");
    // The default limit is 999999999, and 999999990 + 20 passes it. There is no lower limit, as
    // the next line shows.
    EXPECT_EQ(Game::addLimit(999999990, 20), 999999999);
    EXPECT_EQ(Game::addLimit(5, -10), -5);
    EXPECT_EQ(Game::addLimit(2147483647, 2147483647, 2147483647), 2147483647);  // no overflow first
    EXPECT_EQ(Game::addLimit(10, 5, 12), 12);
    // Directions lie in a ring of four, so the opposite is two steps on: 0 pairs with 2 and 1 with
    // 3.
    EXPECT_EQ(Game::getMukiHantai(0), 2);
    EXPECT_EQ(Game::getMukiHantai(1), 3);
    EXPECT_EQ(Game::getMukiHantai(2), 0);
    EXPECT_EQ(Game::getMukiHantai(3), 1);
}

TEST(Format, CentredAndRightAlignedText) {
    test::FakeTextScope fake;
    JGraphics g(240, 240);
    Game::paintTextCenter(&g, "01234", 10, 0, 100);  // 50 wide in 94: starts at 10 + 22
    // The bitmap has two pixels for each unit. Text from 32 to 82 therefore covers pixels 64 to
    // 163, and the pixels on both sides must still be white.
    EXPECT_EQ(g.getBitmapData().getPixel(63, 0), 0xFFFFFFFFu);
    EXPECT_EQ(g.getBitmapData().getPixel(64, 0), 0xFF000000u);
    EXPECT_EQ(g.getBitmapData().getPixel(163, 0), 0xFF000000u);
    EXPECT_EQ(g.getBitmapData().getPixel(164, 0), 0xFFFFFFFFu);
    Game::paintTextRight(&g, "01", 0, 50, 100);
    // The text ends at the given 100 without a margin: 20 wide, it starts at 80, which is pixels
    // 160 to 199 on row 100.
    EXPECT_EQ(g.getBitmapData().getPixel(159, 100), 0xFFFFFFFFu);
    EXPECT_EQ(g.getBitmapData().getPixel(160, 100), 0xFF000000u);
    EXPECT_EQ(g.getBitmapData().getPixel(199, 100), 0xFF000000u);
    // A missing graphics object is accepted and nothing is drawn.
    Game::paintTextCenter(nullptr, "x", 0, 0, 10);
}

TEST(ScreenCopy, SavesAndPutsBackARectangle) {
    test::FrameDriver fd;
    JGraphics* g = fd.game().getGrp();
    const plat::Bitmap& b = g->getBitmapData();
    g->setColor(JGraphics::RED);
    g->fillRect(10, 10, 6, 6);
    Game::makeHc(0, 6, 6);
    Game::copyHc(0, 10, 10, 6, 6);
    g->setColor(JGraphics::BLUE);
    // Covers the source as well, so red pixels found later can only have come from the slot.
    g->fillRect(0, 0, 240, 240);
    Game::fixHc(0, 100, 100, 6, 6);
    EXPECT_EQ(b.getPixel(200, 200), 0xFFFF0000u);
    // Six units are twelve pixels, so the restored square runs from 200 to 211 and 212 is the
    // first pixel outside it.
    EXPECT_EQ(b.getPixel(211, 211), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel(212, 212), 0xFF0000FFu);
    // Past the slot and past the screen only the part inside both is copied.
    g->setColor(JGraphics::GREEN);
    g->fillRect(236, 236, 4, 4);
    Game::copyHc(0, 236, 236, 40, 40);  // the slot keeps red beyond the 4 x 4 that exist
    // Drawn at -2, the slot is shifted by four pixels: screen pixel 0 shows slot pixel 4, still
    // green, pixel 4 shows slot pixel 8, the old red, and pixel 8 would need slot pixel 12, which
    // does not exist.
    Game::fixHc(0, -2, -2, 40, 40);
    EXPECT_EQ(b.getPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel(8, 8), 0xFF0000FFu);  // the slot is 12 x 12 pixels
    // Only slots that were made may be used.
    EXPECT_THROW(Game::copyHc(1, 0, 0, 6, 6), GameError);
    EXPECT_THROW(Game::fixHc(-1, 0, 0, 6, 6), GameError);
    // Slot 7 can be made and 8 cannot, so the valid numbers end at 7. A slot with no area is
    // allowed, and copying into it does nothing.
    EXPECT_THROW(Game::makeHc(8, 6, 6), GameError);
    Game::makeHc(7, 0, -3);
    EXPECT_NO_THROW(Game::copyHc(7, 0, 0, 6, 6));
}

TEST(ColTran, TheViewIsTinted) {
    test::FrameDriver fd;
    Game& game = fd.game();
    JGraphics* g = game.getGrp();
    g->setColor(0x804020);
    // One unit covers pixels 0 and 1 both ways, so pixel (5, 5) stays white and serves as the
    // second sample.
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(game.getColTran(), Game::coltranNormal);
    plat::Bitmap view;
    game.presentView(view);
    EXPECT_EQ(view.getPixel(0, 0), 0xFF804020u);
    // Four factors come first, then four offsets, both in the order red, green, blue, alpha. For
    // 0x804020 red gives 128 * 0.5 + 10 = 74 = 0x4A, green 64 - 200 is clamped to 0, and blue 32 *
    // 2 = 64 = 0x40.
    game.setColTran(0.5, 1, 2, 1, 10.9, -200, 0, -0.5);
    EXPECT_EQ(game.getColTran().ofsR, 10);
    EXPECT_EQ(game.getColTran().ofsA, 0);  // cut toward zero
    game.presentView(view);
    EXPECT_EQ(view.getPixel(0, 0), 0xFF4A0040u);
    EXPECT_EQ(view.getPixel(5, 5), 0xFF8937FFu);  // white: 127.5 + 10 truncated, 255 - 200, 510 clamped
    game.blackColTran();
    game.presentView(view);
    EXPECT_EQ(view.getPixel(5, 5), 0xFF000000u);
    // White comes back after black, which shows that the tint is applied to the presented copy and
    // the game's own picture is left alone.
    game.clearColTran();
    game.presentView(view);
    EXPECT_EQ(view.getPixel(5, 5), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace orv
