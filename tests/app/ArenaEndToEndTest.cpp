// The arena keeper in Brookvale in the whole app run headless on the sample game, against the
// loopback game server: the class records, the class choice, the versus start, two real battles and
// the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadCls.h"
#include "scene/ThreadNet.h"
#include "support/FieldPlay.h"
#include "support/LoopbackServer.h"
#include "support/MenuOnScreen.h"
#include "support/Steps.h"
#include "support/TitlePlay.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using test::LoopbackServer;

constexpr int FLG_VERSUS = 410;
constexpr const char* GET = "/php2/get2.php";
constexpr const char* START = "/php2/start.php";
constexpr const char* ID0 = "ARENAid0";
constexpr int ID1 = 515151;

struct ArenaEndToEnd : test::TitlePlay {
    void SetUp() override {
        test::TitlePlay::SetUp();
        if (HasFatalFailure()) return;
        Game::PARAMS["trace"] = "true";
        Main::URL_CURRENT = srv.base();
        Main::playerID0 = ID0;
        Main::playerID1 = ID1;
        Main::playerNm = "Tess";
        Main::playerChr = 9;
        // On the east path beside the keeper, the greeting of the first visit already heard.
        playInTown(18, 12);
    }
    void TearDown() override {
        Main::URL_CURRENT = build::URL_CURRENT;
        test::TitlePlay::TearDown();
    }
    static std::string shownText() { return test::shown(); }
    bool shows(const std::string& text) {
        return Main::isEvent() && SceneEvent::taskMsg->isCursorShown() && shownText() == text;
    }
    // Frames paced in real time, so that the server's replies come in, with Enter every few frames
    // (pages on, and picks the first command and target in battle), until pred holds.
    bool enterUntil(const std::function<bool()>& pred, int ms = 30000) {
        int i = 0;
        return test::untilPaced(
            [&] {
                if (i++ % 6 == 0)
                    press(plat::key::ENTER);
                else
                    frames(1);
            },
            pred, ms);
    }

    LoopbackServer srv;
};

TEST_F(ArenaEndToEnd, RecordsClassStartTwoBoutsAndTheEnd) {
    testing::internal::CaptureStderr();
    for (auto& p : Main::pals)
        if (p && p->ari() && p->flgBtl) p->plus = 7;
    // Two players' parties wait in class 3 (bound 11), each one weak member: one point of life, no
    // attack.
    srv.serveGame();
    const LoopbackServer::Member weak{"Ivy",
                                      3,
                                      1,
                                      0,
                                      {-1, -1, -1, -1, -1},
                                      {1, 0, 0, 0, 0, 0, 0},
                                      std::vector<int>(10, -1),
                                      std::vector<int>(8)};
    srv.addRival("RIVALid0", "1", "Rook", "3", 11, {weak});
    srv.addRival("RIVALid1", "2", "Wren", "4", 11, {weak});

    ASSERT_TRUE(walkIntoEvent(plat::key::RIGHT, 60, 0));
    EXPECT_EQ(Main::eveChr, SceneField::getMap()->getChr(2, 28));

    // The class choice: highest plus 7 puts the cursor on class 3 (bound 11).
    ThreadCls* cls = nullptr;
    auto listUp = [&] {
        cls = dynamic_cast<ThreadCls*>(SceneEvent::snBtl->thread.get());
        return cls && cls->getMenu() && Bamen::isPause() && !SceneThread::getMenuConfirm() &&
               shownText().empty();
    };
    ASSERT_TRUE(enterUntil(listUp)) << shownText();
    EXPECT_EQ(cls->getMenu()->getPos(), 2);
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    for (int i = 0; i < 60 && shownText() != Game::getString("clserr"); ++i) frames(1);
    EXPECT_EQ(shownText(), Game::getString("clserr"));
    ASSERT_TRUE(enterUntil(listUp));
    press(plat::key::UP);
    press(plat::key::ENTER);
    for (int i = 0; i < 60 && !SceneThread::getMenuConfirm(); ++i) frames(1);
    ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
    EXPECT_EQ(shownText(), Game::getString("clscnf"));
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 1);
    press(plat::key::LEFT);
    press(plat::key::ENTER);

    bool battled = false;
    int battles = 0;
    const bool done = enterUntil([&] {
        const bool in = Bamen::getNowScene() == SceneEvent::snBtl.get() && Main::getFlg(FLG_VERSUS);
        if (in && !battled) ++battles;
        battled = in;
        return shows("A fine match! Come back any time.");
    });
    const std::string trace = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done) << "shown [" << shownText() << "]\n" << trace;
    EXPECT_GE(battles, 2);
    EXPECT_EQ(Main::getVal(16), 11);
    EXPECT_FALSE(Main::getFlg(FLG_VERSUS));

    const auto reqs = srv.requests();
    std::vector<std::string> mds;
    for (const auto& r : reqs) mds.push_back(r.path + " " + r.value("md"));
    EXPECT_EQ(mds,
              (std::vector<std::string>{std::string(GET) + " tr2_get", std::string(START) + " tr2_start",
                                        std::string(START) + " tr2_win", std::string(START) + " tr2_end"}));
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[0].value("id0"), ID0);
    EXPECT_EQ(reqs[1].value("id1"), std::to_string(ID1));
    EXPECT_EQ(reqs[1].value("rank"), "11");
    // The party's one battle member and its ten magic slots.
    ASSERT_EQ(reqs[1].values("nm[]").size(), 1u);
    const std::string mgcs = reqs[1].value("mgcs[]");
    EXPECT_EQ(std::count(mgcs.begin(), mgcs.end(), ','), 9) << mgcs;
    for (const std::string& secret : {std::string(ID0), std::to_string(ID1)})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
    // Both rivals were met, the later entry first; the bout is closed on the server.
    EXPECT_EQ(ThreadNet::aiteNm, "Rook");
    EXPECT_EQ(ThreadNet::aiteSuuPt, 1);
}

