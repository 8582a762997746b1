// The friends client on the real frame against the loopback server: applying with the launch's
// invite id, the invite and its share row, the check of applications, the list with its detail
// pages and the release. What is sent, what is shown, and the replies that must be refused.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Orvel.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "net/CurlHttpClient.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadFriend.h"
#include "support/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/NetScreen.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using test::LoopbackServer;
using Pairs = std::vector<std::pair<std::string, std::string>>;
constexpr int ENTER = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4, SOFT_LEFT = 5, SOFT_RIGHT = 6;
constexpr const char* OUBO = "/php2/friendOubo.php";
constexpr const char* START = "/php2/friendStart.php";
constexpr const char* STOP = "/php2/friendStop.php";
constexpr const char* CHECK = "/php2/friendCheck.php";
constexpr const char* CHECKR = "/php2/friendCheckR.php";
constexpr const char* LIST = "/php2/friendList.php";
constexpr const char* RELEASE = "/php2/friendRelease.php";
constexpr const char* BTL = "/php2/friendBtl.php";

class ThreadFriendTest : public test::NetScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(NetScreen::SetUp());
        test::joinPal(0, 1, 5).flgBtl = true;
        test::joinPal(1, 2, 4);
    }
    void TearDown() override {
        fr.reset();
        NetScreen::TearDown();
    }
    void start(int para) {
        // The host is made first: the friend screen is given it as its parent.
        host = std::make_unique<SceneThread>();
        fr = std::make_shared<ThreadFriend>(host.get(), para);
        host->init(fr);
        host->start();
        th = fr;
    }
    // Waits for the message, then reads it with Enter until pred holds.
    bool read(const std::string& text, const std::function<bool()>& pred) {
        if (!until([&] { return shown() == text && Bamen::isPause(); })) {
            ADD_FAILURE() << "shown [" << shown() << "] waiting for [" << text << "]\n" << traces();
            return false;
        }
        // Enter only while the message is up: a press that lands once the reply has opened the
        // next screen would choose in it.
        for (int i = 0; i < 10 && !pred() && shown() == text; ++i) {
            press(ENTER);
            for (int j = 0; j < 10 && !pred() && shown() == text; ++j) fd->frame();
        }
        return until(pred);
    }
    bool menuIs(int items) const {
        return fr->getMenu() && fr->getMenu()->getSuuItem() == items && Bamen::isPause() &&
               !SceneThread::getMenuConfirm() && !fr->getMenu2();
    }
    bool menuUp(int items) {
        return until([&] { return menuIs(items); });
    }
    bool friendMenu() { return menuUp(4); }
    bool asked() {
        return until([&] { return SceneThread::getMenuConfirm() != nullptr && Bamen::isPause(); });
    }
    bool retryAsked() {
        return until([&] { return fr->getMenuRetry() != nullptr && Bamen::isPause(); });
    }
    // Row n of the friend menu.
    void choose(int n) {
        ASSERT_TRUE(friendMenu()) << traces();
        for (int i = 0; i < n; ++i) press(DOWN);
        press(ENTER);
    }
    std::string traces() const {
        std::string all;
        for (const auto& t : fd->host().traces) all += t + "\n";
        return all;
    }
    std::vector<LoopbackServer::Request> sent(const std::string& path) const { return srv.requestsTo(path); }
    static std::string s(const char* key, const std::string& arg) { return Game::getString(key, {arg}); }
    static std::string s(const char* key) { return Game::getString(key); }

    std::shared_ptr<ThreadFriend> fr;
};

