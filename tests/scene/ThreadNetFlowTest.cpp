// The game server's request frame and the versus flows, each run by its para in a thread host on
// the real frame against the loopback server: what is posted, the loading bar, the retry question,
// the party forms out and in, the class records and the replies that must be refused.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "Battler.h"
#include "BuildSettings.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMonster.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadNet.h"
#include "support/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/NetScreen.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/SpriteOnScreen.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using test::LoopbackServer;
using Fault = LoopbackServer::Fault;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr int ENTER = 0, DOWN = 3;
constexpr const char* GET = "/php2/get2.php";
constexpr const char* START = "/php2/start.php";

class ThreadNetFlowTest : public test::NetScreen {
protected:
    void TearDown() override {
        net.reset();
        NetScreen::TearDown();
    }

    void start(int para) {
        net = std::make_shared<ThreadNet>();
        net->init(para);
        startThread(net);
    }
    // The retry question is up.
    bool asked() {
        return until([&] { return net->getMenu() != nullptr && Bamen::isPause(); });
    }
    // Waits for the message, reads it and waits for the question.
    bool failedWith(const std::string& msg) {
        if (!until([&] { return shown() == msg && Bamen::isPause(); })) {
            ADD_FAILURE() << "shown [" << shown() << "]\n" << traces();
            return false;
        }
        // Each press waits for the question long enough that it is never answered by the same press.
        for (int i = 0; i < 10 && !net->getMenu(); ++i) {
            press(ENTER);
            for (int j = 0; j < 10 && !net->getMenu(); ++j) fd->frame();
        }
        return asked();
    }
    // Row 0 retry, row 1 give up.
    void choose(int row) {
        fd->frame();
        if (row == 1) press(DOWN);
        press(ENTER);
    }
    std::string traces() const {
        std::string all;
        for (const auto& t : fd->host().traces) all += t + "\n";
        return all;
    }
    static Pairs common(const std::string& md) {
        return {{"lang", "en"}, {"md", md}, {"id0", "PLANTid0"}, {"id1", "424242"}};
    }

    std::shared_ptr<ThreadNet> net;
};

