/*
 * Drives a stack of scenes frame by frame and checks how phases advance. A frame steps only the
 * top scene: update() returning false moves it to the next phase within the same frame, true ends
 * its step. Starting a scene covers the one below and stopping it uncovers that one again, while
 * one shared pause holds back all of them. Main's log and error text are shared too, and serve as
 * the record of what happened.
 */
#include "Bamen.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "GameError.h"
#include "Main.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// A scene whose phases are given by a table: a missing phase returns false (falls through).
struct SceneA : Bamen {
    ORV_CLASS(SceneA)
    std::map<int, std::function<bool()>> phases;
    // Counts every update(), including those that return false, so it shows how many phases a
    // frame went through.
    int calls = 0;
    bool update() override {
        ++calls;
        auto it = phases.find(phase);
        return it != phases.end() && it->second();
    }
    using Bamen::stop;
};

// A class of its own, so the trail in the log can tell the two scenes apart by class name.
struct SceneB : SceneA {
    ORV_CLASS(SceneB)
};

class BamenTest : public ::testing::Test {
protected:
    test::FrameDriver fd;
};

TEST_F(BamenTest, FallThroughRunsTheNextPhaseInTheSameFrame) {
    SceneA a;
    a.phases[1] = [] { return true; };
    a.start();
    fd.frame();
    EXPECT_EQ(a.getPhase(), 1);
    // Phase 0 is missing and falls through, phase 1 returns true: two calls in one frame.
    EXPECT_EQ(a.calls, 2);
}

TEST_F(BamenTest, PauseStopsSceneStepsAndResumesAtItsPhase) {
    SceneA a;
    a.phases[0] = [&] {
        a.setPhase(3);
        Bamen::setPause(true);
        return true;
    };
    a.phases[4] = [] { return true; };
    a.start();
    fd.frame(3);
    // The two later frames of the three are held back by the pause.
    EXPECT_EQ(a.calls, 1);
    Bamen::setPause(false);
    fd.frame();
    EXPECT_EQ(a.getPhase(), 4);
    // Phase 3 is missing, so the first frame after the pause runs phases 3 and 4: 1 + 2 = 3 calls.
    EXPECT_EQ(a.calls, 3);
}

TEST_F(BamenTest, EndlessFalseIsCutAfter1001Returns) {
    SceneA a;
    a.start();
    // Starting the scene has already written its name to the log; clearing it leaves only the
    // "limit" entries.
    Main::logs.clear();
    fd.frame();
    EXPECT_EQ(a.calls, 1001);
    EXPECT_EQ(a.getPhase(), 1001);
    EXPECT_EQ(Main::getLogs(), "limit,");
    fd.frame();
    // The cut ends the frame, not the scene: the next frame goes on at phase 1001 and adds another
    // 1001.
    EXPECT_EQ(a.getPhase(), 2002);
    EXPECT_EQ(Main::getLogs(), "limit,limit,");
}

TEST_F(BamenTest, SecondSceneCoversFirstAndHandsBackItsResult) {
    SceneA a;
    SceneB b;
    int seen = -99;
    a.phases[0] = [&] {
        b.start();
        // Set after b has started, so that a resumes at phase 1, falls through to 2 and reads the
        // result there, instead of starting b again.
        a.setPhase(1);
        return true;
    };
    a.phases[2] = [&] {
        seen = b.getResult();
        return true;
    };
    b.phases[0] = [&] {
        b.setResult(4);
        b.stop();
        return true;
    };
    a.start();
    fd.frame();  // a starts b
    EXPECT_EQ(Bamen::getNowScene(), &b);
    EXPECT_EQ(a.getPhase(), 1);
    fd.frame();  // b sets its result and pops
    EXPECT_EQ(Bamen::getNowScene(), &a);
    fd.frame();
    EXPECT_EQ(seen, 4);
    // The third entry comes from b's stop(), which logs the scene it uncovers.
    EXPECT_EQ(Main::getLogs(), "[object SceneA],[object SceneB],[object SceneA],");
}

TEST_F(BamenTest, StartClearsThePauseAndEmptyStackIsHarmless) {
    SceneA a;
    EXPECT_FALSE(Bamen::updateScene());
    Bamen::setPause(true);
    a.phases[0] = [] { return true; };
    a.start();
    EXPECT_FALSE(Bamen::isPause());
    a.stop();
    // The stack is already empty at the second stop(), which must leave it so.
    a.stop();
    EXPECT_EQ(Bamen::getNowScene(), nullptr);
    EXPECT_FALSE(Bamen::updateScene());
}

// A scene destroyed while on the stack, under the top or on it, leaves it: the frame steps the
// scene that is left and never the freed one.
TEST_F(BamenTest, ASceneDestroyedOnTheStackLeavesIt) {
    SceneA a;
    a.phases[0] = [] { return true; };
    a.start();
    {
        SceneB under;
        SceneA top;
        // Goes in below a, the top at this moment, which makes the order under, a, top once the
        // next line has run.
        under.startUnderTop();
        top.start();
        ASSERT_EQ(Bamen::getSuuNow(), 3);
        EXPECT_EQ(Bamen::getScene(0), &under);
    }
    // Destruction runs in reverse: top leaves from above a, then under from below it, and a moves
    // from index 1 to 0.
    EXPECT_EQ(Bamen::getSuuNow(), 1);
    EXPECT_EQ(Bamen::getNowScene(), &a);
    EXPECT_EQ(Bamen::getScene(1), nullptr);
    fd.frame();
    EXPECT_EQ(a.calls, 1);
}

TEST_F(BamenTest, ErrorsOfAnyTypeAreTrappedAndFreezeTheTrail) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* typeText;
    };
    // The error text begins with the type and, where there is one, the message; a thrown int
    // carries none, so the type name stands alone.
    Case cases[] = {
        {"game", [] { throw GameError("bad row"); }, "GameError: bad row"},
        {"std", [] { throw std::out_of_range("oops"); }, "std::out_of_range: oops"},
        {"int", [] { throw 42; }, "int"},
    };
    for (auto& c : cases) {
        test::FrameDriver local;
        SceneA field;
        field.phases[0] = [&] {
            field.setPhase(4);
            return true;
        };
        field.phases[5] = [&]() -> bool {
            c.thrower();
            return true;
        };
        field.start();
        // The first frame moves the scene to phase 4; the second falls through to 5, where the
        // error is thrown.
        local.frame(2);
        EXPECT_EQ(Main::msgErr.rfind(c.typeText, 0), 0u) << c.name << ": " << Main::msgErr;
        EXPECT_NE(Main::msgErr.find("SceneA phase 5"), std::string::npos) << c.name;
        EXPECT_TRUE(Main::flgSkipLog);
        EXPECT_EQ(Bamen::getScene(0), &field);
        std::string frozen = Main::getLogs();
        // Entries after an error are ignored, so the trail still ends with what led up to it.
        Main::addLog("after");
        EXPECT_EQ(Main::getLogs(), frozen);
        // The scene is still on the stack at its failing phase; a further frame must let no error
        // out of the driver.
        local.frame();  // the process goes on
        EXPECT_TRUE(local.escaped().empty()) << c.name;
    }
}

}  // namespace
}  // namespace orv
