// The inn through the real event scene on the sample game, opened by the script command: the fee
// and its cap, the stay, the poison cure, and with scripted adverts the two advert rewards.
#include "scene/ThreadInn.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ByteArray.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Script.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "srt/ScrAsm.h"
#include "support/AdvertHost.h"
#include "support/FieldPlay.h"
#include "support/MsgOnScreen.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/ScriptedAdverts.h"
#include "support/Steps.h"
#include "support/SysPicture.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

constexpr int POISON = 1, SLEEP = 2, VENOM = 9;
constexpr int REV = ThreadInn::NOITM_REV;

// A seed whose first draw of the game's stream, reduced to 0..n-1, is want.
int seedFor(int n, int want) {
    for (int seed = 1;; ++seed) {
        std::mt19937 mt(static_cast<uint32_t>(seed));
        if (Game::randomPlusOf(static_cast<int32_t>(mt()), n) == want) return seed;
    }
}

struct Inn : ::testing::Test {
    FieldPlay play;
    std::vector<std::unique_ptr<Script>> built;
    Script* root = nullptr;

    void SetUp() override {
        play.newGame();
        play.start(30);
        ASSERT_EQ(FieldPlay::phase(), 105);
        installSysPicture();
        for (int slot = 0; slot < 5; ++slot) joinPal(slot, 4, 10);
        Main::setGold(100);
    }
    void TearDown() override { Game::setHostApi(&play.driver().host()); }

    // Runs an inn command as the field runs an event, up to its first screen.
    void open(const std::string& src) {
        Script& s = *built.emplace_back(std::make_unique<Script>(16, 16, 16));
        plat::ByteArray b = ScrAsm::assemble("SET_VAL 6 9\n" + src, "fixture", nullptr);
        ASSERT_TRUE(s.setByData(b)) << src;
        root = &s;
        Main::startEventSrt(&s, nullptr, SceneField::chrControl, SceneField::getMap());
        Main::step1();
        ASSERT_TRUE(until([] { return menuUp(); })) << src;
    }
    static std::shared_ptr<ThreadInn> inn() {
        return std::dynamic_pointer_cast<ThreadInn>(SceneEvent::snBtl->thread);
    }
    static bool menuUp() { return inn() && inn()->getMenu() && Bamen::isPause(); }
    static bool messageUp() { return SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown(); }
    static bool confirmUp() { return SceneThread::getMenuConfirm() != nullptr; }
    static bool ended() { return !Main::isEvent() && FieldPlay::phase() == 105; }
    bool until(const std::function<bool()>& pred, int n = 3000) {
        return test::until(play.driver(), pred, n);
    }
    // The codes of the menu's rows.
    static std::vector<int> rows() {
        std::vector<int> cds;
        TaskMenuNormal* m = inn()->getMenu();
        for (int i = 0; i < m->getSuuItem(); ++i) cds.push_back(m->getItemPos(i)->getCd());
        return cds;
    }
    static bool feeShown(int fee) {
        return Main::spr->isAlive() && Main::spr->getCd() == 6100 && Main::gakuPaint == fee;
    }
    // Moves to the row of code cd and takes it.
    void choose(int cd) {
        ASSERT_TRUE(menuUp());
        play.frame();
        for (int i = 0; i < 8 && inn()->getMenu()->getItem()->getCd() != cd; ++i) play.tap(KEY_DOWN);
        ASSERT_EQ(inn()->getMenu()->getItem()->getCd(), cd);
        play.tap(KEY_ENTER);
    }
    // The text of the message now waiting, then read away.
    std::string read() {
        EXPECT_TRUE(until([] { return messageUp(); })) << "no message";
        const std::string text = SceneEvent::sprMsg->getMsg();
        lines = msgLines(play.screen(), *SceneEvent::sprMsg);
        play.tap(KEY_ENTER);
        return text;
    }
    // The lines of text on the screen when the last message or question was read.
    std::vector<InkLine> lines;
    // Answers the question now up with its first (watch) or second button.
    std::string answer(bool first) {
        EXPECT_TRUE(until([] { return confirmUp(); })) << "no question";
        const std::string text = SceneEvent::sprMsg->getMsg();
        play.frame();
        lines = msgLines(play.screen(), *SceneEvent::sprMsg);
        if (!first) play.tap(KEY_RIGHT);
        play.tap(KEY_ENTER);
        return text;
    }
    // The event has ended with the inn's result in variable 6.
    int result() {
        EXPECT_TRUE(until([] { return ended(); }));
        return root->getVal(6);
    }
    static Pal& pal(int slot) { return *Main::getPal(slot); }
    static void fall(int slot) { pal(slot).setHp(0); }
};