TEST_F(ThreadNetFlowTest, RecordsAfterABusyReplyAndARetry) {
    srv.queue(GET, {200, "ret=-1&msg=busy%5CC%5B2%5D"});
    srv.answer(GET,
               {200, "ret=0&dt=a%3E1%3E2%3E3%3E4%3E5%3E6%3E7%3E8%3E9%3E10,b%3E4%3E1,c%3E0%3E0%3E0%3E0%3E2"});
    start(3);
    // The server's text without its backslash: plain, no colour markup left.
    ASSERT_TRUE(failedWith("busyC[2]"));
    EXPECT_EQ(Softkey::getSuu(), 0);
    EXPECT_EQ(net->getMenu()->getLayer()->getY(), 0);
    choose(0);
    EXPECT_EQ(result(), 0);
    auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 2u);
    Pairs want = common("tr2_get");
    want.insert(want.end(), {{"nm", "Tess"}, {"chr", "9"}, {"clss", "0,1,6,11,16,21"}});
    for (const auto& r : reqs) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.contentType, ThreadNet::TYPE_FORM);
        EXPECT_EQ(r.form, want);
    }
    ASSERT_TRUE(Main::clss);
    ASSERT_EQ(Main::clss->size(), 3u);
    EXPECT_EQ((*Main::clss)[0], (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ((*Main::clss)[1], (std::array<int, 10>{4, 1}));
    EXPECT_EQ((*Main::clss)[2], (std::array<int, 10>{0, 0, 0, 0, 2}));
    // Records already held: nothing is sent and the flow is done.
    start(3);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(srv.requests().size(), 2u);
    const std::string t = traces();
    EXPECT_NE(t.find("<ThreadNet#run> para=3"), std::string::npos) << t;
    EXPECT_NE(
        t.find("<ThreadNet#taijinRec> lang=en&md=tr2_get&id0=***&id1=***&nm=Tess&chr=9&clss=0,1,6,11,16,21"),
        std::string::npos)
        << t;
    EXPECT_NE(t.find("<ThreadNet#taijinRec3> dt="), std::string::npos) << t;
    for (const char* secret : {"PLANTid0", "424242"}) EXPECT_EQ(t.find(secret), std::string::npos) << secret;
}

// Three battle members in party order 2, 0, 1 and a reserve: one wears +20 attack, one has three
// usable magics and one learned at a higher level, one twelve usable magics.
class ThreadNetVersusTest : public ThreadNetFlowTest {
protected:
    void SetUp() override {
        ThreadNetFlowTest::SetUp();
        Pal& a = test::joinPal(2, 4, 10);
        a.setItem(0, 16);
        Pal& b = test::joinPal(0, 1, 5);
        for (int i = 0; i < 12; ++i) b.setMgc(i, 20 + i, 1);
        b.setMgc(12, 40, 1);
        test::joinPal(1, 2, 3);
        test::joinPal(3, 3, 3);
        for (int no : {2, 0, 1}) Main::getPal(no)->flgBtl = true;
        Main::setVal(16, 6);
    }
    // The opponent of two: Fang wears item 16 (+20 attack) and is sent with attack 120.
    static std::string twoOpponents(const std::string& extra = "") {
        return LoopbackServer::opponentForm("Rook\\", "12",
                                            {{"Fang",
                                              1,
                                              8,
                                              2,
                                              {16, -1, -1, -1, -1},
                                              {50, 20, 120, 30, 20, 10, 10},
                                              {6, -1, 7},
                                              {0, 1, 0, 0, 0, 0, 0, 0}},
                                             {"Moss", 2, 5, 0, {}, {40, 10, 30, 30, 10, 10, 10}, {}, {}}},
                                            extra);
    }
};

TEST_F(ThreadNetVersusTest, TheStartSendsThePartyAndReadsTheOpponent) {
    srv.answer(START, {200, twoOpponents()});
    Main::clss.emplace();
    start(0);
    EXPECT_EQ(result(), 0);
    auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 1u);
    const auto& f = reqs[0].form;
    ASSERT_GE(f.size(), 5u);
    EXPECT_EQ(Pairs(f.begin(), f.begin() + 5), [] {
        Pairs w = common("tr2_start");
        w.emplace_back("rank", "6");
        return w;
    }());
    EXPECT_EQ(reqs[0].values("nm[]"),
              (std::vector<std::string>{Main::getPal(2)->nm, Main::getPal(0)->nm, Main::getPal(1)->nm}));
    EXPECT_EQ(reqs[0].values("job[]"), (std::vector<std::string>{"4", "1", "2"}));
    EXPECT_EQ(reqs[0].values("lv[]"), (std::vector<std::string>{"10", "5", "3"}));
    const auto mgcs = reqs[0].values("mgcs[]");
    ASSERT_EQ(mgcs.size(), 3u);
    EXPECT_EQ(mgcs[0], "0,14,8,-1,-1,-1,-1,-1,-1,-1");  // 92 is learned at level 12
    EXPECT_EQ(mgcs[1], "20,21,22,23,24,25,26,27,28,29");
    const Pal& a = *Main::getPal(2);
    EXPECT_EQ(reqs[0].values("sts[]")[0],
              std::to_string(a.getSts(0)) + "," + std::to_string(a.getSts(1)) + "," +
                  std::to_string(a.getSts(2)) + "," + std::to_string(a.getSts(3)) + "," +
                  std::to_string(a.getSts(4)) + "," + std::to_string(a.getSts(5)) + "," +
                  std::to_string(a.getSts(6)));
    EXPECT_EQ(a.getSts(2), a.getPureSts(2) + 20);
    EXPECT_EQ(reqs[0].values("items[]")[0], "16,-1,-1,-1,-1");
    EXPECT_EQ(reqs[0].values("zokus[]").size(), 3u);
    EXPECT_EQ(reqs[0].values("plus[]").size(), 3u);

    // The opponent, rebuilt so that its stats with equipment are the ones sent.
    ASSERT_EQ(ThreadNet::aiteSuuPt, 2);
    EXPECT_EQ(ThreadNet::aiteNm, "Rook");
    EXPECT_EQ(ThreadNet::aiteChr, "12");
    const Pal& fang = ThreadNet::aitePts[0];
    EXPECT_EQ(fang.nm, "Fang");
    EXPECT_EQ(fang.lv, 8);
    EXPECT_EQ(fang.plus, 2);
    EXPECT_EQ(fang.getPureSts(2), 100);
    EXPECT_EQ(fang.getSts(2), 120);
    EXPECT_EQ(fang.getSts(0), 50);
    EXPECT_EQ(fang.getHp(), 50);
    EXPECT_EQ(fang.getMp(), 20);
    EXPECT_EQ(fang.getMgc(0), 6);
    EXPECT_EQ(fang.getMgc(1), -1);
    EXPECT_EQ(fang.getMgc(2), 7);
    EXPECT_EQ(fang.zokus[1], 1);
    EXPECT_EQ(ThreadNet::aitePts[1].nm, "Moss");
    EXPECT_EQ(ThreadNet::aitePts[1].getSts(2), 30);
    // An accepted start drops the records.
    EXPECT_FALSE(Main::clss);

    // Win and end carry the four common fields only; the win brings the next opponent.
    srv.answer(START, {200, LoopbackServer::opponentForm("Wren", "3", {{"Ivy", 3, 4, 0, {}, {}, {}, {}}})});
    start(1);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(ThreadNet::aiteSuuPt, 1);
    EXPECT_EQ(ThreadNet::aiteNm, "Wren");
    srv.answer(START, {200, "ret=0"});
    start(2);
    EXPECT_EQ(result(), 0);
    reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[1].form, common("tr2_win"));
    EXPECT_EQ(reqs[2].form, common("tr2_end"));
    EXPECT_EQ(ThreadNet::aiteSuuPt, 1);
    const std::string t = traces();
    EXPECT_NE(t.find("<Pal#log> nm=Fang"), std::string::npos);
    for (const char* secret : {"PLANTid0", "424242"}) EXPECT_EQ(t.find(secret), std::string::npos) << secret;
}

