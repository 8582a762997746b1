// The rewarded-advert flow over the real advert service and promotion page with scripted
// providers: every branch ends in result 1 or in the message that says why not.
#include "scene/ThreadRewardEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "Ads.h"
#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Muki.h"
#include "MvMyad.h"
#include "Myad.h"
#include "Orvel.h"
#include "scene/SceneThread.h"
#include "scene/ThreadReward.h"
#include "scene/ThreadWaitLoadingReward.h"
#include "support/AdvertHost.h"
#include "support/FrameDriver.h"
#include "support/ScriptedAdverts.h"
#include "support/ScriptedWebView.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"

namespace orv {
namespace {

using Load = test::ScriptedFullScreen::Load;

// Runs the reward thread inside a scene against scripted adverts. Each test scripts the provider,
// calls start(), runs frames, then reads the outcome from the traces and from the scene's result.
class RewardFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml");
        test::installSysPicture();
        // The game must talk to this host, because its adverts, traces and keys are the ones the
        // tests script and read.
        Game::setHostApi(&host);
        ASSERT_TRUE(host.ads.startAdMob());
        fd.frame(2);
    }
    // Members are destroyed in reverse order, so host goes before fd; the game is handed back to
    // the driver's host first and keeps no pointer to a destroyed one.
    void TearDown() override { Game::setHostApi(&fd.host()); }
    // A new scene and thread for each round, so no result carries over from the round before.
    void start() {
        scene = std::make_shared<SceneThread>();
        scene->init(std::make_shared<ThreadRewardEvent>());
        scene->start();
    }
    // Matches a whole trace line and searches everything logged so far, which is why tests that
    // loop clear the traces after each round.
    bool said(const std::string& key) {
        return std::count(host.traces.begin(), host.traces.end(), "ThreadRewardEvent say " + key) > 0;
    }
    // Reads the message away and lets the thread end.
    void readOn() {
        // Three taps, each held for one frame and followed by 20 frames with the key up.
        for (int i = 0; i < 3; ++i) {
            host.touchs[0] = true;  // the game reads this host's keys
            fd.frame();
            host.touchs[0] = false;
            fd.frame(20);
        }
    }
    // Declared before host, which takes this driver's stage in its constructor.
    test::FrameDriver fd{std::map<std::string, std::string>{{"trace", "true"}}};
    test::ScriptedAdverts ext;
    test::AdvertHost host{&fd.loop().stage()};
    std::shared_ptr<SceneThread> scene;
};

TEST_F(RewardFlow, AVideoLoadedForTheFlowAndWatchedToTheRewardGivesOne) {
    for (bool rewardFirst : {true, false}) {
        ext.reward.rewardFirst = rewardFirst;
        Orvel::resReward = true;  // left by an earlier video: never counted
        start();
        // At 40 frames a second this is 5 s, enough for the load, the show and the close.
        fd.frame(200);
        EXPECT_EQ(ext.reward.shows, 1) << rewardFirst;
        if (!rewardFirst) {
            EXPECT_TRUE(said("rewardFail"));
            readOn();
        }
        EXPECT_EQ(scene->getResult(), rewardFirst ? 1 : 0);
        EXPECT_EQ(said("rewardNg"), false);
        EXPECT_TRUE(scene->thread->isEnded());
        host.traces.clear();
        ext.reward.shows = 0;
    }
}

TEST_F(RewardFlow, NothingToShowSaysSoAtOnce) {
    struct Case {
        const char* name;
        Load fill;
        // Whether a load is begun before the flow starts: with FILL the video is then ready, with
        // NEVER the load is still running.
        bool loadFirst;
        test::ScriptedFullScreen::Show show;
    };
    for (const Case& c :
         {Case{"a load already running", Load::NEVER, true, test::ScriptedFullScreen::Show::OK},
          Case{"a load error", Load::ERROR, false, test::ScriptedFullScreen::Show::OK},
          Case{"a refused show", Load::FILL, true, test::ScriptedFullScreen::Show::REFUSE},
          Case{"no fill and no web view", Load::NO_FILL, false, test::ScriptedFullScreen::Show::OK}}) {
        ext.reward.fill = c.fill;
        ext.reward.showAs = c.show;
        if (c.loadFirst) {
            host.ads.loadReward();
            fd.frame(10);
        }
        start();
        // Only 1.5 s, far below the 20 s load limit, so a flow that waited for the running load
        // would fail here.
        fd.frame(60);
        EXPECT_TRUE(said("rewardNg")) << c.name;
        readOn();
        EXPECT_EQ(scene->getResult(), 0) << c.name;
        EXPECT_TRUE(scene->thread->isEnded()) << c.name;
        host.traces.clear();
        // Nothing left over for the next case: no load running, no video loaded.
        ext.reward.showAs = test::ScriptedFullScreen::Show::OK;
        // showAs is back to OK first, since a refused show could leave the video loaded; the 900
        // frames (22.5 s) outlast the 20 s limit.
        ext.reward.completeLoad();
        ext.reward.show();
        fd.frame(900);
    }
}

