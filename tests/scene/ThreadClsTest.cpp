// The versus class choice on the real frame, and the challenge records and ranking page flows of
// the request thread against the loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadCls.h"
#include "scene/ThreadNet.h"
#include "support/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/NetScreen.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using test::LoopbackServer;
constexpr int ENTER = 0, UP = 1, DOWN = 3, LEFT = 4, SOFT_LEFT = 5;

class ThreadClsTest : public test::NetScreen {
protected:
    void SetUp() override {
        // An assertion that fails in the base class returns from that function alone; the wrapper
        // ends this SetUp too.
        ASSERT_NO_FATAL_FAILURE(NetScreen::SetUp());
        // The party's class follows from this member's plus of 7: above the bound 6 of class 2,
        // within the bound 11 of class 3. Counting the reserve's 30 would rule out class 3 as
        // well.
        Pal& a = test::joinPal(0, 1, 5, 7);
        a.flgBtl = true;
        test::joinPal(1, 2, 5, 30);  // a reserve member does not count
        Main::clss = std::vector<std::array<int, Main::SUU_CLS_REC>>(6, std::array<int, Main::SUU_CLS_REC>{});
    }
    void TearDown() override {
        cls.reset();
        NetScreen::TearDown();
    }
    template <class T>
    void start(std::shared_ptr<T> t) {
        startThread(t);
    }
    void startCls() {
        cls = std::make_shared<ThreadCls>();
        start(cls);
    }
    void presses(int k, int n) {
        for (int i = 0; i < n; ++i) press(k);
    }
    // A pause with a menu can also hold while the confirmation is open, so the list counts as
    // waiting only without one. Otherwise the next keys could reach the wrong screen.
    bool listWaits() {
        return until([&] { return cls->getMenu() && Bamen::isPause() && !SceneThread::getMenuConfirm(); });
    }
    // From the list with the cursor on the party's class, moves d rows and picks.
    void pick(int d) {
        ASSERT_TRUE(listWaits());
        presses(d > 0 ? DOWN : UP, d > 0 ? d : -d);
        press(ENTER);
    }
    bool confirming() {
        return until([&] { return SceneThread::getMenuConfirm() != nullptr && Bamen::isPause(); });
    }

    std::shared_ptr<ThreadCls> cls;
};

TEST_F(ThreadClsTest, WithoutRecordsNothingShows) {
    // Without records the thread ends by itself with -1 and leaves no header or softkey on screen.
    Main::clss.reset();
    startCls();
    EXPECT_EQ(result(), -1);
    EXPECT_EQ(Softkey::getSuu(), 0);
    EXPECT_FALSE(Main::spr->isAlive());
}

TEST_F(ThreadClsTest, TooStrongIsRefusedThenAConfirmedClassIsItsBound) {
    startCls();
    ASSERT_TRUE(listWaits());
    // Highest plus 7: class 3, row 5 - 3.
    EXPECT_EQ(cls->getMenu()->getPos(), 2);
    // The row's code is the class bound, and it becomes the thread's result once the class is
    // confirmed.
    EXPECT_EQ(cls->getMenu()->getItem()->getCd(), 11);
    EXPECT_EQ(cls->getMenu()->getCd(), ThreadCls::CD_MENU);
    EXPECT_TRUE(Main::spr->isAlive());
    EXPECT_EQ(Main::spr->getCd(), ThreadCls::CD_HEAD);
    EXPECT_EQ(Softkey::getSuu(), 1);
    // Class 2 (bound 6) and class 1 (bound 1): refused.
    for (int d : {1, 2}) {
        SCOPED_TRACE(d);
        pick(d);
        ASSERT_TRUE(until([&] { return shown() == Game::getString("clserr") && Bamen::isPause(); }))
            << shown();
        EXPECT_EQ(Main::noItmPaint, 3 - d);
        EXPECT_EQ(Main::spr2->getCd(), ThreadCls::CD_REC);
        EXPECT_TRUE(Main::spr2->isAlive());
        press(ENTER);
        press(ENTER);
        ASSERT_TRUE(listWaits());
        EXPECT_FALSE(Main::spr2->isAlive());
        EXPECT_EQ(Softkey::getSuu(), 1);
        // The list keeps its cursor on the refused class. Moving back up d rows restores row 2,
        // from which pick counts.
        presses(UP, d);
    }
    // Class 3: asked, the cursor on "modoru"; a quick Enter goes back to the list.
    pick(0);
    ASSERT_TRUE(confirming());
    EXPECT_EQ(shown(), Game::getString("clscnf"));
    // The cursor starts on the declining entry, so a hasty Enter does not commit to a class;
    // accepting takes Left and then Enter.
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 1);
    EXPECT_EQ(Softkey::getSuu(), 3);
    press(ENTER);
    ASSERT_TRUE(listWaits());
    EXPECT_EQ(Softkey::getSuu(), 1);
    pick(0);
    ASSERT_TRUE(confirming());
    press(LEFT);
    press(ENTER);
    EXPECT_EQ(result(), 11);
    EXPECT_EQ(Softkey::getSuu(), 0);
    EXPECT_FALSE(Main::spr->isAlive());
    EXPECT_FALSE(Main::spr2->isAlive());
}