// The battle under flag 410 fights the opponent the start brought: its opening names the player,
// and each enemy shows its job's picture.
TEST_F(ThreadNetVersusTest, TheVersusBattleFightsTheOpponent) {
    srv.answer(START, {200, twoOpponents()});
    start(0);
    ASSERT_EQ(result(), 0);
    Main::setFlg(410, true);
    Main::GROUP_INF[0] = Row{Cell::num(1), Cell::num(1), Cell::num(1), Cell::num(1), Cell(), Cell::num(4)};
    Main::putEneBmp(Main::getImgJob(1), plat::Bitmap(40, 60, 0xFFFF0000u));
    Main::putEneBmp(Main::getImgJob(2), plat::Bitmap(50, 40, 0xFF00FF00u));
    for (int job : {4, 3}) Main::putEneBmp(Main::getImgJob(job), plat::Bitmap(30, 30, 0xFF0000FFu));
    Main::setBitmapData(16, plat::Bitmap(240, 160, 0xFF102030u));
    auto t = std::make_shared<ThreadBtl>();
    t->init(0, 16, false);
    SceneEvent::snBtl->init(t);
    SceneEvent::snBtl->start();
    ASSERT_TRUE(until([] { return shown() == Game::getString("encene2", {"Rook"}); })) << shown();
    const plat::Bitmap& screen = fd->game().getGrp()->getBitmapData();
    const int jobs[] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const LayerMonster& s = *ThreadBtl::sprEnes[1][static_cast<size_t>(i)];
        ASSERT_TRUE(s.isAlive());
        EXPECT_EQ(s.getImgSrc(), Main::getMonsBitmapData(Main::getImgJob(jobs[i])));
        auto [diff, n] = test::cellDiff(s, screen);
        EXPECT_GT(n, 0);
        EXPECT_EQ(diff, 0);
    }
    EXPECT_FALSE(ThreadBtl::sprEnes[1][2]->isAlive());
    EXPECT_EQ(Battler::getMember(1, 0).nm, "Fang");
    SceneEvent::snBtl->thread.reset();
    ThreadBtl::clearStatics();
}

