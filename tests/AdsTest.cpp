// The advert service over a scripted advert extension, on the headless clock (25 ms a frame).
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ads.h"
#include "Container.h"
#include "Muki.h"
#include "support/FrameDriver.h"
#include "support/ScriptedAdverts.h"

namespace orv {
namespace {

using test::ScriptedFullScreen;

// Logs the callbacks in call order, so that a test can compare a whole sequence and not just which
// calls came.
struct Calls : IAds {
    void pauseGame() override { log.push_back("pauseGame"); }
    void restartGame() override { log.push_back("restartGame"); }
    void hideLogo() override { log.push_back("hideLogo"); }
    void endInter() override { log.push_back("endInter"); }
    void rewardClosed() override { log.push_back("rewardClosed"); }
    void reward(bool ok) override { log.push_back(ok ? "reward(true)" : "reward(false)"); }
    std::vector<std::string> log;
};

// A 480 x 720 game view at the stage origin.
struct View : IMuki {
    void kaiten(int, int, int) override {}
    int getX() override { return 0; }
    int getY() override { return 0; }
    int getWidth() override { return w; }
    int getHeight() override { return h; }
    // Plain fields, so that a test can resize the view between two calls.
    int w = 480, h = 720;
};

// The advert service wired to a headless loop, a scripted extension and the call log. The service
// is not handed the extension: having a ScriptedAdverts object alive is enough for it to be found.
struct AdsFixture {
    explicit AdsFixture(bool dbgAd = false, std::string banner = "unit-banner")
        : muki(&fd.loop().stage(), &view, {}),
          ads(dbgAd, nullptr, &fd.loop().stage(), &calls, "app", banner, "unit-inters", "unit-reward",
              &muki) {}
    // Runs whole frames for ms milliseconds.
    void run(int ms) { fd.frame(ms / 25); }
    // Set up and initialised.
    void ready() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(ads.startAdMob());
        run(50);
        ASSERT_TRUE(ads.isAdMobOK());
    }
    // Members are built in this order and destroyed in reverse. muki and ads take pointers to the
    // stage, the view and the log, so they must stay last.
    test::FrameDriver fd;
    test::ScriptedAdverts ext;
    Calls calls;
    View view;
    Muki muki;
    Ads ads;
};

TEST(Ads, WithoutAnExtensionNothingIsAvailable) {
    test::FrameDriver fd;
    Calls calls;
    Ads ads(false, nullptr, &fd.loop().stage(), &calls, "app", "b", "i", "r", nullptr);
    EXPECT_FALSE(ads.isAdMob());
    EXPECT_FALSE(ads.startAdMob());
    EXPECT_FALSE(ads.setViewAdMob(true));
    ads.loadInters();
    ads.loadReward();
    // 900 frames are 22.5 s, past the 20 s load time-out, so a timer armed without an extension
    // would show up in the checks below.
    fd.frame(900);
    EXPECT_FALSE(ads.isLoadingAds());
    EXPECT_EQ(ads.getStatusReward(), Ads::STS_NONE);
    EXPECT_FALSE(ads.isReadyInters());
    EXPECT_FALSE(ads.viewInterStitial());
    EXPECT_FALSE(ads.viewReward());
    EXPECT_TRUE(calls.log.empty());
}

TEST(Ads, BeforeInitialisationNothingIsReadyButTheBannerWishIsKept) {
    AdsFixture f;
    // Initialisation takes longer than the calls below, which therefore all meet a service that
    // has started but is not ready.
    f.ext.initMs = 1000;
    ASSERT_TRUE(f.ads.startAdMob());
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_NONE);
    f.ads.loadReward();
    f.ads.loadInters();
    // Load requests made too early do not reach the extension.
    EXPECT_EQ(f.ext.reward.loads + f.ext.inters.loads, 0);
    EXPECT_FALSE(f.ads.isReadyInters());
    // False because nothing can be shown yet, but the wish itself is remembered and acted on after
    // initialisation.
    EXPECT_FALSE(f.ads.setViewAdMob(true));
    // Initialised: the banner is made, loaded and, being wanted, placed.
    f.run(1200);
    EXPECT_TRUE(f.ads.isAdMobOK());
    EXPECT_EQ(f.ext.banner.unitId, "unit-banner");
    EXPECT_EQ(f.ext.banner.loads, 1);
    EXPECT_EQ(f.calls.log, std::vector<std::string>{"hideLogo"});
    // Centred on the view, and in the part below the 20-unit top margin.
    EXPECT_EQ(f.ext.banner.x, 90);
    // The view is 720 high, so 700 remain below the margin and y is 20 + 225 = 245.
    EXPECT_EQ(f.ext.banner.y, 20 + (700 - 250) / 2);
    EXPECT_EQ(f.ext.banner.pw, 300);
    EXPECT_FALSE(f.ext.banner.visibleNow);  // the loaded event asks for no show of its own
}

