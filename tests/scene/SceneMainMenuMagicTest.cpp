// The main menu's magic screen and the magic order through the real frame from the field, with
// scripted keys on the sample game.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "support/FieldPlay.h"
#include "support/MainMenuPlay.h"
#include "support/MenuOnScreen.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using namespace test;

// The sample caster's job learns these, in slot order; the last one only from level 8.
constexpr int CASTER = 3;
constexpr int MEND = 0, MEND_ALL = 1, FOCUS = 31, HOMEWARD = 17, FADE = 18, REVIVE_ALL = 32;
constexpr int COST_MEND = 3, COST_MEND_ALL = 8, COST_FADE = 4, COST_HOMEWARD = 6, COST_REVIVE_ALL = 20;

struct SceneMainMenuMagic : MainMenuPlay {
    void SetUp() override {
        play.newGame();
        // The companions each test joins, in slot order.
        for (int& e : Main::palSort) e = -1;
        // A large map, so that warps may be cast.
        play.placeAt(0, 31, 30);
    }
    void openMenu() {
        ASSERT_NO_FATAL_FAILURE(open());
        depth = Softkey::getSuu();
    }
    // From the entry list to the caster list, then the caster at list position pos.
    void openMagic(int pos) {
        taps({KEY_DOWN, KEY_ENTER});
        ASSERT_EQ(phase(), 510);
        for (int i = 0; i < pos; ++i) tap(KEY_DOWN);
        tap(KEY_ENTER);
        ASSERT_EQ(phase(), 520);
    }
    // The cursor of a two-column spell list from where it is onto item i.
    void toItem(TaskMenuNormal* l, int i) {
        const int cur = l->getPos();
        for (int r = cur / 2; r < i / 2; ++r) tap(KEY_DOWN);
        for (int r = cur / 2; r > i / 2; --r) tap(KEY_UP);
        if (i % 2 != cur % 2) tap(i % 2 ? KEY_RIGHT : KEY_LEFT);
        ASSERT_EQ(l->getPos(), i);
    }
    void castFromList(int i, int next) {
        ASSERT_NO_FATAL_FAILURE(toItem(menu().getMenuMagic(), i));
        tap(KEY_ENTER);
        ASSERT_EQ(phase(), next);
    }
    void zentai() {
        tap(KEY_SOFT2);
        play.frame(8);
        ASSERT_EQ(phase(), 540);
    }
    int depth = 0;
};

TEST_F(SceneMainMenuMagic, APartyHealPaysOnceAndLeavesTheFallenAlone) {
    Pal& a = joinPal(0, CASTER, 10);
    Pal& b = joinPal(1, 1, 10);
    Pal& c = joinPal(2, 1, 10);
    Pal& d = joinPal(3, 1, 10);
    b.setHp(1);
    c.setHp(1);
    d.setHp(0);
    const int mp = a.getMp();
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_NO_FATAL_FAILURE(openMagic(0));
    // The caster's spells usable at its level, magic numbers in slot order.
    TaskMenuNormal* l = menu().getMenuMagic();
    ASSERT_EQ(l->getSuuItem(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(l->getItemPos(i)->getCd(),
                  (std::array{MEND, MEND_ALL, FOCUS, HOMEWARD, FADE, REVIVE_ALL})[i]);
    EXPECT_EQ(l->getSuuPageRow(), 5);
    EXPECT_EQ(l->getSuuPageColum(), 2);
    ASSERT_NO_FATAL_FAILURE(castFromList(1, 540));
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("zentai")));
    EXPECT_EQ(Main::spr->getCd(), 5040);
    ASSERT_NO_FATAL_FAILURE(zentai());
    EXPECT_EQ(a.getMp(), mp - COST_MEND_ALL);
    EXPECT_GT(b.getHp(), 1);
    EXPECT_GT(c.getHp(), 1);
    EXPECT_EQ(d.getHp(), 0);
    EXPECT_FALSE(d.isAlive());
    // Nobody hurt any more: nothing, for nothing.
    b.setHp(b.getSts(0));
    c.setHp(c.getSts(0));
    ASSERT_NO_FATAL_FAILURE(zentai());
    EXPECT_EQ(a.getMp(), mp - COST_MEND_ALL);
    // Back to the spell list, then a revival of all the fallen: only d rises.
    tap(KEY_SOFT1);
    ASSERT_EQ(phase(), 520);
    EXPECT_FALSE(Main::spr->isAlive());
    a.setMp(COST_REVIVE_ALL);
    ASSERT_NO_FATAL_FAILURE(castFromList(5, 540));
    ASSERT_NO_FATAL_FAILURE(zentai());
    EXPECT_TRUE(d.isAlive());
    EXPECT_EQ(a.getMp(), 0);
    EXPECT_EQ(b.getHp(), b.getSts(0));
    // Each way back pops its own pair, down to the entry list's.
    taps({KEY_SOFT1, KEY_SOFT1});
    EXPECT_EQ(phase(), 510);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(Softkey::getSuu(), depth);
    EXPECT_FALSE(Main::sprItem->isAlive());
}

