// A scene fails and the player sends the error report from the error screen, on the real frame
// against the loopback server's game service with tracing on: with a slot in use the report
// carries the play state, without one it is the form; the screen thanks, then ends the app.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Services.h"
#include "support/NetScreen.h"
#include "support/SysPicture.h"

namespace orv {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Failing : Bamen {
    ORV_CLASS(Failing)
    bool update() override {
        if (phase == 1) throw GameError("broken row");
        phase = 1;
        return true;
    }
};

struct ErrorReportEndToEnd : test::NetScreen, ::testing::WithParamInterface<bool> {};

TEST_P(ErrorReportEndToEnd, TheReportIsSentAndThanked) {
    const bool slot = GetParam();
    test::installSysPicture();
    srv.serveGame();
    plat::env().app->runtime = "Linux 6.1 & x";
    Main::pswdLoaded = "HANDOVERcode77";
    Main::posSave = slot ? 3 : -1;
    Failing field;
    field.start();
    // Enter on every other frame: pages turn and the question's first button, yes, is taken.
    std::vector<std::string> seen;
    for (int i = 0; i < 3000 && fd->host().endAppCalls == 0; ++i) {
        const std::string now = shown();
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        fd->key(0, i % 2 == 0);
        fd->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{Game::getString("errcd", {"001"}), Game::getString("hkkcnf"),
                                              Game::getString("thank"), Game::getString("saikidou")}));
    EXPECT_EQ(fd->host().endAppCalls, 1);

    auto reps = srv.reports();
    ASSERT_EQ(reps.size(), 1u);
    const auto& rq = reps[0].rq;
    const std::string logs = Main::getLogs();
    EXPECT_LE(logs.size(), Main::MAX_LEN_LOG);
    EXPECT_NE(Main::msgErr.find("broken row"), std::string::npos);
    if (slot) {
        EXPECT_EQ(rq.path, "/php2/houkokuDt");
        EXPECT_EQ(rq.query, (Pairs{{"md", "houkokuDt"},
                                   {"id0", "PLANTid0"},
                                   {"id1", "424242"},
                                   {"ver", "3.0.5"},
                                   {"air", "Linux 6.1 & x"},
                                   {"hktg", "HANDOVERcode77"},
                                   {"lang", "en"}}));
        EXPECT_NE(rq.rawQuery.find("air=Linux%206.1%20%26%20x"), std::string::npos) << rq.rawQuery;
        EXPECT_EQ(reps[0].head, "ver2.45■" + Main::msgErr + "■" + logs);
    } else {
        EXPECT_EQ(rq.path, "/php2/houkokuErr.php");
        EXPECT_EQ(rq.form, (Pairs{{"lang", "en"},
                                  {"md", "houkokuErr"},
                                  {"id0", "PLANTid0"},
                                  {"id1", "424242"},
                                  {"ver", "3.0.5"},
                                  {"air", "Linux 6.1 & x"},
                                  {"msg", Main::msgErr},
                                  {"log", logs},
                                  {"hktg", "HANDOVERcode77"}}));
    }
    std::string t;
    for (const auto& line : fd->host().traces) t += line + "\n";
    EXPECT_NE(t.find("ThreadNet#sendErr3"), std::string::npos) << t;
    for (const char* secret : {"PLANTid0", "424242", "HANDOVERcode77"}) {
        EXPECT_EQ(t.find(secret), std::string::npos) << secret;
        EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
    }
}
INSTANTIATE_TEST_SUITE_P(SlotOrNot, ErrorReportEndToEnd, ::testing::Bool());

}  // namespace
}  // namespace orv
