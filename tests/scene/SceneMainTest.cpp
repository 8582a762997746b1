// The whole app from its first frame on a fresh store folder: the start screen, the title menu, the
// first-start questions, the field, the end screen and its restart, a save, and a second run that
// continues from it.
#include "scene/SceneMain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Softkey.h"
#include "SqliteStores.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "scene/ThreadSave.h"
#include "support/HostRun.h"
#include "support/LoopbackServer.h"
#include "support/MsgOnScreen.h"
#include "support/SampleData.h"
#include "support/Steps.h"
#include "support/TempDir.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

// One run of the app on the stores of a folder that outlives it.
struct App {
    // The members are built before this body runs, so `run` already exists when the pointer is
    // set, and the stores are in place before a test asks for its first frame.
    explicit App(const std::filesystem::path& dir) : stores(dir) { plat::env().stores = &stores; }
    ~App() {
        // The pointer is cleared only if it is still this App's own, so stores published by
        // someone else stay. The body runs before the members go, so the environment has let go of
        // the stores before they are destroyed.
        if (plat::env().stores == &stores) plat::env().stores = nullptr;
    }
    void press(int code) { test::press(run, code); }
    bool until(const std::function<bool()>& pred, int frames = 600) { return test::until(run, pred, frames); }
    // The cast is unchecked and the pointer is dereferenced, so the title scene must exist. Waits
    // that begin on the first frames test Main::snMain themselves before calling this.
    SceneMain& title() { return static_cast<SceneMain&>(*Main::snMain); }
    // The title waits in phase ph with nothing over it.
    bool at(int ph) {
        // The scene count separates the title alone from the title with another scene over it: the
        // wait for the load screen further down expects 2. The phase alone would not tell them
        // apart. Bamen::isPause() makes sure the title has stopped to wait.
        return until([&] { return Bamen::getSuuNow() == 1 && title().getPhase() == ph && Bamen::isPause(); });
    }
    static std::string shown() { return test::shown(); }
    // Reads the waited-on message to its end.
    void read() {
        // Stops as soon as nothing waits or the text is gone, so no surplus Enter reaches the next
        // screen. The cap of 30 presses keeps a message that never closes from hanging the test.
        for (int i = 0; i < 30 && Bamen::isPause() && !shown().empty(); ++i) press(plat::key::ENTER);
    }
    void shot(const std::string& name) {
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on with
        // its next line.
        ASSERT_TRUE(run.loop().writeScreenPng((::testing::TempDir() + name).c_str()));
    }
    // Lets the fresh menu take keys (one frame with none held).
    void settle() { run.to(run.frameNo() + 1); }
    // The name entry's thread while the title runs it.
    ThreadName* naming() {
        // Null means the name entry is not running: there is no sub scene, another scene is
        // current, or the sub scene carries a different thread, which the dynamic_cast turns into
        // null. It is looked up on each call, so no caller keeps a pointer to a finished thread.
        SceneThread* s = title().getSub();
        return s && Bamen::getNowScene() == s ? dynamic_cast<ThreadName*>(s->thread.get()) : nullptr;
    }
    // The name entry waits on one of its menus, ready for keys.
    bool nameMenu() {
        // naming() is tested before its menu is read, on each frame anew. On a timeout it returns
        // false without the extra frame, and the caller's ASSERT stops the test there.
        if (!until([&] { return naming() && naming()->getMenu() && Bamen::isPause(); })) return false;
        settle();
        return true;
    }
    bool readTo(const std::string& text, const std::function<bool()>& pred) {
        return test::readMessageTo(run, text, pred);
    }
    void type(const std::string& text) { test::typeInBox(run, text); }
    // The second comparison rules out the case in which both pointers are null, which would
    // otherwise count as being in the field.
    static bool inField() {
        return Bamen::getNowScene() == SceneField::get() && SceneField::get() != nullptr;
    }
    // Quits play through the field's main menu, declining a save on quitting.
    void quitField() {
        press(plat::key::F1);
        // The scene comparison comes first, so the phase is read only once the field's menu is the
        // current scene. The keys below count rows from where the cursor opens, so they must wait
        // for phase 10.
        ASSERT_TRUE(until([] {
            return Bamen::getNowScene() == SceneField::getMenu() && SceneField::getMenu()->getPhase() == 10;
        }));
        settle();
        // Quit, above Save at the foot of the list; its question opens on Back.
        press(plat::key::UP);
        // Counted from the top row, the first UP wraps round to the foot of the list and the
        // second climbs one row to Quit.
        press(plat::key::UP);
        press(plat::key::ENTER);
        settle();
        // Enter alone would take Back, so UP moves to the other answer first.
        press(plat::key::UP);
        press(plat::key::ENTER);
        settle();
        // The question about saving may not come up. The two keys are sent only when its menu
        // exists, as they would otherwise land on whatever screen follows. RIGHT moves to the
        // answer that declines.
        if (SceneThread::getMenuConfirm()) {
            press(plat::key::RIGHT);
            press(plat::key::ENTER);
        }
    }