TEST_F(SceneMainMenuMagic, SpellsAboveTheMpAndFallenCastersAreRefused) {
    Pal& a = joinPal(0, CASTER, 10);
    Pal& b = joinPal(1, CASTER, 10);
    Pal& c = joinPal(2, CASTER, 5);  // below the level of the last spell
    b.setHp(0);
    c.setHp(1);
    a.setMp(COST_MEND - 1);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    // The fallen companion cannot cast.
    taps({KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(phase(), 510);
    EXPECT_TRUE(menu().getMenuPal()->isAlive());
    taps({KEY_UP, KEY_ENTER});
    ASSERT_EQ(phase(), 520);
    // Mend costs more than a has: the list stays active and nothing changes.
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 520);
    EXPECT_TRUE(menu().getMenuMagic()->isAlive());
    EXPECT_EQ(a.getMp(), COST_MEND - 1);
    EXPECT_EQ(c.getHp(), 1);
    // Enough for one cast: the MP is checked again before the second.
    a.setMp(COST_MEND + 1);
    ASSERT_NO_FATAL_FAILURE(castFromList(0, 530));
    EXPECT_EQ(Main::spr->getCd(), 5030);
    // The target cursor starts on the first companion the spell helps.
    EXPECT_EQ(menu().getMenuPal()->getPos(), 0);
    taps({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(a.getMp(), 1);
    EXPECT_GT(c.getHp(), 1);
    c.setHp(1);
    tap(KEY_ENTER);
    EXPECT_EQ(c.getHp(), 1);
    EXPECT_EQ(a.getMp(), 1);
    EXPECT_EQ(phase(), 530);
    // Back on the spell list, "next" skips the fallen b and comes round to a again.
    tap(KEY_SOFT1);
    ASSERT_EQ(phase(), 520);
    tap(KEY_SOFT2);
    EXPECT_EQ(Main::noPalPaint, 2);
    EXPECT_EQ(menu().getMenuPal()->getPos(), 2);
    EXPECT_EQ(menu().getMenuMagic()->getSuuItem(), 5);
    tap(KEY_SOFT2);
    EXPECT_EQ(Main::noPalPaint, 0);
    EXPECT_EQ(phase(), 520);
    taps({KEY_SOFT1, KEY_SOFT1});
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(Softkey::getSuu(), depth);
}

TEST_F(SceneMainMenuMagic, SelfHealAndStealthOnTheCaster) {
    Pal& a = joinPal(0, CASTER, 10);
    a.setHp(a.getSts(Main::STS_MHP));
    a.setMp(a.getSts(Main::STS_MMP));
    const int mp = a.getMp();
    Main::stepNow = 0;
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_NO_FATAL_FAILURE(openMagic(0));
    // At full HP the self heal does nothing and costs nothing.
    ASSERT_NO_FATAL_FAILURE(castFromList(2, 520));
    EXPECT_EQ(a.getMp(), mp);
    a.setHp(1);
    tap(KEY_ENTER);
    EXPECT_GT(a.getHp(), 1);
    EXPECT_EQ(a.getMp(), mp - 3);
    EXPECT_EQ(phase(), 520);
    // Stealth: the step counter, the cost and "koso", then the list again.
    ASSERT_NO_FATAL_FAILURE(castFromList(4, 590));
    EXPECT_EQ(Main::stepNow, -100);
    EXPECT_EQ(a.getMp(), mp - 3 - COST_FADE);
    EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("koso"));
    for (int i = 0; i < 20 && phase() != 520; ++i) tap(KEY_ENTER);
    play.frame();
    EXPECT_EQ(phase(), 520);
    EXPECT_TRUE(menu().getMenuMagic()->isAlive());
}

TEST_F(SceneMainMenuMagic, AWarpSpellEndsTheMenuWithItsResultAndIsPaid) {
    Pal& a = joinPal(0, CASTER, 10);
    const int mp = a.getMp();
    Main::initWorp();
    for (int k = 0; k < 17; ++k) Main::addWorp(0, 20 + k, 28, 0, 0, 0);
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_NO_FATAL_FAILURE(openMagic(0));
    ASSERT_NO_FATAL_FAILURE(castFromList(3, 560));
    TaskMenuNormal* w = menu().getMenuWorp();
    EXPECT_EQ(w->getSuuItem(), 16);
    EXPECT_EQ(w->getLayer()->getHeight(), 200);
    EXPECT_EQ(w->getSuuPageRow(), 10);
    // Back keeps the MP; the second time a place is chosen.
    tap(KEY_SOFT1);
    ASSERT_EQ(phase(), 520);
    EXPECT_EQ(a.getMp(), mp);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 560);
    taps({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(menu().getResult(), -102);
    EXPECT_EQ(a.getMp(), mp - COST_HOMEWARD);
    play.frame(4);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_EQ(SceneField::chrControl->getMapX(), 22);
    EXPECT_EQ(Softkey::getSuu(), 1);
}

// The order screen, entered as the settings will enter it.
struct SceneMainMenuMagicOrder : SceneMainMenuMagic {
    Pal* pal = nullptr;
    void SetUp() override {
        SceneMainMenuMagic::SetUp();
        pal = &joinPal(0, CASTER, 10);
        joinPal(1, CASTER, 10).setHp(0);
        ASSERT_NO_FATAL_FAILURE(openMenu());
        // The settings, their magic order row.
        ASSERT_NO_FATAL_FAILURE(MainMenuPlay::choose(SceneMainMenu::E_CONFIG));
        ASSERT_EQ(phase(), 802);
        menu().getMenuConfig()->setPos(10);
        tap(KEY_ENTER);
        play.frame();
        ASSERT_EQ(phase(), 1110);
    }
    TaskMenuNormal* list() const { return menu().getMenuChgMgc(); }
    std::vector<int> spells() const {
        std::vector<int> v;
        for (int ix = 0; ix < Pal::SUU_MGC; ++ix)
            if (pal->getMgc(ix) >= 0) v.push_back(pal->getMgc(ix));
        return v;
    }
    bool delOffered() const { return Softkey::isSoft(1, Game::getString("del")); }
};

TEST_F(SceneMainMenuMagicOrder, PickUpExchangeAndPutDown) {
    // The fallen companion is refused.
    taps({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(phase(), 1110);
    taps({KEY_UP, KEY_ENTER});
    ASSERT_EQ(phase(), 1120);
    EXPECT_EQ(list()->getSuuItem(), 6);
    EXPECT_TRUE(delOffered());
    // Pick up the first spell: its row turns gray, "del" goes, the head names it.
    tap(KEY_ENTER);
    EXPECT_EQ(menu().getPosMgcChg(), 0);
    EXPECT_EQ(Main::noMgcChgPaint, MEND);
    EXPECT_FALSE(list()->getItemPos(0)->isAlive());
    EXPECT_FALSE(delOffered());
    play.frame();
    EXPECT_GT(pixelsInCell(*list()->getLayer(), 0, play.screen(), JGraphics::GRAY), 0);
    // Put it on the third slot: the two exchange, nothing else moves.
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    EXPECT_EQ(spells(), (std::vector<int>{FOCUS, MEND_ALL, MEND, HOMEWARD, FADE, REVIVE_ALL}));
    EXPECT_EQ(menu().getPosMgcChg(), -1);
    EXPECT_TRUE(list()->getItemPos(0)->isAlive());
    EXPECT_TRUE(delOffered());
    // Choosing the picked spell again, or the left key, only puts it down.
    taps({KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(menu().getPosMgcChg(), -1);
    taps({KEY_ENTER, KEY_SOFT1});
    EXPECT_EQ(menu().getPosMgcChg(), -1);
    EXPECT_EQ(Main::noMgcChgPaint, -1);
    EXPECT_EQ(phase(), 1120);
    EXPECT_EQ(spells(), (std::vector<int>{FOCUS, MEND_ALL, MEND, HOMEWARD, FADE, REVIVE_ALL}));
    // With nothing picked up the left key leaves; the companion list's left key goes back.
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 1110);
    EXPECT_FALSE(Main::sprItem->isAlive());
    tap(KEY_SOFT1);
    play.frame();
    // Back on the settings list, on the order's row.
    EXPECT_EQ(phase(), 802);
    EXPECT_EQ(menu().getMenuConfig()->getPos(), 10);
    EXPECT_TRUE(menu().getMenuConfig()->isAlive());
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(Softkey::getSuu(), depth);
}

TEST_F(SceneMainMenuMagicOrder, ForgettingAsksFirstAndEmptiesTheList) {
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 1120);
    tap(KEY_RIGHT);
    tap(KEY_SOFT2);
    ASSERT_EQ(phase(), 1150);
    TaskMenu* q = SceneThread::getMenuConfirm();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->getPos(), 1);
    EXPECT_NE(SceneEvent::sprMsg->getMsg().find(Main::NM_MGC[MEND_ALL]), std::string::npos);
    // "iie" keeps the spell.
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 1120);
    EXPECT_EQ(spells().size(), 6u);
    // Yes: the later slots move up and the list is rebuilt on its first spell.
    taps({KEY_SOFT2, KEY_LEFT, KEY_ENTER});
    EXPECT_EQ(spells(), (std::vector<int>{MEND, FOCUS, HOMEWARD, FADE, REVIVE_ALL}));
    EXPECT_EQ(list()->getSuuItem(), 5);
    EXPECT_EQ(list()->getPos(), 0);
    while (list()->getSuuItem() > 0) {
        const size_t n = spells().size();
        taps({KEY_SOFT2, KEY_LEFT, KEY_ENTER});
        ASSERT_EQ(spells().size(), n - 1);
    }
    EXPECT_EQ(phase(), 1120);
    EXPECT_FALSE(delOffered());
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("modoru")));
}

}  // namespace
}  // namespace orv
