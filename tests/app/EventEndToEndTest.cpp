// Events that hand over to other screens, soft keys and the end of play, in the whole app run
// headless from the title: the cottage keeper's page is given a script of the test's own, and the
// player walks into him with keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Bamen.h"
#include "EvePtn.h"
#include "Event.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneShop.h"
#include "srt/ScrAsm.h"
#include "support/Steps.h"
#include "support/TextBox.h"
#include "support/TitlePlay.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

constexpr int VAL_SEEN = 140;

struct EventEndToEnd : test::TitlePlay {
    void SetUp() override {
        test::TitlePlay::SetUp();
        if (HasFatalFailure()) return;
        play();
        ASSERT_EQ(Main::nowMap, 5);
    }
    // The cottage keeper's first page runs src from now on.
    static void keeperRuns(const std::string& src) {
        Map& map = *SceneField::getMap();
        EvePtn* p = map.getEvent(2, 20)->getOwnPtn(0);
        ASSERT_NE(p, nullptr);
        p->setSrt(std::make_shared<const plat::ByteArray>(
            ScrAsm::assemble(src, "test.txt", [](const std::string&) { return std::nullopt; })));
        map.getChr(2, 20)->initPtn(0, p);
    }
    // Walks left into the keeper from the start tile until his event has started.
    void talk() { walkIntoEvent(plat::key::LEFT); }
    static std::string left() { return Game::softLabels[0].value_or("(none)"); }
    static std::string right() { return Game::softLabels[1].value_or("(none)"); }
    // The script's choice menu waits for keys.
    static bool menuUp() {
        return SceneEvent::taskMenu && Bamen::isPause() && Bamen::getNowScene() != SceneEvent::snShop.get();
    }
    static bool shopUp() { return Bamen::getNowScene() == SceneEvent::snShop.get(); }
    // The choice of the script's menu, once play walks on.
    int chosen() {
        EXPECT_TRUE(until(walking));
        return Main::getVal(VAL_SEEN);
    }
    // Back on the field: its own pair only.
    void fieldKeys() {
        ASSERT_TRUE(until(walking));
        EXPECT_EQ(left(), Game::getString("menu"));
        EXPECT_EQ(Softkey::getSuu(), 1);
    }
    static bool walking() {
        return !Main::isEvent() && SceneField::get() && SceneField::get()->getPhase() == 105;
    }
};

// A screen opened by the event's first waiting command: the field's pair goes from under the
// screen's own, so the script menu after it has no soft keys and a soft key does not close it.
TEST_F(EventEndToEnd, AScreenOpenedFirstLeavesNoFieldSoftKeysForTheRestOfTheEvent) {
    keeperRuns("    SHOP 0 0 2 10\n    MENU 0 \"A\" \"B\"\n    VAL_SET 140 var 0\n");
    talk();
    ASSERT_TRUE(until(shopUp));
    for (int i = 0; i < 20 && shopUp(); ++i) {
        press(plat::key::F1);
        frames(3);
    }
    ASSERT_TRUE(until(menuUp));
    frames(1);
    EXPECT_EQ(left(), "(none)");
    EXPECT_EQ(right(), "(none)");
    shot("event_menu_after_shop.png");
    press(plat::key::F1);
    frames(5);
    EXPECT_TRUE(menuUp());
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    EXPECT_EQ(chosen(), 1);
    fieldKeys();
}

// A pair the script pushes before its first yield is the menu's: its labels on the pad, its right
// key gives -2; the field's pair comes back after the event.
TEST_F(EventEndToEnd, ASoftKeyPairPushedBeforeTheFirstYieldServesTheMenu) {
    keeperRuns("    SOFT \"Yes\" \"No\"\n    MENU 0 \"A\" \"B\"\n    VAL_SET 140 var 0\n");
    talk();
    ASSERT_TRUE(until(menuUp));
    frames(1);
    EXPECT_EQ(left(), "Yes");
    EXPECT_EQ(right(), "No");
    press(plat::key::F2);
    EXPECT_EQ(chosen(), -2);
    fieldKeys();
}

// A pair no menu takes goes with the event, whether it ends at once or after a text; the next
// event's menu then answers its own keys.
TEST_F(EventEndToEnd, ASoftKeyPairNoMenuTakesEndsWithTheEvent) {
    keeperRuns("    SOFT \"Yes\" \"No\"\n    VAL_SET 140 5\n");
    talk();
    EXPECT_EQ(chosen(), 5);
    fieldKeys();
    EXPECT_EQ(right(), "(none)");
    keeperRuns("    SOFT \"Yes\" \"No\"\n    TEXT \"Hello\"\n    VAL_SET 140 6\n");
    run.loop().key(plat::key::RIGHT, true);
    frames(1);
    run.loop().key(plat::key::RIGHT, false);
    frames(10);
    talk();
    ASSERT_TRUE(until([] { return Bamen::isPause() && test::shownMessage() == "Hello"; }));
    frames(5);
    press(plat::key::ENTER);
    EXPECT_EQ(chosen(), 6);
    fieldKeys();
    keeperRuns("    SHOP 0 0 2 10\n    MENU 0 \"A\" \"B\"\n    VAL_SET 140 var 0\n");
    run.loop().key(plat::key::RIGHT, true);
    frames(1);
    run.loop().key(plat::key::RIGHT, false);
    frames(10);
    talk();
    ASSERT_TRUE(until(shopUp));
    for (int i = 0; i < 20 && shopUp(); ++i) {
        press(plat::key::F1);
        frames(3);
    }
    ASSERT_TRUE(until(menuUp));
    frames(1);
    press(plat::key::ENTER);
    EXPECT_EQ(chosen(), 0);
    fieldKeys();
}

// The end of play right after a call (in the event's first step, or after a text): the called
// script never runs, and every level ends.
struct EventEnd : EventEndToEnd, ::testing::WithParamInterface<const char*> {};

TEST_P(EventEnd, TheEndOfPlayRightAfterACallEndsTheCalledScriptUnread) {
    keeperRuns(GetParam());
    talk();
    if (test::shownMessage() == "Read me") {
        ASSERT_TRUE(until([] { return Bamen::isPause() && !test::shownMessage().empty(); }));
        frames(5);
        press(plat::key::ENTER);
    }
    auto endScreen = [] { return Bamen::getSuuNow() == 1 && Main::snMain->getPhase() == 622; };
    bool texts = false;
    for (int i = 0; i < 300 && !endScreen(); ++i) {
        texts |= !test::shownMessage().empty();
        frames(1);
    }
    EXPECT_FALSE(texts) << test::shownMessage();
    EXPECT_EQ(Main::getItem(2), 0);  // the chest's antidote
    ASSERT_TRUE(endScreen());
    EXPECT_EQ(left(), Game::getString("end"));
    EXPECT_EQ(right(), "HELP");
}

INSTANTIATE_TEST_SUITE_P(Calls, EventEnd,
                         ::testing::Values("    SCRIPT 2 21\n    END_GAME\n",
                                           "    TEXT \"Read me\"\n    SCRIPT 2 21\n    END_GAME\n"));

}  // namespace
}  // namespace orv