TEST_F(ThreadFriendTest, ApplyingAsksFirstSendsOnceAndDropsTheId) {
    Orvel::fid = "INVITEid7";
    srv.answer(OUBO, {200, "ret=1&msg=Mira%5C"});
    start(ThreadFriend::MODE_OUBO);
    ASSERT_TRUE(asked());
    EXPECT_EQ(shown(), s("friendOuboConf"));
    press(ENTER);
    ASSERT_TRUE(read(s("friendOuboOk2", "Mira"), [&] { return ended(); }));
    EXPECT_EQ(result(), 0);
    EXPECT_FALSE(Orvel::fid);
    const auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 1u);
    const auto& f = reqs[0].form;
    ASSERT_GE(f.size(), 7u);
    EXPECT_EQ(Pairs(f.begin(), f.begin() + 7), (Pairs{{"lang", "en"},
                                                      {"md", "friendOubo"},
                                                      {"id0", "PLANTid0"},
                                                      {"id1", "424242"},
                                                      {"pnm", "Tess"},
                                                      {"chr", "9"},
                                                      {"fid", "INVITEid7"}}));
    EXPECT_EQ(reqs[0].values("nm[]"), std::vector<std::string>{Main::getPal(0)->nm});
    EXPECT_EQ(traces().find("INVITEid7"), std::string::npos) << traces();

    // "No": nothing is sent and the id goes.
    Orvel::fid = "INVITEid7";
    start(ThreadFriend::MODE_OUBO);
    ASSERT_TRUE(asked());
    press(RIGHT);
    press(ENTER);
    EXPECT_EQ(result(), 0);
    EXPECT_FALSE(Orvel::fid);
    EXPECT_EQ(srv.requests().size(), 1u);
}

TEST_F(ThreadFriendTest, EveryAnswerOfTheTableShowsItsMessage) {
    struct Case {
        int ret;
        std::string text;
    } cases[] = {
        {0, s("friendOuboOk", "Mira")},
        {2, s("friendOuboOk2", "Mira")},
        {-193, s("friendErr")},
        {-197, s("friendOuboErr0")},
        {-198, s("friendOuboErr1")},
        {-199, s("friendOuboErr2", "Mira")},
        {-100, s("friendOuboErr3", "Mira")},
        {-201, s("friendOuboErr4", "Mira")},
        {-103, s("friendOuboErr5", "Mira")},
        {-204, s("friendOuboErr6", "Mira")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ret);
        srv.queue(OUBO, {200, "ret=" + std::to_string(c.ret) + "&msg=Mira"});
        Orvel::fid = "INVITEid7";
        start(ThreadFriend::MODE_OUBO);
        ASSERT_TRUE(asked());
        press(ENTER);
        ASSERT_TRUE(read(c.text, [&] { return ended(); }));
        EXPECT_EQ(result(), 0);
        EXPECT_FALSE(Orvel::fid);
    }
}

