// Friends in the whole app run headless on the sample game, against the loopback game server: the
// launch's invite answered when the main menu opens, and a friend battle from the friend list.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Game.h"
#include "Main.h"
#include "Orvel.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadNet.h"
#include "support/LoopbackServer.h"
#include "support/Steps.h"
#include "support/TitlePlay.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using test::LoopbackServer;
constexpr int FLG_VERSUS = 410;
constexpr const char* OUBO = "/php2/friendOubo.php";
constexpr const char* LIST = "/php2/friendList.php";
constexpr const char* BTL = "/php2/friendBtl.php";
constexpr const char* BTLR = "/php2/friendBtlR.php";

struct FriendEndToEnd : test::TitlePlay {
    void SetUp() override {
        test::TitlePlay::SetUp();
        if (HasFatalFailure()) return;
        Game::PARAMS["trace"] = "true";
        Main::URL_CURRENT = srv.base();
        Main::playerID0 = "FRIENid0";
        Main::playerID1 = 626262;
        Main::playerNm = "Tess";
        playInTown(18, 12);
    }
    void TearDown() override {
        Main::URL_CURRENT = build::URL_CURRENT;
        test::TitlePlay::TearDown();
    }
    static std::string shownText() { return test::shown(); }
    bool until(const std::function<bool()>& pred, int ms = 20000, int enterEvery = 0) {
        int i = 0;
        return test::untilPaced(
            [&] {
                if (enterEvery > 0 && i++ % enterEvery == 0)
                    press(plat::key::ENTER);
                else
                    frames(1);
            },
            pred, ms);
    }
    std::vector<LoopbackServer::Request> sent(const std::string& path) const { return srv.requestsTo(path); }

    LoopbackServer srv;
    void friendBattle(bool refuseFirstResult);
};

TEST_F(FriendEndToEnd, TheMainMenuAnswersTheInviteOnce) {
    testing::internal::CaptureStderr();
    // Mira invites; this player has applied with her code already.
    srv.serveGame();
    const std::string cd = srv.friendInvite("MIRAid00", "1", "Mira", "9", {});
    ASSERT_EQ(srv.friendApply("FRIENid0", "626262", "Tess", "0", {}, cd), 0);
    Orvel::fid = cd;
    auto menuOpen = [] {
        SceneMainMenu* m = SceneField::getMenu();
        return m && Bamen::getNowScene() == m && m->getPhase() == 10;
    };
    press(plat::key::F1);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() != nullptr; }));
    EXPECT_EQ(shownText(), Game::getString("friendOuboConf"));
    press(plat::key::ENTER);
    ASSERT_TRUE(until([] { return shownText() == Game::getString("friendOuboOk2", {"Mira"}); }));
    ASSERT_TRUE(until([] { return shownText().empty(); }, 20000, 6));
    ASSERT_TRUE(until(menuOpen));
    EXPECT_FALSE(Orvel::fid);
    ASSERT_EQ(sent(OUBO).size(), 1u);
    const auto r = sent(OUBO)[0];
    EXPECT_EQ(r.value("fid"), cd);
    EXPECT_EQ(r.value("pnm"), "Tess");
    EXPECT_FALSE(r.values("nm[]").empty());
    // Closed and opened again: nothing more is sent.
    press(plat::key::F1);
    ASSERT_TRUE(until([] { return Bamen::getNowScene() == SceneField::get(); }, 5000));
    frames(40);
    press(plat::key::F1);
    ASSERT_TRUE(until(menuOpen)) << (SceneField::getMenu() ? SceneField::getMenu()->getPhase() : -5);
    EXPECT_EQ(srv.requests().size(), 1u);
    const std::string trace = testing::internal::GetCapturedStderr();
    for (const std::string& secret : {cd, std::string("FRIENid0"), std::string("626262")})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