TEST_F(ThreadClsTest, AllBattlersIsAChoiceAndBackIsMinusOne) {
    startCls();
    // Row 2 + 3 = 5 is the choice without a class bound. Its result is 0, which sets it apart from
    // the -1 of going back.
    pick(3);
    ASSERT_TRUE(confirming());
    press(LEFT);
    press(ENTER);
    EXPECT_EQ(result(), 0);
    // Back from the confirmation returns to the list; back from the list ends with -1.
    startCls();
    pick(-1);
    ASSERT_TRUE(confirming());
    press(SOFT_LEFT);
    ASSERT_TRUE(listWaits());
    EXPECT_EQ(Softkey::getSuu(), 1);
    press(SOFT_LEFT);
    EXPECT_EQ(result(), -1);
    EXPECT_EQ(Softkey::getSuu(), 0);
}

TEST_F(ThreadClsTest, ChallengeRecordsGoOutAndTheStandingsComeBack) {
    constexpr const char* MONSLO = "/php2/monslo.php";
    Main::easyHard = 2;
    // Values 54 to 58 go out as ren1 to ren5. The standings in 17 to 21 start at 99, so a 0 found
    // there later shows that the reply was really stored.
    for (int i = 0; i < 5; ++i) Main::setVal(54 + i, 10 + i);
    for (int i = 0; i < 5; ++i) Main::setVal(17 + i, 99);
    // The reply is split at '>' into five places. Missing or unreadable parts become 0 and a sixth
    // is dropped; a minus sign is accepted, as -2 shows, but the leading space in " 7" makes it 0.
    struct Case {
        std::string dt;
        std::array<int, 5> want;
    } cases[] = {
        {"5>4>3", {5, 4, 3, 0, 0}},
        {"1>2>3>4>5>6", {1, 2, 3, 4, 5}},
        {"x>-2> 7>>9", {0, -2, 0, 0, 9}},
        {"", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        srv.queue(MONSLO, {200, "ret=0&dt=" + plat::formEncode(c.dt)});
        auto net = std::make_shared<ThreadNet>();
        net->init(40);
        start(net);
        EXPECT_EQ(result(), 0);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Main::getVal(17 + i), c.want[static_cast<size_t>(i)]) << i;
    }
    const auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 4u);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs is a vector, so the comparison covers the order of the fields as well as their values.
    EXPECT_EQ(reqs[0].form, (Pairs{{"lang", "en"},
                                   {"md", "monslo"},
                                   {"id0", "PLANTid0"},
                                   {"id1", "424242"},
                                   {"nm", "Tess"},
                                   {"chr", "9"},
                                   {"mode", "2"},
                                   {"ren1", "10"},
                                   {"ren2", "11"},
                                   {"ren3", "12"},
                                   {"ren4", "13"},
                                   {"ren5", "14"}}));
    // A failure keeps the standings.
    for (int i = 0; i < 5; ++i) Main::setVal(17 + i, 7);
    srv.queue(MONSLO, {200, "ret=-1&msg=busy"});
    auto net = std::make_shared<ThreadNet>();
    net->init(40);
    start(net);
    ASSERT_TRUE(until([&] { return shown() == "busy" && Bamen::isPause(); })) << shown();
    // Enter steps through the message until the menu comes up. The bounds of ten presses and ten
    // frames make a menu that fails to appear end in a failed check and not in an endless loop.
    for (int i = 0; i < 10 && !net->getMenu(); ++i) {
        press(ENTER);
        for (int j = 0; j < 10 && !net->getMenu(); ++j) fd->frame();
    }
    ASSERT_TRUE(until([&] { return net->getMenu() != nullptr && Bamen::isPause(); }));
    fd->frame();
    // The second entry gives up, which ends the thread with -1 and leaves the standings at 7.
    press(DOWN);
    press(ENTER);
    EXPECT_EQ(result(), -1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Main::getVal(17 + i), 7) << i;
}

TEST_F(ThreadClsTest, TheRankingPageOpensInTheBrowserWithoutBarOrMessage) {
    auto net = std::make_shared<ThreadNet>();
    // Request 90 sends nothing to the server from the thread itself; the address and fields are
    // handed to the browser, and the driver's loop records them.
    net->init(90);
    start(net);
    EXPECT_EQ(result(), 0);
    EXPECT_TRUE(srv.requests().empty());
    EXPECT_FALSE(Main::taskLoad->isShown());
    EXPECT_EQ(shown(), "");
    const auto& posts = fd->loop().posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].first, srv.base() + "php2/ranking.php");
    EXPECT_EQ(
        posts[0].second,
        (plat::Browser::Fields{{"lang", "en"}, {"md", "ranking"}, {"id0", "PLANTid0"}, {"id1", "424242"}}));
    // The page is a form that submits itself. Field values are written into HTML attributes, so
    // quotes, angle brackets and ampersands must be escaped or they would end the value early.
    const std::string page = plat::postPage(posts[0].first, {{"id0", "a\"<b>&"}});
    EXPECT_NE(page.find("action=\"" + srv.base() + "php2/ranking.php\""), std::string::npos) << page;
    EXPECT_NE(page.find("value=\"a&quot;&lt;b&gt;&amp;\""), std::string::npos) << page;
    EXPECT_NE(page.find("submit()"), std::string::npos);
    // Not an address the client would reach: refused.
    EXPECT_FALSE(plat::openPost("http://example.com/php2/ranking.php", {}));
    EXPECT_EQ(fd->loop().posts().size(), 1u);
}

}  // namespace
}  // namespace orv
