// The dungeon editor through its keeper on the sample game's Dungeon Gate, against the loopback
// game server: the upload check, the floor count, the floor list, the main menu, test play and
// its resume, the upload and the discard.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Event.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "support/FieldPlay.h"
#include "support/LoopbackServer.h"
#include "support/PlayState.h"
#include "support/Steps.h"
#include "support/TextBox.h"
#include "task/TaskChar.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using test::KEY_DOWN;
using test::KEY_ENTER;
using test::KEY_SOFT1;
using test::KEY_SOFT2;
using test::KEY_UP;
using test::LoopbackServer;
constexpr int MAP_GATE = 67, FLG_TEST = 698;
constexpr const char* CONF = "/php2/confDung.php";
constexpr const char* SEND = "/php2/addDung.php";

struct ThreadEditTest : ::testing::Test {
    test::FieldPlay play;
    LoopbackServer srv;
    int depth = 0;

    void SetUp() override {
        play.newGame();
        Main::URL_CURRENT = srv.base();
        Main::playerID0 = "EDITid00";
        Main::playerID1 = 474747;
        Main::playerNm = "Tess";
        srv.serveGame();
        srv.answer(CONF, {200, "ret=0&keika="});
        // Below the keeper, facing it.
        play.placeAt(MAP_GATE, 4, 7, 0);
        play.start(10);
        ASSERT_EQ(Main::nowMap, MAP_GATE);
    }
    void TearDown() override { Main::URL_CURRENT = build::URL_CURRENT; }

    bool until(const std::function<bool()>& pred, int ms = 10000) {
        if (!test::untilPaced([&] { play.frame(); }, pred, ms)) return false;
        // A screen that has just started takes keys from its next frame.
        play.frame();
        return true;
    }
    void press(int k, int n = 1) { test::press(play.driver(), k, n); }
    static std::string shown() { return test::shown(); }
    static ThreadEdit* editor() {
        return SceneEvent::snBtl ? dynamic_cast<ThreadEdit*>(SceneEvent::snBtl->thread.get()) : nullptr;
    }
    static Editor& model() { return *Main::editor; }
    std::vector<LoopbackServer::Request> sent(const std::string& path) const { return srv.requestsTo(path); }