TEST(Ads, ABannerLoadedWhileNotWantedWaitsForTheWish) {
    AdsFixture f;
    f.ready();
    // Time enough for the banner to load; hideLogo stays out of the log because nobody has asked
    // for the banner.
    f.run(200);
    EXPECT_TRUE(f.calls.log.empty());
    EXPECT_EQ(f.ext.banner.w, 300);  // the medium rectangle
    EXPECT_TRUE(f.ads.setViewAdMob(true));
    EXPECT_TRUE(f.ext.banner.visibleNow);
    EXPECT_EQ(f.ext.banner.x, 90);
    EXPECT_FALSE(f.ads.setViewAdMob(false));
    EXPECT_FALSE(f.ext.banner.visibleNow);
    // A view too small for the banner: not placed, hidden.
    f.view.h = 200;
    // Only 180 of the 200 units lie below the margin, too few for a banner 250 high.
    EXPECT_FALSE(f.ads.setViewAdMob(true));
    EXPECT_FALSE(f.ext.banner.visibleNow);
}

TEST(Ads, NoBannerWithoutItsUnitId) {
    AdsFixture f(false, "");
    // Initialisation must still succeed; a missing banner id turns off the banner alone.
    f.ready();
    f.run(200);
    EXPECT_EQ(f.ext.banner.loads, 0);
    EXPECT_FALSE(f.ads.setViewAdMob(true));
    EXPECT_FALSE(f.ads.isLoadingAds());
}

TEST(Ads, RewardStatusFollowsItsLoads) {
    struct Case {
        const char* name;
        ScriptedFullScreen::Load fill;
        int errorCode;
        int after;
    };
    // Each case gets a fresh fixture, so no outcome carries over. An error leaves STS_NONE, unlike
    // an empty answer, which has its own status.
    for (const Case& c : {Case{"fill", ScriptedFullScreen::Load::FILL, 0, Ads::STS_READY},
                          Case{"no fill", ScriptedFullScreen::Load::NO_FILL, 0, Ads::STS_NO_FILL},
                          Case{"error", ScriptedFullScreen::Load::ERROR, 7, Ads::STS_NONE}}) {
        AdsFixture f;
        f.ready();
        EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_NOT_LOADED) << c.name;
        f.ext.reward.fill = c.fill;
        f.ext.reward.errorCode = c.errorCode;
        f.ads.loadReward();
        EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_LOADING) << c.name;
        EXPECT_TRUE(f.ads.isLoadingAds());
        f.run(200);
        EXPECT_EQ(f.ads.getStatusReward(), c.after) << c.name;
        EXPECT_FALSE(f.ads.isLoadingReward());
        // A new load start clears the last outcome.
        f.ext.reward.fill = ScriptedFullScreen::Load::NEVER;
        f.ads.loadReward();
        // A ready video is kept and the request ignored; after the other two outcomes the request
        // starts a load.
        EXPECT_EQ(f.ads.getStatusReward(), c.after == Ads::STS_READY ? Ads::STS_READY : Ads::STS_LOADING)
            << c.name;
    }
}

TEST(Ads, ALoadStillRunningAfterTwentySecondsCountsAsNoFillUntilTheVideoArrives) {
    AdsFixture f;
    f.ready();
    f.ext.reward.fill = ScriptedFullScreen::Load::NEVER;
    f.ads.loadReward();
    // 800 frames of 25 ms make exactly 20 s, which is still one frame short of the time-out.
    f.fd.frame(800);  // the 801st frame is the first to see 20 s gone
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_LOADING);
    f.fd.frame();
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_NO_FILL);
    EXPECT_FALSE(f.ads.isLoadingAds());
    // The late video is ready, and a load request leaves it as it is.
    f.ext.reward.completeLoad();
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_READY);
    f.ads.loadReward();
    // Still the one load from the start: the request found a video ready and did nothing.
    EXPECT_EQ(f.ext.reward.loads, 1);
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_READY);
}