TEST_F(Inn, TheFeeIsThePricePerLivingCompanionUpToTheCap) {
    struct Case {
        const char* src;
        int fallen, fee;
    };
    // Five companions; a negative price from a variable costs nothing.
    for (const Case& c :
         {Case{"INN 6 10 25", 2, 25}, Case{"INN 6 10 -1", 2, 30}, Case{"INN 6 10 40", 2, 30},
          Case{"SET_VAL 3 7\nINN 6 var 3 -1", 0, 35}, Case{"SET_VAL 3 -7\nINN 6 var 3 -1", 0, 0}}) {
        for (int s = 0; s < 5; ++s) pal(s).setHp(s < c.fallen ? 0 : 1);
        open(c.src);
        EXPECT_EQ(inn()->getFee(), c.fee) << c.src;
        EXPECT_EQ(feeShown(c.fee), c.fee > 0) << c.src;
        // Without adverts: the stay and leave.
        EXPECT_EQ(rows(), (std::vector<int>{ThreadInn::CD_STAY, ThreadInn::CD_LEAVE})) << c.src;
        EXPECT_TRUE(Softkey::isSoft(0, Game::getString("modoru")));
        choose(ThreadInn::CD_LEAVE);
        EXPECT_EQ(result(), 0) << c.src;
        EXPECT_FALSE(Main::spr->isAlive());
    }
}

TEST_F(Inn, TheStayFadesOutPaysAndRestoresEveryoneEvenTheFallen) {
    struct Case {
        int fallen, gold;
    };
    // Capped at 25; with nobody alive it costs nothing and still revives everyone.
    for (const Case& c : {Case{2, 100}, Case{5, 0}}) {
        for (int s = 0; s < 5; ++s) {
            pal(s).setHp(s < c.fallen ? 0 : 1);
            pal(s).setMp(0);
        }
        Main::setGold(c.gold);
        open("INN 6 10 25");
        const int fee = c.fallen == 5 ? 0 : 25;
        EXPECT_EQ(feeShown(fee), fee > 0);
        choose(ThreadInn::CD_STAY);
        play.frame(3);
        EXPECT_FALSE(Main::spr->isAlive());
        // Nothing changes before the screen is black (20 frames).
        play.frame(12);
        EXPECT_EQ(pal(4).getHp(), c.fallen == 5 ? 0 : 1);
        EXPECT_EQ(Main::getGold(), c.gold);
        EXPECT_EQ(result(), 1);
        EXPECT_EQ(Main::getGold(), c.gold - fee);
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(pal(s).getHp(), pal(s).getSts(Main::STS_MHP)) << s;
            EXPECT_EQ(pal(s).getMp(), pal(s).getSts(Main::STS_MMP)) << s;
        }
        EXPECT_TRUE(Main::game->getColTran().isIdentity());
    }
}

TEST_F(Inn, ThePoisonOfferCountsEveryPoisonAilmentOfTheLivingAndCuresOnlyThose) {
    struct Case {
        bool stay;
        int fee;
    };
    // Slots 0 and 1 alive with one and two poisons (and a sleep), slot 2 fallen with poison: 24
    // without a stay, 32 after it, since the stay revives slot 2.
    for (const Case& c : {Case{false, 24}, Case{true, 32}}) {
        for (int s = 0; s < 5; ++s) {
            pal(s).clearSicks();
            pal(s).setHp(1);
        }
        pal(0).setSick(POISON);
        // Sleep first: a later ailment of higher priority would lift the poisons.
        pal(1).setSick(SLEEP);
        pal(1).setSick(POISON);
        pal(1).setSick(VENOM);
        ASSERT_TRUE(pal(1).sicks[SLEEP] && pal(1).sicks[POISON] && pal(1).sicks[VENOM]);
        fall(2);
        pal(2).setSick(POISON);
        Main::setGold(100);
        open("INN 6 10 -1");
        const int stay = c.stay ? 10 * 4 : 0;
        choose(c.stay ? ThreadInn::CD_STAY : ThreadInn::CD_LEAVE);
        ASSERT_TRUE(until([] { return menuUp(); }));
        EXPECT_EQ(inn()->getFee(), c.fee);
        EXPECT_TRUE(feeShown(c.fee));
        EXPECT_EQ(rows(), (std::vector<int>{0, 1}));
        choose(0);
        EXPECT_EQ(result(), 1);
        EXPECT_EQ(Main::getGold(), 100 - stay - c.fee);
        for (int s : {0, 1}) {
            EXPECT_FALSE(pal(s).sicks[POISON]) << s;
            EXPECT_FALSE(pal(s).sicks[VENOM]) << s;
        }
        EXPECT_TRUE(pal(1).sicks[SLEEP]);
        EXPECT_EQ(pal(2).sicks[POISON], !c.stay);
    }
}

