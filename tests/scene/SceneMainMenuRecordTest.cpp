// The main menu's records and bestiary through the real frame: the record figures, the two pages by
// keys and touch halves, the bestiary list and pages with their wrapping, key repeat, the fusion hint
// key and the pictures loaded on the way in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMainMenu.h"
#include "scene/ThreadJob.h"
#include "support/MainMenuPlay.h"
#include "support/PlayState.h"
#include "support/TextBox.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using namespace test;

struct SceneMainMenuRecord : MainMenuPlay {
    int depth = 0;
    void SetUp() override {
        play.newGame();
        play.placeAt(0, 31, 30);
        for (auto& e : Main::isEncEne) e = 0;
    }
    void openRecords() {
        ASSERT_NO_FATAL_FAILURE(open());
        depth = Softkey::getSuu();
        ASSERT_NO_FATAL_FAILURE(MainMenuPlay::choose(SceneMainMenu::E_RECORD));
        ASSERT_EQ(phase(), 760);
    }
    // The records page shown: 0 or 1.
    static int page() { return Main::noItmPaint; }
    // Into the bestiary list, then entry pos.
    void openEntry(int pos) {
        tap(KEY_SOFT2);
        ASSERT_EQ(phase(), 771);
        TaskMenuNormal* l = menu().getMenuZukan();
        l->setPos(pos);
        tap(KEY_ENTER);
        ASSERT_TRUE(until([&] { return phase() == 780; }));
        ASSERT_EQ(Main::noItmPaint, pos);
    }
    // The first bestiary position whose job satisfies pred.
    static int entryWhere(const std::function<bool(int)>& pred) {
        for (size_t i = 0; i < Main::zukan.size(); ++i)
            if (Main::zukan[i] >= 0 && pred(Main::zukan[i])) return static_cast<int>(i);
        return -1;
    }
    static bool cached(int group) {
        return std::find(Main::bmpEneNo.begin(), Main::bmpEneNo.end(), group) != Main::bmpEneNo.end();
    }
    static void emptyCache() { Main::initBmpEne(static_cast<int>(Main::bmpEne.size())); }
    void touchHalf(bool right) {
        const double x = right ? 400 : 60;
        play.driver().game().onTouchDown(true, x, 200);
        play.frame();
        play.driver().game().onTouchUp(true, x, 200);
        play.frame(2);
    }
};

TEST_F(SceneMainMenuRecord, FiguresArePutInPlaceAndPagesTurnBothWays) {
    Main::setVal(147, 3);
    Main::setVal(148, 1);
    ASSERT_NO_FATAL_FAILURE(openRecords());
    EXPECT_EQ(Main::wval[3], 33);
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("zkn")));
    // Down and Right lead on, Up and Left back; two pages, so each one is the other page.
    for (int k : {KEY_DOWN, KEY_RIGHT, KEY_UP, KEY_LEFT}) {
        const int before = page();
        tap(k);
        EXPECT_EQ(page(), 1 - before) << k;
        EXPECT_EQ(phase(), 760);
    }
    touchHalf(true);
    EXPECT_EQ(page(), 1);
    touchHalf(false);
    EXPECT_EQ(page(), 0);
    // Enter is no page key.
    tap(KEY_ENTER);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(phase(), 760);
}

TEST_F(SceneMainMenuRecord, ClosingReloadsCompanionPicturesTheBestiaryPushedOut) {
    ASSERT_NO_FATAL_FAILURE(openRecords());
    const int group = Main::getImgJob(Main::getPal(0)->job);
    ASSERT_TRUE(cached(group));
    emptyCache();
    ASSERT_FALSE(cached(group));
    tap(KEY_SOFT1);
    ASSERT_TRUE(until([&] { return phase() == 10; }));
    EXPECT_TRUE(cached(group));
    EXPECT_EQ(Softkey::getSuu(), depth);
}