// The challenge keeper sends values 54-58 and shows the standings the server sends back; the
// ranking board beside it opens the ranking page in the browser.
TEST_F(ArenaEndToEnd, ChallengeKeeperAndRankingBoard) {
    // Four other players' best records put this player's 1-5 at places 5, 4, 3, 1 and 1.
    srv.serveGame();
    for (int mode = 0; mode < 4; ++mode) {
        srv.addChallenge("CHALLng0", "1", mode, {9, 9, 9, 0, 0});
        srv.addChallenge("CHALLng1", "1", mode, {9, 9, 9, 0, 0});
        srv.addChallenge("CHALLng2", "1", mode, {9, 9, 0, 0, 0});
        srv.addChallenge("CHALLng3", "1", mode, {9, 0, 0, 0, 0});
    }
    for (int i = 0; i < 5; ++i) Main::setVal(54 + i, i + 1);
    // Walks by keys below the character at (x, 10) and speaks to it.
    auto talk = [&](int x) {
        static constexpr int KEYS[4]{plat::key::UP, plat::key::RIGHT, plat::key::DOWN, plat::key::LEFT};
        for (int n = 0; n < 100; ++n) {
            TaskChar* c = SceneField::chrControl;
            if (c->getMapX() == x && c->getMapY() == 11) break;
            const int d = test::FieldPlay::firstStep(x, 11);
            if (d < 0) return false;
            const int fromX = c->getMapX(), fromY = c->getMapY();
            run.loop().key(KEYS[d], true);
            for (int i = 0; i < 40 && c->getMapX() == fromX && c->getMapY() == fromY; ++i) frames(1);
            run.loop().key(KEYS[d], false);
            for (int i = 0; i < 40 && c->isMoving(); ++i) frames(1);
        }
        return walkIntoEvent(plat::key::UP, 60, 0);
    };
    ASSERT_TRUE(talk(20));
    std::string seen;
    ASSERT_TRUE(enterUntil([&] {
        if (!shownText().empty() && seen.find(shownText()) == std::string::npos) seen += shownText() + "|";
        return shows("Your standings: 5, 4, 3, 1, 1.");
    })) << seen;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Main::getVal(17 + i), (std::array{5, 4, 3, 1, 1})[static_cast<size_t>(i)]);
    const auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].value("ren1"), "1");
    EXPECT_EQ(reqs[0].value("ren5"), "5");
    ASSERT_TRUE(enterUntil([&] { return !Main::isEvent(); }));

    ASSERT_TRUE(talk(22));
    ASSERT_TRUE(enterUntil([&] { return !Main::isEvent(); }));
    const auto& posts = run.loop().posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].first, srv.base() + "php2/ranking.php");
    EXPECT_EQ(posts[0].second,
              (plat::Browser::Fields{
                  {"lang", "en"}, {"md", "ranking"}, {"id0", ID0}, {"id1", std::to_string(ID1)}}));
    EXPECT_EQ(srv.requests().size(), 1u);
}

// The challenge keeper's request fails: the retry-or-give-up question at the top of the screen
// comes over the live town map and stays drawn in front of it.
TEST_F(ArenaEndToEnd, TheRetryQuestionStaysInFrontOfTheTown) {
    srv.answer("/php2/monslo.php", {500, ""});
    SceneField::chrControl->setPos(20, 11);
    Main::nowPosX = 20;
    Main::nowPosY = 11;
    ASSERT_TRUE(walkIntoEvent(plat::key::UP, 60, 0));
    auto question = []() -> TaskMenuNormal* {
        auto net =
            SceneEvent::snBtl ? std::dynamic_pointer_cast<ThreadNet>(SceneEvent::snBtl->thread) : nullptr;
        return net ? net->getMenu() : nullptr;
    };
    // The keeper's words, then the failure's message; each Enter waits long enough for the question
    // that it never answers it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!question() && std::chrono::steady_clock::now() < end) {
        if (Bamen::isPause() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
            press(plat::key::ENTER);
        for (int j = 0; j < 10 && !question(); ++j) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_NE(question(), nullptr);
    frames(20);
    shot("arena_retry.png");
    for (int row = 0; row < 2; ++row)
        EXPECT_GE(test::pixelsInCell(*question()->getLayer(), row, screen(), JGraphics::WHITE), 20) << row;
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(enterUntil([&] { return !Main::isEvent(); }));
}

}  // namespace
}  // namespace orv