TEST_F(Inn, ShortGoldOrLeavingPaysNothing) {
    // The stay short of gold: its message, then the poison offer, also short.
    pal(0).setSick(POISON);
    Main::setGold(5);
    open("INN 6 10 25");
    choose(ThreadInn::CD_STAY);
    EXPECT_EQ(read(), Game::getString("gfusoku"));
    ASSERT_TRUE(until([] { return menuUp(); }));
    EXPECT_EQ(inn()->getFee(), 8);
    // The message's continuation is inline: an empty entry in the trail, not a step name.
    EXPECT_EQ(("," + Main::getLogs()).find(",procDoku,"), std::string::npos) << Main::getLogs();
    choose(0);
    EXPECT_EQ(read(), Game::getString("gfusoku"));
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(Main::getGold(), 5);
    EXPECT_TRUE(pal(0).sicks[POISON]);

    // Back on either screen leaves; with nobody poisoned the first Back ends the inn.
    const int softs = Softkey::getSuu();
    for (bool poisoned : {true, false}) {
        if (!poisoned) pal(0).offSick(POISON);
        open("INN 6 10 25");
        play.frame();
        play.tap(KEY_SOFT1);
        if (poisoned) {
            ASSERT_TRUE(until([] { return menuUp(); }));
            EXPECT_EQ(inn()->getFee(), 8);
            play.frame();
            play.tap(KEY_SOFT1);
        }
        EXPECT_EQ(result(), 0) << poisoned;
        EXPECT_EQ(Main::getGold(), 5);
        EXPECT_EQ(Softkey::getSuu(), softs);
    }
}

// ---- With adverts ------------------------------------------------------------------------------

struct InnAdverts : Inn {
    void SetUp() override {
        Inn::SetUp();
        // The names come with the sample data, which the title loads.
        feather = Main::NM_ITM[REV];
        marked = "\\C[15]" + feather + "\\C[14]";
        Game::setHostApi(&host);
        ASSERT_TRUE(host.ads.startAdMob());
        play.frame(2);
    }
    ScriptedAdverts ext;
    AdvertHost host{&play.driver().loop().stage(), &play.driver().host()};
    std::string feather, marked;
};

TEST_F(InnAdverts, AWatchedVideoGivesRevivePiecesByTheDrawAndReturnsToTheFirstScreen) {
    struct Case {
        int draw, had, pieces, now;
    };
    // The bag holds 99 at most; the message tells the pieces drawn.
    for (const Case& c : {Case{0, 10, 3, 13}, Case{2, 10, 2, 12}, Case{3, 10, 2, 12}, Case{4, 10, 1, 11},
                          Case{9, 10, 1, 11}, Case{0, 97, 3, 99}}) {
        Main::setItem(REV, c.had);
        open("INN 6 10 25");
        EXPECT_EQ(rows(), (std::vector<int>{ThreadInn::CD_STAY, ThreadInn::CD_REV, ThreadInn::CD_EXP2X,
                                            ThreadInn::CD_LEAVE}));
        EXPECT_EQ(dynamic_cast<LayerMenuText*>(inn()->getMenu()->getLayer())->getMoji(1), feather);
        choose(ThreadInn::CD_REV);
        Game::MersenneTwisterInitialize(seedFor(10, c.draw));
        EXPECT_EQ(answer(true), Game::getString("rewrcvcnf", {feather}));
        const std::string want = c.pieces == 1 ? Game::getString("tnirsuu1", {marked})
                                               : Game::getString("tnirsuus", {marked, c.pieces});
        EXPECT_EQ(read(), want) << c.draw;
        EXPECT_EQ(Main::getItem(REV), c.now) << c.draw;
        // Back to the first screen, where nothing has been paid.
        ASSERT_TRUE(until([] { return menuUp(); }));
        EXPECT_EQ(rows().size(), 4u);
        EXPECT_TRUE(feeShown(25));
        choose(ThreadInn::CD_LEAVE);
        EXPECT_EQ(result(), 0);
    }
    EXPECT_EQ(ext.reward.shows, 6);
    EXPECT_FALSE(host.traced("ThreadRewardEvent say rewardFail"));

    // Other languages have one text for any count; "Later" shows nothing and gives nothing.
    Game::loadString((sampleAssetRoot() / "xml/110/str_ja.xml").string());
    Main::lang = 2;
    Main::setItem(REV, 0);
    open("INN 6 10 25");
    choose(ThreadInn::CD_REV);
    Game::MersenneTwisterInitialize(seedFor(10, 5));
    answer(true);
    EXPECT_EQ(read(), Game::getString("tnirsuu", {marked, 1}));
    ASSERT_TRUE(until([] { return menuUp(); }));
    choose(ThreadInn::CD_REV);
    answer(false);
    ASSERT_TRUE(until([] { return menuUp(); }));
    choose(ThreadInn::CD_LEAVE);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(Main::getItem(REV), 1);
    EXPECT_EQ(ext.reward.shows, 7);
    Main::lang = 0;
    Game::loadString((sampleAssetRoot() / "xml/110/str_en.xml").string());
}

