// The program-wide message window end to end: a scene asks for a two-page text and waits under the
// scene pause; the real frame types it out, pages it on Enter and releases the pause at the end.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "layer/LayerBox.h"
#include "layer/LayerImg.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "support/FrameDriver.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskLoad.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

constexpr const char* TALK =
    "Welcome back, \\C[15]\\N\\C[14].\\nThe lanterns are lit\\![20] and the road\\nnorth is clear "
    "again.\\pThe second page\\nends the talk.";

// Asks for the message and waits for it; the phase after the pause records that it ran.
struct Talk : Bamen {
    ORV_CLASS(Talk)
    int shown = 0;
    int after = 0;
    bool update() override {
        if (phase == 0) {
            SceneEvent::startText(TALK);
            Bamen::setPause(true);
            ++shown;
            phase = 1;
        } else if (phase == 1) {
            ++after;
            phase = 2;
        }
        return true;
    }
};

struct Frame {
    int moji;
    int cd;
    bool cursor;
    bool pause;
};

struct MessageWindow : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        Game::xmlStrings.reset();
        Main::lang = 1;
        fd = std::make_unique<test::FrameDriver>();
        test::installSysPicture();
        Main::playerNm = "Tavi";
        Main::spdText = 2;
        back.initBox(LayerBox::ASRT_FILL, 0, 0, 240, 240, 0x2F6A3A);
        back.start();
    }
    Frame step() {
        fd->frame();
        LayerMsg* m = SceneEvent::sprMsg.get();
        return {m->getSuuMoji(), m->getMsgCd(), SceneEvent::taskMsg->isCursorShown(), Bamen::isPause()};
    }
    // One frame with Enter held, then one with it released.
    void press(std::vector<Frame>& log) {
        fd->key(0, true);
        log.push_back(step());
        fd->key(0, false);
        log.push_back(step());
    }
    const plat::Bitmap& screen() { return fd->game().getGrp()->getBitmapData(); }
    std::unique_ptr<test::FrameDriver> fd;
    LayerBox back;
};

// Pixels of colour c inside the logical rectangle.
int countColour(const plat::Bitmap& b, int x, int y, int w, int h, uint32_t c) {
    int n = 0;
    for (int py = 2 * y; py < 2 * (y + h); ++py)
        for (int px = 2 * x; px < 2 * (x + w); ++px) n += b.getPixel(px, py) == c;
    return n;
}

TEST_F(MessageWindow, TypesPagesAndReleasesThePause) {
    Talk talk;
    talk.start();
    std::vector<Frame> log;
    // Page one types out three characters a frame, stops 20 frames at the pause, then waits.
    for (int i = 0; i < 200 && !(log.empty() ? false : log.back().cursor); ++i) log.push_back(step());
    ASSERT_TRUE(log.back().cursor) << "page one never finished";
    EXPECT_EQ(talk.shown, 1);
    const Frame pageEnd = log.back();
    EXPECT_EQ(pageEnd.cd, LayerMsg::CD_PAGE);
    int pauseRun = 0, longest = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_TRUE(log[i].pause) << "frame " << i;
        if (i == 0) continue;
        const int d = log[i].moji - log[i - 1].moji;
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 3) << "frame " << i;
        pauseRun = d == 0 ? pauseRun + 1 : 0;
        longest = std::max(longest, pauseRun);
    }
    EXPECT_GE(longest, 20);
    EXPECT_LE(longest, 22);
    EXPECT_EQ(pageEnd.moji, 73);

    const plat::Bitmap& b = screen();
    test::writePng(b, "message_page1.png");
    // The window's frame along the top edge, the name in yellow, the cursor's yellow tip.
    EXPECT_EQ(b.getPixel(100, 2 * 160), 0xFF1A1A2Au);
    EXPECT_EQ(b.getPixel(100, 2 * 160 + 2), 0xFFE8E8F0u);
    EXPECT_GT(countColour(b, 6, 166, 228, 16, 0xFFFFFF00u), 20);
    LayerImg* cur = SceneEvent::taskMsg->getCursor();
    EXPECT_EQ(cur->getX(), 234 - 6);
    EXPECT_EQ(cur->getY(), 234 - 4);

    // The page waits for a key; then the next page starts in white, typed from its first character.
    for (int i = 0; i < 30; ++i) log.push_back(step());
    EXPECT_TRUE(log.back().cursor);
    EXPECT_EQ(log.back().moji, 73);
    press(log);
    log.clear();
    for (int i = 0; i < 4; ++i) log.push_back(step());
    EXPECT_FALSE(log.back().cursor);
    EXPECT_EQ(log.back().moji, 15);
    EXPECT_EQ(SceneEvent::sprMsg->getColor(), JGraphics::WHITE);

    // A press while typing shows the rest of the page at once but does not end it.
    press(log);
    EXPECT_TRUE(log.back().cursor);
    EXPECT_EQ(log.back().cd, LayerMsg::CD_END);
    EXPECT_EQ(log.back().moji, 29);
    // The cursor cycles through its four frames while the page waits.
    std::vector<int> srcY;
    for (int i = 0; i < 10; ++i) {
        log.push_back(step());
        srcY.push_back(cur->getPosSrcY());
    }
    EXPECT_TRUE(log.back().pause);
    EXPECT_EQ(talk.after, 0);
    std::sort(srcY.begin(), srcY.end());
    srcY.erase(std::unique(srcY.begin(), srcY.end()), srcY.end());
    EXPECT_EQ(srcY, (std::vector<int>{24, 30, 36, 42}));
    test::writePng(screen(), "message_page2.png");

    press(log);
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(SceneEvent::taskMsg->isAlive());
    EXPECT_FALSE(SceneEvent::sprMsg->isAlive());
    EXPECT_FALSE(log.back().cursor);
    // The scene step ran before the driver ended the message, so the scene goes on in the next frame.
    EXPECT_EQ(talk.after, 0);
    log.push_back(step());
    EXPECT_EQ(talk.after, 1);
    // The window stays until it is closed.
    EXPECT_TRUE(SceneEvent::sprWin->isAlive());
    SceneEvent::stopText();
    EXPECT_FALSE(SceneEvent::sprWin->isAlive());
    SceneEvent::stopText();
    EXPECT_TRUE(fd->escaped().empty());
}

