// The host's advert bridge with scripted providers: a watched video and the promotion page each
// release the scene pause the waiting screen holds and leave their result on the document object.
#include <gtest/gtest.h>

#include "Ads.h"
#include "AppHost.h"
#include "Bamen.h"
#include "MvMyad.h"
#include "Orvel.h"
#include "support/HostRun.h"
#include "support/ScriptedAdverts.h"
#include "support/ScriptedWebView.h"

namespace orv {
namespace {

TEST(AdvertHost, AWatchedVideoRewardsAndReleasesTheWaitingScreen) {
    test::HostRun run;
    run.to(60);
    test::ScriptedAdverts ads;
    AppHost& h = run.host();
    h.readyAd("en");
    run.to(62);
    ASSERT_TRUE(h.isAdMob());
    h.loadReward();
    EXPECT_EQ(h.getStatusReward(), Ads::STS_LOADING);
    run.to(70);
    ASSERT_EQ(h.getStatusReward(), Ads::STS_READY);

    Orvel::resReward = false;
    Bamen::setPause(true);
    ads.reward.showMs = 1000;
    ASSERT_TRUE(h.viewReward());
    run.to(75);
    EXPECT_TRUE(h.getOrvel()->isPaused());  // the advert is up
    EXPECT_TRUE(Bamen::isPause());
    run.to(120);
    EXPECT_TRUE(Orvel::resReward);
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_FALSE(h.getOrvel()->isPaused());
}

TEST(AdvertHost, ThePromotionPageConfirmedAfterItsCountdownGivesOneAndLoadsAVideo) {
    test::HostRun run;
    run.loop().app().os = "Linux 4.4.0";
    run.to(60);
    test::ScriptedAdverts ads;
    test::ScriptedWebViews views;
    AppHost& h = run.host();
    h.readyAd("en");
    run.to(62);
    ads.reward.fill = test::ScriptedFullScreen::Load::NO_FILL;

    Orvel::stsMyad = -1;
    Bamen::setPause(true);
    ASSERT_TRUE(h.showMyadWebview("fr"));
    EXPECT_EQ(views.view->loads, std::vector<std::string>{h.getSettings().URL_MYAD + "?l=fr"});
    EXPECT_EQ(ads.reward.loads, 1);  // started whatever the page does
    views.view->finishLoad();
    run.to(run.frameNo() + 601);
    auto* bar = dynamic_cast<MvMyad*>(run.loop().stage().getChildByName("mvMyad"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->txt.text(), "OK");
    EXPECT_TRUE(Bamen::isPause());
    double x, y;
    bar->btn.globalMatrix().apply(10, 10, x, y);
    run.fingerAt(0, 3, x, y);
    run.fingerAt(2, 3, x, y);
    EXPECT_EQ(Orvel::stsMyad, 1);
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_EQ(h.getStatusReward(), Ads::STS_NO_FILL);
}

}  // namespace
}  // namespace orv
