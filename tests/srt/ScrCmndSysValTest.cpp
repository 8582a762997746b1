// System values read and set by scripts, and the rewarded-advert steps against the document
// object and a host whose adverts the test scripts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ByteArray.h"
#include "Game.h"
#include "Main.h"
#include "Orvel.h"
#include "Pal.h"
#include "Script.h"
#include "headless/HeadlessLoop.h"
#include "srt/ScrAsm.h"
#include "srt/ScrCmndCommon.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"

namespace orv {
namespace {

// Both counters grow only when a show succeeds: the bool is added as 0 or 1, so a refused request
// leaves views and pages as they were.
struct AdHost : test::RecordingHost {
    bool adMob = false;
    bool video = false;  // a video can be shown
    bool page = false;   // the promotion page can be shown
    int views = 0, pages = 0;
    bool isAdMob() override { return adMob; }
    bool viewReward() override {
        views += video;
        return video;
    }
    bool showMyadWebview(const std::string&) override {
        pages += page;
        return page;
    }
};

class SysVal : public ::testing::Test {
protected:
    // Play time, last time and the isMyad flag are static and outlive a test, so they are put back
    // here before a script runs. The document object has to exist before the host can be attached
    // to it.
    void SetUp() override {
        Game::PARAMS = {{"trace", "true"}};
        Main::playTime = 0;
        Main::lastTime = 0;
        orvel = std::make_unique<Orvel>("en");
        orvel->setRoot(&host);
        test::loadPlayState();
        ScrCmndCommon::isMyad = false;
    }
    void TearDown() override {
        ScrCmndCommon::isMyad = false;
        Main::clearData();
        orvel.reset();
        Game::PARAMS.clear();
    }
    // Assembles the source text to byte code and loads it into a new Script. The previous one is
    // destroyed, so a reference from an earlier call must not be used after the next.
    Script& script(const std::string& src) {
        srt = std::make_unique<Script>(8, 8, 8);
        plat::ByteArray b = ScrAsm::assemble(src, "fixture", nullptr);
        EXPECT_TRUE(srt->setByData(b)) << src;
        return *srt;
    }
    plat::HeadlessLoop loop;
    // Declared before orvel, which is given its address, so the host is destroyed after it.
    AdHost host;
    std::unique_ptr<Orvel> orvel;
    std::unique_ptr<Script> srt;
};

// SetUp runs once for the whole table, so what one row sets in Main is still there for the rows
// below it; reordering rows can change their results.
TEST_F(SysVal, ReadingsGoIntoTheCommandsVariable) {
    struct Case {
        const char* src;
        int before;  // the variable on entry
        std::function<void()> setup;
        int want;
    };
    auto party = [] {
        for (int slot = 0; slot < 4; ++slot) test::joinPal(slot, 4, 5);
        Main::getPal(3)->setHp(0);
        Main::getPal(2)->flgBtl = true;
    };
    // For some numbers the variable is also the input: with 7 in it, reading 24 asks about enemy 7
    // and replaces the 7 with 1. Elsewhere a non-zero start shows whether a write took place: from
    // 5, number 127 gives 0 while number 50 leaves 5.
    const Case cases[] = {
        {"SYS_GET 0 4", 0, [] { Main::kindControl = 2; }, 2},
        {"SYS_GET 1 4", 0, party, 17},
        {"SYS_GET 12 4", 0, party, 1},
        {"SYS_GET 13 4", 0, party, 0},
        {"SYS_GET 24 4", 7, [] { Main::onEne(7, Main::IS_ENE_PAL); }, 1},
        {"SYS_GET 24 4", 8, [] { Main::onEne(8, Main::IS_ENE_WIN); }, 0},
        {"SYS_GET 25 4", 9, [] { Main::playerNm = "Ana"; }, 1},
        {"SYS_GET 25 4", 9, [] { Main::playerNm.clear(); }, 0},
        {"SYS_GET 26 4", 0,
         [] {
             // Entry 1 is marked as PAL and entry 2 as ENC, so reading 26 wants 1. The next row
             // has no setup of its own and wants 2 from these same marks.
             Main::zukan = {1, 2, 3};
             Main::onEne(1, Main::IS_ENE_PAL);
             Main::onEne(2, Main::IS_ENE_ENC);
         },
         1},
        {"SYS_GET 27 4", 0, [] {}, 2},
        {"SYS_GET 28 4", 0,
         [] {
             Main::zukan = {1, 2, 3};
         },
         3},
        {"SYS_GET 29 4", 0, [] { Main::easyHard = 2; }, 2},
        // Stock 2 and one companion wearing it.
        {"SYS_GET 91 4", 11,
         [] {
             test::joinPal(0, 4, 5).setItem(0, 11);
             Main::setItem(11, 2);
         },
         3},
        {"SYS_GET 91 4", 300, [] {}, 300},
        {"SYS_GET 127 4", 5, [] {}, 0},
        // No such number: the variable keeps its value.
        {"SYS_GET 50 4", 5, [] {}, 5},
        {"SET_VAL 2 29\nSYS_GET var 2 4", 0, [] { Main::easyHard = 1; }, 1},
    };
    for (const Case& k : cases) {
        k.setup();
        Script& s = script(k.src);
        // The variable is filled after loading, because script() builds a new Script, and before
        // update(), because some readings take their input from it.
        s.setVal(4, k.before);
        EXPECT_FALSE(s.update()) << k.src;
        EXPECT_EQ(s.getVal(4), k.want) << k.src;
    }
}

// With adverts available the host's status is passed on, except that 2 is read as 1; 8 and 0 come
// back unchanged.
TEST_F(SysVal, RewardStatusWithoutAdvertsIsMinusNineOrOneInDebugRuns) {
    struct Case {
        bool attached, adMob, debug;
        int status, want;
    };
    const Case cases[] = {
        {false, false, false, 1, -9}, {false, false, true, 1, 1}, {true, false, false, 1, -9},
        {true, false, true, 1, 1},    {true, true, false, 2, 1},  {true, true, false, 8, 8},
        {true, true, false, 0, 0},
    };
    for (const Case& k : cases) {
        orvel->setRoot(k.attached ? &host : nullptr);
        host.adMob = k.adMob;
        host.statusReward = k.status;
        Game::PARAMS["debug"] = k.debug ? "true" : "false";
        Script& s = script("SYS_GET 120 4");
        s.update();
        EXPECT_EQ(s.getVal(4), k.want) << k.attached << k.adMob << k.debug << k.status;
    }
}

TEST_F(SysVal, SettingsAndUnknownNumbers) {
    Script& s = script("SYS_SET 29 2\nSYS_SET 110 50\nSYS_SET 77 1\nSYS_SET var 3 1\nSET_VAL 5 1");
    // Makes 99 the number used by the fourth command through its var 3 operand. Neither 99 nor the
    // literal 77 may stop the script, which the final SET_VAL proves by reaching variable 5.
    s.setVal(3, 99);
    EXPECT_FALSE(s.update());
    EXPECT_EQ(Main::easyHard, 2);
    EXPECT_EQ(Main::getDropUpPer(), 50);
    EXPECT_EQ(Main::getDropUpZan(), 30 * 60);
    EXPECT_EQ(s.getVal(5), 1);
}

TEST_F(SysVal, AShowThatCannotHappenRestartsTheGameAndGoesOn) {
    struct Case {
        bool attached;
        int status;
        bool page;
    };
    // No host; the local service (no video); the promotion page that cannot be shown.
    for (const Case k : {Case{false, 9, false}, Case{true, 9, false}, Case{true, 2, false}}) {
        orvel->setRoot(k.attached ? &host : nullptr);
        host.statusReward = k.status;
        host.page = k.page;
        // Starts true so that an outcome left over from an earlier show would be read as 1 instead
        // of the wanted 0.
        Orvel::resReward = true;
        Main::playTime = 0;
        // The start time is taken before the clock moves, so a pause during the script banks
        // exactly 1000 ms. Without a host nothing is banked and the play time stays 0.
        Main::lastTime = loop.clock().nowMs();
        loop.clock().advance(1000);
        Script& s = script("SYS_SET 121 0\nSYS_GET 122 4");
        EXPECT_FALSE(s.update());
        EXPECT_FALSE(orvel->isPaused());
        EXPECT_FALSE(ScrCmndCommon::isMyad);
        EXPECT_EQ(s.getVal(4), 0);
        // Paused and restarted: the play time was banked.
        EXPECT_EQ(Main::playTime, k.attached ? 1000 : 0);
    }
}

TEST_F(SysVal, AShownVideoOrPageHoldsTheScriptUntilItsCallbackAndTheOutcomeIsRead) {
    host.adMob = true;
    struct Case {
        int status;
        std::function<void(Orvel&)> close;
        int want, wantAgain;
    };
    // The second row runs right after the first left the video flag true and still wants 0, so
    // starting a show has to clear the old outcome. The page rows make a single callback, which
    // must by itself end the pause.
    const Case cases[] = {
        {1,
         [](Orvel& o) {
             o.reward(true);
             o.rewardClosed();
             o.restartGame();
         },
         1, 1},
        {1,
         [](Orvel& o) {
             o.rewardClosed();
             o.restartGame();
         },
         0, 0},
        // The page's outcome counts once; then the video's flag again.
        {2, [](Orvel& o) { o.myadLoaded(); }, 1, 0},
        {2, [](Orvel& o) { o.myadCancel(); }, 0, 0},
    };
    for (const Case& k : cases) {
        host.statusReward = k.status;
        host.video = host.page = true;
        // 5 is none of the values the page reports, so the -1 checked below can only have been
        // written by starting the page.
        Orvel::stsMyad = 5;
        Script& s = script("SYS_SET 121 0\nSYS_GET 122 4\nSYS_GET 122 5");
        // True means the script is held at SYS_SET 121 with both readings still to come; the
        // update after the callbacks runs them to the end.
        EXPECT_TRUE(s.update());
        EXPECT_TRUE(orvel->isPaused());
        EXPECT_EQ(ScrCmndCommon::isMyad, k.status == 2);
        if (k.status == 2) {
            EXPECT_EQ(Orvel::stsMyad, -1);
        }
        k.close(*orvel);
        EXPECT_FALSE(s.update());
        EXPECT_FALSE(orvel->isPaused());
        EXPECT_EQ(s.getVal(4), k.want) << k.status;
        EXPECT_EQ(s.getVal(5), k.wantAgain) << k.status;
        EXPECT_FALSE(ScrCmndCommon::isMyad);
    }
    // Both kinds of show were possible in each of the four rows, so two of each means the status
    // alone decided which was opened.
    EXPECT_EQ(host.views, 2);
    EXPECT_EQ(host.pages, 2);
}

}  // namespace
}  // namespace orv