    // Walks towards (x, y) until done holds.
    void walkTo(int x, int y, const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            until([] { return !Main::isEvent() && test::FieldPlay::phase() >= 0; }, 3000);
            TaskChar* c = SceneField::chrControl;
            // Standing on it: off and back on.
            const bool on = c && c->getMapX() == x && c->getMapY() == y;
            const int d = on ? test::FieldPlay::freeDir() : test::FieldPlay::firstStep(x, y);
            if (d < 0)
                play.frame();
            else
                play.step(d);
        }
        until([] { return !Main::isEvent() && test::FieldPlay::phase() >= 0; }, 3000);
    }
    // The server has refused the request with "busy": the player reads it and gives up.
    void giveUp() {
        auto net = [] {
            ThreadEdit* e = editor();
            return e ? dynamic_cast<ThreadNet*>(e->getSub()->thread.get()) : nullptr;
        };
        ASSERT_TRUE(until([&] { return net() && shown() == "busy" && Bamen::isPause(); }));
        ASSERT_TRUE(until([&] {
            if (!net()->getMenu() && Bamen::isPause()) press(KEY_ENTER);
            return net()->getMenu() && Bamen::isPause();
        }));
        press(KEY_DOWN);
        press(KEY_ENTER);
    }
    // Waits for the message, then reads it to its end.
    void read(const std::string& msg) {
        ASSERT_TRUE(until([&] { return shown() == msg && Bamen::isPause(); }));
        for (int i = 0; i < 10 && shown() == msg; ++i) {
            press(KEY_ENTER);
            until([&] { return shown() != msg; }, 50);
        }
        EXPECT_NE(shown(), msg);
    }
    // From the floor count, leaving asks "edcnf0" and yes closes the editor with 0.
    void leaveAsked() {
        press(KEY_SOFT1);
        ASSERT_TRUE(asking(Game::getString("edcnf0")));
        answer(0);
        ASSERT_TRUE(closed());
        EXPECT_EQ(resultToScript(), 0);
    }
    // From the player-made dungeon by the stairs back to the gate, then below the keeper.
    void backToKeeper() {
        Event* back = SceneField::getMap()->getEvent(1, 0);
        ASSERT_TRUE(back && back->chr);
        walkTo(back->chr->getMapX(), back->chr->getMapY(), [] { return Main::nowMap == MAP_GATE; });
        ASSERT_EQ(Main::nowMap, MAP_GATE);
        walkTo(4, 7, [] {
            TaskChar* c = SceneField::chrControl;
            return c && c->getMapX() == 4 && c->getMapY() == 7;
        });
    }
    // Bumps into the keeper.
    void talk() {
        ASSERT_TRUE(until([] { return test::FieldPlay::phase() >= 0 && !Main::isEvent(); }));
        depth = Softkey::getSuu();
        play.step(0);
    }
    bool asking(const std::string& msg) {
        return until([&] { return SceneThread::getMenuConfirm() && Bamen::isPause() && shown() == msg; });
    }
    // Yes (0) or no (1) to the question shown.
    void answer(int button) {
        if (button == 1) press(test::KEY_RIGHT);
        press(KEY_ENTER);
    }
    static bool waitsOn(TaskMenuNormal* m) {
        return m && Bamen::isPause() && !SceneThread::getMenuConfirm() && m->isUsed();
    }
    bool countShown() {
        return until([] { return editor() && waitsOn(editor()->getMenuCount()); });
    }
    bool listShown() {
        return until([] {
            return editor() && waitsOn(editor()->getMenuList()) && !editor()->getMenuMain() &&
                   Softkey::isSoft(1, Game::getString("menu"));
        });
    }
    bool mainShown() {
        return until([] { return editor() && waitsOn(editor()->getMenuMain()); });
    }
    // The editor has ended and the event with it; the command's result went to variable 0.
    bool closed() {
        return until([] {
            return !Main::isEvent() && test::FieldPlay::phase() >= 0 && editor() && editor()->isEnded();
        });
    }
    static int resultToScript() { return SceneEvent::snBtl->getResult(); }
    // From the floor count, n floors.
    void chooseCount(int n) {
        ASSERT_TRUE(countShown());
        const int d = n - 1 - editor()->getMenuCount()->getPos();
        press(d > 0 ? KEY_DOWN : KEY_UP, d > 0 ? d : -d);
        press(KEY_ENTER);
    }
    // From the floor list, main menu entry k.
    void mainEntry(int k) {
        ASSERT_TRUE(listShown());
        press(KEY_SOFT2);
        ASSERT_TRUE(mainShown());
        const int d = k - editor()->getMenuMain()->getPos();
        press(d > 0 ? KEY_DOWN : KEY_UP, d > 0 ? d : -d);
        press(KEY_ENTER);
    }
    // Opens the editor fresh (nothing uploaded) and takes it to a floor list of n floors.
    void toList(int n) {
        talk();
        chooseCount(n);
        ASSERT_TRUE(listShown());
    }
};

// A last upload 7 hours ago asks "edcnf" with 8 and 7 before anything is shown; no closes.
TEST_F(ThreadEditTest, ARecentUploadAsksFirst) {
    for (int yes : {0, 1}) {
        SCOPED_TRACE(yes);
        srv.queue(CONF, {200, "ret=0&keika=7"});
        talk();
        ASSERT_TRUE(asking(Game::getString("edcnf", {8, 7})));
        EXPECT_EQ(Main::editor->getSuuFloor(), 1);
        answer(yes);
        if (yes == 0) {
            ASSERT_TRUE(countShown());
            press(KEY_SOFT1);
        }
        ASSERT_TRUE(closed());
        EXPECT_EQ(resultToScript(), 0);
    }
    EXPECT_EQ(sent(CONF).size(), 2u);
}

// keika of 8, none or not a whole number asks nothing; leaving before any choice asks nothing.
TEST_F(ThreadEditTest, OtherKeikaAskNothingAndAnUntouchedCountClosesAtOnce) {
    for (const char* keika : {"8", "", "7h", " 7"}) {
        SCOPED_TRACE(keika);
        srv.queue(CONF, {200, std::string("ret=0&keika=") + keika});
        talk();
        ASSERT_TRUE(countShown());
        EXPECT_EQ(shown(), Game::getString("edflr0"));
        EXPECT_EQ(model().getMode(), Editor::EDITING);
        EXPECT_EQ(editor()->getMenuCount()->getSuuItem(), 10);
        EXPECT_EQ(editor()->getMenuCount()->getPos(), 0);
        press(KEY_SOFT1);
        ASSERT_TRUE(closed());
        EXPECT_EQ(resultToScript(), 0);
    }
}

