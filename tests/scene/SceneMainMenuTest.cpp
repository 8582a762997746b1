// The field's main menu through the real frame from the field: opening it, the item screen and the
// field use of items, the companion screen, quick save and the results handed back to the field.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bamen.h"
#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "SqliteStores.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadName.h"
#include "support/FieldPlay.h"
#include "support/MainMenuPlay.h"
#include "support/MenuOnScreen.h"
#include "support/PlayState.h"
#include "support/TempDir.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

// Sample items: heal one, revive one, party heal, warp, seed (+5 attack), stealth, self-only.
constexpr int HEAL = 0, REVIVE = 3, PARTY_HEAL = 6, WARP = 7, SEED = 27, STEALTH = 28, SELF = 29;

struct SceneMainMenuTest : MainMenuPlay {
    void SetUp() override {
        play.newGame();
        for (auto& g : Main::isGetItm) g = false;
        for (auto& n : Main::itms) n = 0;
        // A large map, so that warp items may be used.
        play.placeAt(0, 31, 30);
    }
    // From the entry list into the tools tab's list.
    void openTools() {
        taps({KEY_ENTER, KEY_ENTER});
        ASSERT_EQ(phase(), 310);
    }
    // The tools list's cursor onto item no.
    void toItem(int no) {
        TaskMenuNormal* l = menu().getMenuItems(0);
        for (int i = 0; i < l->getSuuItem() && l->getItem()->getCd() != no; ++i) tap(KEY_DOWN);
        ASSERT_EQ(l->getItem()->getCd(), no);
    }
    void readMessage(int next) {
        for (int i = 0; i < 20 && phase() != next; ++i) tap(KEY_ENTER);
        play.frame();
        ASSERT_EQ(phase(), next);
    }
};

TEST_F(SceneMainMenuTest, HealingOneCompanionKeepsTheListOpenAndRefusesAtFullHp) {
    Pal& a = joinPal(0, 1, 10);
    a.setHpMp(0, 1);
    Main::setItem(HEAL, 2);
    Main::setItem(WARP, 1);
    open();
    const int depth = Softkey::getSuu();
    openTools();
    toItem(HEAL);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 312);
    EXPECT_EQ(menu().getMenuPal()->getItem()->getCd(), 0);
    tap(KEY_ENTER);
    EXPECT_GT(a.getHp(), 1);
    EXPECT_EQ(Main::getItem(HEAL), 1);
    EXPECT_EQ(phase(), 312);
    // At full HP the item is refused and kept.
    a.setHpMp(0, a.getSts(0));
    tap(KEY_ENTER);
    EXPECT_EQ(Main::getItem(HEAL), 1);
    EXPECT_EQ(phase(), 312);
    // Each way back pops its own pair, down to the entry list's.
    taps({KEY_SOFT1});
    EXPECT_EQ(phase(), 310);
    taps({KEY_SOFT1});
    EXPECT_EQ(phase(), 302);
    taps({KEY_SOFT1});
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(Softkey::getSuu(), depth);
    tap(KEY_SOFT1);
    play.frame(2);
    EXPECT_EQ(menu().getResult(), SceneMainMenu::RES_CLOSE);
    EXPECT_EQ(FieldPlay::phase(), 105);
}

TEST_F(SceneMainMenuTest, ItemsThatCannotBeUsedHereDoNothing) {
    joinPal(0, 1, 10);
    Main::setItem(HEAL, 0);
    Main::isGetItm[HEAL] = true;
    Main::setItem(SELF, 1);
    Main::setItem(REVIVE, 1);  // nobody has fallen
    open();
    openTools();
    for (int no : {HEAL, SELF}) {
        toItem(no);
        tap(KEY_ENTER);
        EXPECT_EQ(phase(), 310) << no;
        EXPECT_TRUE(menu().getMenuItems(0)->isAlive()) << no;
    }
    EXPECT_EQ(Main::getItem(SELF), 1);
    // A revive with nobody down: the target list opens, but choosing uses nothing.
    toItem(REVIVE);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 312);
    tap(KEY_ENTER);
    EXPECT_EQ(Main::getItem(REVIVE), 1);
}