    // Declared before `run`, so it is built first and destroyed last: the host run never outlives
    // the stores it works on.
    plat::SqliteStores stores;
    test::HostRun run;
};

// Two App blocks share one folder. The first plays from the first start to a save and a restart,
// the second continues from that save. Each step leaves the screen the next one needs, so a key
// added or dropped shifts everything after it.
TEST(SceneMain, FirstStartNewGameFieldEndScreenRestartThenASaveThatTheNextRunContinues) {
    ASSERT_TRUE(test::installText());
    test::TempDir dir;
    // Declared outside both blocks: filled in the first run just after the save, compared in the
    // second after loading.
    int savedMap = -1, savedX = -1, savedY = -1;
    {
        App app(dir.path());
        // Set before the first frames run. The layout hint awaited later, in phase 608, depends on
        // this size.
        app.run.loop().stage().setSize(480, 800);  // a phone, not a tablet
        app.run.toIdle();
        EXPECT_TRUE(app.title().isFirst());
        EXPECT_EQ(Game::softLabels[0], std::optional<std::string>(Game::getString("kaishi")));
        EXPECT_EQ(Game::softLabels[1], std::optional<std::string>(Game::getString("end")));
        app.shot("title-start.png");
        app.press(plat::key::ENTER);
        // Phase 123 is the menu of two rows shown while there is no save. With a save the title
        // waits in phase 132 instead, with three rows.
        ASSERT_TRUE(app.at(123));
        EXPECT_EQ(SceneMain::menu->getSuuItem(), 2);
        app.shot("title-menu.png");
        app.settle();
        app.press(plat::key::ENTER);  // "newgame"

        // Sound: yes; then the look and the name of the player.
        ASSERT_TRUE(app.at(502));
        EXPECT_EQ(App::shown(), Game::getString("soundex"));
        // Kept to check that the name entry, which brings soft keys of its own, leaves as many
        // behind as it found.
        const int softs = Softkey::getSuu();
        app.settle();
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.nameMenu());
        EXPECT_TRUE(Main::flgSound);
        // The name and the look have defaults before anything is chosen: the text "nmmst" and look
        // 9.
        EXPECT_EQ(Main::playerNm, Game::getString("nmmst"));
        EXPECT_EQ(Main::playerChr, 9);
        app.shot("title-setup.png");
        app.press(plat::key::ENTER);  // "nmfs0": the grid
        ASSERT_TRUE(app.nameMenu());
        // The grid opens on the look now in use, so the moves below start from 9.
        EXPECT_EQ(app.naming()->getMenu()->getPos(), 9);
        app.shot("title-looks.png");
        app.press(plat::key::RIGHT);
        app.press(plat::key::DOWN);
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.nameMenu());
        // A row of the grid holds 8 looks: RIGHT goes from 9 to 10, DOWN adds 8 and gives 18.
        EXPECT_EQ(Main::playerChr, 18);
        app.press(plat::key::DOWN);
        app.press(plat::key::ENTER);  // "nmfs1": the text box over the entry panel
        ASSERT_TRUE(app.until([] { return Game::isInput && Bamen::isPause(); }));
        EXPECT_EQ(Game::getMoji(), Game::getString("nmmst"));
        app.shot("title-name.png");
        // Two spaces in front and an ideographic space (U+3000, three bytes in UTF-8) behind. The
        // question that follows must name plain "Kai", so both kinds are trimmed.
        app.type("  Kai\xE3\x80\x80");
        ASSERT_TRUE(app.readTo(Game::getString("cnfokit", {"Kai"}),
                               [&] { return app.naming() && app.naming()->getMenu(); }));
        ASSERT_TRUE(app.nameMenu());
        EXPECT_EQ(app.naming()->getMenu()->getPos(), 1);  // on "iie"
        // The question opens on the declining row, so Enter alone would refuse the name; UP is
        // needed to accept it.
        app.press(plat::key::UP);
        app.press(plat::key::ENTER);  // "yes"
        ASSERT_TRUE(app.nameMenu());
        EXPECT_EQ(Main::playerNm, "Kai");
        app.press(plat::key::DOWN);
        app.press(plat::key::ENTER);  // "kettei"
        // The last question opens on its accepting answer, which is why a single Enter is enough
        // here, unlike the question about the name.
        ASSERT_TRUE(app.until([] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }));
        EXPECT_EQ(App::shown(), Game::getString("cnfok"));
        app.settle();
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.at(604));
        EXPECT_EQ(Softkey::getSuu(), softs);
        // The difficulty: its explanation, a line for the heading and for each choice, then row 2,
        // declined once, then confirmed.
        ASSERT_TRUE(app.at(604));
        // The lines are read from the pixels of the screen, so the test waits for the message's
        // cursor first. A picture taken while the text is still appearing could miss lines.
        ASSERT_TRUE(app.until([] { return SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown(); }));
        {
            // Four lines are expected, the heading and three choices. The last one is only
            // counted; the first three are compared with their text.
            const auto lines = test::msgLines(Main::game->getGrp()->getBitmapData(), *SceneEvent::sprMsg);
            // A missing table entry gives an empty name instead of an access to an empty optional.
            auto nm = [](int k) { return Game::getStrAry("NM_EASY", k).value_or(""); };
            JGraphics* grp = Main::game->getGrp();
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_TRUE(test::lineIs(lines[0], *SceneEvent::sprMsg, grp, Game::getString("muzuhead")));
            EXPECT_TRUE(test::lineIs(lines[1], *SceneEvent::sprMsg, grp,
                                     " " + nm(0) + ":" + Game::getString("muzu0ex2")));
            EXPECT_TRUE(test::lineIs(lines[2], *SceneEvent::sprMsg, grp,
                                     " " + nm(1) + ":" + Game::getString("muzu1ex2")));
            app.shot("title-difficulty.png");
        }
        // Both rounds pick the same row. Round 0 declines, which leads back to the explanation in
        // phase 604, and round 1 confirms and goes on.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(app.at(604)) << round;
            app.read();
            ASSERT_TRUE(app.at(605)) << round;
            EXPECT_EQ(SceneMain::menu->getSuuItem(), 4);
            app.settle();
            app.press(plat::key::DOWN);
            app.press(plat::key::DOWN);
            app.press(plat::key::ENTER);
            ASSERT_TRUE(app.at(607)) << round;
            ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
            // The confirmation opens on row 1, the declining one. Round 0 just presses Enter on
            // it; round 1 moves LEFT to row 0 first.
            EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 1);
            app.settle();
            if (round == 1) app.press(plat::key::LEFT);
            app.press(plat::key::ENTER);
        }
        ASSERT_TRUE(app.at(608));  // the layout hint on a phone
        EXPECT_EQ(App::shown(), Game::getString("mukiex"));
        // Two DOWNs from row 0 choose row 2, and that row number is the difficulty stored.
        EXPECT_EQ(Main::easyHard, 2);
        app.read();
        ASSERT_TRUE(app.until(App::inField));
        app.run.to(app.run.frameNo() + 30);
        EXPECT_EQ(SceneField::getNoMap(), Main::nowMap);
        app.shot("title-field.png");

        // A save from the field through the save screen (mode 4, no slot yet: the list).
        auto host = std::make_shared<SceneThread>();
        // The thread gets a raw pointer to its host while the host shares the thread, so the host
        // is made first. The mode is set before the host starts. `host` is held until the end of
        // the block because its result is read after the save screen has closed.
        auto th = std::make_shared<ThreadSave>(host.get());
        th->init(4);
        host->init(th);
        host->start();
        ASSERT_TRUE(app.until([&] { return th->getMenu() && Bamen::isPause(); }));
        app.settle();
        // Enter takes the row the list opens on. That is the first slot, the one the second run
        // looks up as infSave[0].
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.until([] { return App::shown() == Game::getString("svok"); }));
        app.read();
        ASSERT_TRUE(app.until(App::inField));
        EXPECT_EQ(host->getResult(), 1);
        // Read while the field still stands: after quitting, chrControl is null and the position
        // can no longer be asked for.
        savedMap = SceneField::getNoMap();
        savedX = SceneField::chrControl->getMapX();
        savedY = SceneField::chrControl->getMapY();

        // Back from the field: the end screen; HELP opens the support page and stays.
        app.quitField();
        ASSERT_TRUE(app.at(622));
        EXPECT_EQ(SceneField::chrControl, nullptr);
        EXPECT_EQ(Game::softLabels[1], std::optional<std::string>("HELP"));
        // HELP must leave the phase at 622 and hand the host loop exactly one link.
        app.press(plat::key::F2);
        ASSERT_TRUE(app.at(622));
        ASSERT_EQ(app.run.loop().links().size(), 1u);
        app.shot("title-end.png");
        app.settle();
        app.press(plat::key::ENTER);  // "restart"
        // Restarting leads to the start screen again, not straight to the menu. isFirst() was true
        // there at the beginning of this run and is false now.
        ASSERT_TRUE(app.at(78));
        EXPECT_FALSE(app.title().isFirst());
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.at(132));  // a save now exists
    }
    {
        // The first App was destroyed at the closing brace above, so its stores are gone before
        // new ones open on the same folder.
        App app(dir.path());
        app.run.toIdle();
        EXPECT_FALSE(app.title().isFirst());
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.at(132));
        EXPECT_EQ(SceneMain::menu->getSuuItem(), 3);
        // The cursor already stands on the middle row, so Enter alone continues.
        EXPECT_EQ(SceneMain::menu->getPos(), 1);  // "continue"
        app.settle();
        app.press(plat::key::ENTER);
        // The title and the load screen over it make a scene count of 2. The empty text makes sure
        // that no message covers the list when the keys arrive.
        ASSERT_TRUE(
            app.until([] { return Bamen::getSuuNow() == 2 && Bamen::isPause() && App::shown().empty(); }));
        const SaveInf& row = Main::infSave[0];
        EXPECT_TRUE(row.umu);
        EXPECT_EQ(row.cntlChrNm, "Kai");
        EXPECT_EQ(row.cntlChr, 18);
        EXPECT_EQ(row.mapNo, savedMap);
        // Only a lower bound, since the exact time depends on how many frames the first run took.
        EXPECT_GT(row.playTime, 0);
        app.shot("title-load.png");
        app.settle();
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.until([] { return App::shown() == Game::getString("loaded"); }));
        app.read();
        ASSERT_TRUE(app.until(App::inField));
        // The load must bring back the map and the position noted right after saving, and the
        // difficulty chosen in the first run.
        EXPECT_EQ(Main::nowMap, savedMap);
        EXPECT_EQ(Main::nowPosX, savedX);
        EXPECT_EQ(Main::nowPosY, savedY);
        EXPECT_EQ(Main::easyHard, 2);
    }
}