// A message read to its end stays in the open window: the whole screen drawn again shows it as it
// was, until the window changes on purpose (a face, the next text) and drops it.
TEST_F(MessageWindow, AReadMessageStaysInItsWindowUntilTheWindowChanges) {
    const uint32_t white = 0xFF000000u | static_cast<uint32_t>(JGraphics::getColorOfNo(14));
    const auto letters = [&] { return countColour(screen(), 6, 166, 228, 16, white); };
    const auto read = [&] {
        Main::spdText = 0;
        SceneEvent::startText("The gate is open at last.");
        Bamen::setPause(true);
        std::vector<Frame> log{step()};
        for (int i = 0; i < 10 && !log.back().cursor; ++i) log.push_back(step());
        press(log);
        fd->frame();
        ASSERT_FALSE(SceneEvent::taskMsg->isAlive());
        ASSERT_TRUE(SceneEvent::sprWin->isAlive());
    };
    ASSERT_NO_FATAL_FAILURE(read());
    const plat::Bitmap shown = screen();
    ASSERT_GT(letters(), 20);
    Layer::repaintAll();
    fd->frame();
    test::writePng(screen(), "message_read_repainted.png");
    int64_t bad = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) bad += screen().getPixel(x, y) != shown.getPixel(x, y);
    EXPECT_EQ(bad, 0);

    // In this order: the face comes beside the next message and leaves after it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a face", [] { SceneEvent::startFace(0, 1, false); }},
        {"the face leaving", [] { SceneEvent::stopFace(); }},
        {"an empty text", [] { SceneEvent::paintText(""); }},
    };
    for (const auto& [what, change] : changes) {
        ASSERT_NO_FATAL_FAILURE(read());
        change();
        fd->frame();
        Layer::repaintAll();
        fd->frame();
        EXPECT_EQ(letters(), 0) << what;
    }
    SceneEvent::stopText();
    EXPECT_TRUE(fd->escaped().empty());
}

// The other two pieces drawn by the registry's painters: the loading strip and a banner window.
TEST_F(MessageWindow, LoadingStripAndBannerLook) {
    Main::taskLoad->init(100, "Loading maps");
    Main::taskLoad->start();
    TaskAutoMsg banner("\\>Old Harbour\\<", 50, 0, 100, 240, 28);
    SceneEvent::paintText("Status: \\C[5]all companions rested\\C[14].");
    fd->frame(40);
    const plat::Bitmap& b = screen();
    test::writePng(b, "loading_banner.png");
    EXPECT_EQ(Main::taskLoad->getWidth(), 48);
    EXPECT_EQ(b.getPixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel(100, 200), 0xFF1A1A2Au);  // the banner's top frame line
    EXPECT_GT(countColour(b, 6, 166, 228, 16, 0xFF00FF00u), 20);
    EXPECT_TRUE(fd->escaped().empty());
}

}  // namespace
}  // namespace orv
