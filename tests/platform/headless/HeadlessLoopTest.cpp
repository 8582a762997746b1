// Scripted input of the windowless platform.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "headless/HeadlessLoop.h"

namespace plat {
namespace {

TEST(HeadlessLoop, ScriptedEventsArriveJustBeforeTheirFrame) {
    HeadlessLoop loop;
    std::vector<std::string> seen;
    // The listener runs before frameNo() has moved on, so 1 is added to name the frame in
    // progress.
    loop.stage().addFrameListener([&] { seen.push_back("frame" + std::to_string(loop.frameNo() + 1)); });
    loop.stage().addKeyListener([&](KeyEvent& e) {
        seen.push_back(std::string(e.down ? "down" : "up") + (e.ctrl ? "^" : "") + std::to_string(e.code));
    });
    loop.app().onDeactivate([&] { seen.push_back("deactivate"); });
    // Each line is a frame number and an event; blank lines and # lines are skipped. Events of one
    // frame keep their file order, so the key precedes the deactivation, and clipboard text runs
    // to the line's end, spaces included.
    std::istringstream script(
        "# a comment\n"
        "2 key down enter\n"
        "2 deactivate\n"
        "\n"
        "3 key up ctrl+v\n"
        "3 clipboard hello world\n");
    std::string err;
    ASSERT_TRUE(loop.loadScript(script, err)) << err;
    loop.frames(3);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"frame1", "down13", "deactivate", "frame2", "up^118", "frame3"}));
    EXPECT_EQ(loop.clipboard().getText().value(), "hello world");
    // Three frames of 25 ms each.
    EXPECT_EQ(loop.clock().nowMs(), 75);
}

TEST(HeadlessLoop, BadScriptLinesAreNamed) {
    // Frames count from 1, so 0 is refused. The others have a non-numeric frame, an unknown key, a
    // negative number, an unknown action, an unknown event and no event.
    const char* bad[] = {
        "0 activate", "x activate", "1 key down nosuchkey", "1 touch down -3 1 2", "1 mouse press 1 2",
        "1 dance",    "1"};
    for (const char* line : bad) {
        HeadlessLoop loop;
        std::istringstream in(std::string("1 activate\n") + line + "\n");
        std::string err;
        EXPECT_FALSE(loop.loadScript(in, err)) << line;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(err.rfind("line 2: ", 0), 0u) << err;
    }
}

TEST(HeadlessLoop, BackKeyNotPreventedEndsTheAppAndQuitSendsExiting) {
    HeadlessLoop loop;
    loop.key(key::BACK, true);
    EXPECT_TRUE(loop.app().exitRequested());
    // A second loop is needed because the first already has its exit requested.
    HeadlessLoop other;
    bool exiting = false;
    other.app().onExiting([&] { exiting = true; });
    other.quit();
    EXPECT_TRUE(exiting);
    EXPECT_TRUE(other.app().exitRequested());
}

TEST(HeadlessLoop, ScreenShotNeedsAGameScreen) {
    HeadlessLoop loop;
    std::string path = ::testing::TempDir() + "orvel_headless_shot.png";
    EXPECT_FALSE(loop.writeScreenPng(path));
    Bitmap screen(480, 480, 0xFF000000);
    Container gamen("gamen");
    // Screen and container are locals handed over by address, so they must stay alive through both
    // writes below.
    gamen.setBitmap(&screen);
    loop.stage().addChild(&gamen);
    EXPECT_TRUE(loop.writeScreenPng(path));
    EXPECT_TRUE(loop.writeStagePng(path));
}

}  // namespace
}  // namespace plat
