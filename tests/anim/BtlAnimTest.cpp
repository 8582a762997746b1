// Playing effect animations through the real frame: timing, placement around the three kinds of
// target, the sprite limit, loops, restarts and stops.
#include "anim/BtlAnim.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Bamen.h"
#include "Bitmap.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "support/FakeSound.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

using Sprs = std::vector<std::array<int, 4>>;

// File 0 of the animation has 32 x 32 cells and file 1 has 48 x 48 cells, in the order SetUp adds
// them. The trace setting is on because the last test looks for a message in the host's traces.
struct BtlAnimTest : ::testing::Test {
    test::FrameDriver fd{{{"trace", "true"}}};
    test::FakeSound snd;
    BtlAnim anim;

    void SetUp() override {
        // A picture 96 logical pixels wide (the registry stores it at twice the size): 32 x 32 cells, 3 per
        // row.
        Main::setBitmapData(12, plat::Bitmap(96, 96));
        Main::setBitmapData(13, plat::Bitmap(48, 48));
        anim.addFiles(12, 32, 32);
        anim.addFiles(13, 48, 48);
        plat::env().sound = &snd;
        snd.files = {"se3", "se5"};
        // The numbers 3 and 5 are the ones the tests give to their frames as sounds.
        for (int i : {3, 5}) Game::setSound(i, snd.load("se" + std::to_string(i)));
        Game::loadedSound = true;
        Main::setFlgSound(true);
    }
    void TearDown() override {
        anim.stop();
        // The environment holds a bare pointer to a member of this fixture, so it is cleared
        // before that member is destroyed.
        plat::env().sound = nullptr;
    }
    // Appends one animation frame. Each entry of sprs is file, cell, x offset and y offset; a
    // sound of -1 plays nothing. The sprite's init looks up the cell layout in anim, so the file
    // must have been added first.
    void frame(int time, const Sprs& sprs, int sound = -1) {
        auto f = std::make_unique<BtlAnimFrame>(time);
        f->setSound(sound);
        for (const auto& s : sprs) {
            auto e = std::make_unique<BtlAnimSpr>();
            e->init(s[0], s[1], s[2], s[3], anim);
            f->addSprInf(std::move(e));
        }
        anim.addFrame(std::move(f));
    }
    int shown() const {
        int n = 0;
        for (int i = 0; i < BtlAnim::SUU_SPR; ++i) n += anim.getSpr(i).isAlive();
        return n;
    }
    size_t sounds() const { return snd.started.size(); }
};

TEST_F(BtlAnimTest, CellsAreCutByRow) {
    EXPECT_EQ(anim.getSuuYoko(0), 3);
    EXPECT_EQ(anim.getSuuYoko(1), 1);
    BtlAnimSpr s;
    s.init(0, 4, 0, 0, anim);
    // Cell 4 with 3 cells to a row is column 1 of row 1, hence 32, 32.
    EXPECT_EQ(std::pair(s.getSx(), s.getSy()), std::pair(32, 32));
    Main::setBitmapData(14, plat::Bitmap());  // missing picture: no cells, nothing cut
    anim.addFiles(14, 32, 32);
    s.init(2, 4, 0, 0, anim);
    EXPECT_EQ(anim.getSuuYoko(2), 0);
    EXPECT_EQ(std::pair(s.getSx(), s.getSy()), std::pair(0, 0));
}

TEST_F(BtlAnimTest, EachFrameStaysItsTimeAndTheAnimationEndsAfterTheLast) {
    frame(2, {{0, 0, 0, 0}}, 3);
    frame(2, {{0, 1, 0, 0}, {0, 2, 0, 0}});
    frame(4, {{0, 5, 0, 0}}, 5);
    anim.start();
    std::vector<int> cells;  // source x of sprite 0 and the count shown, per frame
    for (int i = 0; i < 9; ++i) {
        fd.frame();
        // Packs two readings into one number: 322 is source x 32 with 2 sprites shown, and 641 is
        // x 64 with 1. The times 2 + 2 + 4 fill eight frames, so the ninth finds the animation
        // over and gives -1.
        cells.push_back(anim.isPlaying() ? anim.getSpr(0).getPosSrcX() * 10 + shown() : -1);
    }
    EXPECT_EQ(cells, (std::vector<int>{1, 1, 322, 322, 641, 641, 641, 641, -1}));
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(sounds(), 2u);
    EXPECT_EQ(anim.getTarget(), nullptr);
}

