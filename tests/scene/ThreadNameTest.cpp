// Name entry on the headless app: typed text and keys into the platform's text box, the refused
// names and their messages, the confirmation, and the look-and-name setup started as a script would.
#include "scene/ThreadName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Softkey.h"
#include "SqliteStores.h"
#include "scene/SceneThread.h"
#include "support/HostRun.h"
#include "support/Steps.h"
#include "support/TempDir.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// Each test runs ThreadName inside its own SceneThread on a complete headless app. The helpers
// press keys or type, then run frames until a predicate on the screen holds, so a test reads as a
// chain of waits and key presses. Pressing before the matching wait has succeeded would send the
// key to whatever is open at that moment.
struct Naming : ::testing::Test {
    test::TempDir dir;
    // Built from the path of dir, so dir has to be declared first; it is then also destroyed after
    // the stores.
    plat::SqliteStores stores{dir.path()};
    std::unique_ptr<test::HostRun> run;
    std::shared_ptr<SceneThread> host;
    std::shared_ptr<ThreadName> th;
    int softs = 0;

    // The stores go into the environment before the app is built. The softkey count is taken only
    // once the app is idle, as the baseline that a finished name entry must return to.
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        plat::env().stores = &stores;
        run = std::make_unique<test::HostRun>();
        run->toIdle();
        softs = Softkey::getSuu();
    }
    // The scene objects are released while the app still exists. The environment pointer is
    // cleared only if it still names this fixture's stores, which are destroyed with the fixture.
    void TearDown() override {
        host.reset();
        th.reset();
        run.reset();
        if (plat::env().stores == &stores) plat::env().stores = nullptr;
    }
    // The 10 is the longest name accepted: eleven letters are refused with that number in the
    // message. Mode 0 asks for a name only, 1 is the new game setup and 2 the setup from a script.
    // With the default msg the thread shows the "nmfs" text instead.
    void start(const std::string& defo, int mode, const std::string& msg = "xxxxx") {
        th = std::make_shared<ThreadName>(defo, 10, msg);
        th->init(mode);
        host = std::make_shared<SceneThread>();
        host->init(th);
        host->start();
    }
    void step() { run->to(run->frameNo() + 1); }
    void press(int code) { test::press(*run, code); }
    bool until(const std::function<bool()>& pred) { return test::runUntil(*run, pred); }
    static std::string shown() { return test::shown(); }
    bool waiting() { return Bamen::getNowScene() == host.get() && Bamen::isPause(); }
    // The comma runs one extra frame only after the menu was found and still yields true; on a
    // timeout the result is false and no frame is added.
    bool atMenu() {
        return until([&] { return waiting() && th->getMenu(); }) && (step(), true);
    }
    bool atBox() {
        return until([&] { return waiting() && Game::isInput; });
    }
    // Waits for the host to leave the screen as well as for the thread to end, so that the result
    // and softkey checks see the finished state.
    bool ended() {
        return until([&] { return th->isEnded() && Bamen::getNowScene() != host.get(); });
    }
    bool readTo(const std::string& text, const std::function<bool()>& pred) {
        return test::readMessageTo(*run, text, pred);
    }
    void type(const std::string& text) { test::typeInBox(*run, text); }
};

