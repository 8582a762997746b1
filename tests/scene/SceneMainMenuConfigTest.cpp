// The main menu's settings through the real frame: the rows by screen shape, each row's cycle and
// action, the auto-save, layout and language lists, and the write on leaving, read back by a new
// process on the same store folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "SqliteStores.h"
#include "Stage.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"
#include "support/FaultStores.h"
#include "support/MainMenuPlay.h"
#include "support/MsgOnScreen.h"
#include "support/RecordingText.h"
#include "support/SaveRun.h"
#include "support/TempDir.h"
#include "support/TextBox.h"
#include "task/MenuItem.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using namespace test;

// Drives the settings screen with key presses, and checks the phase number, the static values in
// Main and the Softkey count after each step. Phase 802 is the settings list waiting for a key;
// its sub-screens have phases of their own and come back to 802, while leaving goes to 10. The
// values are static and outlive a test, so the fixture resets them first and a test sets its own
// starting values after that. The settings must be open before the list is read or a row is
// chosen.
constexpr int NO_FLG_NO_CONF_RES = 992;

// Keeps in depth the Softkey count taken with the entry list open. The settings add one to it, so
// depth + 1 means every sub-screen has removed its own keys, and depth means the settings have
// too.
struct SceneMainMenuConfig : MainMenuPlay {
    int depth = 0;
    void SetUp() override {
        play.newGame();
        play.placeAt(0, 31, 30);
        // Settings changed by an earlier test in the same process would still be in Main here, so
        // they go back to their defaults.
        Main::initConfig();
        // A phone: the long side well over 1.6 times the short one.
        shape(480, 900);
    }
    // The stage outlives the test, so it gets a square shape again and a later test does not start
    // on a phone screen.
    void TearDown() override { shape(480, 480); }
    static void shape(int w, int h) {
        if (plat::Stage* st = plat::env().stage) st->resized(w, h);
    }
    void openConfig() {
        ASSERT_NO_FATAL_FAILURE(open());
        // Read between the two steps: before open() the entry list's keys are not counted yet, and
        // after the choice the settings' keys would be counted too.
        depth = Softkey::getSuu();
        // The base class name is needed because choose(int) below hides the inherited one; a plain
        // call would pick a row of the settings list, which is not open yet.
        ASSERT_NO_FATAL_FAILURE(MainMenuPlay::choose(SceneMainMenu::E_CONFIG));
        ASSERT_EQ(phase(), 802);
    }
    TaskMenuNormal* list() const { return menu().getMenuConfig(); }
    // Enter on settings row r.
    void choose(int r) {
        // The cursor is set directly, so a row is reached without depending on where the previous
        // choice left it.
        list()->setPos(r);
        tap(KEY_ENTER);
    }
    // Presses Enter while a message shows (a press more would choose a row again).
    void readUntil(int ph) {
        // The limit of 20 presses makes a message that never closes fail at the assertion below
        // instead of hanging the run.
        for (int i = 0; i < 20 && !shownMessage().empty(); ++i) tap(KEY_ENTER);
        ASSERT_TRUE(until([&] { return phase() == ph && Bamen::isPause(); }, 10));
    }
    // Leaves the settings; the entry list shows again (after any message).
    void leave() {
        tap(KEY_SOFT1);
        // Both endings are accepted: 10 when the settings were written, 892 when the write failed
        // and its message waits. The caller checks which one it got.
        ASSERT_TRUE(until([&] { return phase() == 10 || (phase() == 892 && Bamen::isPause()); }));
    }
    // The texts settings row r draws.
    static std::vector<std::string> rowTexts(int r) {
        // Calls the paint routine directly with the settings list's code, 8500, and collects the
        // strings it draws. No scrolling is involved, so a row outside the 11 visible ones can be
        // read as well.
        RecordingTextScope rec;
        JGraphics g(240, 240);
        MenuItem itm;
        itm.setCd(r);
        Main::paintMenu1(&g, 8500, 0, 0, 200, 20, 0, r, r, &itm);
        return rec.text.texts();
    }
    static bool rowShows(int r, const std::string& t) {
        // The whole string must match; a value that is only part of a longer text does not count.
        for (const auto& s : rowTexts(r))
            if (s == t) return true;
        return false;
    }
};