TEST_F(BtlAnimTest, PlacementAroundTheThreeKindsOfTarget) {
    frame(5, {{1, 0, 0, 0}, {1, 0, 3, -2}});
    anim.startTask(750);
    fd.frame();
    const LayerImg& s = anim.getSpr(0);
    // Without a target the 48 x 48 cell is centred on (120, 80): 120 - 24 = 96 and 80 - 24 = 56.
    // The second sprite adds its own offset of 3, -2.
    EXPECT_EQ(std::tuple(s.getX(), s.getY(), s.getWidth(), s.getHeight()), std::tuple(96, 56, 48, 48));
    EXPECT_EQ(s.getPrio(), 750);
    EXPECT_TRUE(s.isRepeat());
    EXPECT_EQ(std::pair(anim.getSpr(1).getX(), anim.getSpr(1).getY()), std::pair(99, 54));

    // A top-level layer: placed around it in the layer list.
    Layer top;
    top.init(10, 20, 40, 60);
    anim.setTarget(&top);
    anim.startTask(750);
    fd.frame();
    // The layer's centre is (10 + 20, 20 + 30) = (30, 50); taking off half a cell, 24, gives (6,
    // 26).
    EXPECT_EQ(std::pair(s.getX(), s.getY()), std::pair(6, 26));
    EXPECT_FALSE(s.isChild());

    // A child layer (a map character's sprite): the sprites become its children, relative to it.
    Layer oya, chr;
    oya.makeChilds(2);
    // The target needs a child slot for each sprite the animation may show.
    chr.makeChilds(BtlAnim::SUU_SPR);
    oya.addChild(&chr, 0);
    chr.init(100, 100, 16, 16);
    anim.setTarget(&chr);
    anim.start();
    fd.frame();
    // The centre of the 16 x 16 target is (8, 8) in its own coordinates, and 8 - 24 = -16. Its
    // position of 100, 100 plays no part, because children are placed relative to their parent.
    EXPECT_EQ(std::pair(s.getX(), s.getY()), std::pair(-16, -16));
    EXPECT_EQ(s.getOya(), &chr);
    EXPECT_EQ(std::pair(anim.getSpr(1).getX(), anim.getSpr(1).getY()), std::pair(-13, -18));
    // Stopped while chr still exists: the sprites are its children, and chr goes out of scope
    // before TearDown runs.
    anim.stop();
    EXPECT_FALSE(s.isAlive());
    EXPECT_EQ(anim.getTarget(), nullptr);
}

TEST_F(BtlAnimTest, AtMostSixteenSpritesAndSurplusRemoved) {
    frame(1, Sprs(20, {0, 0, 0, 0}));
    frame(1, {{0, 1, 0, 0}, {0, 1, 0, 0}});
    anim.start();
    fd.frame();
    EXPECT_EQ(shown(), 16);
    fd.frame();
    // The 14 sprites left over from the first frame are taken away, not left standing.
    EXPECT_EQ(shown(), 2);
}

TEST_F(BtlAnimTest, TimeZeroLoopsUntilStoppedAndStopEndsTheWait) {
    frame(1, {{0, 0, 0, 0}});
    frame(1, {{0, 1, 0, 0}});
    // A time of 0 sends playback back to the first frame. This frame's picture, at source x 64, is
    // therefore not seen, but its sound plays on each pass: in steps 3 and 5 of the loop below,
    // which makes two.
    frame(0, {{0, 2, 0, 0}}, 5);
    anim.start();
    anim.startWait();
    Bamen::setPause(true);
    std::vector<int> src;
    for (int i = 0; i < 5; ++i) {
        fd.frame();
        src.push_back(anim.getSpr(0).getPosSrcX());
    }
    // The third frame is passed through in the same frame as the first.
    EXPECT_EQ(src, (std::vector<int>{0, 32, 0, 32, 0}));
    EXPECT_EQ(sounds(), 2u);
    // The animation has kept moving under the pause, and as a loop has no end of its own, the
    // waiting scene is released by stop().
    EXPECT_TRUE(Bamen::isPause());
    anim.stop();
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(BtlAnimTest, RestartBeginsAgainOnTheNewTargetAndKeepsItsTaskPlace) {
    frame(3, {{1, 0, 0, 0}, {1, 0, 0, 0}});
    frame(3, {{1, 0, 0, 0}});
    Layer a, b;
    a.init(0, 0, 48, 48);
    b.init(100, 0, 48, 48);
    anim.setTarget(&a);
    anim.startTask(750);
    // The first frame takes three steps, so the fourth is already in the second.
    fd.frame(4);  // second frame, one sprite
    EXPECT_EQ(shown(), 1);
    anim.setTarget(&b);
    anim.startTask(750);
    EXPECT_EQ(shown(), 0);  // old sprites gone at once
    fd.frame();
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(anim.getSpr(0).getX(), 100);
    // Together with the step above this makes six, the full 3 + 3 counted from the restart; the
    // animation ends on the seventh.
    fd.frame(5);
    EXPECT_TRUE(anim.isPlaying());
    fd.frame();
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(BtlAnimTest, AFirstFrameWithoutTimeIsNeverPlayed) {
    frame(0, {{0, 0, 0, 0}}, 3);
    anim.start();
    // The wait mark and the pause are set after start() has met the bad frame, as a waiting scene
    // would do it. The next step must still release both, or the scene would stay paused.
    anim.startWait();
    Bamen::setPause(true);
    fd.frame();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(sounds(), 0u);
    const auto& t = fd.host().traces;
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& s) {
        return s.find("<BtlAnim#start> first frame without time") != std::string::npos;
    }));
}

}  // namespace
}  // namespace orv