TEST(Ads, EachLoadArmsItsOwnTimeOutAndTheFirstToFireEndsTheWait) {
    AdsFixture f;
    f.ready();
    f.ext.reward.fill = ScriptedFullScreen::Load::NEVER;
    f.ads.loadReward();
    // The first timer is due at 20 s. The second load, started at 10 s, arms another that is due
    // at 30 s.
    f.run(10000);
    f.ads.loadReward();
    EXPECT_EQ(f.ext.reward.loads, 2);
    EXPECT_EQ(f.ext.rewardCreates, 1);  // one object, reused
    // The clock now stands at 20.025 s, so just the first timer has fired, though the second load
    // is only half way through its time.
    f.run(10025);
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_NO_FILL);
    f.ads.loadReward();  // a third start clears it; the second timer then finds its flag set
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_LOADING);
    // At 30.025 s the second load's timer ends the third load's wait, about 10 s before the
    // third's own timer is due.
    f.run(10000);
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_NO_FILL);
}

TEST(Ads, RewardedVideoShowsReportInOrder) {
    struct Case {
        const char* name;
        ScriptedFullScreen::Show show;
        bool rewardFirst;
        std::vector<std::string> log;
    };
    // An early close is told by the missing reward entry, not by reward(false), which comes only
    // from a failed show. The failed show also never pauses the game, yet restartGame still
    // follows.
    for (const Case& c : {Case{"watched",
                               ScriptedFullScreen::Show::OK,
                               true,
                               {"pauseGame", "reward(true)", "rewardClosed", "restartGame"}},
                          Case{"closed early",
                               ScriptedFullScreen::Show::OK,
                               false,
                               {"pauseGame", "rewardClosed", "restartGame"}},
                          Case{"failed",
                               ScriptedFullScreen::Show::FAIL,
                               true,
                               {"reward(false)", "rewardClosed", "restartGame"}}}) {
        AdsFixture f;
        f.ready();
        f.ext.reward.showAs = c.show;
        f.ext.reward.rewardFirst = c.rewardFirst;
        f.ads.loadReward();
        f.run(200);
        // True even for the show that fails: the return value says the show was accepted, and the
        // failure arrives later through the callbacks.
        ASSERT_TRUE(f.ads.viewReward()) << c.name;
        f.run(200);
        EXPECT_EQ(f.calls.log, c.log) << c.name;
        // Used up: nothing loaded until the next load.
        EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_NOT_LOADED) << c.name;
        // Each load is good for one show, so a second one without a new load is refused.
        EXPECT_FALSE(f.ads.viewReward()) << c.name;
    }
}

TEST(Ads, ARefusedShowMarksTheAdvertForReload) {
    AdsFixture f;
    f.ready();
    f.ext.reward.showAs = ScriptedFullScreen::Show::REFUSE;
    f.ext.inters.showAs = ScriptedFullScreen::Show::REFUSE;
    f.ads.loadReward();
    f.ads.loadInters();
    f.run(200);
    ASSERT_TRUE(f.ads.isReadyInters());
    EXPECT_FALSE(f.ads.viewReward());
    EXPECT_FALSE(f.ads.viewInterStitial());
    // The extension still holds a loaded video, but the service no longer counts it as ready.
    // Without that mark the next load request would be ignored and the same refused advert offered
    // again.
    EXPECT_TRUE(f.ext.reward.isLoaded());
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_NOT_LOADED);
    EXPECT_FALSE(f.ads.isReadyInters());
    // The next loads load afresh.
    f.ads.loadReward();
    f.ads.loadInters();
    EXPECT_EQ(f.ext.reward.loads, 2);
    EXPECT_EQ(f.ext.inters.loads, 2);
    f.run(200);
    EXPECT_EQ(f.ads.getStatusReward(), Ads::STS_READY);
    EXPECT_TRUE(f.ads.isReadyInters());
    // A refusal makes no callback at all, so the caller must go by the false return value.
    EXPECT_TRUE(f.calls.log.empty());
}