// F2 on the start screen must not end the app by itself; the exit is requested only by F1 on the
// end screen.
TEST(SceneMain, StartScreenEndKeyLeadsToTheEndScreenWhoseLeftKeyEndsTheApp) {
    ASSERT_TRUE(test::installText());
    test::TempDir dir;
    App app(dir.path());
    app.run.toIdle();
    app.press(plat::key::F2);  // "end" on the start screen
    ASSERT_TRUE(app.at(622));
    EXPECT_FALSE(app.run.loop().app().exitRequested());
    EXPECT_TRUE(app.run.host().isBackActive());
    // On the start screen this label belongs to index 1 and F2. Here it has moved to index 0 and
    // F1.
    EXPECT_EQ(Game::softLabels[0], std::optional<std::string>(Game::getString("end")));
    app.press(plat::key::F1);
    EXPECT_TRUE(app.run.loop().app().exitRequested());
}

// Several ways through the first-start menu, one after another in a single App: a take-over given
// up, a setup left with Back, and a setup put off until later. The first two must end in phase 123
// again, from which the next one starts.
TEST(SceneMain, TakeOverFailureAndNameEntryBackReturnToTheTitleMenuAndLaterLeavesTheNameEmpty) {
    ASSERT_TRUE(test::installText());
    test::TempDir dir;
    App app(dir.path());
    app.run.toIdle();
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.at(123));
    app.settle();
    app.press(plat::key::DOWN);
    app.press(plat::key::ENTER);  // "netkara": an empty code, then "cnslinput"
    ASSERT_TRUE(app.until([] { return Game::isInput && Bamen::isPause(); }));
    // Nothing has been typed, so this sends an empty code.
    app.press(plat::key::ENTER);
    ASSERT_TRUE(
        app.until([] { return App::shown() == Game::getString("errinput", {9}) && Bamen::isPause(); }));
    // The sub scene holds the thread; this is only a view of it, used while the take-over screen
    // is up and not after the title has returned.
    auto* net = dynamic_cast<ThreadNet*>(app.title().getSub()->thread.get());
    ASSERT_NE(net, nullptr);
    // Enter turns the message's pages, and the loop stops at the first sign of the menu, as one
    // more Enter would choose a row in it. The short wait of 10 frames may fail; its result is
    // left unused because the loop condition tests again.
    for (int i = 0; i < 10 && !net->getMenu(); ++i) {
        app.press(plat::key::ENTER);
        app.until([&] { return net->getMenu() != nullptr; }, 10);
    }
    ASSERT_TRUE(app.until([&] { return net->getMenu() && Bamen::isPause(); }));
    app.settle();
    // The row below the first gives up the take-over.
    app.press(plat::key::DOWN);
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.at(123));
    EXPECT_FALSE(SceneMain::flgNetData);

    // The menu opens on its first row again, although the second was chosen before.
    EXPECT_EQ(SceneMain::menu->getPos(), 0);
    app.settle();
    app.press(plat::key::ENTER);  // "newgame"
    ASSERT_TRUE(app.at(502));
    app.settle();
    app.press(plat::key::DOWN);
    app.press(plat::key::ENTER);  // no sound
    ASSERT_TRUE(app.nameMenu());
    // Going back drops the default name that the entry had filled in, while the answer about sound
    // stays.
    app.press(plat::key::F1);  // back from the setup
    ASSERT_TRUE(app.at(123));  // the title again
    EXPECT_FALSE(Main::flgSound);
    EXPECT_TRUE(Main::playerNm.empty());

    // Overwritten by hand, so that the 9 checked at the end must have been set by the new setup
    // and cannot be left from the one before.
    Main::playerChr = -1;
    app.settle();
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.at(502));  // still a first start: asked again
    app.settle();
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.nameMenu());
    app.press(plat::key::F2);  // "nmfs2", later
    ASSERT_TRUE(app.at(604));  // on to the difficulty with no name
    EXPECT_TRUE(Main::playerNm.empty());
    EXPECT_EQ(Main::playerChr, 9);
}

