// The soft-key stack through the real frame: labels on the pad's buttons, results of presses, the
// released pause and the stack's balance.
#include "Softkey.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

constexpr int SOFT1 = 5, SOFT2 = 6;

struct Softkeys : ::testing::Test {
    test::FrameDriver fd;
    using Labels = std::array<std::optional<std::string>, 2>;
    void tap(int k) { fd.tap(k); }
    static Labels pad() { return Game::softLabels; }
    static Labels both(const char* a, const char* b) {
        Labels l;
        if (a) l[0] = a;
        if (b) l[1] = b;
        return l;
    }
};

TEST_F(Softkeys, PushAndPopChangeThePadLabels) {
    EXPECT_EQ(Softkey::getSuu(), 0);
    EXPECT_EQ(pad(), both(nullptr, nullptr));
    Softkey::push("Menu", "Map");
    EXPECT_EQ(pad(), both("Menu", "Map"));
    Softkey::push("Back", std::nullopt);
    EXPECT_EQ(pad(), both("Back", nullptr));
    EXPECT_TRUE(Softkey::isSoft(0, "Back"));
    EXPECT_FALSE(Softkey::isSoft(1, "Map"));
    Softkey::push(std::nullopt, std::nullopt);  // a confirmation: both keys hidden and inert
    EXPECT_EQ(pad(), both(nullptr, nullptr));
    EXPECT_EQ(Softkey::getSuu(), 3);
    Softkey::pop();
    EXPECT_EQ(pad(), both("Back", nullptr));
    Softkey::pop();
    EXPECT_EQ(pad(), both("Menu", "Map"));
    EXPECT_TRUE(Softkey::isSoft(7, "Map"));
    Softkey::pop();
    EXPECT_EQ(pad(), both(nullptr, nullptr));
    EXPECT_EQ(Softkey::getSuu(), 0);
    Softkey::pop();  // empty: nothing
    EXPECT_EQ(Softkey::getSuu(), 0);
    EXPECT_EQ(Softkey::getResult(), -1);
    EXPECT_FALSE(Softkey::isSoft(0, "Menu"));
}

TEST_F(Softkeys, PressesGiveZeroAndOneAndReleaseThePause) {
    Softkey::push("Back", "Next");
    Bamen::setPause(true);
    fd.frame();
    EXPECT_EQ(Softkey::getResult(), -1);
    fd.key(SOFT1, true);
    fd.frame();
    EXPECT_EQ(Softkey::getResult(), 0);
    EXPECT_FALSE(Bamen::isPause());
    // The held button was let go by the host, so the key is up in the next snapshot.
    EXPECT_EQ(fd.host().clearTouchsCalls, 1);
    fd.frame();
    EXPECT_FALSE(Game::isPressedSoft1());
    // The result stays until reset.
    fd.frame(5);
    EXPECT_EQ(Softkey::getResult(), 0);
    Softkey::reset();
    EXPECT_EQ(Softkey::getResult(), -1);
    Bamen::setPause(true);
    tap(SOFT2);
    EXPECT_EQ(Softkey::getResult(), 1);
    EXPECT_FALSE(Bamen::isPause());
    // A direct click on a button counts as its key.
    Softkey::reset();
    Game::selectedSoft = 1;
    fd.frame();
    EXPECT_EQ(Softkey::getResult(), 1);
    Softkey::pop();
}

TEST_F(Softkeys, AKeyWithoutALabelDoesNothing) {
    Softkey::push("Back", std::nullopt);
    Bamen::setPause(true);
    tap(SOFT2);
    EXPECT_EQ(Softkey::getResult(), -1);
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_EQ(fd.host().clearTouchsCalls, 0);
    tap(SOFT1);
    EXPECT_EQ(Softkey::getResult(), 0);
    // Left is tested first when both are pressed.
    Softkey::push("A", "B");
    fd.key(SOFT1, true);
    fd.key(SOFT2, true);
    fd.frame();
    EXPECT_EQ(Softkey::getResult(), 0);
}

TEST_F(Softkeys, UncoveredPairsStartAfresh) {
    Softkey::push("Back", "Next");
    tap(SOFT2);
    ASSERT_EQ(Softkey::getResult(), 1);
    Softkey::push("Yes", "No");
    EXPECT_EQ(Softkey::getResult(), -1);
    // Only the top pair reacts.
    tap(SOFT1);
    EXPECT_EQ(Softkey::getResult(), 0);
    Softkey::pop();
    EXPECT_EQ(Softkey::getResult(), -1);
    fd.frame(3);
    EXPECT_EQ(Softkey::getResult(), -1);
}

TEST_F(Softkeys, AFullStackRefusesAndTheMatchingPopRemovesNothing) {
    for (int i = 0; i < Main::SUU_SOFTKEY; ++i) Softkey::push("L" + std::to_string(i), "R");
    EXPECT_EQ(Softkey::getSuuStack(), 8);
    Softkey::push("Ninth", "R");
    EXPECT_EQ(pad(), both("L7", "R"));
    EXPECT_EQ(Softkey::getSuu(), 9);
    EXPECT_EQ(Softkey::getSuuStack(), 8);
    // The screen that pushed the ninth pops it: the eighth pair stays for the screen below.
    Softkey::pop();
    EXPECT_EQ(pad(), both("L7", "R"));
    EXPECT_EQ(Softkey::getSuu(), 8);
    Softkey::pop();
    EXPECT_EQ(pad(), both("L6", "R"));
    // Popping back to a noted depth stays balanced through a refused push as well.
    Softkey::push("L7", "R");
    const int depth = Softkey::getSuu();
    Softkey::push("X", "Y");
    while (Softkey::getSuu() > depth) Softkey::pop();
    EXPECT_EQ(pad(), both("L7", "R"));
    while (Softkey::getSuu() > 0) Softkey::pop();
    EXPECT_EQ(pad(), both(nullptr, nullptr));
}

}  // namespace
}  // namespace orv
