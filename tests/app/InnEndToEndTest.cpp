// Brookvale's lodge keeper, fortune teller and journal keeper in the whole app run headless on the
// sample game, with keys delivered as the window delivers them: the capped inn and its poison cure,
// and with scripted advert providers on the host the rewarded video, the promotion page in its
// place, a load that never ends, the script's advert values and the interstitial after a save.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "MvMyad.h"
#include "Orvel.h"
#include "Pal.h"
#include "Script.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadInn.h"
#include "scene/ThreadSave.h"
#include "support/PlayState.h"
#include "support/ScriptedAdverts.h"
#include "support/ScriptedWebView.h"
#include "support/Steps.h"
#include "support/TitlePlay.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using Load = test::ScriptedFullScreen::Load;

constexpr int REV = ThreadInn::NOITM_REV, ANTIDOTE = 2;
constexpr int POISON = 1, VENOM = 9;

int seedFor(int n, int want) {
    for (int seed = 1;; ++seed) {
        std::mt19937 mt(static_cast<uint32_t>(seed));
        if (Game::randomPlusOf(static_cast<int32_t>(mt()), n) == want) return seed;
    }
}

struct InnEndToEnd : test::TitlePlay {
    void SetUp() override {
        test::TitlePlay::SetUp();
        if (HasFatalFailure()) return;
        // Five companions at full health.
        for (int s = 0; s < 5; ++s) {
            Pal& p = test::joinPal(s, 4, 10);
            p.setHp(p.getSts(Main::STS_MHP));
            p.setMp(p.getSts(Main::STS_MMP));
        }
        Main::setGold(100);
    }
    // Play starts on the tile (x, y) of Brookvale.
    void startAt(int x, int y) { playInTown(x, y); }
    // The host's advert providers, installed after start-up as a device's would answer it.
    void withAdverts() {
        ads = std::make_unique<test::ScriptedAdverts>();
        run.host().readyAd("en");
        frames(2);
        ASSERT_TRUE(run.host().isAdMob());
    }
    // Walks into the character beside the party until its event has started.
    void talk(int key) { ASSERT_TRUE(walkIntoEvent(key, 100)); }
    bool until(const std::function<bool()>& pred, int n = 3000) { return TitlePlay::until(pred, n); }
    static bool messageUp() {
        return Main::isEvent() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() &&
               !SceneThread::getMenuConfirm();
    }
    static bool confirmUp() { return SceneThread::getMenuConfirm() != nullptr; }
    static std::shared_ptr<ThreadInn> inn() {
        return std::dynamic_pointer_cast<ThreadInn>(SceneEvent::snBtl->thread);
    }
    static bool innMenuUp() { return inn() && inn()->getMenu() && Bamen::isPause(); }
    static std::string shownText() { return SceneEvent::sprMsg->getMsg(); }
    // Reads the message now up away and gives its text.
    std::string read() {
        EXPECT_TRUE(until([] { return messageUp(); })) << "no message";
        std::string t = shownText();
        said.push_back(t);
        press(plat::key::ENTER);
        return t;
    }
    // The inn's greeting read, its first menu up.
    void toInnMenu() {
        read();
        ASSERT_TRUE(until([] { return innMenuUp(); }));
        frames(1);
    }
    // Moves down n rows of the menu up and takes that row.
    void take(int n) {
        for (int i = 0; i < n; ++i) press(plat::key::DOWN);
        press(plat::key::ENTER);
    }
    // From the lodge keeper's first screen, the revive-item row, up to its question.
    void toReviveQuestion() {
        talk(plat::key::LEFT);
        toInnMenu();
        ASSERT_EQ(inn()->getMenu()->getSuuItem(), 4);
        take(1);
        ASSERT_TRUE(until([] { return confirmUp(); }));
        frames(1);
    }
    void endEvent() {
        for (int i = 0; i < 40 && Main::isEvent(); ++i) {
            if (messageUp()) read();
            frames(5);
        }
        ASSERT_FALSE(Main::isEvent());
    }
    bool saidText(const std::string& t) const { return std::find(said.begin(), said.end(), t) != said.end(); }
    // The share of black pixels on the screen (a hidden map leaves it black).
    static double blackShare() {
        const plat::Bitmap& b = screen();
        int black = 0, all = 0;
        for (int y = 0; y < b.height(); y += 4)
            for (int x = 0; x < b.width(); x += 4, ++all) black += (b.getPixel(x, y) & 0xFFFFFF) == 0;
        return static_cast<double>(black) / all;
    }
    Orvel& doc() { return *run.host().getOrvel(); }
    // Touches the promotion page's button.
    void pressPageButton() {
        auto* bar = dynamic_cast<MvMyad*>(run.loop().stage().getChildByName("mvMyad"));
        ASSERT_NE(bar, nullptr);
        double x, y;
        bar->btn.globalMatrix().apply(10, 10, x, y);
        run.fingerAt(0, 3, x, y);
        run.fingerAt(2, 3, x, y);
    }

    std::unique_ptr<test::ScriptedAdverts> ads;
    std::vector<std::string> said;
};