TEST_F(SceneMainMenuTest, AZeroCountItemIsStillListedAndDescribed) {
    Main::setItem(HEAL, 0);
    Main::isGetItm[HEAL] = true;
    Main::setItem(PARTY_HEAL, 1);
    open();
    openTools();
    // Lowest price first: the herb with none left heads the list and the panels describe it.
    EXPECT_EQ(menu().getMenuItems(0)->getItemPos(0)->getCd(), HEAL);
    EXPECT_EQ(menu().getMenuItems(0)->getSuuItem(), 2);
    EXPECT_EQ(Main::noItmPaint, HEAL);
    EXPECT_EQ(menu().getMenuItems(0)->getCd(), 3000);
}

TEST_F(SceneMainMenuTest, AZeroCountRowIsDrawnGray) {
    Main::setItem(HEAL, 0);
    Main::isGetItm[HEAL] = true;
    Main::setItem(PARTY_HEAL, 1);
    open();
    openTools();
    play.frame();
    LayerMenu& l = *menu().getMenuItems(0)->getLayer();
    EXPECT_GT(pixelsInCell(l, 0, play.screen(), JGraphics::GRAY), 0);
    EXPECT_EQ(pixelsInCell(l, 1, play.screen(), JGraphics::GRAY), 0);
    // With one in hand again, the same row loses its gray.
    Main::setItem(HEAL, 1);
    l.repaint();
    play.frame();
    EXPECT_EQ(pixelsInCell(l, 0, play.screen(), JGraphics::GRAY), 0);
}

TEST_F(SceneMainMenuTest, ThePartyHealUsesOneItemForEveryone) {
    Pal& a = joinPal(0, 1, 10);
    Pal& b = joinPal(1, 1, 10);
    Pal& c = joinPal(2, 1, 10);
    a.setHpMp(0, 1);
    b.setHpMp(0, 1);
    Main::setItem(PARTY_HEAL, 2);
    open();
    openTools();
    toItem(PARTY_HEAL);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 340);
    tap(KEY_SOFT2);
    play.frame(6);
    EXPECT_EQ(Main::getItem(PARTY_HEAL), 1);
    EXPECT_GT(a.getHp(), 1);
    EXPECT_GT(b.getHp(), 1);
    EXPECT_EQ(c.getHp(), c.getSts(0));
    EXPECT_EQ(phase(), 340);
    // With nobody who needs it, nothing is used.
    for (Pal* p : {&a, &b}) p->setHpMp(0, p->getSts(0));
    tap(KEY_SOFT2);
    play.frame(6);
    EXPECT_EQ(Main::getItem(PARTY_HEAL), 1);
}

TEST_F(SceneMainMenuTest, ASeedIsCappedByItsCapacityAndRefusedWithoutAny) {
    Pal& a = joinPal(0, 1, 10);
    Main::setItem(SEED, 2);
    open();
    openTools();
    toItem(SEED);
    // Three points of attack capacity left.
    const int room = a.getAddSts(Main::STS_ATK, 1000);
    a.addSts(Main::STS_ATK, room - 3);
    const int atk = a.getPureSts(Main::STS_ATK);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 320);
    tap(KEY_ENTER);
    EXPECT_EQ(a.getPureSts(Main::STS_ATK), atk + 3);
    EXPECT_EQ(Main::getItem(SEED), 1);
    const std::string msg = SceneEvent::sprMsg->getMsg();
    EXPECT_EQ(msg.rfind(Game::getString("aitenm", {a.nm}), 0), 0u) << msg;
    EXPECT_NE(msg.find(Game::getString("mgcstup", {Game::getStrAry("STS_NM", 2).value(), "3"})),
              std::string::npos);
    readMessage(320);
    // No capacity left: "stupmax2" below plus 99, nothing used.
    tap(KEY_ENTER);
    EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("stupmax2"));
    EXPECT_EQ(Main::getItem(SEED), 1);
    readMessage(320);
}