TEST_F(ThreadNetFlowTest, GivingUpAfterTheConnectionClosed) {
    srv.answer(GET, LoopbackServer::Reply::with(Fault::CLOSE, "ret=0&dt=a%3E1"));
    start(3);
    ASSERT_TRUE(failedWith(Game::getString("errhs2")));
    EXPECT_EQ(net->getMenu()->getSuuItem(), 2);
    choose(1);
    EXPECT_EQ(result(), -1);
    EXPECT_FALSE(Main::clss);
    EXPECT_EQ(shown(), "");
    EXPECT_NE(traces().find("<ThreadNet#procError> ERROR!! 0:"), std::string::npos) << traces();
}

// A slow reply: the bar grows frame by frame, then shows full for three frames before the reply is
// read.
TEST_F(ThreadNetFlowTest, TheBarGrowsUntilTheReplyThenHoldsFull) {
    srv.answer(START, LoopbackServer::Reply::after(1200, "ret=0"));
    start(2);
    const int64_t begin = fd->frameNo();
    auto px = [&](int x, int y) {
        return fd->game().getGrp()->getBitmapData().getPixel(2 * x, 2 * y) & 0xFFFFFFu;
    };
    const int bx = Game::SCR_W - 2 - TaskLoad::W_BAR;
    ASSERT_TRUE(until([&] { return Main::taskLoad->getWidth() >= 10; }));
    const int w = Main::taskLoad->getWidth();
    EXPECT_LT(w, TaskLoad::W_BAR);
    EXPECT_EQ(Main::taskLoad->getMsg(), Game::getString("tsuushinchuu"));
    EXPECT_EQ(px(bx + 1, 8), static_cast<uint32_t>(JGraphics::AQUA));
    EXPECT_EQ(px(bx + w + 2, 8), static_cast<uint32_t>(JGraphics::BLUE));
    // Paced at 25 ms a frame, the reply completes the bar at once, long before its budget.
    ASSERT_TRUE(until([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Main::taskLoad->getWidth() == TaskLoad::W_BAR;
    }));
    EXPECT_LT(fd->frameNo() - begin, ThreadNet::TIME_BAR);
    EXPECT_EQ(px(bx + TaskLoad::W_BAR - 2, 8), static_cast<uint32_t>(JGraphics::AQUA));
    // The reply is read only after the full bar's hold of three frames.
    auto read = [&] { return traces().find("<ThreadNet#taijinEnd3>") != std::string::npos; };
    int frames = 0;
    while (!read() && frames < 20) {
        fd->frame();
        ++frames;
    }
    EXPECT_GE(frames, 3);
    EXPECT_FALSE(Main::taskLoad->isShown());
    EXPECT_EQ(result(), 0);
}

TEST_F(ThreadNetFlowTest, AParaOutsideTheTableSendsNothing) {
    start(5);
    ASSERT_TRUE(until([&] { return shown() == Game::getString("errhs") && Bamen::isPause(); }));
    press(ENTER);
    press(ENTER);
    EXPECT_EQ(result(), -2);
    EXPECT_TRUE(srv.requests().empty());
}

TEST_F(ThreadNetFlowTest, ARetWithoutANegativeNumberIsSuccess) {
    srv.queue(START, {200, "ret=x"});
    srv.queue(START, LoopbackServer::Reply::with(Fault::NO_RET, "ret=-1&msg=no"));
    srv.queue(START, {200, "ret=-1e3&msg=no"});
    for (int i = 0; i < 3; ++i) {
        start(2);
        EXPECT_EQ(result(), 0) << i;
    }
}

TEST_F(ThreadNetFlowTest, AServerTextIsShownPlainAndCut) {
    const std::string body = "ret=-2&msg=" + plat::formEncode("\\J[99999]a\\N[998]b" + std::string(1, '\0') +
                                                              "c\x01" + std::string(10000, 'z'));
    srv.answer(START, {200, body});
    start(2);
    const std::string want = "J[99999]aN[998]bc" + std::string(ThreadNet::MAX_LEN_MSG - 17, 'z');
    ASSERT_TRUE(until([&] { return shown() == want; })) << shown().substr(0, 40);
    ASSERT_TRUE(failedWith(want));
    choose(1);
    EXPECT_EQ(result(), -1);
    // Without a text of its own a failure reply shows the table's.
    srv.answer(START, {200, "ret=-1"});
    start(2);
    ASSERT_TRUE(failedWith(Game::getString("errhs2")));
    choose(1);
    EXPECT_EQ(result(), -1);
}