// "Take over data" with nothing listening: the failure's message stands on a screen without the
// loading bar, and giving up brings the title menu back.
TEST(SceneMain, AFailedTakeOverLeavesNoLoadingBarBehind) {
    ASSERT_TRUE(test::installText());
    test::TempDir dir;
    App app(dir.path());
    app.run.toIdle();
    // A port on the local machine that nobody listens on makes the connection fail without any
    // outside network. The address is static and would reach later tests, so the last line of the
    // test sets it back.
    Main::URL_CURRENT = "http://127.0.0.1:" + std::to_string(test::LoopbackServer::closedPort()) + "/";
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.at(123));
    app.settle();
    app.press(plat::key::DOWN);
    app.press(plat::key::ENTER);  // "netkara"
    ASSERT_TRUE(app.until([] { return Game::isInput && Bamen::isPause(); }));
    app.type("abcDEF1234");
    app.press(plat::key::ENTER);
    // The transfer fails in real time.
    for (int i = 0; i < 3000 && !(App::shown() == Game::getString("errhs2") && Bamen::isPause()); ++i) {
        // The connection runs on the real clock, not on the frame count, so each round plays one
        // frame and then sleeps a millisecond, for 3000 rounds at most.
        app.settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop can also end at its cap, so the message is checked once more before anything builds
    // on it.
    ASSERT_EQ(App::shown(), Game::getString("errhs2"));
    app.settle();
    app.shot("takeover-failed.png");
    const plat::Bitmap& scr = Main::game->getGrp()->getBitmapData();
    // Counts the pixels in the bar's colour over the top 20 rows at full width. The mask drops the
    // alpha byte, so only red, green and blue are compared.
    int bar = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < Game::SCR_W; ++x)
            if ((scr.getPixel(x, y) & 0xFFFFFF) == static_cast<uint32_t>(JGraphics::AQUA)) ++bar;
    EXPECT_EQ(bar, 0) << "the loading bar's band was left on the screen";
    auto* net = dynamic_cast<ThreadNet*>(app.title().getSub()->thread.get());
    ASSERT_NE(net, nullptr);
    // As in the test above, Enter is pressed only until the menu appears, so that none of the
    // presses chooses in it.
    for (int i = 0; i < 10 && !net->getMenu(); ++i) {
        app.press(plat::key::ENTER);
        app.until([&] { return net->getMenu() != nullptr; }, 10);
    }
    ASSERT_TRUE(app.until([&] { return net->getMenu() && Bamen::isPause(); }));
    app.settle();
    app.press(plat::key::DOWN);
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.at(123));
    Main::URL_CURRENT = build::URL_CURRENT;
}