// The list of two, a detail page paged twice, and a won battle against a weak party: the result is
// reported, the party is whole and has gained nothing, and the same page is fetched again.
void FriendEndToEnd::friendBattle(bool refuseFirstResult) {
    // Mira (a weak party) and Odo applied to this player's invitation and were accepted.
    srv.serveGame();
    if (refuseFirstResult) srv.queue(BTLR, {200, "ret=-2&msg=refused"});
    const LoopbackServer::Member weak{"Ivy",
                                      3,
                                      1,
                                      0,
                                      {-1, -1, -1, -1, -1},
                                      {1, 0, 0, 0, 0, 0, 0},
                                      std::vector<int>(10, -1),
                                      std::vector<int>(8)};
    const std::string cd = srv.friendInvite("FRIENid0", "626262", "Tess", "0", {});
    ASSERT_EQ(srv.friendApply("MIRAid00", "111", "Mira", "9", {weak}, cd), 0);
    ASSERT_EQ(srv.friendApply("ODOid000", "222", "Odo", "12", {weak, weak}, cd), 0);
    srv.friendAccept("FRIENid0", "626262");
    std::vector<Pal*> party;
    std::vector<int> exps;
    for (auto& p : Main::pals)
        if (p && p->ari() && p->flgBtl) {
            p->setHp(1);
            party.push_back(p.get());
            exps.push_back(p->exp);
        }
    ASSERT_FALSE(party.empty());
    // The main menu's party entry, then its friend row.
    press(plat::key::F1);
    SceneMainMenu* mm = nullptr;
    ASSERT_TRUE(until([&] {
        mm = SceneField::getMenu();
        return mm && Bamen::getNowScene() == mm && mm->getPhase() == 10 && Bamen::isPause();
    }));
    const int depth = Softkey::getSuu();
    for (int i = 0; i < 10 && mm->getMenuMain()->getItem()->getCd() != SceneMainMenu::E_PARTY; ++i)
        press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(until([&] { return mm->getPhase() == 602 && SceneMain::menu.get() && Bamen::isPause(); }));
    while (SceneMain::menu.get()->getPos() < 2) press(plat::key::DOWN);
    press(plat::key::ENTER);
    ThreadFriend* th = nullptr;
    ASSERT_TRUE(until([&] {
        th = mm->getSub() ? dynamic_cast<ThreadFriend*>(mm->getSub()->thread.get()) : nullptr;
        return th != nullptr;
    }));
    auto menuIs = [&](int n) {
        return th->getMenu() && th->getMenu()->getSuuItem() == n && Bamen::isPause() && !th->getMenu2();
    };
    ASSERT_TRUE(until([&] { return menuIs(4); }));
    for (int i = 0; i < 3; ++i) press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(until([&] { return menuIs(2); }));
    press(plat::key::ENTER);
    ASSERT_TRUE(until([&] { return Bamen::isPause() && Softkey::isSoft(1, Game::getString("menu")); }));
    for (int want : {1, 0}) {
        press(plat::key::DOWN);
        ASSERT_TRUE(until([] { return Bamen::isPause(); }));
        EXPECT_EQ(ThreadFriend::svIxRow, want);
    }
    press(plat::key::F2);
    ASSERT_TRUE(until([&] { return th->getMenu2() != nullptr && Bamen::isPause(); }));
    // With sound on, the town's music plays up to the battle.
    for (std::string_view v : Main::SOUND_FILE)
        if (!v.empty()) snd.files.insert(Game::getParam("dirSound", "") + std::string(v) + ".mp3");
    Main::setFlgSound(true);
    SceneField::setBgm();
    const int townMusic = Main::getBgm();
    ASSERT_GE(townMusic, 0);
    bool fought = false, retried = false;
    press(plat::key::ENTER);
    ASSERT_TRUE(until(
        [&] {
            fought = fought || (ThreadFriend::isBtl && Main::getFlg(FLG_VERSUS));
            retried = retried || th->getMenuRetry() != nullptr;
            return sent(LIST).size() == 2;
        },
        30000, 6))
        << shownText();
    // No more presses once the list is asked for again: one would open the new list's detail.
    ASSERT_TRUE(until([&] { return menuIs(2); })) << shownText();
    EXPECT_TRUE(fought);
    EXPECT_FALSE(ThreadFriend::isBtl);
    // The town's music is back after the battle's own.
    EXPECT_EQ(Main::getBgm(), townMusic);
    ASSERT_NE(snd.last(), nullptr);
    EXPECT_FALSE(snd.last()->stopped);
    const std::string tune =
        "start " + std::string(Main::SOUND_FILE[static_cast<size_t>(Main::BGM_NO + townMusic)]) + " ";
    EXPECT_EQ(snd.asks.back().rfind(tune, 0), 0u) << snd.asks.back();
    EXPECT_FALSE(Main::getFlg(FLG_VERSUS));
    const auto b = sent(BTL);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].value("fid0"), "MIRAid00");
    EXPECT_EQ(b[0].value("fid1"), "111");
    // A refused report asks, and the Enter that answers retries it.
    EXPECT_EQ(retried, refuseFirstResult);
    const auto br = sent(BTLR);
    ASSERT_EQ(br.size(), refuseFirstResult ? 2u : 1u);
    EXPECT_EQ(br[0].value("res"), "0");
    EXPECT_EQ(br[0].value("fid0"), "MIRAid00");
    // The won bout is on the friend's row of the list fetched after it.
    EXPECT_EQ(ThreadFriend::getRow(0).at(8), "1");
    EXPECT_EQ(sent(LIST)[1].value("pg"), "0");
    for (size_t i = 0; i < party.size(); ++i) {
        EXPECT_EQ(party[i]->getHp(), party[i]->getSts(0)) << i;
        EXPECT_EQ(party[i]->getMp(), party[i]->getSts(1)) << i;
        EXPECT_EQ(party[i]->exp, exps[i]) << i;
    }
    // The pad settles back on the list's own keys (the reply may land a frame before the pop).
    EXPECT_TRUE(until([&] { return menuIs(2) && Softkey::getSuu() == depth + 1; }, 5000))
        << Softkey::getSuu();
}

TEST_F(FriendEndToEnd, AFriendBattleFromTheList) {
    friendBattle(false);
}

// The service refuses the first report of the result: the question's retry sends it again, and the
// list comes back as after a report taken at once.
TEST_F(FriendEndToEnd, ABattleResultTheServiceRefusesIsSentAgain) {
    friendBattle(true);
}

}  // namespace
}  // namespace orv