TEST(Ads, InterstitialsEndTheWaitWhenDismissedOrWhenTheyFailToShow) {
    AdsFixture f;
    f.ready();
    f.ads.loadInters();
    EXPECT_TRUE(f.ads.isLoadingInters());
    f.run(200);
    ASSERT_TRUE(f.ads.isReadyInters());
    f.ads.loadInters();  // ready: no new load
    EXPECT_EQ(f.ext.inters.loads, 1);
    ASSERT_TRUE(f.ads.viewInterStitial());
    f.run(200);
    // restartGame comes before endInter here, whereas a rewarded video reports rewardClosed before
    // restartGame.
    EXPECT_EQ(f.calls.log, (std::vector<std::string>{"pauseGame", "restartGame", "endInter"}));

    // A dismissal that was never shown is ignored.
    f.calls.log.clear();
    // Fired by hand, with no show under way.
    f.ext.inters.events.dismissed();
    EXPECT_TRUE(f.calls.log.empty());

    // The first advert was used up, so the same object must load again before this show.
    f.ext.inters.showAs = ScriptedFullScreen::Show::FAIL;
    f.ads.loadInters();
    f.run(200);
    ASSERT_TRUE(f.ads.viewInterStitial());
    f.run(200);
    // No pauseGame, as the advert never opened, but endInter still comes, so a game waiting for it
    // goes on.
    EXPECT_EQ(f.calls.log, (std::vector<std::string>{"restartGame", "endInter"}));
    EXPECT_EQ(f.ext.interCreates, 1);
}

TEST(Ads, TheTestSwitchUsesThePlatformsTestIds) {
    for (const char* impl : {"Android", "iOS"}) {
        // The fixture still passes its own unit ids, so a match below proves that the switch
        // replaced them.
        AdsFixture f(true);
        // Set before ready(), because the banner gets its id during initialisation.
        f.ext.impl = impl;
        f.ready();
        f.ads.loadInters();
        f.ads.loadReward();
        f.run(100);
        const Ads::TestIds& ids = std::string(impl) == "Android" ? Ads::TEST_IDS_ANDROID : Ads::TEST_IDS_IOS;
        EXPECT_EQ(f.ext.banner.unitId, ids.banner) << impl;
        EXPECT_EQ(f.ext.inters.unitId, ids.inters) << impl;
        EXPECT_EQ(f.ext.reward.unitId, ids.reward) << impl;
    }
}

TEST(Ads, AnExtensionThatThrowsReportsFailureToTheGame) {
    // Breaks at one of two points: in setup(), or later when the rewarded video is created.
    struct Throwing : test::ScriptedAdverts {
        bool inSetup = false;
        void setup() override {
            if (inSetup) throw std::runtime_error("broken");
        }
        plat::AdFullScreen* createRewarded() override { throw std::runtime_error("broken"); }
    };
    for (bool inSetup : {true, false}) {
        test::FrameDriver fd;
        Calls calls;
        Throwing ext;
        ext.inSetup = inSetup;
        Ads ads(false, nullptr, &fd.loop().stage(), &calls, "app", "b", "i", "r", nullptr);
        EXPECT_EQ(ads.startAdMob(), !inSetup);
        fd.frame(2);
        EXPECT_EQ(ads.isAdMobOK(), !inSetup);
        // The exception must not get out of this call; it has to end as a load that is not
        // running.
        ads.loadReward();
        EXPECT_FALSE(ads.isLoadingReward());
        // Again past the 20 s time-out: a timer left over from the failed load would turn the
        // status into STS_NO_FILL.
        fd.frame(900);
        // A failed setup leaves the service unusable, while a failed creation leaves it
        // initialised with nothing loaded.
        EXPECT_EQ(ads.getStatusReward(), inSetup ? Ads::STS_NONE : Ads::STS_NOT_LOADED);
    }
}

TEST(Ads, TraceLinesNeedTheDebugLogAndTheTraceSwitch) {
    for (bool traceOn : {false, true}) {
        test::FrameDriver fd(std::map<std::string, std::string>{{"trace", traceOn ? "true" : "false"}});
        plat::Container mvDbg("mvDbg");
        // The stage, the callbacks and the view are all null, so endAdMob() has to cope without
        // them; the two services differ only in the debug log.
        Ads withLog(false, &mvDbg, nullptr, nullptr, "", "", "", "", nullptr, 20, 300, 250);
        Ads withoutLog(false, nullptr, nullptr, nullptr, "", "", "", "", nullptr, 20, 300, 250);
        // Drops whatever was traced during construction, so that only the endAdMob() calls count.
        fd.host().traces.clear();
        withLog.endAdMob();
        withoutLog.endAdMob();
        // Both services make the call, so the single line with the switch on shows that the one
        // without a log stayed silent.
        EXPECT_EQ(fd.host().traces,
                  traceOn ? std::vector<std::string>{"endAdMob"} : std::vector<std::string>{})
            << traceOn;
    }
}

}  // namespace
}  // namespace orv