TEST_F(ThreadEditTest, GivingUpTheCheckCloses) {
    srv.answer(CONF, {200, "ret=-2&msg=busy"});
    talk();
    giveUp();
    ASSERT_TRUE(closed());
    EXPECT_EQ(resultToScript(), 0);
    EXPECT_EQ(editor()->getMenuCount(), nullptr);
}

// More floors are appended; fewer ask "edcnf1" (no keeps them all, yes keeps the first ones with
// their boxes); the current count marks the dungeon changed; leaving then asks "edcnf0".
TEST_F(ThreadEditTest, TheFloorCountAddsAndReduces) {
    toList(5);
    ASSERT_EQ(model().getSuuFloor(), 5);
    EXPECT_EQ(editor()->getMenuList()->getSuuItem(), 5);
    EXPECT_EQ(editor()->getMenuList()->getSuuPageRow(), 4);
    EXPECT_EQ(Main::floorPaint, model().getFloor(0));
    press(KEY_DOWN);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(editor()->getMenuList()->getPos(), 1);
    EXPECT_EQ(Main::floorPaint, model().getFloor(1));
    EXPECT_EQ(Main::noItmPaint, 2);
    for (int f = 0; f < 5; ++f) model().getFloor(f)->addItem(EdItem(10 + f));
    Floor* third = model().getFloor(2);
    press(KEY_SOFT1);
    ASSERT_TRUE(countShown());
    EXPECT_EQ(editor()->getMenuCount()->getPos(), 4);
    chooseCount(3);
    ASSERT_TRUE(asking(Game::getString("edcnf1")));
    answer(1);
    chooseCount(3);
    EXPECT_EQ(model().getSuuFloor(), 5);
    ASSERT_TRUE(asking(Game::getString("edcnf1")));
    answer(0);
    ASSERT_TRUE(listShown());
    ASSERT_EQ(model().getSuuFloor(), 3);
    EXPECT_EQ(model().getFloor(2), third);
    EXPECT_EQ(model().getSuuItem(), 3);
    press(KEY_SOFT1);
    chooseCount(3);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(model().getSuuFloor(), 3);
    press(KEY_SOFT1);
    ASSERT_TRUE(countShown());
    press(KEY_SOFT1);
    ASSERT_TRUE(asking(Game::getString("edcnf0")));
    answer(1);
    ASSERT_TRUE(countShown());
    ASSERT_NO_FATAL_FAILURE(leaveAsked());
}

// Test play hands the model to the field; leaving the dungeon and talking again resumes at the
// floor list with the same dungeon, without a check, and leaving asks first.
TEST_F(ThreadEditTest, TestPlayEntersTheDungeonAndTalkingAgainResumes) {
    toList(2);
    Editor* kept = Main::editor.get();
    mainEntry(2);
    ASSERT_TRUE(until([] { return editor() && waitsOn(editor()->getMenuMain()); }));
    EXPECT_EQ(editor()->getMenuMain()->getSuuItem(), 3);
    press(KEY_DOWN, 2);
    press(KEY_ENTER);
    ASSERT_TRUE(closed());
    EXPECT_EQ(resultToScript(), 0);
    EXPECT_TRUE(Main::getFlg(FLG_TEST));
    EXPECT_EQ(model().modeTest, 2);
    ASSERT_TRUE(until([] { return Main::nowMap == -1 && test::FieldPlay::phase() >= 0; }));
    EXPECT_EQ(Main::getVal(SceneField::VAL_FLOOR), 0);
    // Out by the stairs back, then back to the keeper.
    ASSERT_NO_FATAL_FAILURE(backToKeeper());
    ASSERT_EQ(Main::editor.get(), kept);
    talk();
    ASSERT_TRUE(listShown());
    EXPECT_FALSE(Main::getFlg(FLG_TEST));
    EXPECT_TRUE(editor()->isChanged());
    EXPECT_EQ(editor()->getMenuList()->getPos(), 0);
    EXPECT_EQ(model().getSuuFloor(), 2);
    EXPECT_EQ(sent(CONF).size(), 1u);
    press(KEY_SOFT1);
    ASSERT_TRUE(countShown());
    ASSERT_NO_FATAL_FAILURE(leaveAsked());
}