TEST_F(Naming, RefusedNamesGiveTheirMessageAndReopenTheBoxWithTheName) {
    struct Case {
        std::string defo, trimmed, msg;
    };
    const std::string emoji = "abcdefghi\xF0\x9F\x98\x80";  // nine letters and one pair: 11 units
    for (const Case& c : {
             // Trimming comes before the checks: two spaces, a full-width space and another space
             // count as an empty name. Length is counted in UTF-16 units, so the emoji name has
             // ten characters but 11 units and is too long. A refused backslash is reported as a
             // full-width yen sign.
             Case{"", "", Game::getString("errinput", {"1"})},
             Case{"  \xE3\x80\x80 ", "", Game::getString("errinput", {"1"})},
             Case{"abcdefghijk", "abcdefghijk", Game::getString("pwerr0", {10})},
             Case{emoji, emoji, Game::getString("pwerr0", {10})},
             Case{" a&b", "a&b", Game::getString("pwerr1", {"&"})},
             Case{"a\\b", "a\\b", Game::getString("pwerr1", {"\xEF\xBF\xA5"})},
             Case{"\xEF\xBD\xB1", "\xEF\xBD\xB1", Game::getString("pwerr1", {"\xEF\xBD\xB1"})},
             Case{"a<b?", "a<b?", Game::getString("pwerr1", {"<"})},
         }) {
        start(c.defo, 0);
        ASSERT_TRUE(atBox()) << c.defo;
        // The box opens with the default exactly as given; only after the refusal does it hold the
        // trimmed form.
        EXPECT_EQ(Game::getMoji(), c.defo);
        EXPECT_EQ(Main::noItmPaint, 10);
        press(plat::key::ENTER);
        ASSERT_TRUE(readTo(c.msg, [&] { return Game::isInput; })) << c.defo;
        EXPECT_EQ(Game::getMoji(), c.trimmed) << c.defo;
        EXPECT_EQ(ThreadName::getNm(), c.trimmed);
        // Out through a valid name and "cnslinput": the screen ends with 0.
        type("Kai");
        ASSERT_TRUE(readTo(Game::getString("cnfokit", {"Kai"}), [&] { return th->getMenu() != nullptr; }));
        ASSERT_TRUE(atMenu());
        // The confirmation's cursor starts on row 1 of three, so one step down reaches
        // "cnslinput".
        press(plat::key::DOWN);
        press(plat::key::ENTER);
        ASSERT_TRUE(ended()) << c.defo;
        EXPECT_EQ(host->getResult(), 0);
        EXPECT_EQ(Softkey::getSuu(), softs);
        EXPECT_EQ(Main::playerNm, "");
    }
}

TEST_F(Naming, TypedNameIsTrimmedAndConfirmedFromTheRowsWhoseCursorStartsOnNo) {
    start("Old", 0);
    EXPECT_EQ(ThreadName::msg, Game::getString("nmfs"));
    ASSERT_TRUE(atBox());
    // Typing replaces "Old" and also submits the box, which is why no ENTER follows here.
    type("  Kai\xE3\x80\x80");
    ASSERT_TRUE(readTo(Game::getString("cnfokit", {"Kai"}), [&] { return th->getMenu() != nullptr; }));
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(th->getMenu()->getSuuItem(), 3);
    EXPECT_EQ(th->getMenu()->getPos(), 1);
    EXPECT_EQ(shown(), Game::getString("cnfokit", {"Kai"}));
    EXPECT_EQ(Game::softLabels[0], std::nullopt);
    EXPECT_EQ(Game::softLabels[1], std::nullopt);
    press(plat::key::ENTER);  // "iie": the box again, holding the name
    ASSERT_TRUE(atBox());
    EXPECT_EQ(Game::getMoji(), "Kai");
    press(plat::key::ENTER);
    ASSERT_TRUE(readTo(Game::getString("cnfokit", {"Kai"}), [&] { return th->getMenu() != nullptr; }));
    ASSERT_TRUE(atMenu());
    // From row 1, "iie", one step up is the accepting row.
    press(plat::key::UP);
    press(plat::key::ENTER);
    ASSERT_TRUE(ended());
    EXPECT_EQ(host->getResult(), 1);
    EXPECT_EQ(ThreadName::getNm(), "Kai");
    EXPECT_EQ(Main::playerNm, "");  // a companion's name: the caller applies it
    EXPECT_EQ(Softkey::getSuu(), softs);
}

