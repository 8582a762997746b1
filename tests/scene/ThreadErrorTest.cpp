// The error screen end to end: trapped errors of scenes and threads, its messages in order, the
// report question, the report flow and the end of the app.
#include "scene/ThreadError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadCommon.h"
#include "support/FrameDriver.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"
#include "task/TaskMenu.h"

namespace orv {
namespace {

struct Failing : Bamen {
    ORV_CLASS(Failing)
    int steps = 0;
    bool update() override {
        ++steps;
        if (phase == 1) throw GameError("broken row");
        phase = 1;
        return true;
    }
};

class ErrorScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml");
        test::installSysPicture();
        ThreadError::makeReport = nullptr;
    }
    void TearDown() override { ThreadError::makeReport = nullptr; }

    // The text of the message window now, "" when it shows none.
    std::string shown() {
        return SceneEvent::sprMsg && SceneEvent::sprMsg->isAlive() ? SceneEvent::sprMsg->getMsg() : "";
    }
    // Runs frames until pred holds (at most n); true when it did.
    bool until(const std::function<bool()>& pred, int n = 200) {
        for (int i = 0; i < n; ++i) {
            if (pred()) return true;
            fd.frame();
        }
        return pred();
    }
    void press(int k) {
        fd.key(k, true);
        fd.frame();
        fd.key(k, false);
        fd.frame();
    }
    // Presses Enter until the message window shows something other than text.
    bool readPast(const std::string& text) {
        for (int i = 0; i < 10 && shown() == text; ++i) {
            press(0);
            until([&] { return shown() != text; }, 6);
        }
        return shown() != text;
    }
    bool questionShown() { return SceneThread::getMenuConfirm() != nullptr; }

    test::FrameDriver fd;
};

TEST_F(ErrorScreen, SceneErrorShowsCodeQuestionAndRestartThenEndsTheApp) {
    Failing field;
    field.start();
    fd.frame(2);
    EXPECT_EQ(Bamen::getNowScene(), SceneEvent::snBtl.get());
    EXPECT_TRUE(Main::flgSkipLog);
    EXPECT_NE(Main::msgErr.find("broken row"), std::string::npos);
    const std::string errcd = Game::getString("errcd", {"001"});
    ASSERT_TRUE(until([&] { return shown() == errcd; }));
    EXPECT_NE(errcd.find("001"), std::string::npos);
    ASSERT_TRUE(readPast(errcd));
    ASSERT_TRUE(until([&] { return questionShown(); }));
    EXPECT_EQ(shown(), Game::getString("hkkcnf"));
    press(2);  // Right: the second button
    press(0);
    ASSERT_TRUE(until([&] { return shown() == Game::getString("saikidou"); }));
    EXPECT_EQ(fd.host().endAppCalls, 0);
    readPast(Game::getString("saikidou"));
    ASSERT_TRUE(until([&] { return fd.host().endAppCalls == 1; }));
    // The failing scene is never stepped again, and the screen idles paused.
    fd.frame(20);
    EXPECT_EQ(field.steps, 2);
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_EQ(fd.host().endAppCalls, 1);
}

struct ErrorReport : ErrorScreen, ::testing::WithParamInterface<int> {};

TEST_P(ErrorReport, ThanksOnlyWhenTheReportWasSent) {
    struct Report : plat::co::Thread {
        int result;
        explicit Report(int r) : result(r) {}
        void run() override { Bamen::getNowScene()->setResult(result); }
    };
    const int result = GetParam();
    ThreadError::makeReport = [result] { return std::make_shared<Report>(result); };
    Main::startThreadError(true);  // the loader's give-up path: no error code
    std::vector<std::string> seen;
    for (int i = 0; i < 400 && fd.host().endAppCalls == 0; ++i) {
        std::string now = shown();
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        // Enter on every other frame: pages turn, the first button is taken.
        fd.key(0, i % 2 == 0);
        fd.frame();
    }
    std::vector<std::string> want{Game::getString("hkkcnf")};
    if (result == 0) want.push_back(Game::getString("thank"));
    want.push_back(Game::getString("saikidou"));
    EXPECT_EQ(seen, want);
    EXPECT_EQ(fd.host().endAppCalls, 1);
}
INSTANTIATE_TEST_SUITE_P(SentOrNot, ErrorReport, ::testing::Values(0, -1));

TEST_F(ErrorScreen, ThreadStepErrorOpensItAndTheThreadNeverStepsAgain) {
    struct ThreadShop : ThreadCommon {
        ORV_THREAD_CLASS(ThreadShop)
        int after = 0;
        void run() override {
            ThreadCommon::run();
            NEXT(buy);
        }
        void buy() { NEXT(pay); }
        void pay() {
            throw std::runtime_error("no gold");
            NEXT(more);
        }
        void more() { ++after; }
    };
    auto th = std::make_shared<ThreadShop>();
    SceneEvent::snBtl->init(th);
    SceneEvent::snBtl->start();
    Main::logs.clear();
    fd.frame(8);
    EXPECT_EQ(Main::getLogs(), "pay,buy,ThreadShop,");
    EXPECT_NE(Main::msgErr.find("no gold"), std::string::npos);
    EXPECT_NE(Main::msgErr.find("ThreadShop#pay"), std::string::npos);
    EXPECT_NE(SceneEvent::snBtl->thread, th);  // the shared host runs the error screen now
    EXPECT_TRUE(th->isJoining());
    fd.frame(60);
    EXPECT_EQ(th->after, 0);
    EXPECT_TRUE(th->isJoining());
}

TEST_F(ErrorScreen, AnErrorInsideTheErrorScreenEndsTheAppWithoutRecursing) {
    ThreadError::makeReport = []() -> std::shared_ptr<plat::co::Thread> {
        throw std::runtime_error("nested");
    };
    Main::startThreadError(true);
    for (int i = 0; i < 200 && fd.host().endAppCalls == 0; ++i) {
        fd.key(0, i % 2 == 0);
        fd.frame();
    }
    EXPECT_EQ(fd.host().endAppCalls, 1);
    auto screen = SceneEvent::snBtl->thread;
    // A scene error now ends the app again instead of opening a second screen.
    EXPECT_EQ(Main::startThreadError(), screen);
    EXPECT_EQ(fd.host().endAppCalls, 2);
    EXPECT_TRUE(fd.escaped().empty());
}

}  // namespace
}  // namespace orv