// Applying against the game service: each state of the invitation gives its answer, and the id goes
// every time.
TEST_F(ThreadFriendTest, ApplyingWithTheServicesCodes) {
    srv.serveGame();
    const std::string own = srv.friendInvite("PLANTid0", "424242", "Tess", "9", {});
    const std::string mira = srv.friendInvite("MIRAid00", "1", "Mira", "3", {});
    struct Case {
        const char* what;
        std::string fid;
        std::string text;
        std::function<void()> after;
    };
    const std::vector<Case> cases{
        {"a code nobody has", "Fr999999", s("friendOuboErr0"), [] {}},
        {"one's own", own, s("friendOuboErr1"), [] {}},
        {"a friend's to be", mira, s("friendOuboOk", "Mira"), [] {}},
        {"the same again", mira, s("friendOuboOk2", "Mira"), [&] { srv.friendAccept("MIRAid00", "1"); }},
        {"once friends", mira, s("friendOuboErr2", "Mira"), [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Orvel::fid = c.fid;
        start(ThreadFriend::MODE_OUBO);
        ASSERT_TRUE(asked());
        press(ENTER);
        ASSERT_TRUE(read(c.text, [&] { return ended(); }));
        EXPECT_EQ(result(), 0);
        EXPECT_FALSE(Orvel::fid);
        c.after();
    }
}

// The service's full list page: LIST_ROWS friends with the longest names and "next" to the one
// more; a friend who ended the friendship since the list came is refused a battle by the service,
// and giving up goes back to the detail menu with no battle.
TEST_F(ThreadFriendTest, AFullListFromTheServiceAndABattleItRefuses) {
    srv.serveGame();
    const std::string cd = srv.friendInvite("PLANTid0", "424242", "Tess", "9", {});
    const LoopbackServer::Member weak{"Ivy",
                                      3,
                                      1,
                                      0,
                                      {-1, -1, -1, -1, -1},
                                      {1, 0, 0, 0, 0, 0, 0},
                                      std::vector<int>(10, -1),
                                      std::vector<int>(8)};
    const int n = LoopbackServer::LIST_ROWS + 1;
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(srv.friendApply("FRND000" + std::to_string(i), "1",
                                  "ＷＷＷＷＷＷＷＷＷ" + std::to_string(i), "99", {weak}, cd),
                  0);
    srv.friendAccept("PLANTid0", "424242");
    start(ThreadFriend::MODE_MENU);
    choose(3);
    ASSERT_TRUE(menuUp(LoopbackServer::LIST_ROWS));
    EXPECT_TRUE(Softkey::isSoft(1, s("next")));
    for (int i = 0; i < LoopbackServer::LIST_ROWS; ++i)
        EXPECT_EQ(ThreadFriend::getRow(i).at(6), "ＷＷＷＷＷＷＷＷＷ" + std::to_string(i));
    press(SOFT_RIGHT);
    ASSERT_TRUE(menuUp(1));
    EXPECT_FALSE(Softkey::isSoft(1, s("next")));
    EXPECT_EQ(ThreadFriend::getRow(0).at(1), "FRND000" + std::to_string(n - 1));

    // The friend ends it meanwhile (as its own request would).
    {
        plat::CurlHttpClient c;
        plat::HttpRequest rq;
        rq.url = srv.base() + "php2/friendRelease.php";
        const std::string body = plat::formQuery({{"lang", "en"},
                                                  {"md", "friendRelease"},
                                                  {"id0", "FRND000" + std::to_string(n - 1)},
                                                  {"id1", "1"},
                                                  {"fid0", "PLANTid0"},
                                                  {"fid1", "424242"}});
        rq.body.assign(body.begin(), body.end());
        rq.contentType = "application/x-www-form-urlencoded";
        bool done = false;
        c.post(rq, [&](plat::HttpReply) { done = true; });
        for (int i = 0; i < 2000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            c.deliver();
        }
        ASSERT_TRUE(done);
    }
    press(ENTER);
    ASSERT_TRUE(until([&] { return Bamen::isPause() && Softkey::isSoft(1, s("menu")); }));
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    press(ENTER);
    ASSERT_TRUE(read("not a friend", [&] { return fr->getMenuRetry() != nullptr; }));
    ASSERT_TRUE(retryAsked());
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(until([&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    EXPECT_FALSE(ThreadFriend::isBtl);
    EXPECT_FALSE(Main::getFlg(410));
    EXPECT_TRUE(sent("/php2/friendBtlR.php").empty());
}

// Each request of the friend menu's rows and of an application that the service refuses (for a
// player id it cannot take, or an answer to an application it does not know) shows its word and
// asks; giving up goes back without a second request.
TEST_F(ThreadFriendTest, EveryRequestTheServiceRefusesIsGivenUp) {
    srv.serveGame();
    Main::playerID0 = "AbCd123";
    struct Case {
        const char* path;
        int row;
        bool asks;
    } cases[] = {{START, 0, false}, {STOP, 1, true}, {CHECK, 2, false}, {LIST, 3, false}};
    start(ThreadFriend::MODE_MENU);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        choose(c.row);
        if (c.asks) {
            ASSERT_TRUE(asked());
            press(LEFT);
            press(ENTER);
        }
        ASSERT_TRUE(read("bad id0", [&] { return fr->getMenuRetry() != nullptr; })) << traces();
        ASSERT_TRUE(retryAsked());
        press(DOWN);
        press(ENTER);
        ASSERT_TRUE(friendMenu()) << shown();
        EXPECT_EQ(sent(c.path).size(), 1u);
        EXPECT_EQ(Softkey::getSuu(), 1);
    }

    // The answer to an application the service does not know.
    Main::playerID0 = "PLANTid0";
    srv.queue(CHECK, {200, "ret=0&suu=1&all=1&f0=0,GHOSTid0,111,Ann"});
    choose(2);
    ASSERT_TRUE(until([&] { return asked() && shown() == s("friendNotice", "Ann"); })) << shown();
    press(LEFT);
    press(LEFT);
    press(ENTER);
    ASSERT_TRUE(read("no such application", [&] { return fr->getMenuRetry() != nullptr; })) << traces();
    ASSERT_TRUE(retryAsked());
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(friendMenu()) << shown();
    EXPECT_EQ(sent(CHECKR).size(), 1u);
    press(SOFT_LEFT);
    EXPECT_EQ(result(), 0);

    Main::playerID0 = "AbCd123";
    Orvel::fid = "INVITEid7";
    start(ThreadFriend::MODE_OUBO);
    ASSERT_TRUE(asked());
    press(ENTER);
    ASSERT_TRUE(read("bad id0", [&] { return fr->getMenuRetry() != nullptr; }));
    ASSERT_TRUE(retryAsked());
    press(DOWN);
    press(ENTER);
    EXPECT_EQ(result(), 0);
    EXPECT_FALSE(Orvel::fid);
    EXPECT_EQ(sent(OUBO).size(), 1u);
    EXPECT_EQ(Softkey::getSuu(), 0);
}

// Any other ret is a failure: "retry" keeps the id and sends again, "akirame" drops it.
TEST_F(ThreadFriendTest, AnOtherRetAsksRetryOrGiveUp) {
    srv.queue(OUBO, {200, "ret=3&msg=odd"});
    srv.queue(OUBO, {200, "ret=3&msg=odd"});
    Orvel::fid = "INVITEid7";
    start(ThreadFriend::MODE_OUBO);
    ASSERT_TRUE(asked());
    press(ENTER);
    ASSERT_TRUE(read("odd", [&] { return fr->getMenuRetry() != nullptr; }));
    ASSERT_TRUE(retryAsked());
    EXPECT_EQ(Softkey::getSuu(), 1);
    press(ENTER);
    ASSERT_TRUE(read("odd", [&] { return fr->getMenuRetry() != nullptr; }));
    EXPECT_TRUE(Orvel::fid);
    ASSERT_TRUE(retryAsked());
    press(DOWN);
    press(ENTER);
    EXPECT_EQ(result(), 0);
    EXPECT_FALSE(Orvel::fid);
    EXPECT_EQ(sent(OUBO).size(), 2u);
    EXPECT_EQ(Softkey::getSuu(), 0);
}

TEST_F(ThreadFriendTest, InviteSharesTheLinkByBrowserClipboardAndMail) {
    srv.queue(START, {200, "ret=0&cd=X7%26cc%3Da%40b"});
    srv.answer(START, {200, "ret=0&cd=X7"});
    start(ThreadFriend::MODE_MENU);
    choose(0);
    // A code that is not letters and digits only is refused.
    ASSERT_TRUE(read(s("errhs2"), [&] { return fr->getMenuRetry() != nullptr; }));
    ASSERT_TRUE(retryAsked());
    press(ENTER);
    ASSERT_TRUE(read(s("friendShoutai"), [&] { return menuIs(3); }));
    // The invite text stays while the share row shows the first time.
    EXPECT_EQ(shown(), s("friendShoutai"));
    const std::string link = Game::URL_SHOUTAI + "/en/X7";
    press(ENTER);
    ASSERT_TRUE(menuUp(3));
    EXPECT_EQ(fd->loop().links(), std::vector<std::string>{link});
    EXPECT_EQ(shown(), "");
    press(RIGHT);
    press(ENTER);
    ASSERT_TRUE(read(s("friendShoutai2"), [&] { return menuIs(3); }));
    EXPECT_EQ(fd->host().clip, link);
    press(RIGHT);
    press(RIGHT);
    press(ENTER);
    ASSERT_TRUE(menuUp(3));
    ASSERT_EQ(fd->loop().links().size(), 2u);
    EXPECT_EQ(fd->loop().links()[1], "mailto:?body=" + plat::formEncode(link));
    press(SOFT_LEFT);
    ASSERT_TRUE(friendMenu());
    EXPECT_EQ(Softkey::getSuu(), 1);
    press(SOFT_LEFT);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(Softkey::getSuu(), 0);
    const auto reqs = sent(START);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].value("pnm"), "Tess");
    EXPECT_EQ(reqs[0].values("nm[]").size(), 1u);
    EXPECT_EQ(traces().find("X7"), std::string::npos);
    EXPECT_TRUE(ThreadFriend::isCd(std::string(32, 'a')));
    for (const char* bad : {"", "a b", "a-b", "\xC3\xA9"}) EXPECT_FALSE(ThreadFriend::isCd(bad)) << bad;
    EXPECT_FALSE(ThreadFriend::isCd(std::string(33, 'a')));
}

// A transfer cut short: the failure's message stands on a screen without the loading bar, and
// giving up goes back to the friend menu.
TEST_F(ThreadFriendTest, AFailedTransferLeavesNoLoadingBarBehind) {
    srv.queue(START, LoopbackServer::Reply::with(LoopbackServer::Fault::CLOSE));
    start(ThreadFriend::MODE_MENU);
    choose(0);
    ASSERT_TRUE(until([&] { return shown() == s("errhs2") && Bamen::isPause(); })) << traces();
    fd->frame(2);
    const plat::Bitmap& scr = Main::game->getGrp()->getBitmapData();
    int bar = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < Game::SCR_W; ++x)
            if ((scr.getPixel(x, y) & 0xFFFFFF) == static_cast<uint32_t>(JGraphics::AQUA)) ++bar;
    EXPECT_EQ(bar, 0) << "the loading bar's band was left on the screen";
    ASSERT_TRUE(read(s("errhs2"), [&] { return fr->getMenuRetry() != nullptr; }));
    ASSERT_TRUE(retryAsked());
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(friendMenu());
    press(SOFT_LEFT);
    EXPECT_EQ(result(), 0);
}

TEST_F(ThreadFriendTest, StopAsksThenTellsItStopped) {
    srv.answer(STOP, {200, "ret=0"});
    start(ThreadFriend::MODE_MENU);
    choose(1);
    ASSERT_TRUE(asked());
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 1);
    press(ENTER);
    choose(1);
    ASSERT_TRUE(asked());
    press(LEFT);
    press(ENTER);
    ASSERT_TRUE(read(s("friendStopped"), [&] { return menuIs(4); }));
    const auto reqs = sent(STOP);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].form, (Pairs{{"lang", "en"},
                                   {"md", "friendStop"},
                                   {"id0", "PLANTid0"},
                                   {"id1", "424242"},
                                   {"pnm", "Tess"},
                                   {"chr", "9"}}));
}

