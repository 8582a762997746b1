// The document object: play-time banking around pauses, the outside-event callbacks and the
// invite id of the launch argument.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Ads.h"
#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Orvel.h"
#include "headless/HeadlessLoop.h"
#include "support/FrameDriver.h"
#include "support/TestLayer.h"

namespace orv {
namespace {

// Gives each test a fresh document attached to a recording host, on a headless loop whose clock is
// moved by hand so that banked times come out exact.
class OrvelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Game::PARAMS = {{"trace", "true"}};
        // These counters are static and outlive a test; a leftover value would spoil the exact
        // sums expected below.
        Main::playTime = 0;
        Main::lastTime = 0;
        orvel = std::make_unique<Orvel>("en");
        orvel->setRoot(&host);
        Bamen::setPause(false);
    }
    void TearDown() override {
        orvel.reset();
        Game::PARAMS.clear();
        Bamen::setPause(false);
    }
    void wait(int64_t ms) { loop.clock().advance(ms); }
    plat::HeadlessLoop loop;
    test::RecordingHost host;
    std::unique_ptr<Orvel> orvel;
};

// A pause adds the time since lastTime to playTime, and a restart sets lastTime to the current
// clock.
TEST_F(OrvelFixture, PlayTimeGrowsOnlyBetweenARestartAndTheNextPause) {
    wait(1000);
    orvel->pauseGame();
    EXPECT_EQ(Main::playTime, 1000);
    wait(500);
    orvel->pauseGame();  // already paused (an advert, then the app lost focus): banked once
    EXPECT_EQ(Main::playTime, 1000);
    wait(700);
    orvel->restartGame();
    // 1000 + 500 + 700: the 1200 ms spent paused are skipped by moving lastTime, not banked.
    EXPECT_EQ(Main::lastTime, 2200);
    wait(300);
    orvel->restartGame();  // running already: nothing
    EXPECT_EQ(Main::lastTime, 2200);
    orvel->pauseGame();
    // 1000 already banked plus 2500 - 2200 = 300; had the second restart moved lastTime, these 300
    // would be lost.
    EXPECT_EQ(Main::playTime, 1300);
    EXPECT_TRUE(orvel->isPaused());
}

TEST_F(OrvelFixture, OutsideEventsReleaseTheScenePauseAndSetTheirResults) {
    struct Case {
        void (Orvel::*fn)();
        int sts;
    } cases[] = {{&Orvel::myadError, -1}, {&Orvel::myadCancel, 0}, {&Orvel::myadLoaded, 1}};
    for (const Case& c : cases) {
        // 99 is none of the expected results, so each callback has to write its own.
        Orvel::stsMyad = 99;
        Bamen::setPause(true);
        (orvel.get()->*c.fn)();
        EXPECT_EQ(Orvel::stsMyad, c.sts);
        EXPECT_FALSE(Bamen::isPause());
        EXPECT_FALSE(orvel->isPaused());
    }
    Bamen::setPause(true);
    orvel->endInter();
    EXPECT_FALSE(Bamen::isPause());
    Bamen::setPause(true);
    orvel->rewardClosed();
    EXPECT_FALSE(Bamen::isPause());
    orvel->reward(true);
    EXPECT_TRUE(Orvel::resReward);
    orvel->reward(false);
    EXPECT_FALSE(Orvel::resReward);
    // Comparing the whole filtered list also proves that the myad callbacks and reward add no
    // trace starting with Orvel#.
    std::vector<std::string> want{"Orvel#endInter", "Orvel#rewardClosed pase=true"};
    std::vector<std::string> got;
    for (const std::string& t : host.traces)
        if (t.rfind("Orvel#", 0) == 0) got.push_back(t);
    EXPECT_EQ(got, want);
}

