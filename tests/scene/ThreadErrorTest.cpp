// The error screen end to end: trapped errors of scenes and threads, its messages in order, the
// report question, the report flow and the end of the app.
#include "scene/ThreadError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadCommon.h"
#include "support/FrameDriver.h"
#include "support/HostRun.h"
#include "support/Steps.h"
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
    static std::string shown() { return test::shown(); }
    // Runs frames until pred holds (at most n); true when it did.
    bool until(const std::function<bool()>& pred, int n = 200) { return test::until(fd, pred, n); }
    void press(int k) { test::press(fd, k); }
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

TEST_F(ErrorScreen, AFailingSceneThatHeldEveryMenuAndSoftKeyPairStillGetsTheQuestion) {
    struct Greedy : Failing {
        ORV_CLASS(Greedy)
        bool update() override {
            if (phase == 0) {
                for (int i = 0; i < TaskMenu::SUU_MEMBER; ++i) TaskMenu::getMember();
                for (int i = 0; i < 10; ++i) Softkey::push(std::string("menu"), std::string("map"));
            }
            return Failing::update();
        }
    } field;
    field.start();
    fd.frame(2);
    ASSERT_EQ(Bamen::getNowScene(), SceneEvent::snBtl.get());
    ASSERT_TRUE(until([&] { return shown() == Game::getString("errcd", {"001"}); }));
    // Only the screen's own empty pair is left: the field's labels are gone from the soft keys.
    EXPECT_EQ(Softkey::getSuu(), 1);
    EXPECT_FALSE(Softkey::isSoft(0, "menu"));
    readPast(shown());
    ASSERT_TRUE(until([&] { return questionShown(); }));
    EXPECT_EQ(SceneThread::getMenuConfirm()->getSuuItem(), 2);
    EXPECT_EQ(Softkey::getSuu(), 2);
    EXPECT_EQ(fd.host().endAppCalls, 0);
}

struct InsideFailure : ErrorScreen, ::testing::WithParamInterface<bool> {};

// The report flow cannot be made (an error of the screen's own step), or it fails as it runs (an
// error reaching the screen from another thread's trap): either way the restart notice comes, then
// the end.
TEST_P(InsideFailure, AnErrorInsideTheErrorScreenShowsTheRestartNoticeThenEndsTheApp) {
    struct Report : ThreadCommon {
        ORV_THREAD_CLASS(Report)
        void run() override {
            ThreadCommon::run();
            NEXT(send);
        }
        void send() { throw std::runtime_error("no network"); }
    };
    const bool ownStep = GetParam();
    ThreadError::makeReport = [ownStep]() -> std::shared_ptr<plat::co::Thread> {
        if (ownStep) throw std::runtime_error("nested");
        return std::make_shared<Report>();
    };
    Main::startThreadError(true);
    const std::string notice = Game::getString("saikidou");
    for (int i = 0; i < 200 && shown() != notice; ++i) {
        fd.key(0, i % 2 == 0);
        fd.frame();
    }
    fd.key(0, false);
    ASSERT_EQ(shown(), notice);
    EXPECT_EQ(Bamen::getNowScene(), SceneEvent::snBtl.get());
    fd.frame(10);
    EXPECT_EQ(fd.host().endAppCalls, 0);  // the notice waits to be read
    readPast(notice);
    ASSERT_TRUE(until([&] { return fd.host().endAppCalls == 1; }));
    auto screen = SceneEvent::snBtl->thread;
    // Once it has ended the app, a further error opens nothing and ends nothing twice.
    EXPECT_EQ(Main::startThreadError(), screen);
    EXPECT_EQ(Main::startThreadError(), screen);
    fd.frame(5);
    EXPECT_EQ(fd.host().endAppCalls, 1);
    EXPECT_TRUE(fd.escaped().empty());
}
INSTANTIATE_TEST_SUITE_P(OwnStepOrReportFlow, InsideFailure, ::testing::Bool());

TEST_F(ErrorScreen, ASecondErrorBeforeTheNoticeIsReadEndsTheAppAtOnce) {
    Main::startThreadError(true);
    ASSERT_TRUE(until([&] { return questionShown(); }));
    Main::startThreadError();
    ASSERT_TRUE(until([&] { return shown() == Game::getString("saikidou"); }));
    EXPECT_FALSE(questionShown());
    EXPECT_EQ(fd.host().endAppCalls, 0);
    Main::startThreadError();
    EXPECT_EQ(fd.host().endAppCalls, 1);
}

// The whole app from its first frame: a scene fails after the start-up, the error screen runs to its
// end, and the process ends normally. Gives what went wrong, "" when nothing did.
std::string runErrorScreenToTheEnd(const std::filesystem::path& out) {
    test::HostRun run;
    if (!test::installText()) return "no text engine";
    run.toIdle();
    Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml");
    test::installSysPicture();
    Failing field;
    field.start();
    run.to(run.frameNo() + 2);
    if (Bamen::getNowScene() != SceneEvent::snBtl.get()) return "the error host is not on top";
    if (Bamen::getScene(Bamen::getSuuNow() - 2) != &field) return "the failing scene is not below it";
    using test::shown;
    auto until = [&](const std::function<bool()>& pred) { return test::until(run, pred, 200); };
    auto press = [&](int code) { test::press(run, code); };
    const std::string errcd = Game::getString("errcd", {"001"});
    if (!until([&] { return shown() == errcd; })) return "no error code";
    run.to(run.frameNo() + 40);  // typed out in full
    if (!run.loop().writeScreenPng((out / "error-errcd.png").string())) return "no errcd picture";
    if (!until([&] {
            if (shown() == errcd) press(plat::key::ENTER);
            return SceneThread::getMenuConfirm() != nullptr;
        }))
        return "no report question";
    run.to(run.frameNo() + 40);
    if (!run.loop().writeScreenPng((out / "error-question.png").string())) return "no question picture";
    press(plat::key::RIGHT);
    press(plat::key::ENTER);
    if (!until([&] { return shown() == Game::getString("saikidou"); })) return "no restart notice";
    // Read on until the app asks to end; the platform loop then stops, as the executable's does.
    int frames = 0;
    while (!run.loop().app().exitRequested() && frames++ < 400) press(plat::key::ENTER);
    if (!run.loop().app().exitRequested()) return "the app did not end";
    if (field.steps != 2) return "the failing scene was stepped again";
    return "";
}

TEST(ErrorScreenApp, RunsThroughTheRealHostToANormalExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path out = std::filesystem::path(ORV_BINARY_DIR) / "test-out";
    std::filesystem::create_directories(out);
    for (const char* f : {"error-errcd.png", "error-question.png"}) std::filesystem::remove(out / f);
    EXPECT_EXIT(
        {
            std::string why = runErrorScreenToTheEnd(out);
            std::cerr << why;
            std::exit(why.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
    for (const char* f : {"error-errcd.png", "error-question.png"})
        EXPECT_GT(std::filesystem::file_size(out / f), 1000u) << f;
}

}  // namespace
}  // namespace orv