// A reply past the cap and a stalled server are failed transfers: "errhs2" and the question; a retry
// once the fault is gone succeeds.
TEST_F(ThreadNetFlowTest, FailedTransfersOfferARetry) {
    fd->loop().http().setLimits({.connectMs = 2000, .totalMs = 400, .maxReply = 4u << 20});
    srv.queue(START, LoopbackServer::Reply::with(Fault::OVER_CAP));
    srv.queue(START, LoopbackServer::Reply::hold());
    srv.queue(START, LoopbackServer::Reply::with(Fault::RAW, std::string("\xFF\xFE\0ret=0", 8)));
    srv.answer(START, {200, "ret=0"});
    start(2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(failedWith(Game::getString("errhs2")));
        choose(0);
        fd->frame();
    }
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(srv.requests().size(), 4u);
    EXPECT_TRUE(fd->escaped().empty());
}

// Each versus and challenge flow refused by the game service itself: the player reads the
// service's word, gives up with -1, and keeps the last opponent, the class records and the
// standings as they were.
TEST_F(ThreadNetVersusTest, EachFlowRefusedByTheServiceKeepsWhatThePlayerHad) {
    srv.serveGame();
    srv.queue(START, {200, twoOpponents()});
    start(1);
    ASSERT_EQ(result(), 0);
    ASSERT_EQ(ThreadNet::aiteSuuPt, 2);
    for (int i = 0; i < 5; ++i) Main::setVal(17 + i, 40 + i);
    const std::vector<std::array<int, 10>> recs{{7, 1}};
    struct Case {
        const char* what;
        int para;
        std::function<void()> before;
        std::string msg;
    };
    const std::vector<Case> cases{
        {"a win without a bout", 1, [] {}, "no bout in progress"},
        {"an end without a bout", 2, [] {}, "no bout in progress"},
        {"a start alone in the class", 0, [] {}, "no opponent waits in this class"},
        {"a start too strong for the class", 0, [] { Main::setVal(16, 1); },
         "the party is too strong for the class"},
        {"challenge records without a name", ThreadNet::MODE_MONSLO, [] { Main::playerNm.clear(); },
         "bad name or picture"},
        {"class records without a name", 3,
         [] {
             Main::playerNm.clear();
             Main::clss.reset();
         },
         "bad name or picture"},
    };
    Main::getPal(2)->plus = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main::clss = recs;
        Main::setVal(16, 6);
        Main::playerNm = "Tess";
        c.before();
        start(c.para);
        ASSERT_TRUE(failedWith(c.msg));
        choose(1);
        EXPECT_EQ(result(), -1);
        EXPECT_EQ(ThreadNet::aiteSuuPt, 2);
        EXPECT_EQ(ThreadNet::aiteNm, "Rook");
        EXPECT_EQ(ThreadNet::aitePts[1].nm, "Moss");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Main::getVal(17 + i), 40 + i);
        if (c.para == 3)
            EXPECT_FALSE(Main::clss);
        else
            EXPECT_EQ(Main::clss, recs);
        EXPECT_EQ(Softkey::getSuu(), 0);
    }
}