TEST(SceneMain, DecliningTheSavedLayoutTurnsItPortraitAndSkipsTheSecondQuestion) {
    ASSERT_TRUE(test::installText());
    test::TempDir dir;
    {
        // This store lives in a block of its own, so it is closed before the App opens the same
        // folder.
        plat::SqliteStores st(dir.path());
        auto so = st.open(Game::SAVE_PATH, "config");
        so->set("existConfig", true);
        so->set("ptnHaichi", 2);
        so->set("skipConfPtn", false);
        // Anything but WRITTEN would let the App start without the saved layout, and the question
        // would then fail to appear for the wrong reason.
        ASSERT_EQ(st.flush(*so), plat::Stores::WRITTEN);
    }
    App app(dir.path());
    // The question interrupts the start-up, so the test waits for its phase instead of for the
    // idle start screen.
    ASSERT_TRUE(app.at(61));
    EXPECT_EQ(App::shown(), Game::getString("mukiCnf0"));
    EXPECT_EQ(Main::ptnHaichi, 2);
    app.settle();
    app.press(plat::key::RIGHT);
    app.press(plat::key::ENTER);  // "iie"
    app.run.toIdle(app.run.frameNo());
    // Declining turns the loaded value 2 into 6 and leaves skipConfPtn as it was stored. The stage
    // ends up taller than wide.
    EXPECT_EQ(Main::ptnHaichi, 6);
    EXPECT_FALSE(Main::skipConfPtn);
    EXPECT_EQ(app.run.loop().stage().stageWidth() < app.run.loop().stage().stageHeight(), true);
}

