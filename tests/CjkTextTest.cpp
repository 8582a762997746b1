// Japanese and Chinese outside the screen bitmap: the text input box and the soft-key labels draw
// real glyphs in the language's face (two different words never look alike, as boxes would), and
// the default font's measure is the full-width one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game.h"
#include "JGraphics.h"
#include "ListenerInput.h"
#include "Main.h"
#include "TextField.h"
#include "pad/MvSoft.h"
#include "support/FrameDriver.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

struct Lis : ListenerInput {
    void endInput(const std::string&) override {}
};

// The pixels of a bitmap, and how many are dark.
std::vector<uint32_t> pixels(const plat::Bitmap& b) {
    return {b.data(), b.data() + static_cast<size_t>(b.width()) * b.height()};
}
int dark(const plat::Bitmap& b) {
    int n = 0;
    for (uint32_t p : pixels(b)) n += (p & 0xFF) < 0x80;
    return n;
}

struct Cjk : ::testing::TestWithParam<int> {
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        Main::lang = GetParam();
    }
    void TearDown() override { Main::lang = 0; }
    test::FrameDriver drv;
};

// The box as the stage would show it, with the text given.
plat::Bitmap box(const std::string& text) {
    static Lis lis;
    Game::startInput(&lis, text, 18, 20, 24);
    plat::TextField* f = Game::getInputBox();
    plat::Bitmap b(400, 40, 0xFFFFFFFF);
    if (f) f->paint(b, plat::Affine{}, 1);
    Game::stopInput();
    return b;
}

TEST_P(Cjk, TheInputBoxDrawsTheWordsNotBoxes) {
    plat::Bitmap a = box("漢字です"), b = box("日本語版"), none = box("");
    EXPECT_NE(pixels(a), pixels(b));
    EXPECT_GT(dark(a), dark(none) + 150);
    plat::Bitmap latin = box("Name");
    EXPECT_GT(dark(latin), dark(none) + 50);
    test::writePng(a, "cjk-input-" + Game::getLang() + ".png");
}

TEST_P(Cjk, SoftKeyLabelsAndTheDefaultFontMeasureDrawTheWords) {
    drv.game().changeMuki2(6, 600, 800);
    plat::Label& t = Game::softs[0]->getTxt();
    Game::setSoftKey1("決定");
    ASSERT_NE(t.bitmap(), nullptr);
    std::vector<uint32_t> a = pixels(*t.bitmap());
    Game::setSoftKey1("戻る");
    ASSERT_NE(t.bitmap(), nullptr);
    EXPECT_NE(a, pixels(*t.bitmap()));
    EXPECT_EQ(t.format().lang, Game::getLang());
    // Full-width characters are one em wide at the default size of 12.
    EXPECT_EQ(JGraphics::getFontLen("漢字"), 24);
    EXPECT_TRUE(JGraphics::isFontOk());
}

// Japanese, simplified and traditional Chinese, and English (whose default font lacks them).
INSTANTIATE_TEST_SUITE_P(Languages, Cjk, ::testing::Values(2, 3, 4, 1));

}  // namespace
}  // namespace orv