TEST_F(SceneMainMenuTest, StealthSetsTheStepCounterAndIsUsed) {
    Main::setItem(STEALTH, 1);
    open();
    openTools();
    toItem(STEALTH);
    tap(KEY_ENTER);
    EXPECT_EQ(Main::stepNow, -100);
    EXPECT_EQ(Main::getItem(STEALTH), 0);
    EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("koso"));
    readMessage(310);
}

TEST_F(SceneMainMenuTest, ASortKeyMovesToTheFront) {
    Main::setItem(HEAL, 1);
    Main::setItem(PARTY_HEAL, 5);
    open();
    openTools();
    EXPECT_EQ(menu().getMenuItems(0)->getItemPos(0)->getCd(), HEAL);  // cheapest first
    tap(KEY_SOFT2);
    ASSERT_EQ(phase(), 361);
    taps({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(Main::itmSorts[0], (std::vector<int>{1, 0}));
    EXPECT_EQ(menu().getMenuItems(0)->getItemPos(0)->getCd(), PARTY_HEAL);  // most held first
    EXPECT_EQ(phase(), 361);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 310);
}

TEST_F(SceneMainMenuTest, AWarpItemOffersSixteenAndEndsTheMenuWithItsResult) {
    Main::initWorp();
    for (int k = 0; k < 17; ++k) Main::addWorp(0, 20 + k, 28, 0, 0, 0);
    Main::setItem(WARP, 2);
    open();
    openTools();
    toItem(WARP);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 380);
    EXPECT_EQ(menu().getMenuWorp()->getSuuItem(), 16);
    taps({KEY_RIGHT, KEY_ENTER});
    EXPECT_EQ(menu().getResult(), -101);
    EXPECT_EQ(Main::getItem(WARP), 1);
    play.frame(4);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_EQ(SceneField::chrControl->getMapX(), 21);
    EXPECT_EQ(SceneField::chrControl->getMapY(), 28);
    EXPECT_EQ(Softkey::getSuu(), 1);
}

TEST_F(SceneMainMenuTest, CompanionsPageAndTheirStatusPagesWrap) {
    for (int i = 0; i < 5; ++i) joinPal(i, 1, 10);
    open();
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("next")));
    tap(KEY_SOFT2);
    EXPECT_GT(menu().getMenuPal()->getNowTop(), 0);
    tap(KEY_SOFT2);
    EXPECT_EQ(menu().getMenuPal()->getNowTop(), 0);
    // The companion screen, the first one's status page, Up to the last.
    taps({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    ASSERT_EQ(phase(), 101);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 200);
    const int n = menu().getMenuPal()->getSuuItem();
    tap(KEY_UP);
    EXPECT_EQ(menu().getMenuPal()->getPos(), n - 1);
    tap(KEY_DOWN);
    EXPECT_EQ(menu().getMenuPal()->getPos(), 0);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 101);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 10);
}

// The status page covers the companion list: the list's cursor does not blink through it, a held
// Down pages once, and Back leaves the list and the gold box as they were, with nothing of the page.
TEST_F(SceneMainMenuTest, TheStatusPageCoversTheListAndLeavesNothingBehind) {
    for (int i = 1; i < 4; ++i) joinPal(i, 1, 10);
    open();
    choose(SceneMainMenu::E_PAL);
    ASSERT_EQ(phase(), 101);
    TaskMenuNormal& list = *menu().getMenuPal();
    list.setPos(1);
    play.frame(4);
    const plat::Bitmap listShown = play.screen();
    list.setPos(0);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 200);
    play.frame(2);
    const plat::Bitmap page = play.screen();
    for (int i = 0; i < 40; ++i) {
        play.frame();
        ASSERT_EQ(changedOutside(page, play.screen(), list, -1), 0) << "frame " << i;
    }
    // Held for a second: one companion on, not one per repeat.
    play.driver().key(KEY_DOWN, true);
    play.frame(40);
    play.driver().key(KEY_DOWN, false);
    play.frame(2);
    EXPECT_EQ(list.getPos(), 1);
    tap(KEY_SOFT1);
    ASSERT_EQ(phase(), 101);
    play.frame(4);
    EXPECT_FALSE(writePng(play.screen(), "mainmenu_after_status.png").empty());
    EXPECT_EQ(changedOutside(listShown, play.screen(), list, 1), 0);
}