// The id may also run to the end of the argument. One that is empty, longer than MAX_LEN_FID or
// holds a character such as a space or ampersand is refused whole, not trimmed: x=ab&y=1 gives
// nothing rather than ab.
TEST_F(OrvelFixture, ShoutaiTakesTheIdBetweenTheFirstTwoEqualsSigns) {
    struct Case {
        std::string arg;
        std::optional<std::string> fid;
    } cases[] = {
        {"x=ab=c", "ab"},
        {"https://orvel.example/orvelfriend?id=Zz09.-", "Zz09.-"},
        {"noequals", std::nullopt},
        {"x=", std::nullopt},
        {"x==y", std::nullopt},
        {"x=" + std::string(Orvel::MAX_LEN_FID, 'k'), std::string(Orvel::MAX_LEN_FID, 'k')},
        {"x=" + std::string(Orvel::MAX_LEN_FID + 1, 'k'), std::nullopt},
        {"x=ab cd", std::nullopt},
        {"x=ab'; drop", std::nullopt},
        {"x=\xE3\x81\x82", std::nullopt},
        {"x=ab&y=1", std::nullopt},
    };
    for (const Case& c : cases) {
        // Seeded so that a refused argument is seen to clear an earlier id.
        Orvel::fid = "before";
        EXPECT_EQ(Orvel::shoutai(c.arg), c.fid) << c.arg;
        EXPECT_EQ(Orvel::fid, c.fid) << c.arg;
    }
    // Neither the argument nor the id reaches the trace.
    host.traces.clear();
    Orvel::shoutai("x=SecretId");
    ASSERT_EQ(host.traces.size(), 1u);
    EXPECT_EQ(host.traces[0], "Orvel#shoutai str.length=10 fid=set");
}

TEST_F(OrvelFixture, TheGameViewIsItsOnlyChildAndHostLookupsFollowSetRoot) {
    ASSERT_EQ(orvel->children().size(), 1u);
    EXPECT_EQ(orvel->children()[0], static_cast<plat::Container*>(&orvel->getBase()));
    EXPECT_EQ(orvel->getBase().getAfa(), &host);
    EXPECT_EQ(orvel->getBase().getAfi(), &host);
    EXPECT_EQ(Game::getHostApi(), &host);
    bool traced = false;
    for (const std::string& t : host.traces)
        traced = traced || t == "Game#setRoot root=[object Object] ([object Object])";
    EXPECT_TRUE(traced);
}

TEST_F(OrvelFixture, ABannerShownRepaintsEveryLayerAndKaitenReleasesThePause) {
    test::TestLayer back, front;
    back.start();
    front.startPrio(5);
    JGraphics g(240, 240);
    Layer::paintSprite(&g);
    // The paint pass must have cleared both flags, or the check after hideLogo would prove
    // nothing.
    ASSERT_FALSE(back.getNeedPaint() || front.getNeedPaint());
    orvel->hideLogo();
    EXPECT_TRUE(back.getNeedPaint() && front.getNeedPaint());

    Bamen::setPause(true);
    orvel->kaiten(6, 480, 800);
    EXPECT_FALSE(Bamen::isPause());
}

// Does without the fixture, whose SetUp already calls setRoot. getHostApi is static, so it must
// not answer with an earlier test's host either.
TEST(OrvelLookups, BeforeSetRootThereIsNoHost) {
    plat::HeadlessLoop loop;
    Orvel o("en");
    EXPECT_EQ(o.getBase().getAfa(), nullptr);
    EXPECT_EQ(Game::getHostApi(), nullptr);
    EXPECT_FALSE(Orvel::viewInter());
}

// The longer side over the shorter decides, in either orientation: 800 / 480 is about 1.67 and
// fails, 1024 / 768 is about 1.33 and passes. A zero side gives false.
TEST(GameQueries, TabletByAspectAndNoIosVersionOnLinux) {
    EXPECT_FALSE(Game::isTablet(800, 480));
    EXPECT_TRUE(Game::isTablet(1024, 768));
    EXPECT_TRUE(Game::isTablet(480, 768));  // exactly 1.6
    EXPECT_FALSE(Game::isTablet(0, 768));
    EXPECT_EQ(Game::getVer_iOS("Linux 6.1.0-13-amd64"), 0);
    // Major and minor numbers are kept and the third part is dropped.
    EXPECT_DOUBLE_EQ(Game::getVer_iOS("iPhone OS 12.4.1 (x)"), 12.4);
    EXPECT_DOUBLE_EQ(Game::getVer_iOS("iPhone OS 13"), 13);
    EXPECT_EQ(Game::getVer_iOS("iPhone OS beta"), 0);
    EXPECT_EQ(Game::getVer_iOS("iPhone OS"), 0);
    plat::HeadlessLoop loop;
    EXPECT_EQ(Game::getVer_iOS(), 0);
}

}  // namespace
}  // namespace orv