TEST_F(RewardFlow, ALoadThatNeverEndsWaitsTwentySecondsUnderTheBar) {
    ext.reward.fill = Load::NEVER;
    start();
    fd.frame(10);
    EXPECT_TRUE(Main::taskLoad->isAlive());
    EXPECT_EQ(Main::taskLoad->getMsg(), "Loading ads...");
    // 790 frames so far, 19.75 s: just short of the 800 that make 20 s. The next 40 frames cross
    // it.
    fd.frame(780);
    EXPECT_FALSE(said("rewardNg"));
    fd.frame(40);
    EXPECT_TRUE(said("rewardNg"));  // no fill after the time-out, and no web view for the page
    readOn();
    EXPECT_EQ(scene->getResult(), 0);
}

TEST_F(RewardFlow, WithoutAVideoThePromotionPageWatchedToOkGivesOne) {
    // Having these views is what lets the flow fall back to the page; without them NO_FILL ends in
    // "rewardNg".
    test::ScriptedWebViews views;
    // The button while the page loads (-1: never loaded), during the countdown, and on "OK".
    for (int after : {601, 100, -1}) {
        // Also true for -1, the page that never loaded.
        const bool early = after < 601;
        ext.reward.fill = Load::NO_FILL;
        start();
        fd.frame(60);
        ASSERT_NE(views.view, nullptr);
        if (after >= 0) {
            views.view->finishLoad();
            fd.frame(after);
        }
        MvMyad* bar = host.myad.getBar();
        double x, y;
        // Turns a point inside the button into stage coordinates, so the tap lands wherever the
        // bar is laid out.
        bar->btn.globalMatrix().apply(10, 10, x, y);
        fd.loop().stage().setTouchPoints(true);
        fd.loop().touch(0, 5, x, y);
        fd.loop().touch(2, 5, x, y);
        fd.frame(10);
        EXPECT_EQ(said("rewardFail"), early) << after;
        // Only an early close leaves a message to read; the full watch ends without one.
        if (early) readOn();
        EXPECT_EQ(scene->getResult(), early ? 0 : 1) << after;
        host.traces.clear();
    }
}

TEST_F(RewardFlow, TheLoadWaitsEndWithTheLoadOrAtTheirLimit) {
    struct Case {
        const char* name;
        bool load;  // the thread starts the load itself
        Load fill;
        int64_t loadMs;
        int maxFrames;  // when it must have ended
    };
    for (const Case& c : {Case{"load, never ending", true, Load::NEVER, 0, 20 * 40 + 30},
                          Case{"load, filled at 3 s", true, Load::FILL, 3000, 3 * 40 + 30},
                          Case{"wait, never ending", false, Load::NEVER, 0, 10 * 40 + 30}}) {
        ext.reward.fill = c.fill;
        ext.reward.loadMs = c.loadMs;
        // ThreadWaitLoadingReward only waits, so the test starts the load; the count below is 1
        // either way.
        if (!c.load) host.ads.loadReward();
        auto th = c.load ? std::shared_ptr<plat::co::Thread>(std::make_shared<ThreadReward>())
                         : std::shared_ptr<plat::co::Thread>(std::make_shared<ThreadWaitLoadingReward>());
        scene = std::make_shared<SceneThread>();
        scene->init(th);
        scene->start();
        // Brackets the end within 60 frames: for the 3 s fill, still running at frame 90 (2.25 s)
        // and ended by frame 150 (3.75 s).
        fd.frame(c.maxFrames - 60);
        EXPECT_FALSE(th->isEnded()) << c.name;
        EXPECT_EQ(ext.reward.loads, 1) << c.name;
        fd.frame(60);
        EXPECT_TRUE(th->isEnded()) << c.name;
        ext.reward.completeLoad();
        ext.reward.show();
        fd.frame(900);
        // Reset last, after the clean-up frames, so that the next round again counts from zero.
        ext.reward.loads = 0;
    }
}

}  // namespace
}  // namespace orv