// Without a monster the upload is refused unless the run is a debug one; the server refusing it and
// the player giving up keeps the dungeon; an upload that goes through empties the model.
TEST_F(ThreadEditTest, TheUploadNeedsAMonsterAndEmptiesTheModelOnceSent) {
    toList(2);
    mainEntry(3);
    ASSERT_TRUE(asking(Game::getString("edcnf2")));
    answer(1);
    ASSERT_TRUE(mainShown());
    press(KEY_SOFT1);
    mainEntry(3);
    ASSERT_TRUE(asking(Game::getString("edcnf2")));
    answer(0);
    read(Game::getString("ederr12"));
    ASSERT_TRUE(mainShown());
    EXPECT_EQ(editor()->getMenuMain()->getPos(), 3);
    EXPECT_TRUE(sent(SEND).empty());

    model().getFloor(1)->addEne(0);
    Editor* kept = Main::editor.get();
    srv.queue(SEND, {200, "ret=-2&msg=busy"});
    press(KEY_ENTER);
    ASSERT_TRUE(asking(Game::getString("edcnf2")));
    answer(0);
    giveUp();
    ASSERT_TRUE(mainShown());
    EXPECT_EQ(Main::editor.get(), kept);
    EXPECT_EQ(model().getSuuFloor(), 2);
    ASSERT_EQ(sent(SEND).size(), 1u);

    press(KEY_ENTER);
    ASSERT_TRUE(asking(Game::getString("edcnf2")));
    answer(0);
    ASSERT_TRUE(closed());
    EXPECT_EQ(resultToScript(), 0);
    ASSERT_EQ(sent(SEND).size(), 2u);
    const auto form = sent(SEND)[1];
    EXPECT_EQ(form.value("suuFloor"), "2");
    EXPECT_EQ(form.values("no[]"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(form.values("enes[]"), (std::vector<std::string>{"", "0"}));
    EXPECT_TRUE(model().isEmpty());
    EXPECT_EQ(model().getSuuFloor(), 0);
    EXPECT_EQ(Softkey::getSuu(), depth);
}

TEST_F(ThreadEditTest, ADebugRunUploadsWithoutMonsters) {
    Game::PARAMS["debug"] = "true";
    toList(1);
    mainEntry(3);
    ASSERT_TRUE(asking(Game::getString("edcnf2")));
    answer(0);
    ASSERT_TRUE(closed());
    Game::PARAMS.erase("debug");
    EXPECT_EQ(sent(SEND).size(), 1u);
    EXPECT_TRUE(model().isEmpty());
}

// Discarding asks "edcnf0": no keeps the menu, yes empties the model and closes; the difficulty
// menu sets the guideline.
TEST_F(ThreadEditTest, TheGuidelineAndTheDiscard) {
    toList(1);
    mainEntry(1);
    ASSERT_TRUE(mainShown());
    EXPECT_EQ(editor()->getMenuMain()->getSuuItem(), 5);
    EXPECT_EQ(editor()->getMenuMain()->getPos(), 2);
    press(KEY_DOWN);
    press(KEY_ENTER);
    ASSERT_TRUE(mainShown());
    EXPECT_EQ(model().getMuzu(), 3);
    EXPECT_EQ(editor()->getMenuMain()->getPos(), 1);
    press(KEY_SOFT1);
    mainEntry(4);
    ASSERT_TRUE(asking(Game::getString("edcnf0")));
    answer(1);
    ASSERT_TRUE(mainShown());
    EXPECT_FALSE(model().isEmpty());
    press(KEY_ENTER);
    ASSERT_TRUE(asking(Game::getString("edcnf0")));
    answer(0);
    ASSERT_TRUE(closed());
    EXPECT_EQ(resultToScript(), 0);
    EXPECT_TRUE(model().isEmpty());
    EXPECT_FALSE(Main::getFlg(FLG_TEST));
    EXPECT_EQ(Softkey::getSuu(), depth);
}

// A companion who left while the party tested the dungeon no longer fights there or guards a box.
TEST_F(ThreadEditTest, AResumeDropsCompanionsWhoHaveLeft) {
    test::joinPal(1, 5, 10);
    test::joinPal(2, 6, 10);
    model().init();
    model().setMode(Editor::EDITING);
    Floor& f = *model().getFloor(0);
    f.addEne(0);
    f.addEne(1);
    f.addItem(EdItem(10));
    f.getItem(0).addEne(2);
    f.getItem(0).addEne(1);
    Main::setFlg(FLG_TEST, true);
    Main::pals[1]->clear();
    talk();
    ASSERT_TRUE(listShown());
    EXPECT_EQ(f.getSuuEne(), 1);
    EXPECT_EQ(f.getEne(0), 0);
    EXPECT_EQ(f.getItem(0).getSuuEne(), 1);
    EXPECT_EQ(f.getItem(0).getEne(0), 2);
    EXPECT_TRUE(play.traced("<ThreadEdit#dropLostRoster> roster entry gone: no=1"));
    EXPECT_TRUE(sent(CONF).empty());
}

// Flag 698 resumes only the player's own dungeon being built: a downloaded one, another player's
// or an emptied model opens the editor afresh (after the upload check) and the flag goes.
TEST_F(ThreadEditTest, OnlyThePlayersOwnDungeonBeingBuiltResumes) {
    struct Case {
        const char* what;
        int mode;
        const char* id;
    } cases[] = {
        {"a download", Editor::COMP, "EDITid00474747"},
        {"another player's", Editor::EDITING, "OTHERid0474747"},
        {"emptied", 0, "EDITid00474747"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().init();
        model().setID(c.id);
        model().setMode(c.mode);
        model().addFloor(std::make_unique<Floor>());
        Main::setFlg(FLG_TEST, true);
        const size_t checks = sent(CONF).size();
        talk();
        ASSERT_TRUE(countShown());
        EXPECT_FALSE(Main::getFlg(FLG_TEST));
        EXPECT_EQ(sent(CONF).size(), checks + 1);
        EXPECT_EQ(model().getSuuFloor(), 1);
        EXPECT_TRUE(model().isOwn());
        EXPECT_FALSE(editor()->isChanged());
        press(KEY_SOFT1);
        ASSERT_TRUE(closed());
    }
}

// The name entry titled with the menu's first entry: a confirmed name becomes the dungeon's, a
// cancelled one changes nothing; the main menu comes back either way.
TEST_F(ThreadEditTest, TheNameEntryNamesTheDungeon) {
    toList(1);
    const std::string before = model().getNm();
    auto naming = [] {
        ThreadEdit* e = editor();
        return e ? dynamic_cast<ThreadName*>(e->getSub()->thread.get()) : nullptr;
    };
    for (bool take : {true, false}) {
        SCOPED_TRACE(take);
        if (take)
            mainEntry(0);
        else
            press(KEY_ENTER);
        ASSERT_TRUE(until([] { return Game::isInput && Bamen::isPause(); }));
        EXPECT_EQ(ThreadName::msg, Game::getStrAry("edmenu", 0).value_or("?"));
        EXPECT_EQ(ThreadName::lenMax, 10);
        test::typeInBox(play.driver().loop(), take ? "Cavern" : "Other");
        const std::string typed = take ? "Cavern" : "Other";
        ASSERT_TRUE(until(
            [&] { return naming() && shown() == Game::getString("cnfokit", {typed}) && Bamen::isPause(); }));
        ASSERT_TRUE(until([&] {
            if (!naming()->getMenu()) press(KEY_ENTER);
            return naming()->getMenu() && Bamen::isPause();
        }));
        press(take ? KEY_UP : KEY_DOWN);
        press(KEY_ENTER);
        ASSERT_TRUE(mainShown());
        EXPECT_EQ(model().getNm(), "Cavern");
    }
    EXPECT_NE(before, "Cavern");
}

// The portal orb below Brookvale's east path leads to the Dungeon Gate, whose gate leads back to it.
TEST(DungeonGateWay, ThePortalOrbAndTheGateLeadThereAndBack) {
    test::FieldPlay play;
    play.newGame();
    Main::setFlg(102, true);
    play.placeAt(1, 22, 11, 2);
    play.start(10);
    auto at = [&](int map, int x, int y) {
        for (int i = 0; i < 200; ++i) {
            const TaskChar* c = SceneField::chrControl;
            if (Main::nowMap == map && c && c->getMapX() == x && c->getMapY() == y && !Main::isEvent() &&
                test::FieldPlay::phase() >= 0)
                return true;
            play.frame();
        }
        return false;
    };
    ASSERT_TRUE(at(1, 22, 11));
    play.step(2);
    ASSERT_TRUE(at(MAP_GATE, 7, 12));
    play.step(2);
    ASSERT_TRUE(at(1, 22, 11));
}

// The whole editor through the keeper: a recent upload asked about, two floors set and filled
// through the floor settings and pickers, a test play of floor 1 and the way back, the resumed
// editor, and the upload with the form it sends.
TEST_F(ThreadEditTest, BuildTestPlayAndUploadADungeon) {
    // Four battle members and a reserve; A and B fight on floor 1, C guards the box on floor 2.
    constexpr int A = 0, B = 1, C = 3, I_600 = 36;
    for (int slot : {0, 1, 2, 3}) test::joinPal(slot, slot == C ? 41 : 5 + slot, 10).flgBtl = true;
    test::joinPal(4, 7, 8);
    Main::setItem(I_600, 1);
    srv.queue(CONF, {200, "ret=0&keika=7"});
    auto active = [](TaskMenuNormal* m) {
        return m && m->isUsed() && m->isWait() && Bamen::isPause() && !SceneThread::getMenuConfirm();
    };
    auto setShown = [&] { return until([&] { return active(editor()->getMenuSet()) && shown().empty(); }); };
    auto pickShown = [&] {
        return until([&] { return active(editor()->getMenuPick()) && shown().empty(); });
    };
    // The row of m with code cd chosen with the arrow keys.
    auto choose = [&](TaskMenuNormal* m, int cd) {
        int pos = -1;
        for (int i = 0; i < m->getSuuItem(); ++i)
            if (m->getItemPos(i)->getCd() == cd) pos = i;
        ASSERT_GE(pos, 0) << cd;
        for (int i = 0; i < 60 && m->getPos() != pos; ++i) {
            const int dy = m->getPosY(pos) - m->getPosY(m->getPos());
            const int dx = m->getPosX(pos) - m->getPosX(m->getPos());
            press(dy > 0 ? KEY_DOWN : dy < 0 ? KEY_UP : dx > 0 ? test::KEY_RIGHT : test::KEY_LEFT);
        }
        ASSERT_EQ(m->getPos(), pos);
        press(KEY_ENTER);
    };
    auto entry = [&](int e) {
        ASSERT_TRUE(setShown());
        ASSERT_NO_FATAL_FAILURE(choose(editor()->getMenuSet(), e));
    };
    auto floorOf = [](int f) -> Floor& { return *Main::editor->getFloor(f); };

    talk();
    ASSERT_TRUE(asking(Game::getString("edcnf", {8, 7})));
    answer(0);
    chooseCount(2);
    ASSERT_TRUE(listShown());

    // Floor 1: width index 3, height index 2, encounter monsters A and B; the 600 G item is refused.
    press(KEY_ENTER);
    ASSERT_NO_FATAL_FAILURE(entry(0));
    ASSERT_TRUE(
        until([&] { return active(editor()->getMenuSet()) && shown() == Game::getString("edmsg0"); }));
    ASSERT_NO_FATAL_FAILURE(choose(editor()->getMenuSet(), 3));
    ASSERT_TRUE(
        until([&] { return active(editor()->getMenuSet()) && shown() == Game::getString("edmsg1"); }));
    ASSERT_NO_FATAL_FAILURE(choose(editor()->getMenuSet(), 2));
    ASSERT_TRUE(setShown());
    EXPECT_EQ(Main::floorPaint, &floorOf(0));
    EXPECT_EQ(Game::getString("ed8", {floorOf(0).getViewW(), floorOf(0).getViewH()}),
              Game::getString("ed8", {30, 24}));
    ASSERT_NO_FATAL_FAILURE(entry(5));
    for (int no : {A, B}) {
        ASSERT_TRUE(pickShown());
        ASSERT_NO_FATAL_FAILURE(choose(editor()->getMenuPick(), no));
    }
    ASSERT_TRUE(pickShown());
    press(KEY_SOFT1);
    ASSERT_NO_FATAL_FAILURE(entry(6));
    ASSERT_TRUE(pickShown());
    ASSERT_NO_FATAL_FAILURE(choose(editor()->getMenuPick(), I_600));
    read(Game::getString("ederr8", {2}));
    ASSERT_TRUE(pickShown());
    press(KEY_SOFT1);
    ASSERT_TRUE(setShown());
    press(KEY_SOFT1);

    // Floor 2: the item boxed, guarded by C.
    ASSERT_TRUE(listShown());
    press(KEY_DOWN);
    ASSERT_TRUE(listShown());
    press(KEY_ENTER);
    ASSERT_NO_FATAL_FAILURE(entry(6));
    ASSERT_TRUE(pickShown());
    ASSERT_NO_FATAL_FAILURE(choose(editor()->getMenuPick(), I_600));
    ASSERT_TRUE(pickShown());
    press(KEY_SOFT1);
    ASSERT_NO_FATAL_FAILURE(entry(7));
    ASSERT_TRUE(pickShown());
    press(KEY_ENTER);
    ASSERT_TRUE(
        until([&] { return active(editor()->getMenuPick()) && editor()->getMenuPick()->getSuuItem() > 1; }));
    ASSERT_NO_FATAL_FAILURE(choose(editor()->getMenuPick(), C));
    ASSERT_TRUE(pickShown());
    press(KEY_SOFT1);
    ASSERT_TRUE(pickShown());
    press(KEY_SOFT1);
    ASSERT_TRUE(setShown());
    press(KEY_SOFT1);
    ASSERT_TRUE(listShown());
    ASSERT_EQ(floorOf(0).getSuuEne(), 2);
    ASSERT_EQ(floorOf(1).getSuuItem(), 1);
    ASSERT_EQ(floorOf(1).getItem(0).getSuuEne(), 1);

    // Test play of kind 0 enters floor 1; the stairs lead back to the gate.
    Editor* kept = Main::editor.get();
    mainEntry(2);
    ASSERT_TRUE(mainShown());
    press(KEY_ENTER);
    ASSERT_TRUE(closed());
    EXPECT_EQ(resultToScript(), 0);
    ASSERT_TRUE(until([] { return Main::nowMap == -1 && test::FieldPlay::phase() >= 0; }));
    EXPECT_EQ(Main::getVal(SceneField::VAL_FLOOR), 0);
    EXPECT_EQ(model().modeTest, 0);
    ASSERT_NO_FATAL_FAILURE(backToKeeper());
    ASSERT_EQ(Main::editor.get(), kept);

    // Talking again resumes at the floor list on floor 1; leaving asks; the upload sends the form.
    talk();
    ASSERT_TRUE(listShown());
    EXPECT_EQ(editor()->getMenuList()->getPos(), 0);
    EXPECT_EQ(Main::floorPaint, &floorOf(0));
    press(KEY_SOFT1);
    ASSERT_TRUE(countShown());
    press(KEY_SOFT1);
    ASSERT_TRUE(asking(Game::getString("edcnf0")));
    answer(1);
    chooseCount(2);
    mainEntry(3);
    ASSERT_TRUE(asking(Game::getString("edcnf2")));
    answer(0);
    ASSERT_TRUE(closed());
    EXPECT_EQ(resultToScript(), 0);
    ASSERT_EQ(sent(SEND).size(), 1u);
    const auto form = sent(SEND)[0];
    using Strs = std::vector<std::string>;
    EXPECT_EQ(form.values("no[]"), (Strs{"0", "1", "3"}));
    EXPECT_EQ(form.values("enes[]"), (Strs{"0,1", ""}));
    EXPECT_EQ(form.values("itms[]"), (Strs{"", "36"}));
    EXPECT_EQ(form.values("itmEnes[]"), (Strs{"3"}));
    EXPECT_EQ(form.values("w[]"), (Strs{"20", "15"}));
    EXPECT_EQ(form.values("h[]"), (Strs{"15", "15"}));
    EXPECT_EQ(form.value("suuFloor"), "2");
    EXPECT_EQ(form.value("suuItem"), "1");
    EXPECT_EQ(form.value("avgEneLv"), "10");
    EXPECT_EQ(form.value("maxItemLv"), "10");
    EXPECT_TRUE(model().isEmpty());
    EXPECT_EQ(sent(CONF).size(), 1u);
    for (const auto& t : play.driver().host().traces)
        for (const char* id : {"EDITid0", "474747"}) EXPECT_EQ(t.find(id), std::string::npos) << t;
}

}  // namespace
}  // namespace orv