TEST_F(ThreadFriendTest, CheckAsksKindZeroRowsAndSendsTheChoices) {
    srv.queue(CHECK, {200, "ret=0&suu=3&all=3&f0=0,AAA,111,Ann%5C&f1=1,BBB,222,Bob&f2=0,CCC,333,Cid"});
    srv.queue(CHECKR, {200, "ret=0&suu=1&f0=Ann"});
    start(ThreadFriend::MODE_MENU);
    choose(2);
    ASSERT_TRUE(asked());
    EXPECT_EQ(shown(), s("friendNotice", "Ann"));
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 2);
    press(LEFT);
    press(LEFT);
    press(ENTER);
    ASSERT_TRUE(until([&] { return asked() && shown() == s("friendNotice", "Cid"); })) << shown();
    press(ENTER);
    ASSERT_TRUE(read(s("friendNew", "Ann"), [&] { return menuIs(4); }));
    auto r = sent(CHECKR);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].values("r[]"), std::vector<std::string>{"1,AAA,111"});
    EXPECT_EQ(sent(CHECK)[0].values("nm[]").size(), 1u);
    const std::string t = traces();
    for (const char* id : {"AAA", "111", "CCC"}) EXPECT_EQ(t.find(id), std::string::npos) << id;

    // More rows promised than sent: only those present are asked; "later" twice sends nothing.
    srv.queue(CHECK, {200, "ret=0&suu=50&all=51&f0=0,A,1,Ann&f1=0,B,2,Bob"});
    srv.queue(CHECK, {200, "ret=0&suu=0&all=0"});
    choose(2);
    for (const char* nm : {"Ann", "Bob"}) {
        ASSERT_TRUE(until([&] { return asked() && shown() == s("friendNotice", nm); })) << shown();
        press(ENTER);
    }
    // all above suu: checked again.
    ASSERT_TRUE(read(s("friendNoNew"), [&] { return menuIs(4); }));
    EXPECT_EQ(sent(CHECKR).size(), 1u);
    EXPECT_EQ(sent(CHECK).size(), 3u);
}

