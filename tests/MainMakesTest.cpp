// The effect animations built from the animation table, the world minimap and the fade to black.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bamen.h"
#include "Bitmap.h"
#include "Game.h"
#include "GameData.h"
#include "GameError.h"
#include "Main.h"
#include "anim/BtlAnim.h"
#include "support/FrameDriver.h"
#include "support/SampleData.h"

namespace orv {
namespace {

// Fills Main's static animation table and map blocks by hand, runs Main::makes() and checks what
// it leaves in Main: animTasks, with one entry per table row, and bdMap, a 120 by 120 picture of
// the world map. The data must be in place before makes() runs, and since it is static the fixture
// clears it before and after a test. A second fixture starts Main::fadeout, steps the game one
// frame at a time and reads the colour transform and the pause state.
struct Makes : ::testing::Test {
    test::FrameDriver fd{{{"trace", "true"}}};
    void SetUp() override {
        Main::clearData();
        // A picture 96 logical pixels wide: two cells of 48 in a row.
        Main::setBitmapData(12, plat::Bitmap(96, 96));
    }
    void TearDown() override { Main::clearData(); }
    // A compressed map block of w x h with layer 0 from tips (layer 1 all 0).
    static std::shared_ptr<plat::ByteArray> block(int w, int h, const std::vector<int>& tips) {
        auto b = std::make_shared<plat::ByteArray>();
        b->writeByte(w);
        b->writeByte(h);
        // Tips shorter than w x h are filled up with tile 0 and extra ones are dropped, so the
        // layer has the length the two size bytes promise.
        for (int i = 0; i < w * h; ++i)
            b->writeByte(i < static_cast<int>(tips.size()) ? tips[static_cast<size_t>(i)] : 0);
        for (int i = 0; i < w * h; ++i) b->writeByte(0);
        // The size bytes are packed together with the tiles, so a reader has to uncompress the
        // block before it can even learn the width.
        b->compress();
        return b;
    }
    bool traced(const std::string& prefix) {
        const auto& t = fd.host().traces;
        return std::any_of(t.begin(), t.end(), [&](const std::string& s) { return s.starts_with(prefix); });
    }
};

TEST_F(Makes, AnimationsFollowTheTable) {
    Main::mapdt = {block(1, 1, {4})};
    Main::BtlAnm a0;
    a0.files = {{12, 48, 48}, {13, 32, 16}};
    // A frame is its time and sound, then its sprites as file index, cell number, x and y. The
    // second sprite uses file 1, whose picture slot 13 is left empty, and the second frame has no
    // sprites at all.
    a0.frames = {{{3, -1}, {{0, 3, 5, -6}, {1, 2, 0, 0}}}, {{0, 8}, {}}};
    Main::BtlAnm a2;
    a2.files = {{12, 48, 48}};
    Main::INF_BTL_ANM = {a0, {}, a2};
    ASSERT_TRUE(Main::makes());
    // ASSERT stops the test here on a wrong count, because the lines below index these entries and
    // follow their pointers.
    ASSERT_EQ(Main::animTasks.size(), 3u);
    EXPECT_EQ(Main::animTasks[1], nullptr);  // absent entry, no animation
    const BtlAnim& b = *Main::animTasks[0];
    ASSERT_EQ(b.getSuuFiles(), 2);
    EXPECT_EQ(b.getSuuYoko(0), 2);
    EXPECT_EQ(b.getSuuYoko(1), 0);  // slot 13 holds no picture
    ASSERT_EQ(b.getSuuFrames(), 2);
    const BtlAnimFrame* f = b.getFrame(0);
    EXPECT_EQ(f->getTime(), 3);
    EXPECT_EQ(f->getSound(), -1);
    ASSERT_EQ(f->getSuuSpr(), 2);
    const BtlAnimSpr* s = f->getSprInf(0);
    EXPECT_EQ((std::array{s->getFile(), s->getNo(), s->getX(), s->getY(), s->getSx(), s->getSy()}),
              (std::array{0, 3, 5, -6, 48, 48}));
    EXPECT_EQ(f->getSprInf(1)->getSx(), 0);  // no whole cell per row
    EXPECT_EQ(f->getSprInf(1)->getSy(), 0);
    EXPECT_EQ(b.getFrame(1)->getTime(), 0);
    EXPECT_EQ(b.getFrame(1)->getSound(), 8);
    EXPECT_EQ(Main::animTasks[2]->getSuuFiles(), 1);  // files but no frames
    EXPECT_EQ(Main::animTasks[2]->getSuuFrames(), 0);
    EXPECT_NE(Main::bdMap, nullptr);
}

TEST_F(Makes, AnimationsGrowPastTheirFirstRoom) {
    Main::mapdt = {block(1, 1, {4})};
    Main::BtlAnm big, badFile;
    big.files.assign(9, {12, 48, 48});
    // Each sprite names file 8, the last of the nine, so none would survive if the files past some
    // smaller limit were lost.
    big.frames.assign(17, {{1, -1}, std::vector<std::array<int, 4>>(17, {8, 0, 0, 0})});
    badFile.files = {{12, 48, 48}};
    // This animation has one file, index 0, so a sprite asking for file 1 points past its list.
    badFile.frames = {{{1, -1}, {{1, 0, 0, 0}}}};
    Main::INF_BTL_ANM = {big};
    ASSERT_TRUE(Main::makes());
    EXPECT_EQ(Main::animTasks[0]->getSuuFiles(), 9);
    EXPECT_EQ(Main::animTasks[0]->getSuuFrames(), 17);
    EXPECT_EQ(Main::animTasks[0]->getFrame(16)->getSuuSpr(), 17);
    // A sprite naming no file of its animation is passed over.
    badFile.frames[0].sprs.push_back({0, 1, 0, 0});
    Main::INF_BTL_ANM = {badFile};
    ASSERT_TRUE(Main::makes());
    // The skipped sprite leaves no gap: the valid one, second in the table, becomes sprite 0 and
    // is recognised by its cell number 1.
    ASSERT_EQ(Main::animTasks[0]->getFrame(0)->getSuuSpr(), 1);
    EXPECT_EQ(Main::animTasks[0]->getFrame(0)->getSprInf(0)->getNo(), 1);
    EXPECT_TRUE(traced("<Main#makeBtlAnim> animation 0: sprite of no file 1 skipped"));
}

TEST_F(Makes, NoAnimationTableNoMinimap) {
    Main::mapdt = {block(1, 1, {4})};
    // The map block is valid, so the failure comes from the empty animation table alone, and the
    // minimap is not built either.
    EXPECT_FALSE(Main::makes());
    EXPECT_EQ(Main::bdMap, nullptr);
    EXPECT_TRUE(traced("<Main#makes> NG"));
}

TEST_F(Makes, MinimapColoursTilesAndKeepsTheBlockPacked) {
    Main::INF_BTL_ANM = {Main::BtlAnm{{{12, 48, 48}}, {}}};
    // Row 0: tiles 1, 225, 209, 212, 240, 4, 16; row 1: 208, 211, 239, 223, 7.
    Main::mapdt = {block(7, 2, {1, 225, 209, 212, 240, 4, 16, 208, 211, 239, 223, 7, 0, 0})};
    // A copy taken before the call, compared afterwards to show that makes() leaves the stored
    // block in its compressed form.
    const std::vector<uint8_t> before = Main::mapdt[0]->bytes();
    ASSERT_TRUE(Main::makes());
    const plat::Bitmap& m = *Main::bdMap;
    ASSERT_EQ(m.width(), 120);
    ASSERT_EQ(m.height(), 120);
    struct Px {
        int x, y;
        uint32_t col;
    };
    for (Px p : {Px{0, 0, 0xFF0000FF},
                 {1, 0, 0xFF0000FF},
                 {2, 0, 0xFF44AA66},
                 {3, 0, 0xFF000000},
                 {4, 0, 0xFF000000},
                 {5, 0, 0xFFAABB66},
                 {6, 0, 0xFF000000},
                 {0, 1, 0xFF000000},
                 {1, 1, 0xFF000000},
                 {2, 1, 0xFF000000},
                 {3, 1, 0xFF000000},
                 {4, 1, 0xFF00AA66},
                 {7, 0, 0xFFFFFFFF},
                 {0, 2, 0xFFFFFFFF},
                 {119, 119, 0xFFFFFFFF}})
        EXPECT_EQ(m.getPixel(p.x, p.y), p.col) << p.x << "," << p.y;
    EXPECT_EQ(Main::mapdt[0]->bytes(), before);
    plat::ByteArray again = *Main::mapdt[0];
    again.uncompress();
    EXPECT_EQ(again.bytes()[0], 7);
    // Bytes 0 and 1 are the size and byte 2 is the first tile, so byte 3 is the second tile, 225.
    EXPECT_EQ(again.bytes()[3], 225);
}

TEST_F(Makes, TilesBeyondTheMinimapAreNotDrawn) {
    Main::INF_BTL_ANM = {Main::BtlAnm{{{12, 48, 48}}, {}}};
    std::vector<int> tips(130 * 2, 1);
    Main::mapdt = {block(130, 2, tips)};
    ASSERT_TRUE(Main::makes());
    EXPECT_EQ(Main::bdMap->getPixel(119, 1), 0xFF0000FFu);
    // Ten tiles of each 130-wide row lie past the right edge. They must not run on into row 2,
    // which the map does not have.
    EXPECT_EQ(Main::bdMap->getPixel(0, 2), 0xFFFFFFFFu);
}

TEST_F(Makes, AMissingWorldMapRaises) {
    Main::INF_BTL_ANM = {Main::BtlAnm{{{12, 48, 48}}, {}}};
    EXPECT_THROW(Main::makes(), GameError);
    // Only entry 0 counts as the world map: a good block in entry 1 does not make up for a null in
    // front of it.
    Main::mapdt = {nullptr, block(1, 1, {1})};
    EXPECT_THROW(Main::makes(), GameError);
}

TEST_F(Makes, TheSampleGameBuildsEveryAnimationAndTheMinimap) {
    plat::ByteArray b = test::sampleBlob(test::sampleAssetRoot(), "en");
    ASSERT_GT(b.length(), 0u);
    GameData::read(b);
    ASSERT_TRUE(Main::makes());
    EXPECT_EQ(Main::animTasks.size(), Main::INF_BTL_ANM.size());
    for (size_t i = 0; i < Main::INF_BTL_ANM.size(); ++i) {
        const int frames = static_cast<int>(Main::INF_BTL_ANM[i].frames.size());
        // Table entries without an animation stay null and are passed over here; entry 0 is
        // required separately below.
        if (Main::animTasks[i]) {
            EXPECT_EQ(Main::animTasks[i]->getSuuFrames(), frames);
        }
    }
    ASSERT_NE(Main::animTasks.at(0), nullptr);
    plat::ByteArray world = *Main::mapdt.at(0);
    world.uncompress();
    // The first two bytes are width and height, cut to the 120 pixels the minimap can show.
    const int w = std::min<int>(world.bytes()[0], 120), h = std::min<int>(world.bytes()[1], 120);
    // No minimap colour is white: every tile of the world shows, and only there.
    int tiles = 0, white = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool isWhite = Main::bdMap->getPixel(x, y) == 0xFFFFFFFFu;
            if (x < w && y < h)
                tiles += !isWhite;
            else
                white += isWhite;
        }
    EXPECT_EQ(tiles, w * h);
    // Both counts are needed: the first proves no world tile is left white, the second that
    // nothing is painted outside. A 100 x 80 world would give 8000 and 14400 - 8000 = 6400.
    EXPECT_EQ(white, 120 * 120 - w * h);
}

struct Fadeout : ::testing::Test {
    test::FrameDriver fd;
    const plat::gfx::ColorTransform& ct() { return fd.game().getColTran(); }
};

TEST_F(Fadeout, OneFrameBlacksTheScreenAndTheNextReleasesIt) {
    Main::fadeout(1, true);
    EXPECT_TRUE(Bamen::isPause());
    // The call itself only sets the pause; the colours do not change until a frame runs.
    EXPECT_TRUE(ct().isIdentity());
    fd.frame();
    EXPECT_DOUBLE_EQ(ct().mulR, 0);
    EXPECT_DOUBLE_EQ(ct().mulG, 0);
    EXPECT_DOUBLE_EQ(ct().mulB, 0);
    EXPECT_DOUBLE_EQ(ct().mulA, 1);
    EXPECT_TRUE(Bamen::isPause());
    // The pause outlasts the fade by one frame, so the fully black frame is still a paused one.
    fd.frame();
    EXPECT_FALSE(Bamen::isPause());
}

TEST_F(Fadeout, ABlackScreenSnapsBackFirst) {
    fd.game().blackColTran();
    Main::fadeout(4, false);
    EXPECT_FALSE(Bamen::isPause());
    std::vector<double> muls;
    for (int k = 0; k < 4; ++k) {
        fd.frame();
        muls.push_back(ct().mulR);
    }
    // Frame k of 4 leaves 1 - k / 4. The first value is 0.75 and not 0 because the black set
    // beforehand is dropped when the fade starts. These fractions are exact in binary, so plain
    // equality works.
    EXPECT_EQ(muls, (std::vector<double>{0.75, 0.5, 0.25, 0}));
    EXPECT_DOUBLE_EQ(ct().ofsR, 0);
}

}  // namespace
}  // namespace orv