TEST_F(InnAdverts, DoubleExperienceAddsTwentyToThirtyBattlesUpToTheCap) {
    struct Case {
        int had, draw, now;
    };
    for (const Case& c : {Case{5, 3, 28}, Case{0, 10, 30}, Case{999999990, 5, 999999999}}) {
        Main::setVal(Main::NO_VAL_EXP2X, c.had);
        open("INN 6 10 25");
        choose(ThreadInn::CD_EXP2X);
        Game::MersenneTwisterInitialize(seedFor(11, c.draw));
        const std::string ask = Game::getString("exp2xConf", {20, 30});
        ASSERT_TRUE(until([] { return confirmUp(); }));
        auto* buttons = dynamic_cast<LayerMenuText*>(
            static_cast<TaskMenuNormal*>(SceneThread::getMenuConfirm())->getLayer());
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->getMoji(0), Game::getString("watch"));
        EXPECT_EQ(buttons->getMoji(1), Game::getString("yameru"));
        // The battles left, when there are any, on a line of their own after the question.
        JGraphics* grp = play.driver().game().getGrp();
        const LayerMsg& msg = *SceneEvent::sprMsg;
        const std::string asked = answer(true);
        EXPECT_EQ(asked.substr(0, ask.size()), ask);
        ASSERT_GE(lines.size(), 2u) << asked;
        const std::string zan = Game::getString("exp2xZan", {c.had});
        EXPECT_EQ(lineIs(lines.back(), msg, grp, zan), c.had > 0 && c.had < 1000) << asked;
        // The gain's line, then the battles left on the next.
        const int gain = 20 + c.draw;
        const std::string comp = Game::getString("exp2xComp", {std::to_string(gain)});
        const std::string done = read();
        EXPECT_EQ(done.find(Game::getString("exp2xComp", {"\\C[15]" + std::to_string(gain) + "\\C[14]"})),
                  0u);
        ASSERT_GE(lines.size(), 2u) << done;
        EXPECT_TRUE(lineIs(lines[0], msg, grp, comp)) << done;
        if (c.now < 1000) {
            EXPECT_EQ(lines.size(), 2u) << done;
            EXPECT_TRUE(lineIs(lines[1], msg, grp, Game::getString("exp2xZan", {c.now}))) << done;
        }
        EXPECT_EQ(Main::getVal(Main::NO_VAL_EXP2X), c.now);
        ASSERT_TRUE(until([] { return menuUp(); }));
        choose(ThreadInn::CD_LEAVE);
        EXPECT_EQ(result(), 0);
    }

    // A video closed before its reward gives nothing; the flow says why, then the first screen.
    ext.reward.rewardFirst = false;
    Main::setVal(Main::NO_VAL_EXP2X, 4);
    open("INN 6 10 25");
    choose(ThreadInn::CD_EXP2X);
    answer(true);
    EXPECT_EQ(read(), Game::getString("rewardFail"));
    ASSERT_TRUE(until([] { return menuUp(); }));
    choose(ThreadInn::CD_LEAVE);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(Main::getVal(Main::NO_VAL_EXP2X), 4);
}

}  // namespace
}  // namespace orv