// A sub-menu closed with Back is no longer drawn behind the entry list.
TEST_F(SceneMainMenuTest, AClosedSubMenuLeavesNothingBehind) {
    open();
    TaskMenuNormal& entries = *menu().getMenuMain();
    for (int e : {SceneMainMenu::E_QUIT, SceneMainMenu::E_PARTY}) {
        for (int i = 0; i < 10 && entries.getItem()->getCd() != e; ++i) tap(KEY_DOWN);
        ASSERT_EQ(entries.getItem()->getCd(), e);
        play.frame(4);
        const plat::Bitmap before = play.screen();
        tap(KEY_ENTER);
        play.frame(4);
        ASSERT_NE(phase(), 10);
        tap(KEY_SOFT1);
        ASSERT_TRUE(until([&] { return phase() == 10; }));
        play.frame(4);
        EXPECT_EQ(changedOutside(before, play.screen(), entries, entries.getPos()), 0) << e;
    }
}

// Renaming a companion runs the real name entry; only a confirmed name is applied.
struct SceneMainMenuRename : SceneMainMenuTest {
    Pal* pal = nullptr;
    int depth = 0;
    void SetUp() override {
        SceneMainMenuTest::SetUp();
        pal = &joinPal(0, 1, 10);
        pal->nm = "Old";
        open();
        depth = Softkey::getSuu();
        // Companions, the first one, "name".
        for (int i = 0; i < 9 && menu().getMenuMain()->getItem()->getCd() != SceneMainMenu::E_PAL; ++i)
            tap(KEY_DOWN);
        tap(KEY_ENTER);
        ASSERT_EQ(phase(), 101);
        tap(KEY_SOFT2);
        ASSERT_TRUE(test::runUntil(play.driver().loop(), [] { return Game::isInput; }));
        EXPECT_EQ(Game::getMoji(), "Old");
        EXPECT_EQ(ThreadName::msg, Game::getString("nmfs"));  // the entry panel's title
    }
    ThreadName* naming() const {
        SceneThread* sub = menu().getSub();
        return sub ? dynamic_cast<ThreadName*>(sub->thread.get()) : nullptr;
    }
    // Types text, closes the box, reads "cnfokit" and waits for the confirmation's rows.
    void typeAndConfirm(const std::string& text, const std::string& shown) {
        auto& loop = play.driver().loop();
        test::typeInBox(loop, text);
        ASSERT_TRUE(test::runUntil(loop, [&] { return Bamen::isPause() && test::shownMessage() == shown; }));
        // The first press shows the rest of the page, the next one turns it; the rows follow.
        auto atRows = [&] { return Bamen::isPause() && naming() && naming()->getMenu(); };
        for (int i = 0; i < 10 && !atRows(); ++i) {
            tap(KEY_ENTER);
            test::runUntil(loop, atRows, 8);
        }
        ASSERT_TRUE(atRows());
        play.frame();
    }
    // Back on the companion screen with the entry list's soft keys below its own pair.
    void expectBackOnCompanions() {
        ASSERT_TRUE(test::runUntil(play.driver().loop(), [&] { return phase() == 101; }));
        EXPECT_EQ(Softkey::getSuu(), depth + 1);
        tap(KEY_SOFT1);
        EXPECT_EQ(phase(), 10);
        EXPECT_EQ(Softkey::getSuu(), depth);
    }
};

