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
#include "srt/ScrAsm.h"
#include "support/TextBox.h"
#include "support/TitlePlay.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

constexpr int VAL_SEEN = 120;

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
    void talk() {
        run.loop().key(plat::key::LEFT, true);
        for (int i = 0; i < 200 && !Main::isEvent(); ++i) frames(1);
        run.loop().key(plat::key::LEFT, false);
        frames(1);
    }
    bool until(const std::function<bool()>& pred, int n = 300) {
        for (int i = 0; i < n && !pred(); ++i) frames(1);
        return pred();
    }
    static std::string left() { return Game::softLabels[0].value_or("(none)"); }
    static std::string right() { return Game::softLabels[1].value_or("(none)"); }
    static bool walking() {
        return !Main::isEvent() && SceneField::get() && SceneField::get()->getPhase() == 105;
    }
};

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