TEST_F(SceneMainMenuRecord, TheBestiaryListAndItsPagesWrap) {
    const int last = static_cast<int>(Main::zukan.size()) - 1;
    ASSERT_NO_FATAL_FAILURE(openRecords());
    tap(KEY_SOFT2);
    ASSERT_EQ(phase(), 771);
    TaskMenuNormal* l = menu().getMenuZukan();
    ASSERT_EQ(l->getSuuItem(), static_cast<int>(Main::zukan.size()));
    EXPECT_EQ(l->getSuuItem(), 160);
    EXPECT_EQ(l->getPos(), 0);
    EXPECT_EQ(l->getItemPos(5)->getCd(), Main::zukan[5]);
    tap(KEY_ENTER);
    ASSERT_TRUE(until([&] { return phase() == 780; }));
    EXPECT_EQ(Main::sprItem->getCd(), 7700);
    tap(KEY_UP);
    EXPECT_EQ(Main::noItmPaint, last);
    tap(KEY_DOWN);
    EXPECT_EQ(Main::noItmPaint, 0);
    // A held key runs on.
    play.driver().key(KEY_RIGHT, true);
    play.frame(60);
    play.driver().key(KEY_RIGHT, false);
    play.frame(2);
    EXPECT_GT(Main::noItmPaint, 3);
    const int shown = Main::noItmPaint;
    // Back: the list with its cursor on the entry shown last, then the records again.
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 771);
    EXPECT_EQ(l->getPos(), shown);
    EXPECT_FALSE(Main::sprItem->isAlive());
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 760);
    EXPECT_EQ(page(), 0);
    tap(KEY_DOWN);
    EXPECT_EQ(page(), 1);
    // Opening again starts on the first entry.
    tap(KEY_SOFT2);
    EXPECT_EQ(l->getPos(), 0);
}

TEST_F(SceneMainMenuRecord, TheHintKeyIsOfferedOnlyWhereAHintExists) {
    const int with = entryWhere([](int job) { return ThreadJob::ariHenka(job); });
    const int without = entryWhere([](int job) { return !ThreadJob::ariHenka(job); });
    ASSERT_GE(with, 0);
    ASSERT_GE(without, 0);
    ASSERT_NO_FATAL_FAILURE(openRecords());
    ASSERT_NO_FATAL_FAILURE(openEntry(without));
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("henka")));
    tap(KEY_SOFT2);
    EXPECT_EQ(phase(), 780);
    EXPECT_EQ(Main::noItmPaint, without);
    tap(KEY_SOFT1);
    ASSERT_EQ(phase(), 771);
    menu().getMenuZukan()->setPos(with);
    tap(KEY_ENTER);
    ASSERT_TRUE(until([&] { return phase() == 780; }));
    ASSERT_TRUE(Softkey::isSoft(1, Game::getString("henka")));
    const int pairs = Softkey::getSuu();
    tap(KEY_SOFT2);
    const std::string hint = ThreadJob::getHintMsg2(Main::zukan[static_cast<size_t>(with)], false, true);
    EXPECT_EQ(shownMessage(), hint);
    EXPECT_EQ(Softkey::getSuu(), pairs - 1);
    for (int i = 0; i < 10 && phase() != 780; ++i) tap(KEY_ENTER);
    EXPECT_EQ(phase(), 780);
    EXPECT_EQ(Softkey::getSuu(), pairs);
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("henka")));
    EXPECT_TRUE(Main::sprItem->isAlive());
    EXPECT_EQ(Main::noItmPaint, with);
}

TEST_F(SceneMainMenuRecord, AKnownEntryHasItsPictureLoadedFirst) {
    const int pos = entryWhere([](int job) { return job != Main::getPal(0)->job; });
    ASSERT_GE(pos, 0);
    const int job = Main::zukan[static_cast<size_t>(pos)];
    Main::onEne(job, Main::IS_ENE_ENC);
    const int group = Main::getImgJob(job);
    emptyCache();
    ASSERT_NO_FATAL_FAILURE(openRecords());
    ASSERT_NO_FATAL_FAILURE(openEntry(pos));
    EXPECT_TRUE(cached(group));
}

}  // namespace
}  // namespace orv