TEST_F(Naming, ScriptSetupAlwaysAnswersZeroAndKeepsWhatWasChosen) {
    Main::playerNm = "Hero";
    start(Main::playerNm, 2, Game::getString("nmsjk"));
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(th->getMenu()->getSuuItem(), 2);  // no "kettei"
    EXPECT_EQ(Game::softLabels[0], std::optional<std::string>(Game::getString("modoru")));
    EXPECT_EQ(Game::softLabels[1], std::nullopt);
    // The look: the grid's cursor starts on the current one; back changes nothing.
    press(plat::key::ENTER);
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(th->getMenu()->getSuuItem(), 48);
    EXPECT_EQ(th->getMenu()->getPos(), 9);
    press(plat::key::F1);
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(Main::playerChr, 9);
    press(plat::key::ENTER);
    ASSERT_TRUE(atMenu());
    // The grid is eight cells wide: right takes 9 to 10, and down adds 8 to give 18.
    press(plat::key::RIGHT);
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(Main::playerChr, 18);
    // The name: "cnslinput" goes back to the setup; "yes" stores it at once.
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(atBox());
    EXPECT_EQ(Game::getMoji(), "Hero");
    type("Zed");
    ASSERT_TRUE(readTo(Game::getString("cnfokit", {"Zed"}), [&] { return th->getMenu() != nullptr; }));
    ASSERT_TRUE(atMenu());
    // Again from "iie" on row 1 down to "cnslinput", so the typed "Zed" must not reach playerNm.
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(th->getMenu()->getSuuItem(), 2);
    EXPECT_EQ(Main::playerNm, "Hero");
    press(plat::key::ENTER);  // the cursor stayed on "nmfs1"
    ASSERT_TRUE(atBox());
    type("Zed");
    ASSERT_TRUE(readTo(Game::getString("cnfokit", {"Zed"}), [&] { return th->getMenu() != nullptr; }));
    ASSERT_TRUE(atMenu());
    press(plat::key::UP);
    press(plat::key::ENTER);
    ASSERT_TRUE(atMenu());
    // The name is already stored here, before the setup is left, so leaving with F1 and result 0
    // does not undo it.
    EXPECT_EQ(Main::playerNm, "Zed");
    press(plat::key::F1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(host->getResult(), 0);
    EXPECT_EQ(Main::playerNm, "Zed");
    EXPECT_EQ(Main::playerChr, 18);
    EXPECT_EQ(Softkey::getSuu(), softs);
}

TEST_F(Naming, NewGameSetupAsksForALookAndANameBeforeItsConfirmation) {
    // A save from before player looks, without a name.
    Main::playerChr = -1;
    Main::playerNm = "";
    start("", 1, Game::getString("nmsjk"));
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(th->getMenu()->getSuuItem(), 3);
    EXPECT_EQ(Game::softLabels[1], std::optional<std::string>(Game::getString("nmfs2")));
    // Two steps down from row 0 reach row 2. Look and name are both missing now, and the look is
    // asked for first.
    press(plat::key::DOWN);
    press(plat::key::DOWN);
    press(plat::key::ENTER);  // "kettei"
    ASSERT_TRUE(readTo(Game::getString("nmfs3"), [&] { return waiting() && th->getMenu(); }));
    ASSERT_TRUE(atMenu());
    // The refusal left the cursor on row 2, so two steps up return to the look.
    press(plat::key::UP);
    press(plat::key::UP);
    press(plat::key::ENTER);  // the grid, on the first cell
    ASSERT_TRUE(atMenu());
    // With playerChr at -1 there is no current look to start on, so the cursor falls back to cell
    // 0 and one step right picks 1.
    EXPECT_EQ(th->getMenu()->getPos(), 0);
    press(plat::key::RIGHT);
    press(plat::key::ENTER);
    ASSERT_TRUE(atMenu());
    EXPECT_EQ(Main::playerChr, 1);
    press(plat::key::DOWN);
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(readTo(Game::getString("nmfs4"), [&] { return waiting() && th->getMenu(); }));
    ASSERT_TRUE(atMenu());
    // Set directly instead of typed: the check reads playerNm when "kettei" is pressed.
    Main::playerNm = "Ann";
    press(plat::key::ENTER);  // the cursor stayed on "kettei"
    // This confirmation belongs to SceneThread and not to the name thread's own menu, so atMenu
    // cannot wait for it and the extra frame is stepped by hand.
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }));
    EXPECT_EQ(shown(), Game::getString("cnfok"));
    step();
    // The two answers lie side by side, so right, not down, moves to "iie".
    press(plat::key::RIGHT);
    press(plat::key::ENTER);  // "iie": the setup again
    ASSERT_TRUE(atMenu());
    press(plat::key::ENTER);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }));
    step();
    // The cursor starts on the accepting answer here, unlike in the name confirmation, so ENTER
    // alone ends the setup with 1.
    press(plat::key::ENTER);
    ASSERT_TRUE(ended());
    EXPECT_EQ(host->getResult(), 1);
    EXPECT_EQ(Main::playerChr, 1);
    EXPECT_EQ(Softkey::getSuu(), softs);
}

}  // namespace
}  // namespace orv