TEST_F(SceneMainMenuConfig, APhoneHasTheLayoutRowAndATabletNot) {
    ASSERT_NO_FATAL_FAILURE(openConfig());
    EXPECT_EQ(list()->getSuuItem(), 16);
    EXPECT_EQ(list()->getSuuPageRow(), 11);
    EXPECT_EQ(list()->getCd(), 8500);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("modoru")));
    leave();
    // 800 / 600 is about 1.33, under the 1.6 of a phone. The list is opened again because its rows
    // are counted anew then, and the layout row is left out.
    shape(600, 800);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 802);
    EXPECT_EQ(list()->getSuuItem(), 15);
}

TEST_F(SceneMainMenuConfig, EachRowCyclesItsValueAndStaysActive) {
    // One Enter on a row: set gives the value before it, after tells whether the value moved as
    // expected. Starting at the top value shows the wrap, as volume 4 going to 0, and starting
    // lower shows the plain step, as 2 going to 3.
    struct Case {
        int row;
        std::function<void()> set;
        std::function<bool()> after;
    };
    const Case cases[] = {
        {1, [] { Main::volBgm = 4; }, [] { return Main::volBgm == 0; }},
        {1, [] { Main::volBgm = 2; }, [] { return Main::volBgm == 3; }},
        {2, [] { Main::volSe = 4; }, [] { return Main::volSe == 0; }},
        {4, [] { Main::spdMove = 3; }, [] { return Main::spdMove == 0; }},
        {6, [] { Main::useKioku = true; }, [] { return !Main::useKioku; }},
        {7, [] { Main::yureType = 1; }, [] { return Main::yureType == 0; }},
        {7, [] { Main::yureType = 0; }, [] { return Main::yureType == 1; }},
        {8, [] { Main::skipLvup = 0; }, [] { return Main::skipLvup == 1; }},
        {9, [] { Main::flgIkkatsu = false; }, [] { return Main::flgIkkatsu; }},
        {12, [] { Main::setFlg(NO_FLG_NO_CONF_RES, false); },
         [] { return Main::getFlg(NO_FLG_NO_CONF_RES); }},
        {13, [] { Main::needConfEsc = true; }, [] { return !Main::needConfEsc; }},
        // From "nashi" back to "ari" asks nothing.
        {5, [] { Main::setFlg(Main::NO_FLG_OLD_HOKOU, true); },
         [] { return !Main::getFlg(Main::NO_FLG_OLD_HOKOU); }},
    };
    // The settings are opened once for all cases, so a row that left the list inactive would also
    // spoil the cases after it.
    ASSERT_NO_FATAL_FAILURE(openConfig());
    for (const Case& c : cases) {
        c.set();
        choose(c.row);
        EXPECT_TRUE(c.after()) << c.row;
        EXPECT_EQ(phase(), 802) << c.row;
        EXPECT_TRUE(list()->isAlive()) << c.row;
        EXPECT_EQ(list()->getPos(), c.row);
    }
    // These rows show what the loop left behind: the flag of row 5 is clear, which reads "ari",
    // and useKioku ended as false, which reads "OFF".
    EXPECT_TRUE(rowShows(5, Game::getString("ari")));
    EXPECT_TRUE(rowShows(6, "OFF"));
}

