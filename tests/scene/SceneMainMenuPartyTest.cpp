// The main menu's party sub-menu through the real frame: formation, auto-battle modes and friends,
// and the way back that rebuilds the companion list.
#include <gtest/gtest.h>

#include <functional>

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAuto.h"
#include "scene/ThreadFormation.h"
#include "scene/ThreadFriend.h"
#include "support/MainMenuPlay.h"
#include "support/MenuOnScreen.h"
#include "support/PlayState.h"
#include "support/TextBox.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using namespace test;

// Drives the main menu's party sub-menu by key presses and checks where each choice leads and what
// remains after it closes. The tests join one or two companions, call openParty to go from the
// entry list (phase 10) to the sub-menu (phase 602), run one row, and finish in expectBack.
// openParty must come before expectBack, because it records the soft-key depth that the return is
// compared with.
struct SceneMainMenuParty : MainMenuPlay {
    int depth = 0;
    void SetUp() override {
        play.newGame();
        play.placeAt(0, 31, 30);
        // Only the companions a test joins.
        Main::initPals();
    }
    // The entry list, then the sub-menu.
    void openParty() {
        ASSERT_NO_FATAL_FAILURE(open());
        // Taken while only the entry list is open, so the soft keys pushed by the sub-menu are not
        // counted in it.
        depth = Softkey::getSuu();
        ASSERT_NO_FATAL_FAILURE(MainMenuPlay::choose(SceneMainMenu::E_PARTY));
        ASSERT_EQ(phase(), 602);
    }
    TaskMenuNormal* sub() const { return SceneMain::menu.get(); }
    void expectBack() {
        ASSERT_TRUE(until([&] { return phase() == 10; }));
        EXPECT_EQ(Softkey::getSuu(), depth);
        EXPECT_EQ(SceneMain::menu.get(), nullptr);
    }
};

TEST_F(SceneMainMenuParty, WithOneCompanionFormationIsAquaAndRefused) {
    joinPal(0, 1, 5);
    ASSERT_NO_FATAL_FAILURE(openParty());
    EXPECT_EQ(sub()->getSuuItem(), 3);
    // With a single companion the cursor starts on row 1, past the aqua row 0, so the tests below
    // reach auto-battle with Enter alone and friends with one Down.
    EXPECT_EQ(sub()->getPos(), 1);
    play.frame();
    EXPECT_GT(pixelsInCell(*SceneMain::menu.text(), 0, play.screen(), JGraphics::AQUA), 0);
    EXPECT_EQ(pixelsInCell(*SceneMain::menu.text(), 1, play.screen(), JGraphics::AQUA), 0);
    taps({KEY_UP, KEY_ENTER});
    EXPECT_EQ(phase(), 602);
    EXPECT_TRUE(sub()->isAlive());
    EXPECT_EQ(Bamen::getNowScene(), &menu());
    tap(KEY_SOFT1);
    expectBack();
}

TEST_F(SceneMainMenuParty, FormationRunsAndTheCompanionListFollowsTheNewOrder) {
    joinPal(0, 1, 5);
    joinPal(1, 1, 5);
    ASSERT_NO_FATAL_FAILURE(openParty());
    EXPECT_EQ(sub()->getPos(), 0);
    tap(KEY_ENTER);
    // The cast proves which thread Enter started. The pointer is only borrowed from the sub-scene,
    // so it is not used after the return to the entry list.
    auto* f = dynamic_cast<ThreadFormation*>(menu().getSub()->thread.get());
    ASSERT_NE(f, nullptr);
    // Its opening message, then the list: the second companion first, then the first.
    ASSERT_TRUE(until([] { return Bamen::isPause() && !shownMessage().empty(); }));
    // Ten presses at most, so a message that never closes fails the next wait instead of looping
    // forever.
    for (int i = 0; i < 10 && !shownMessage().empty(); ++i) tap(KEY_ENTER);
    ASSERT_TRUE(until([&] { return f->getMenu() && Bamen::isPause(); }));
    taps({KEY_UP, KEY_ENTER});
    play.frame(4);
    tap(KEY_ENTER);
    ASSERT_NO_FATAL_FAILURE(expectBack());
    EXPECT_EQ(Main::palSort[0], 1);
    // Companion 1 now leads, so the rebuilt list must read 1, 0 where joining order would give 0,
    // 1.
    EXPECT_EQ(menu().getMenuPal()->getItemPos(0)->getCd(), 1);
    EXPECT_EQ(menu().getMenuPal()->getItemPos(1)->getCd(), 0);
}

TEST_F(SceneMainMenuParty, AutoModesRunAndReturn) {
    joinPal(0, 1, 5);
    ASSERT_NO_FATAL_FAILURE(openParty());
    tap(KEY_ENTER);
    ASSERT_TRUE(until([&] {
        // Looked up again on every poll, since the thread and its menu may not exist in the first
        // frames; a null thread casts to null.
        auto* a = dynamic_cast<ThreadAuto*>(menu().getSub()->thread.get());
        return a && a->getMenu() && Bamen::isPause();
    }));
    tap(KEY_SOFT1);
    expectBack();
}

TEST_F(SceneMainMenuParty, FriendsNeedAPlayerName) {
    joinPal(0, 1, 5);
    Main::playerNm.clear();
    ASSERT_NO_FATAL_FAILURE(openParty());
    taps({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(shownMessage(), Game::getString("friendErr"));
    for (int i = 0; i < 10 && !shownMessage().empty(); ++i) tap(KEY_ENTER);
    expectBack();
    EXPECT_FALSE(SceneEvent::sprMsg->isAlive());
    // With a name the friend menu runs; its "modoru" comes back.
    Main::playerNm = "Ann";
    // The entry list's cursor is still on the party entry, so Enter reopens the sub-menu without
    // openParty, and the depth recorded earlier still applies.
    ASSERT_EQ(menu().getMenuMain()->getItem()->getCd(), SceneMainMenu::E_PARTY);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 602);
    taps({KEY_DOWN, KEY_ENTER});
    ASSERT_TRUE(until([&] {
        auto* f = dynamic_cast<ThreadFriend*>(menu().getSub()->thread.get());
        return f && f->getPara() == ThreadFriend::MODE_MENU && Bamen::isPause();
    }));
    tap(KEY_SOFT1);
    expectBack();
    EXPECT_NE(shownMessage(), Game::getString("friendErr"));
}

}  // namespace
}  // namespace orv