// The largest party both ways: five battle members with names of five full-width characters at the
// top level, plus and stats, sent to the service and met by a rival party of the same; the class records come
// back with a row for every class.
TEST_F(ThreadNetVersusTest, TheLargestPartiesGoRoundTheService) {
    srv.serveGame();
    test::joinPal(4, 5, 99);
    const std::string longest = "ＷＷＷＷＷ", player = "ＷＷＷＷＷＷＷＷＷＷ";
    for (int no : {2, 0, 1, 3, 4}) {
        Pal& p = *Main::getPal(no);
        p.flgBtl = true;
        p.nm = longest;
        p.setLv(99);
        p.plus = 99;
    }
    LoopbackServer::Member big{longest,
                               5,
                               99,
                               99,
                               {13, -1, -1, -1, -1},
                               std::vector<int>(7, 999),
                               std::vector<int>(10, 6),
                               {3, 3, 3, 3, 3, 3, 3, 3}};
    srv.addRival("RIVAl001", "1", player, "12", 0, std::vector<LoopbackServer::Member>(5, big));
    Main::setVal(16, 0);
    start(0);
    ASSERT_EQ(result(), 0) << shown();
    const auto sent = srv.requests().back();
    EXPECT_EQ(sent.values("nm[]"), std::vector<std::string>(5, longest));
    EXPECT_EQ(sent.values("plus[]"), std::vector<std::string>(5, "99"));
    ASSERT_EQ(ThreadNet::aiteSuuPt, 5);
    EXPECT_EQ(ThreadNet::aiteNm, player);
    for (int i = 0; i < 5; ++i) {
        const Pal& p = ThreadNet::aitePts[static_cast<size_t>(i)];
        EXPECT_EQ(p.nm, longest);
        EXPECT_EQ(p.lv, 99);
        EXPECT_EQ(p.plus, 99);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(p.getSts(k), 999) << i << " " << k;
        EXPECT_EQ(p.getMgc(9), 6);
    }
    // The one rival met, the win is refused for want of another; the end closes the bout.
    start(1);
    ASSERT_TRUE(failedWith("no opponent left in this class"));
    choose(1);
    EXPECT_EQ(result(), -1);
    EXPECT_EQ(ThreadNet::aiteSuuPt, 5);
    start(2);
    EXPECT_EQ(result(), 0);
    start(3);
    EXPECT_EQ(result(), 0);
    ASSERT_TRUE(Main::clss);
    ASSERT_EQ(Main::clss->size(), 6u);
    EXPECT_EQ((*Main::clss)[0], (std::array<int, 10>{1, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ((*Main::clss)[5], (std::array<int, 10>{}));
}

// Every bad opponent takes the failure path and leaves the last opponent as it was.
TEST_F(ThreadNetVersusTest, ABadOpponentIsRefusedWhole) {
    srv.answer(START, {200, twoOpponents()});
    start(1);
    ASSERT_EQ(result(), 0);
    ASSERT_EQ(ThreadNet::aiteSuuPt, 2);
    using M = LoopbackServer::Member;
    const M ok{"Bad", 1, 8, 0, {}, {}, {}, {}};
    auto with = [&](auto change) {
        M m = ok;
        change(m);
        return LoopbackServer::opponentForm("Evil", "1", {ok, m});
    };
    const std::string bad[] = {
        with([](M& m) { m.job = 9999; }),
        with([](M& m) { m.job = -1; }),
        with([](M& m) { m.lv = 0; }),
        with([](M& m) { m.lv = 100; }),
        with([](M& m) { m.plus = 100; }),
        with([](M& m) { m.items = {300}; }),
        with([](M& m) { m.items = {-1, -1, -1, -1, -1, -1}; }),
        with([](M& m) { m.sts = {1, 1, 1, 1, 1, 1, 1, 1}; }),
        with([](M& m) { m.sts = {1000}; }),
        with([](M& m) { m.mgcs = {9999}; }),
        with([](M& m) { m.zokus = {100}; }),
        with([](M& m) { m.zokus = std::vector<int>(9, 0); }),
        "ret=0&nm=Evil&nm%5B0%5D=Bad&job%5B0%5D=1&lv%5B0%5D=8&plus%5B0%5D=0&sts%5B0%5D=1e3",
        "ret=0&nm=Evil&nm%5B0%5D=Bad&job%5B0%5D=+1&lv%5B0%5D=8&plus%5B0%5D=0",
        "ret=0&nm=Evil&nm%5B0%5D=Bad&job%5B0%5D=1&plus%5B0%5D=0",
        "ret=0&nm=Evil&nm%5B0%5D=Bad&job%5B0%5D=1&lv%5B0%5D=8&plus%5B0%5D=0&sts%5B0%5D=1,,2",
    };
    for (const std::string& b : bad) srv.queue(START, {200, b});
    for (const std::string& b : bad) {
        SCOPED_TRACE(b);
        start(1);
        ASSERT_TRUE(failedWith(Game::getString("errhs2")));
        choose(1);
        EXPECT_EQ(result(), -1);
        EXPECT_EQ(ThreadNet::aiteSuuPt, 2);
        EXPECT_EQ(ThreadNet::aiteNm, "Rook");
        EXPECT_EQ(ThreadNet::aitePts[1].nm, "Moss");
    }
}

TEST_F(ThreadNetVersusTest, MembersEndAtTheFirstEmptyNameAndAfterFive) {
    using M = LoopbackServer::Member;
    std::vector<M> six;
    for (int i = 0; i < 6; ++i) six.push_back({"M" + std::to_string(i), 1, 2, 0, {}, {}, {}, {}});
    struct Case {
        std::string body;
        int suu;
    } cases[] = {
        {"ret=0&nm=Nobody", 0},
        {LoopbackServer::opponentForm("Gap", "1", {six[0], six[1], {"", 1, 2, 0, {}, {}, {}, {}}, six[3]}),
         2},
        {LoopbackServer::opponentForm("Six", "1", six), 5},
        // A name of control characters and backslashes only is no name.
        {LoopbackServer::opponentForm("Ctl", "1", {{"\\\x01", 1, 2, 0, {}, {}, {}, {}}}), 0},
    };
    for (const Case& c : cases) {
        srv.queue(START, {200, c.body});
        start(1);
        EXPECT_EQ(result(), 0);
        EXPECT_EQ(ThreadNet::aiteSuuPt, c.suu) << c.body;
    }
    EXPECT_EQ(ThreadNet::aitePts[4].nm, "M4");
    // Names are cut to ten characters and lose markup.
    srv.queue(START, {200, LoopbackServer::opponentForm("Player\\Name\\Long", "1",
                                                        {{"Ab\\cdefghijkl", 1, 2, 0, {}, {}, {}, {}}})});
    start(1);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(ThreadNet::aiteNm, "PlayerName");
    EXPECT_EQ(ThreadNet::aitePts[0].nm, "Abcdefghij");
}

TEST_F(ThreadNetFlowTest, RecordRowsAreBounded) {
    struct Case {
        std::string dt;
        std::vector<std::array<int, 10>> want;
    } cases[] = {
        {"k>3>x", {{3}}},
        {"", {{}}},
        {"a>1,b>2,c>3,d>4,e>5,f>6,g>7,h>8,i>9", {{1}, {2}, {3}, {4}, {5}, {6}}},
        {"a>1>2>3>4>5>6>7>8>9>10>11", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
        {"a> 5>1e3>-2", {{0, 0, -2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ThreadNet::readClss(c.dt), c.want) << c.dt;
    // A reply's rows, through the flow.
    srv.answer(GET, {200, "ret=0&dt=" + plat::formEncode("k>3>x,a>1,b>2,c>3,d>4,e>5,f>6,g>7,h>8")});
    start(3);
    EXPECT_EQ(result(), 0);
    ASSERT_TRUE(Main::clss);
    EXPECT_EQ(Main::clss->size(), 6u);
    EXPECT_EQ((*Main::clss)[0], (std::array<int, 10>{3}));
}

TEST(ThreadNetTrace, SecretFieldsAreMasked) {
    const ThreadNet::Form f{{"lang", "en"}, {"id0", "a"},  {"id1", "b"}, {"fid0", "c"}, {"fid1", "d"},
                            {"r[]", "e"},   {"r[3]", "f"}, {"f12", "g"}, {"pswd", "h"}, {"no", "i"},
                            {"hktg", "j"},  {"nm", "k"},   {"fx", "l"},  {"nm[0]", "m"}};
    EXPECT_EQ(ThreadNet::logForm(f),
              "lang=en&id0=***&id1=***&fid0=***&fid1=***&r[]=***&r[3]=***&f12=***&pswd=***&no=***&hktg=***&"
              "nm=k&fx=l&nm[0]=m");
    for (const char* s : {" 5", "1e3", "", "5x", "99999999999", "+1"}) EXPECT_FALSE(NetReply::toInt(s)) << s;
    EXPECT_EQ(NetReply::toInt("-3"), -3);
}

}  // namespace
}  // namespace orv