TEST_F(SceneMainMenuConfig, TextSpeedShowsTheTestMessageAtTheNewSpeed) {
    Main::spdText = 4;
    ASSERT_NO_FATAL_FAILURE(openConfig());
    choose(3);
    EXPECT_EQ(Main::spdText, 0);
    // The sample three times, a line each, typed out at the new speed.
    const std::string line = Game::getString("testspd");
    EXPECT_EQ(shownMessage().find(line), 0u);
    // The text is typed out over several frames, so the screen is compared only once the cursor
    // shows that all three lines are there.
    ASSERT_TRUE(until([] { return SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown(); }));
    const auto lines = msgLines(play.screen(), *SceneEvent::sprMsg);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines)
        EXPECT_TRUE(lineIs(l, *SceneEvent::sprMsg, play.driver().game().getGrp(), line));
    // The list is inactive while the message is up, so the Enter that closes the message does not
    // choose the row again.
    EXPECT_FALSE(list()->isAlive());
    ASSERT_NO_FATAL_FAILURE(readUntil(802));
    EXPECT_TRUE(list()->isAlive());
    EXPECT_EQ(shownMessage(), "");
}

TEST_F(SceneMainMenuConfig, InertiaOffIsAskedFirst) {
    ASSERT_NO_FATAL_FAILURE(openConfig());
    choose(5);
    ASSERT_EQ(phase(), 860);
    EXPECT_EQ(shownMessage(), Game::getString("cnfksns"));
    // "iie" keeps it.
    taps({KEY_RIGHT, KEY_ENTER});
    EXPECT_EQ(phase(), 802);
    EXPECT_FALSE(Main::getFlg(Main::NO_FLG_OLD_HOKOU));
    choose(5);
    // The question opens on yes, so Enter alone accepts; the refusal above had to move right
    // first. The flag is inverted: set means inertia is off.
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 802);
    EXPECT_TRUE(Main::getFlg(Main::NO_FLG_OLD_HOKOU));
    EXPECT_TRUE(rowShows(5, Game::getString("nashi")));
}

TEST_F(SceneMainMenuConfig, SoundOnLoadsTheEffectsFirstThenStartsTheMusic) {
    Game::PARAMS["dirSound"] = "sound/";
    // With the effects marked as not loaded, switching the sound on has to go through the loading
    // thread before the list returns.
    Game::loadedSound = false;
    Main::setFlgSound(false);
    ASSERT_NO_FATAL_FAILURE(openConfig());
    // The row names what Enter will do, not the present state: "soundon" while the sound is off,
    // "soundoff" once it is on.
    EXPECT_TRUE(rowShows(0, Game::getString("soundon")));
    choose(0);
    EXPECT_NE(dynamic_cast<ThreadLoad*>(menu().getSub()->thread.get()), nullptr);
    ASSERT_TRUE(until([&] { return phase() == 802 && Bamen::isPause(); }));
    EXPECT_TRUE(Game::loadedSound);
    EXPECT_TRUE(Main::isSoundOn());
    EXPECT_GE(Main::getBgm(), 0);
    EXPECT_TRUE(rowShows(0, Game::getString("soundoff")));
    // Off again: the music stops.
    choose(0);
    EXPECT_FALSE(Main::isSoundOn());
    // -1 stands for no music, which is why the check after switching on asks for 0 or more.
    EXPECT_EQ(Main::getBgm(), -1);
}