TEST_F(ThreadFriendTest, CheckEdges) {
    // -194 is an answer; Back in a question drops the choices; all above suu for ever stops after
    // five restarts.
    srv.queue(CHECK, {200, "ret=-194&msg=no"});
    srv.queue(CHECK, {200, "ret=0&suu=2&all=2&f0=0,A,1,Ann&f1=0,B,2,Bob"});
    srv.answer(CHECK, {200, "ret=0&suu=1&all=9&f0=7,A,1,Ann"});
    start(ThreadFriend::MODE_MENU);
    choose(2);
    ASSERT_TRUE(read(s("friendErr2"), [&] { return menuIs(4); }));
    EXPECT_TRUE(fr->getMenuRetry() == nullptr);
    choose(2);
    ASSERT_TRUE(asked());
    press(LEFT);
    press(LEFT);
    press(ENTER);
    ASSERT_TRUE(until([&] { return asked() && shown() == s("friendNotice", "Bob"); }));
    press(SOFT_LEFT);
    ASSERT_TRUE(friendMenu());
    EXPECT_EQ(Softkey::getSuu(), 1);
    EXPECT_TRUE(sent(CHECKR).empty());
    choose(2);
    ASSERT_TRUE(friendMenu());
    EXPECT_EQ(sent(CHECK).size(), 2u + 1u + ThreadFriend::MAX_CHECK_AGAIN);
}