TEST_F(InnEndToEnd, TheCappedLodgeRestsFiveForTwentyFiveAndCuresThreePoisonsForTwentyFour) {
    startAt(7, 4);
    Main::getPal(3)->setHp(0);
    Main::getPal(4)->setHp(0);
    talk(plat::key::LEFT);
    EXPECT_EQ(Main::eveChr, SceneField::getMap()->getChr(2, 32));
    toInnMenu();
    // No advert rows on a desktop.
    EXPECT_EQ(inn()->getMenu()->getSuuItem(), 2);
    EXPECT_EQ(inn()->getFee(), 25);
    frames(10);
    shot("inn_lodge_menu.png");
    take(0);
    EXPECT_EQ(read(), "Good morning! You look well rested.");
    endEvent();
    EXPECT_EQ(Main::getGold(), 75);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(Main::getPal(s)->getHp(), Main::getPal(s)->getSts(Main::STS_MHP)) << s;

    // Two living companions with one and two poison ailments, three fallen: 3 x 8 to cure.
    for (int s = 2; s < 5; ++s) Main::getPal(s)->setHp(0);
    Main::getPal(0)->setSick(POISON);
    Main::getPal(1)->setSick(POISON);
    Main::getPal(1)->setSick(VENOM);
    talk(plat::key::LEFT);
    toInnMenu();
    take(1);  // leave: the poison offer follows
    ASSERT_TRUE(until([] { return innMenuUp() && inn()->getFee() == 24; }));
    frames(1);
    shot("inn_lodge_cure.png");
    take(0);
    ASSERT_TRUE(until([] { return messageUp(); }));
    EXPECT_EQ(Main::eveSrt->getVal(0), 1);
    endEvent();
    EXPECT_EQ(Main::getGold(), 51);
    EXPECT_FALSE(Main::getPal(1)->sicks[VENOM]);
    EXPECT_FALSE(Main::getPal(0)->sicks[POISON]);
}

TEST_F(InnEndToEnd, AWatchedVideoGivesRevivePiecesAndPausesTheGameWhileItShows) {
    startAt(7, 4);
    withAdverts();
    ads->reward.showMs = 500;
    const int had = Main::getItem(REV);
    toReviveQuestion();
    const int draw = 2;
    Game::MersenneTwisterInitialize(seedFor(10, draw));
    press(plat::key::ENTER);  // watch
    bool paused = false;
    ASSERT_TRUE(until([&] {
        paused = paused || doc().isPaused();
        return messageUp();
    }));
    EXPECT_TRUE(paused);
    EXPECT_FALSE(doc().isPaused());
    EXPECT_EQ(ads->reward.shows, 1);
    read();
    EXPECT_EQ(Main::getItem(REV), had + ThreadInn::piecesOf(draw));
    ASSERT_TRUE(until([] { return innMenuUp(); }));
    frames(1);
    take(3);
    endEvent();
    EXPECT_FALSE(saidText(Game::getString("rewardFail")));
    EXPECT_EQ(Main::getGold(), 100);
}

