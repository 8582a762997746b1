// The menu and screen commands through the real event scene on the sample game: the choice menu
// and its soft keys, the screens hosted in the shared thread host and the shop scene, their results
// in the root script, and a real battle started by the encounter script.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ByteArray.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Script.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAzk.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadBtlEd.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "scene/ThreadSave.h"
#include "srt/ScrAsm.h"
#include "srt/ScrCmndCommon.h"
#include "support/FieldPlay.h"
#include "support/PlayState.h"
#include "support/SysPicture.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

// A command of the test's own that notes it ran.
struct Mark : ScrCmnd {
    int* ran;
    Mark(Script* s, int* ran) : ScrCmnd(s), ran(ran) {}
    bool doStep() override {
        ++*ran;
        return false;
    }
};

struct ScreenCmnds : ::testing::Test {
    FieldPlay play;
    std::vector<std::unique_ptr<Script>> built;

    void SetUp() override {
        play.newGame();
        play.start(30);
        ASSERT_EQ(FieldPlay::phase(), 105);
        installSysPicture();
    }
    void TearDown() override { ScrCmndCommon::isMyad = false; }
    Map& map() { return *SceneField::getMap(); }
    Script& script(const std::string& src = "") {
        Script& s = *built.emplace_back(std::make_unique<Script>(16, 16, 16));
        if (!src.empty()) append(s, src);
        return s;
    }
    static void append(Script& s, const std::string& src) {
        plat::ByteArray b = ScrAsm::assemble(src, "fixture", nullptr);
        EXPECT_TRUE(s.setByData(b)) << src;
    }
    // Starts root as the field starts an event: its first slice at once.
    void run(Script& root) {
        Main::startEventSrt(&root, nullptr, SceneField::chrControl, &map());
        Main::step1();
    }
    // Frames until the field walks again; message pages are turned, and answer may press keys first
    // (true when it did).
    void untilWalking(const std::function<bool()>& answer = {}) {
        for (int i = 0; i < 20000 && !(FieldPlay::phase() == 105 && !Main::isEvent()); ++i) {
            if (answer && answer()) continue;
            if (SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
                play.tap(KEY_ENTER);
            else
                play.frame();
        }
        EXPECT_FALSE(Main::isEvent());
        EXPECT_EQ(FieldPlay::phase(), 105);
    }
    // Answers the next yes/no question once: yes with Enter, no by moving to the second button.
    std::function<bool()> answerConfirm(bool yes, bool* asked) {
        return [this, yes, asked] {
            if (*asked || !SceneThread::getMenuConfirm()) return false;
            *asked = true;
            play.frame();
            if (!yes) play.tap(KEY_RIGHT);
            play.tap(KEY_ENTER);
            return true;
        };
    }
    // The script's variable v holds 9 first, so that a store shows.
    static std::string prefill(int v) { return "SET_VAL " + std::to_string(v) + " 9\n"; }
    template <class T>
    static std::shared_ptr<T> hosted() {
        return std::dynamic_pointer_cast<T>(SceneEvent::snBtl->thread);
    }
};

TEST_F(ScreenCmnds, TheChoiceGoesToTheRootScriptAndTheSoftKeysGiveMinusOneAndMinusTwo) {
    struct Case {
        const char* soft;  // the soft-key command before the menu, "" none
        bool first;        // the menu is the event's first command
        std::vector<int> keys;
        int want;
    };
    const Case cases[] = {
        {"", false, {KEY_DOWN, KEY_ENTER}, 1},
        {"SOFT \"Left\" \"Right\"", false, {KEY_SOFT1}, -1},
        {"SOFT \"Left\" \"Right\"", false, {KEY_SOFT2}, -2},
        {"SOFT \"Left\" \"Right\"", false, {KEY_DOWN, KEY_ENTER}, 1},
        // An empty text is a key without a label, which does nothing.
        {"SOFT \"\" \"Right\"", false, {KEY_SOFT1, KEY_SOFT2}, -2},
        {"", true, {KEY_DOWN, KEY_ENTER}, 1},
    };
    for (const Case& k : cases) {
        const int softs = Softkey::getSuu();
        Script& root = script();
        if (!k.first) append(root, "SET_VAL 4 9\nTEXT \"Which?\"");
        if (*k.soft) append(root, k.soft);
        append(root, "MENU 4 \"One\" \"Two\"");
        run(root);
        bool pressed = false;
        untilWalking([&] {
            if (pressed || !SceneEvent::taskMenu) return false;
            pressed = true;
            EXPECT_EQ(Softkey::isSoft(1, "Right"), *k.soft != 0);
            EXPECT_FALSE(Softkey::isSoft(0, ""));
            for (int key : k.keys) play.tap(key);
            return true;
        });
        EXPECT_TRUE(pressed);
        EXPECT_EQ(root.getVal(4), k.want) << k.soft << k.first;
        EXPECT_EQ(Softkey::getSuu(), softs);
    }
}

TEST_F(ScreenCmnds, AMenuWithoutChoicesPopsItsSoftKeysStoresMinusOneAndGoesOn) {
    const int softs = Softkey::getSuu();
    Script& root = script("SET_VAL 4 9\nTEXT \"Hm.\"\nSOFT \"L\" \"R\"");
    auto menu = std::make_unique<ScrCmndCommon>(&root, ScrCmnd::ASRT_MENU);
    menu->make(1, 0);
    menu->setArg(0, 4);
    root.addScrCmnd(std::move(menu));
    int ran = 0;
    root.addScrCmnd(std::make_unique<Mark>(&root, &ran));
    run(root);
    untilWalking();
    EXPECT_EQ(root.getVal(4), -1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Softkey::getSuu(), softs);
}

TEST_F(ScreenCmnds, HostedScreensHandTheirResultToTheCommandsVariable) {
    struct Case {
        const char* src;
        int var, want;
        std::function<void(const Script&)> check;
        // Keys the screen needs before it ends.
        std::function<bool()> answer = {};
    };
    const Case cases[] = {
        {"CLS 6", 6, -1, [](const Script&) {}},
        // A lone companion cannot be left: the refusal, then 0.
        {"CHGJOB 6 101", 6, 0, [](const Script&) { EXPECT_EQ(hosted<ThreadAzk>()->getMode(), 1); }},
        // Storage kinds without a mode end at once with 0.
        {"CHGJOB 6 103", 6, 0, [](const Script&) { EXPECT_EQ(hosted<ThreadAzk>()->getMode(), 3); }},
        // A kind without a service ends at once.
        {"CHGJOB 6 7", 6, 0, [](const Script&) { EXPECT_EQ(hosted<ThreadJob>()->getMode(), 7); }},
        // Own uploads: the sort screen, left at once.
        {"EDIT 6 7 3", 6, 0,
         [](const Script&) {
             EXPECT_EQ(hosted<ThreadEdit>()->getType(), 7);
             EXPECT_EQ(Main::getVal(ThreadEdit::NO_VAL_OWN), 1);
         },
         [this] {
             auto t = hosted<ThreadEdit>();
             if (!t || !t->getMenuOrd() || !Bamen::isPause()) return false;
             play.tap(KEY_SOFT1);
             return true;
         }},
        // The operation goes over unchanged; whatever the thread answers is stored.
        {"NET 6 18", 6, 9,
         [](const Script& root) {
             EXPECT_EQ(hosted<ThreadNet>()->getMode(), 18);
             EXPECT_EQ(root.getVal(6), SceneEvent::snBtl->getResult());
         }},
        // Threads that set no result: -1 into the variable of the stored number.
        {"SYS_SET 122 0", 122, -1, [](const Script&) {}},
        {"SYS_SET 123 0", 123, -1, [](const Script&) {}},
        // The whole reward flow without adverts: its message, then 0.
        {"SYS_GET 123 6", 6, 0, [](const Script&) {}},
    };
    for (const Case& k : cases) {
        Script& root = script(prefill(k.var) + "TEXT \"Here.\"\n" + k.src);
        run(root);
        untilWalking(k.answer);
        if (k.want != 9) {
            EXPECT_EQ(root.getVal(k.var), k.want) << k.src;
        }
        k.check(root);
    }
    // After the promotion page, 123 waits for nothing.
    ScrCmndCommon::isMyad = true;
    auto before = SceneEvent::snBtl->thread;
    Script& root = script(prefill(123) + "TEXT \"Here.\"\nSYS_SET 123 0\nSET_VAL 5 1");
    run(root);
    untilWalking();
    EXPECT_EQ(root.getVal(123), 9);
    EXPECT_EQ(root.getVal(5), 1);
    EXPECT_EQ(SceneEvent::snBtl->thread, before);
}

TEST_F(ScreenCmnds, NameEntryStartsFromTheDefaultNameAndLeavingItStoresZero) {
    for (const std::string nm : {"", "Rin"}) {
        Main::playerNm = nm;
        Script& root = script(prefill(6) + "TEXT \"Name?\"\nNAME 6");
        run(root);
        bool left = false;
        untilWalking([&] {
            auto t = hosted<ThreadName>();
            if (left || !t || !t->getMenu()) return false;
            left = true;
            play.frame();
            play.tap(KEY_SOFT1);
            return true;
        });
        EXPECT_TRUE(left);
        EXPECT_EQ(root.getVal(6), 0);
        EXPECT_EQ(Main::playerNm, nm.empty() ? Game::getString("nmmst") : nm);
        EXPECT_EQ(ThreadName::msg, Game::getString("nmsjk"));
        EXPECT_EQ(ThreadName::lenMax, Main::LEN_PNM);
    }
}

TEST_F(ScreenCmnds, TheSaveCommandQuickSavesDuringAnOnlineEventAndAsksOtherwise) {
    for (int val52 : {0, 1}) {
        Main::setVal(52, val52);
        Script& root = script(prefill(6) + "TEXT \"Save?\"\nSAVE 6");
        run(root);
        int mode = -1;
        untilWalking([&] {
            auto t = hosted<ThreadSave>();
            if (!t || t->isEnded()) return false;
            mode = t->modeSave;
            if (!Softkey::isSoft(0, Game::getString("modoru"))) return false;
            play.tap(KEY_SOFT1);
            return true;
        });
        EXPECT_EQ(mode, val52 ? 4 : 3);
        EXPECT_EQ(root.getVal(6), SceneEvent::snBtl->getResult());
        EXPECT_NE(root.getVal(6), 9);
    }
}

TEST_F(ScreenCmnds, AnEncounterFightsTheRealBattleAndStoresItsResult) {
    // No recruiting questions, and no save list after the win (the player may turn it off).
    Main::setVal(52, 1);
    Main::autoSvs[0] = false;
    Pal& p = joinPal(0, 4, 60);
    p.flgBtl = true;
    p.auto_ = 1;
    p.setHp(p.getSts(Main::STS_MHP));
    ASSERT_TRUE(Main::startBtl(0, 16, false));
    Script* root = Main::eveSrt;
    ASSERT_NE(root, nullptr);
    root->setVal(0, 9);
    Main::step1();
    auto btl = hosted<ThreadBtl>();
    ASSERT_NE(btl, nullptr);
    EXPECT_FALSE(btl->escapable);
    EXPECT_EQ(btl->noBack, 16);
    untilWalking([&] {
        if (!SceneThread::getMenuConfirm()) return false;
        play.tap(KEY_ENTER);
        return true;
    });
    EXPECT_TRUE(btl->isEnded());
    // The companion fought before the battle was won.
    EXPECT_TRUE(play.traced("act|0|0|"));
    EXPECT_EQ(btl->btlResult, 0);
    EXPECT_EQ(btl->fieldResult, 123);
    EXPECT_EQ(root->getVal(0), 0);
    EXPECT_EQ(Main::msgErr, "");
}

TEST_F(ScreenCmnds, InsideThePlayerMadeDungeonTheBattleIsTheDungeonsOwn) {
    // The empty model of a new game has no box 5: nobody to fight, so the battle is won at once and
    // writes no field result.
    Script& root = script(prefill(6) + "SET_VAL 3 5\nBTL 6 var 3 16 1");
    const int was = Main::nowMap;
    Main::nowMap = -1;
    run(root);
    Main::nowMap = was;
    auto t = hosted<ThreadBtlEd>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->noBack, 16);
    EXPECT_TRUE(t->escapable);
    untilWalking();
    EXPECT_EQ(root.getVal(6), 0);
    EXPECT_EQ(t->fieldResult, -1);
    EXPECT_TRUE(play.traced("<ThreadBtlEd#initEnes> no box 5"));
}

TEST_F(ScreenCmnds, SystemValueZeroTakesItsValueOperandAsStored) {
    Script& root = script("TEXT \"Switch.\"\nSET_VAL 3 0\nSYS_SET 0 var 3");
    run(root);
    untilWalking();
    EXPECT_EQ(Main::kindControl, 3);
}

}  // namespace
}  // namespace orv