TEST(SceneMain, WithoutTheAnimationTableRetryRunsTheWholeStartUpAgainWithTheStringsReadAnew) {
    ASSERT_TRUE(test::installText());
    test::TempDir dir;
    App app(dir.path());
    // The null test must come first, as title() dereferences the scene. The start-up gets 2000
    // frames instead of the usual 600.
    ASSERT_TRUE(app.until([&] { return Main::snMain && app.title().getPhase() >= 75; }, 2000));
    // Emptied by hand while the start-up is still under way; the question awaited next is the
    // app's answer to the empty table.
    Main::INF_BTL_ANM.clear();
    ASSERT_TRUE(app.until([] { return SceneThread::getMenuConfirm() != nullptr; }));
    // The question on two lines.
    EXPECT_EQ(App::shown().find("Memory Error!"), 0u);
    // One more frame, so that the message is on the bitmap before its lines are read.
    app.run.to(app.run.frameNo() + 1);
    const auto lines = test::msgLines(Main::game->getGrp()->getBitmapData(), *SceneEvent::sprMsg);
    app.shot("title-memory-error.png");
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(test::lineIs(lines[0], *SceneEvent::sprMsg, Main::game->getGrp(), "Memory Error!"));
    EXPECT_TRUE(test::lineIs(lines[1], *SceneEvent::sprMsg, Main::game->getGrp(), "Do you retry?"));
    // Kept for the comparison after the retry: a different value there shows that the strings were
    // loaded anew and not reused.
    auto strings = Game::xmlStrings;
    app.settle();
    app.press(plat::key::ENTER);  // "Retry"
    // Either sign will do, the phase back at 0 or the strings dropped, whichever is seen first.
    // Waiting for idle without it could pass before the restart has begun.
    ASSERT_TRUE(app.until([&] { return app.title().getPhase() == 0 || !Game::xmlStrings; }));
    app.run.toIdle(app.run.frameNo());
    EXPECT_NE(Game::xmlStrings, strings);
    EXPECT_TRUE(Game::isLoadedStrings());
    // The table emptied above is filled again, so the retry repeats the loading as well.
    EXPECT_FALSE(Main::INF_BTL_ANM.empty());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The start-up must stop with a message that names the missing map, and the field scene must not
// be created.
TEST(SceneMain, AMissingDungeonGateIsADataErrorAtStartUp) {
    ASSERT_TRUE(test::installText());
    test::TempDir dir;
    App app(dir.path());
    ASSERT_TRUE(app.until([&] { return Main::snMain && app.title().getPhase() >= 75; }, 2000));
    // Guards the index used next. It also shows that the map table is already loaded by phase 75.
    ASSERT_GT(Main::mapdt.size(), 67u);
    // Empties the one entry and leaves the table's size alone, so the maps after it keep their
    // numbers.
    Main::mapdt[67].reset();
    ASSERT_TRUE(app.until([] { return Main::msgErr.find("map 67") != std::string::npos; }));
    EXPECT_EQ(SceneMain::snField, nullptr);
}

}  // namespace
}  // namespace orv