TEST_F(InnEndToEnd, WithoutAVideoThePromotionPageCountsDownAndItsButtonGivesTheReward) {
    startAt(7, 4);
    withAdverts();
    ads->reward.fill = Load::NO_FILL;
    test::ScriptedWebViews views;
    const int had = Main::getItem(REV);
    toReviveQuestion();
    press(plat::key::ENTER);
    ASSERT_TRUE(until([&] { return views.view != nullptr && views.view->attaches == 1; }));
    auto* bar = dynamic_cast<MvMyad*>(run.loop().stage().getChildByName("mvMyad"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->prog.visible);
    views.view->finishLoad();
    frames(1);
    std::vector<std::string> shown{bar->txt.text()};
    for (int tick = 0; tick < 15; ++tick) {
        frames(40);
        shown.push_back(bar->txt.text());
    }
    EXPECT_EQ(shown.front(), "15");
    EXPECT_EQ(shown[14], "1");
    EXPECT_EQ(shown.back(), "OK");
    pressPageButton();
    ASSERT_TRUE(until([] { return messageUp(); }));
    read();
    EXPECT_GT(Main::getItem(REV), had);
    EXPECT_EQ(views.view->detaches, 1);
    ASSERT_TRUE(until([] { return innMenuUp(); }));
    frames(1);
    take(3);
    endEvent();
    EXPECT_FALSE(saidText(Game::getString("rewardFail")));
}

TEST_F(InnEndToEnd, ALoadThatNeverEndsShowsTheBarThenSaysNoVideoAfterTwentySeconds) {
    startAt(7, 4);
    withAdverts();
    ads->reward.fill = Load::NEVER;
    toReviveQuestion();
    press(plat::key::ENTER);
    frames(10);
    EXPECT_TRUE(Main::taskLoad->isAlive());
    EXPECT_EQ(Main::taskLoad->getMsg(), "Loading ads...");
    shot("inn_loading_ads.png");
    // The 20-second time-out (800 frames) counts as no fill; with no web view for the page in its
    // place, nothing can be shown: the next poll of the wait ends it.
    frames(780);
    EXPECT_FALSE(messageUp());
    EXPECT_TRUE(Main::taskLoad->isAlive());
    ASSERT_TRUE(until([] { return messageUp(); }, 60));
    EXPECT_EQ(read(), Game::getString("rewardNg"));
    ASSERT_TRUE(until([] { return innMenuUp(); }));
    frames(1);
    take(3);
    endEvent();
}

TEST_F(InnEndToEnd, TheFortuneTellerUsesTheAdvertValuesOfItsScript) {
    struct Case {
        const char* name;
        bool adverts, preload;
        const char* last;
    };
    startAt(18, 7);
    for (const Case& c :
         {Case{"desktop", false, false, "The stars are veiled tonight. Come back another time."},
          Case{"load first", true, false, "The stars smile on you. Take this antidote for the road."},
          Case{"ready", true, true, "The stars smile on you. Take this antidote for the road."}}) {
        SCOPED_TRACE(c.name);
        if (c.adverts && !ads) withAdverts();
        if (c.preload) {
            run.host().loadReward();
            ASSERT_TRUE(until([this] { return run.host().getStatusReward() == 1; }, 40));
        }
        const int had = Main::getItem(ANTIDOTE), shows = ads ? ads->reward.shows : 0;
        talk(plat::key::LEFT);
        EXPECT_EQ(Main::eveChr, SceneField::getMap()->getChr(2, 33));
        read();
        if (c.adverts) {
            // The question's text, then its menu: the first choice reads the stars.
            for (int i = 0; i < 10 && !SceneEvent::taskMenu; ++i)
                if (messageUp())
                    read();
                else
                    frames(5);
            ASSERT_NE(SceneEvent::taskMenu.get(), nullptr);
            frames(2);
            press(plat::key::ENTER);
        }
        ASSERT_TRUE(until([] { return messageUp(); }));
        EXPECT_EQ(read(), c.last);
        endEvent();
        EXPECT_EQ(Main::getItem(ANTIDOTE), had + (c.adverts ? 1 : 0));
        if (c.adverts) {
            EXPECT_EQ(ads->reward.shows, shows + 1);
        }
    }
}

TEST_F(InnEndToEnd, TheInterstitialAfterASavePausesTheGameAndItsEndReleasesTheSaveScreen) {
    startAt(10, 5);
    withAdverts();
    ads->inters.showMs = 1000;
    Main::setVal(ThreadSave::NO_VAL_INTERS, ThreadSave::FIRST_AD - 1);
    talk(plat::key::UP);
    read();
    frames(20);
    press(plat::key::ENTER);  // save on this device
    frames(10);
    press(plat::key::ENTER);  // the first slot
    EXPECT_EQ(read(), Game::getString("svok"));
    ASSERT_TRUE(until([this] { return doc().isPaused(); }, 1000));
    EXPECT_EQ(ads->inters.shows, 1);
    // The save screen waits on the pause while the advert is up.
    frames(20);
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_TRUE(doc().isPaused());
    ASSERT_TRUE(until([this] { return !doc().isPaused(); }, 100));
    ASSERT_TRUE(until([] { return confirmUp(); }, 600));
    EXPECT_EQ(shownText(), Game::getString("kmbktm"));
    press(plat::key::ENTER);
    endEvent();
}

// The journal keeper's save, then Yes to going on: the town is shown again and play walks on.
TEST_F(InnEndToEnd, GoingOnAfterTheJournalKeepersSaveShowsTheTownAgain) {
    startAt(10, 5);
    talk(plat::key::UP);
    read();
    frames(20);
    press(plat::key::ENTER);  // save on this device
    frames(10);
    press(plat::key::ENTER);  // the first slot
    EXPECT_EQ(read(), Game::getString("svok"));
    ASSERT_TRUE(until([] { return confirmUp(); }, 1000));
    EXPECT_EQ(shownText(), Game::getString("kmbktm"));
    frames(1);
    press(plat::key::ENTER);
    endEvent();
    EXPECT_TRUE(Main::infSave[0].umu);
    ASSERT_TRUE(until([] { return Game::softLabels[0] == Game::getString("menu"); }));
    frames(10);
    EXPECT_LT(blackShare(), 0.1);
    shot("inn_after_journal_save.png");
}

// In a debug run the script save goes straight to the interstitial, without saving.
TEST_F(InnEndToEnd, InADebugRunTheScriptSaveGoesStraightToTheInterstitial) {
    startAt(10, 5);
    withAdverts();
    Game::PARAMS["debug"] = "true";
    talk(plat::key::UP);
    read();
    ASSERT_TRUE(until([this] { return ads->inters.shows == 1; }, 1000));
    EXPECT_EQ(SceneThread::getMenuConfirm(), nullptr);
    ASSERT_TRUE(until([] { return confirmUp(); }, 1000));
    EXPECT_EQ(shownText(), Game::getString("kmbktm"));
    frames(1);
    press(plat::key::ENTER);
    endEvent();
    Game::PARAMS["debug"] = "false";
    EXPECT_FALSE(Main::infSave[0].umu);
    frames(10);
    EXPECT_LT(blackShare(), 0.1);
}

}  // namespace
}  // namespace orv
