// The lineage view through the real frame: the lineage book used in the field's main menu walks
// back through the jobs that make job 31 and returns through the same pages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMainMenu.h"
#include "scene/ThreadJob.h"
#include "support/FieldPlay.h"
#include "support/MainMenuPlay.h"
#include "support/Steps.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

struct LineageViewTest : MainMenuPlay {
    void SetUp() override {
        play.newGame();
        for (auto& g : Main::isGetItm) g = false;
        for (auto& n : Main::itms) n = 0;
        Main::setItem(Main::NO_ITEM_KEIZU0, 1);
    }
    bool until(const std::function<bool()>& pred, int frames = 300) {
        return test::until(play.driver(), pred, frames);
    }
    static bool onPage(int job) {
        return Main::sprItem->isAlive() && Main::sprItem->getCd() == 7707 &&
               Main::noItmPaint == Main::getNoZkn(job);
    }
    // The page of job with its hint waiting; Enter reads it and the menu of sources follows.
    void page(int job) {
        const std::string hint =
            ThreadJob::ariHenka(job)
                ? ThreadJob::getHintMsg2(job, true)
                : Game::getString("jb32", {"\\C[5]" + Main::NM_JOB.at(size_t(job)) + "\\C[14]"});
        ASSERT_TRUE(until([&] {
            return onPage(job) && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() &&
                   shownMessage() == hint;
        })) << "page of "
            << job << ", message \"" << shownMessage() << "\"";
        test::writePng(play.screen(), "lineage_hint_" + std::to_string(job) + ".png");
        tap(KEY_ENTER);
        ASSERT_TRUE(until([] { return Softkey::isSoft(1, Game::getString("henka")) && Bamen::isPause(); }));
        play.frame();
        EXPECT_EQ(shownMessage(), "") << "the message window closed";
        test::writePng(play.screen(), "lineage_" + std::to_string(job) + ".png");
    }
};

TEST_F(LineageViewTest, LineageBookWalksThreeDeepAndBackThroughTheSamePages) {
    open();
    taps({KEY_ENTER});
    // Its tab: list 6, every other kind, which has one sort key: no "sort".
    for (int i = 0; i < 6; ++i) tap(KEY_DOWN);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 310);
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("sort")));
    const int depth = Softkey::getSuu();
    tap(KEY_ENTER);
    // 31 is made from 123 and 95: the second row; 95 from 94, 94 from 5: the first rows.
    page(31);
    taps({KEY_DOWN, KEY_ENTER});
    page(95);
    tap(KEY_ENTER);
    page(94);
    tap(KEY_ENTER);
    page(5);
    for (int job : {94, 95, 31}) {
        tap(KEY_SOFT1);
        page(job);
    }
    tap(KEY_SOFT1);
    ASSERT_TRUE(until([&] { return phase() == 310; }));
    EXPECT_EQ(Softkey::getSuu(), depth) << "the view gave back every pair";
    EXPECT_EQ(Main::sprItem->getCd(), 3000) << "the item description is back";
    EXPECT_EQ(Main::noItmPaint, Main::NO_ITEM_KEIZU0);
    EXPECT_EQ(Main::getItem(Main::NO_ITEM_KEIZU0), 1) << "the book is kept";
}

TEST_F(LineageViewTest, HenkaShowsTheHintAgainAndTheEndRowLeavesAtOnce) {
    open();
    taps({KEY_ENTER});
    for (int i = 0; i < 6; ++i) tap(KEY_DOWN);
    taps({KEY_ENTER, KEY_ENTER});
    page(31);
    tap(KEY_SOFT2);
    page(31);
    // Rows 123, 95, "modoru", "end".
    taps({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    ASSERT_TRUE(until([&] { return phase() == 310; }));
    EXPECT_EQ(Main::sprItem->getCd(), 3000);
}

}  // namespace
}  // namespace orv