// The entry panel covers the companion list: the list's cursor does not blink through it.
TEST_F(SceneMainMenuRename, TheEntryPanelCoversTheCompanionList) {
    play.frame(2);
    const plat::Bitmap panel = play.screen();
    EXPECT_FALSE(writePng(panel, "mainmenu_rename_panel.png").empty());
    const TaskMenuNormal& list = *menu().getMenuPal();
    for (int i = 0; i < 40; ++i) {
        play.frame();
        ASSERT_EQ(changedOutside(panel, play.screen(), list, -1), 0) << "frame " << i;
    }
}

TEST_F(SceneMainMenuRename, AConfirmedNameIsTrimmedAndApplied) {
    ASSERT_NO_FATAL_FAILURE(typeAndConfirm("  Kai\xE3\x80\x80", Game::getString("cnfokit", {"Kai"})));
    EXPECT_EQ(naming()->getMenu()->getPos(), 1);  // the cursor starts on "iie"
    taps({KEY_UP, KEY_ENTER});
    expectBackOnCompanions();
    EXPECT_EQ(pal->nm, "Kai");
}

TEST_F(SceneMainMenuRename, NoReopensTheBoxAndBackKeepsTheOldName) {
    ASSERT_NO_FATAL_FAILURE(typeAndConfirm("Kai", Game::getString("cnfokit", {"Kai"})));
    tap(KEY_ENTER);  // "iie": the box again, holding the typed name
    ASSERT_TRUE(test::runUntil(play.driver().loop(), [] { return Game::isInput; }));
    EXPECT_EQ(Game::getMoji(), "Kai");
    ASSERT_NO_FATAL_FAILURE(typeAndConfirm("Kai", Game::getString("cnfokit", {"Kai"})));
    taps({KEY_DOWN, KEY_ENTER});  // "cnslinput"
    expectBackOnCompanions();
    EXPECT_EQ(pal->nm, "Old");
}

TEST_F(SceneMainMenuTest, FourCompanionsHaveNoNextKey) {
    for (int i = 0; i < 4; ++i) joinPal(i, 1, 10);
    open();
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("next")));
    EXPECT_EQ(menu().getRowCol(SceneMainMenu::E_SAVE), JGraphics::WHITE);
    EXPECT_EQ(menu().getMenuMain()->getSuuItem(), 9);
}

TEST_F(SceneMainMenuTest, QuickSaveSavesIntoTheSlotInUse) {
    TempDir dir;
    plat::SqliteStores sql(dir.path());
    plat::env().stores = &sql;
    Main::makeSaveState();
    Main::posSave = 1;
    open();
    tap(KEY_UP);
    tap(KEY_ENTER);
    // "saved", then the list again.
    for (int i = 0; i < 40 && phase() != 10; ++i) {
        if (SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive())
            tap(KEY_ENTER);
        else
            play.frame();
    }
    EXPECT_TRUE(Main::infSave[1].umu);
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(Softkey::getSuu(), 1);
    plat::env().stores = nullptr;
}

TEST(SceneMainMenuPages, MagicPagesFollowTheSpellCount) {
    struct Case {
        int pg, spells, shown;
        bool next, prev;
    };
    Pal p;
    for (const Case& c :
         {Case{0, 25, 0, true, false}, Case{2, 25, 2, false, true}, Case{2, 12, 1, false, true},
          Case{1, 0, 0, false, false}, Case{1, 10, 0, false, false}}) {
        SceneMainMenu::pgMgc = c.pg;
        for (int i = 0; i < Pal::SUU_MGC; ++i) p.setMgc(i, i < c.spells ? i : -1, 1);
        p.lv = 99;
        EXPECT_EQ(SceneMainMenu::getPgMgc(p), c.shown) << c.pg << " " << c.spells;
        EXPECT_EQ(SceneMainMenu::hasNextMgc(p), c.next) << c.pg << " " << c.spells;
        EXPECT_EQ(SceneMainMenu::hasPrevMgc(p), c.prev) << c.pg << " " << c.spells;
    }
    SceneMainMenu::pgMgc = 0;
}

}  // namespace
}  // namespace orv