// A list of two, a detail page paging round within the page, the menu, and a release that opens
// the list again at page 0 with the soft keys as they were.
TEST_F(ThreadFriendTest, ListDetailPagingAndRelease) {
    const std::string page0 =
        "ret=0&suu=2&ariMore=1&f0=0,AAA,111,,r0,2026/12/01 10:00,Mira,9,1,2,0,3,1"
        "&f1=0,BBB,222,,r1,2026/12/02 11:00,Odo,99,x,2,0,1,1";
    srv.queue(LIST, {200, page0});
    srv.queue(LIST, {200, "ret=0&suu=0&ariMore=0"});
    srv.answer(LIST, {200, page0});
    srv.answer(RELEASE, {200, "ret=0&msg=bye"});
    start(ThreadFriend::MODE_MENU);
    choose(3);
    ASSERT_TRUE(menuUp(2));
    EXPECT_EQ(fr->getMenu()->getCd(), ThreadFriend::CD_LIST);
    EXPECT_EQ(fr->getMenu()->getSuuPageRow(), 4);
    EXPECT_TRUE(Softkey::isSoft(1, s("next")));
    // Next page: empty, no "next".
    press(SOFT_RIGHT);
    ASSERT_TRUE(menuUp(0));
    EXPECT_EQ(fr->getPage(), 1);
    EXPECT_FALSE(Softkey::isSoft(1, s("next")));
    press(SOFT_LEFT);
    choose(3);
    ASSERT_TRUE(menuUp(2));
    EXPECT_EQ(sent(LIST)[2].value("pg"), "0");
    EXPECT_EQ(sent(LIST)[1].value("pg"), "1");
    const int depth = Softkey::getSuu();
    press(ENTER);
    ASSERT_TRUE(until([&] { return Bamen::isPause() && Softkey::isSoft(1, s("menu")); }));
    EXPECT_EQ(ThreadFriend::svIxRow, 0);
    EXPECT_EQ(ThreadFriend::suuDetail, 2);
    for (int want : {1, 0, 1}) {
        press(DOWN);
        ASSERT_TRUE(until([&] { return Bamen::isPause(); }));
        EXPECT_EQ(ThreadFriend::svIxRow, want);
    }
    press(UP);
    ASSERT_TRUE(until([&] { return Bamen::isPause(); }));
    EXPECT_EQ(ThreadFriend::svIxRow, 0);
    // The detail menu: the cursor on the battle; its first row only says "uc".
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    EXPECT_EQ(fr->getMenu2()->getPos(), 1);
    press(UP);
    press(ENTER);
    ASSERT_TRUE(read(s("uc"), [&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    // Back to the detail page, then the release.
    press(SOFT_LEFT);
    ASSERT_TRUE(until([&] { return fr->getMenu2() == nullptr && Bamen::isPause(); }));
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(asked());
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 1);
    press(LEFT);
    press(ENTER);
    ASSERT_TRUE(read(s("friendDeled", "bye"), [&] { return menuIs(2) && sent(LIST).size() == 4; }));
    EXPECT_EQ(sent(LIST)[3].value("pg"), "0");
    EXPECT_EQ(Softkey::getSuu(), depth);
    const auto rel = sent(RELEASE);
    ASSERT_EQ(rel.size(), 1u);
    EXPECT_EQ(rel[0].form, (Pairs{{"lang", "en"},
                                  {"md", "friendRelease"},
                                  {"id0", "PLANTid0"},
                                  {"id1", "424242"},
                                  {"fid0", "AAA"},
                                  {"fid1", "111"}}));
    press(SOFT_LEFT);
    ASSERT_TRUE(friendMenu());
    press(SOFT_LEFT);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(Softkey::getSuu(), 0);
}

// A release the service refuses shows its word and asks; giving up opens the list again with the
// friend still on it and the soft keys as they were, without a second release.
TEST_F(ThreadFriendTest, AReleaseTheServiceRefusesIsGivenUp) {
    srv.answer(LIST, {200, "ret=0&suu=1&ariMore=0&f0=0,AAA,111,,r0,d,Mira,9,1,2,0,3,1"});
    srv.answer(RELEASE, {200, "ret=-2&msg=refused"});
    start(ThreadFriend::MODE_MENU);
    choose(3);
    ASSERT_TRUE(menuUp(1));
    const int depth = Softkey::getSuu();
    press(ENTER);
    ASSERT_TRUE(until([&] { return Bamen::isPause() && Softkey::isSoft(1, s("menu")); }));
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(asked());
    press(LEFT);
    press(ENTER);
    ASSERT_TRUE(read("refused", [&] { return fr->getMenuRetry() != nullptr; })) << traces();
    ASSERT_TRUE(retryAsked());
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(until([&] { return menuIs(1) && sent(LIST).size() == 2; })) << shown();
    EXPECT_EQ(sent(RELEASE).size(), 1u);
    EXPECT_EQ(Softkey::getSuu(), depth);
    EXPECT_EQ(ThreadFriend::getRow(0).at(1), "AAA");
}

// A friend's party that does not pass the party check is refused: "akirame" goes back to the
// detail menu and no battle starts.
TEST_F(ThreadFriendTest, ABadFriendPartyIsRefused) {
    srv.answer(LIST, {200, "ret=0&suu=1&ariMore=0&f0=0,AAA,111,,r0,d,Mira,9,1,2,0,3,1"});
    srv.answer(BTL, {200, LoopbackServer::opponentForm("Mira", "9", {{"Bad", 9999, 5, 0, {}, {}, {}, {}}})});
    start(ThreadFriend::MODE_MENU);
    choose(3);
    ASSERT_TRUE(menuUp(1));
    press(ENTER);
    ASSERT_TRUE(until([&] { return Bamen::isPause() && Softkey::isSoft(1, s("menu")); }));
    press(SOFT_RIGHT);
    ASSERT_TRUE(until([&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    press(ENTER);
    ASSERT_TRUE(read(s("errhs2"), [&] { return fr->getMenuRetry() != nullptr; }));
    ASSERT_TRUE(retryAsked());
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(until([&] { return fr->getMenu2() != nullptr && Bamen::isPause(); }));
    EXPECT_FALSE(ThreadFriend::isBtl);
    EXPECT_FALSE(Main::getFlg(410));
    const auto b = sent(BTL);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].value("fid0"), "AAA");
    EXPECT_EQ(b[0].value("fid1"), "111");
}

TEST_F(ThreadFriendTest, AModeOutsideTheTableShowsErrhs) {
    start(5);
    ASSERT_TRUE(read(s("errhs"), [&] { return ended(); }));
    EXPECT_EQ(result(), -2);
    EXPECT_TRUE(srv.requests().empty());
}

}  // namespace
}  // namespace orv