TEST_F(SceneMainMenuConfig, AutoSaveSwitchesToggleWithTheirExplanation) {
    Main::autoSvs = {true, false};
    ASSERT_NO_FATAL_FAILURE(openConfig());
    choose(11);
    ASSERT_EQ(phase(), 1210);
    TaskMenuNormal* sub = menu().getMenuSubConfig();
    EXPECT_EQ(sub->getSuuItem(), 2);
    EXPECT_EQ(Main::sprItem->getCd(), 8510);
    EXPECT_TRUE(Main::sprItem->isAlive());
    // noItmPaint follows the cursor, 0 on the first switch and 1 on the second, so the explanation
    // belongs to the row the cursor is on.
    EXPECT_EQ(Main::noItmPaint, 0);
    tap(KEY_ENTER);
    EXPECT_FALSE(Main::autoSvs[0]);
    taps({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(Main::noItmPaint, 1);
    EXPECT_TRUE(Main::autoSvs[1]);
    EXPECT_EQ(phase(), 1210);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 802);
    EXPECT_FALSE(Main::sprItem->isAlive());
    EXPECT_EQ(list()->getPos(), 11);
    EXPECT_EQ(Softkey::getSuu(), depth + 1);
}

TEST_F(SceneMainMenuConfig, LayoutsAskTheHostAndKeepThePatternItRefuses) {
    RecordingHost& host = play.driver().host();
    Main::ptnHaichi = 6;
    ASSERT_NO_FATAL_FAILURE(openConfig());
    // What the title asked for on its way into play.
    host.mukis.clear();
    choose(15);
    ASSERT_EQ(phase(), 1310);
    EXPECT_TRUE(play.traced("SceneMainMenu 1305 ptnHaichi=6 menuPos=0"));
    // The layout list is held in SceneMain::menu, not in the settings' own sub-list, and that
    // pointer must be empty again after leaving.
    TaskMenuNormal* m = SceneMain::menu.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getSuuItem(), 10);
    EXPECT_EQ(m->getPos(), 0);
    // The pattern in use: nothing asked.
    tap(KEY_ENTER);
    EXPECT_TRUE(host.mukis.empty());
    EXPECT_EQ(phase(), 1310);
    // Refused: "mkerr", the pattern kept.
    taps({KEY_DOWN, KEY_ENTER});
    // A row's position is not its pattern number: rows 0, 1 and 2 stand here for patterns 6, 7 and
    // 0.
    EXPECT_EQ(host.mukis, std::vector<int>{7});
    EXPECT_EQ(shownMessage(), Game::getString("mkerr"));
    ASSERT_NO_FATAL_FAILURE(readUntil(1310));
    EXPECT_EQ(Main::ptnHaichi, 6);
    // Applied at once.
    host.mukiAnswer = 1;
    // The cursor is still on the refused row, so this Enter asks for pattern 7 a second time, now
    // with a host that agrees.
    tap(KEY_ENTER);
    EXPECT_EQ(Main::ptnHaichi, 7);
    EXPECT_FALSE(Main::taskLoad->isShown());
    EXPECT_EQ(phase(), 1310);
    // A turn under way: the bar shows until the layout has been applied.
    host.mukiAnswer = 2;
    taps({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(host.mukis.back(), 0);
    EXPECT_EQ(phase(), 1315);
    EXPECT_TRUE(Main::taskLoad->isShown());
    EXPECT_EQ(Main::taskLoad->getMsg(), Game::getString("mking"));
    play.frame(3);
    EXPECT_EQ(Main::ptnHaichi, 7);
    // The three frames before this left the pattern at 7. Ending the pause lets the scene go on,
    // and only then does pattern 0 take effect and the bar go away.
    Bamen::setPause(false);
    play.frame(2);
    EXPECT_EQ(Main::ptnHaichi, 0);
    EXPECT_FALSE(Main::taskLoad->isShown());
    EXPECT_EQ(phase(), 1310);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 802);
    EXPECT_EQ(SceneMain::menu.get(), nullptr);
    EXPECT_EQ(Softkey::getSuu(), depth + 1);
}

TEST_F(SceneMainMenuConfig, ALanguageIsStoredForTheNextStartOnly) {
    ASSERT_NO_FATAL_FAILURE(openConfig());
    choose(14);
    ASSERT_EQ(phase(), 1510);
    TaskMenuNormal* sub = menu().getMenuSubConfig();
    EXPECT_EQ(sub->getSuuItem(), 7);
    EXPECT_EQ(sub->getPos(), 0);
    taps({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(Main::lang, 2);
    EXPECT_EQ(shownMessage(), Game::getString("langCaution"));
    // The texts in memory stay English although lang is already 2.
    EXPECT_EQ(Game::getString("modoru"), "Back");
    ASSERT_NO_FATAL_FAILURE(readUntil(802));
    // Back without a choice changes nothing.
    choose(14);
    // Moving the cursor alone must not count as a choice, so lang stays 2.
    taps({KEY_DOWN, KEY_SOFT1});
    EXPECT_EQ(phase(), 802);
    EXPECT_EQ(Main::lang, 2);
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(Game::loadObject("config")->get("lang").toInt(), 2);
}

TEST_F(SceneMainMenuConfig, AFailedWriteIsToldAndTheValuesStayForTheRun) {
    // Wraps the real store and refuses writes to the names in failing, so only the settings' write
    // fails.
    FaultStores faults(*plat::env().stores);
    plat::Stores* saved = plat::env().stores;
    plat::env().stores = &faults;
    faults.failing.insert("config");
    Main::volBgm = 1;
    ASSERT_NO_FATAL_FAILURE(openConfig());
    choose(1);
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(phase(), 892);
    EXPECT_EQ(shownMessage(), Game::getString("sverr303"));
    // Exactly one attempt is made; the failed write is not repeated behind the message.
    EXPECT_EQ(faults.refused, 1);
    ASSERT_NO_FATAL_FAILURE(readUntil(10));
    EXPECT_EQ(Main::volBgm, 2);
    EXPECT_EQ(Softkey::getSuu(), depth);
    plat::env().stores = saved;
}

// Music volume 3, text speed 3 and command memory off, set by keys and left in one process; a new
// process on the same folder starts with them and its rows show them.
TEST_F(SceneMainMenuConfig, SettingsWrittenOnLeavingAreReadBackByANewProcess) {
    TempDir dir;
    // The outcome comes back as an exit code: 1 when the settings never opened, 2 when the final
    // values or the save were wrong, 0 when all held.
    const int rc = inChild([&] {
        plat::SqliteStores sql(dir.path());
        plat::env().stores = &sql;
        Main::volBgm = 2;
        Main::spdText = 2;
        Main::useKioku = true;
        open();
        MainMenuPlay::choose(SceneMainMenu::E_CONFIG);
        if (phase() != 802) return 1;
        // Real key presses move the cursor here, not setPos. Each row gets one Enter, so volume
        // and text speed both go from 2 to 3.
        for (int r : {1, 3}) {
            for (int i = 0; i < 20 && list()->getPos() != r; ++i) tap(KEY_DOWN);
            tap(KEY_ENTER);
        }
        // The test message, read.
        for (int i = 0; i < 20 && !shownMessage().empty(); ++i) tap(KEY_ENTER);
        play.frame(2);
        for (int i = 0; i < 20 && list()->getPos() != 6; ++i) tap(KEY_DOWN);
        tap(KEY_ENTER);
        tap(KEY_SOFT1);
        for (int i = 0; i < 20 && phase() != 10; ++i) play.frame();
        const bool ok =
            phase() == 10 && Main::isSaveOk() && Main::volBgm == 3 && Main::spdText == 3 && !Main::useKioku;
        plat::env().stores = nullptr;
        return ok ? 0 : 2;
    });
    ASSERT_EQ(rc, 0);
    // The child's changes never reach this process. The defaults give volume 2, so the 3 found
    // after loading can only come from the folder.
    Main::initConfig();
    ASSERT_EQ(Main::volBgm, 2);
    plat::SqliteStores sql(dir.path());
    plat::Stores* saved = plat::env().stores;
    plat::env().stores = &sql;
    ASSERT_TRUE(Main::loadConfig());
    EXPECT_EQ(Main::volBgm, 3);
    EXPECT_EQ(Main::spdText, 3);
    EXPECT_FALSE(Main::useKioku);
    ASSERT_NO_FATAL_FAILURE(openConfig());
    EXPECT_TRUE(rowShows(1, Game::getStrAry("STR_VOLS", 3).value()));
    EXPECT_TRUE(rowShows(3, Game::getStrAry("SPD_MSGS", 3).value()));
    EXPECT_TRUE(rowShows(6, "OFF"));
    plat::env().stores = saved;
}

}  // namespace
}  // namespace orv
