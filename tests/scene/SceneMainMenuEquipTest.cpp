// The main menu's equipment screen through the real frame from the field: choosing the companion
// and the slot, the candidate list, wearing from stock, taking off, and taking a piece from another
// companion.
#include <gtest/gtest.h>

#include <vector>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "support/FakeSound.h"
#include "support/FieldPlay.h"
#include "support/MenuOnScreen.h"
#include "support/PlayState.h"
#include "support/Steps.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

constexpr int JOB = 1, SE_EQUIP = 11, WEAPON = 0, HEAD = 1;

struct SceneMainMenuEquip : ::testing::Test {
    FieldPlay play;
    FakeSound snd;
    plat::Sound* soundSaved = nullptr;
    std::string seName;
    void SetUp() override {
        play.newGame();
        // The party order holds only the companions each test joins.
        Main::palSort.fill(-1);
        Main::isGetItm.fill(false);
        for (auto& n : Main::itms) n = 0;
        play.placeAt(0, 31, 30);
        soundSaved = plat::env().sound;
        plat::env().sound = &snd;
        const std::string path = "snd/" + std::string(Main::SOUND_FILE[SE_EQUIP]) + ".mp3";
        snd.files.insert(path);
        Game::setSound(SE_EQUIP, snd.load(path));
        Game::loadedSound = true;
        Main::setFlgSound(true);
        seName = std::string(Main::SOUND_FILE[SE_EQUIP]);
    }
    void TearDown() override { plat::env().sound = soundSaved; }
    static SceneMainMenu& menu() { return *SceneField::getMenu(); }
    int phase() const { return Bamen::getNowScene() == &menu() ? menu().getPhase() : -1; }
    void tap(int k) { play.tap(k); }
    int effects() const { return snd.starts(seName); }
    // Weapons the sample job may wear, and one it may not.
    static std::vector<int> weapons(bool wearable) {
        std::vector<int> out;
        for (int no = 0; no < 60; ++no)
            if (Main::getEquipAt(no) == WEAPON && Main::okJob(JOB, no) == wearable) out.push_back(no);
        return out;
    }
    void open() {
        play.start();
        tap(KEY_SOFT1);
        for (int i = 0; i < 120 && phase() != 10; ++i) play.frame();
        ASSERT_EQ(phase(), 10);
        for (int i = 0; i < SceneMainMenu::E_EQUIP; ++i) tap(KEY_DOWN);
        tap(KEY_ENTER);
        ASSERT_EQ(phase(), 410);
    }
    // Moves a menu's cursor onto the item with code cd.
    void toCode(TaskMenuNormal* m, int cd) {
        for (int i = 0; i < m->getSuuItem() && m->getItem()->getCd() != cd; ++i) tap(KEY_DOWN);
        ASSERT_EQ(m->getItem()->getCd(), cd);
    }
    // From the companion list: companion slot, then equipment slot, into the candidate list.
    void toCandidates(int pal, int slot) {
        toCode(menu().getMenuPal(), pal);
        tap(KEY_ENTER);
        ASSERT_EQ(phase(), 420);
        for (int i = 0; i < slot; ++i) tap(KEY_DOWN);
        tap(KEY_ENTER);
        ASSERT_EQ(phase(), 430);
    }
    std::vector<int> candidates() {
        std::vector<int> out;
        TaskMenuNormal* m = menu().getMenuEquipItems();
        for (int i = 0; i < m->getSuuItem(); ++i) out.push_back(m->getItemPos(i)->getCd());
        return out;
    }
};

TEST_F(SceneMainMenuEquip, TakingTheWeaponAnotherCompanionWears) {
    const auto w = weapons(true);
    ASSERT_GE(w.size(), 2u);
    Pal& a = joinPal(0, JOB, 10);
    Pal& b = joinPal(1, JOB, 10);
    a.setItem(WEAPON, w[0]);
    b.setItem(WEAPON, w[1]);
    for (int no : {w[0], w[1]}) Main::isGetItm[static_cast<size_t>(no)] = true;
    open();
    const int depth = Softkey::getSuu();
    toCandidates(1, WEAPON);
    toCode(menu().getMenuEquipItems(), w[0]);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 450);
    EXPECT_EQ(SceneEvent::sprMsg->getMsg(), Game::getString("slateq"));
    TaskMenuNormal* from = menu().getMenuEquipFrom();
    ASSERT_EQ(from->getSuuItem(), 1);
    EXPECT_EQ(from->getItemPos(0)->getCd(), 0);
    EXPECT_EQ(effects(), 0);
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 420);
    EXPECT_EQ(a.getItem(WEAPON), -1);
    EXPECT_EQ(b.getItem(WEAPON), w[0]);
    EXPECT_EQ(Main::getItem(w[1]), 1);
    EXPECT_EQ(Main::getItem(w[0]), 0);
    EXPECT_EQ(effects(), 1);
    // The slot list is rebuilt on the same slot, and every way back pops its own pair.
    EXPECT_EQ(menu().getMenuEquipSlots()->getPos(), WEAPON);
    EXPECT_EQ(Softkey::getSuu(), depth + 1);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 410);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(Softkey::getSuu(), depth - 1);
}

TEST_F(SceneMainMenuEquip, BackingOutOfTheTakeFromListChangesNothing) {
    const auto w = weapons(true);
    Pal& a = joinPal(0, JOB, 10);
    Pal& c = joinPal(2, JOB, 10);
    joinPal(1, JOB, 10);
    a.setItem(WEAPON, w[0]);
    c.setItem(WEAPON, w[0]);
    Main::isGetItm[static_cast<size_t>(w[0])] = true;
    open();
    toCandidates(1, WEAPON);
    toCode(menu().getMenuEquipItems(), w[0]);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 450);
    // Both wearers, in slot order.
    TaskMenuNormal* from = menu().getMenuEquipFrom();
    ASSERT_EQ(from->getSuuItem(), 2);
    EXPECT_EQ(from->getItemPos(1)->getCd(), 2);
    tap(KEY_SOFT1);
    EXPECT_EQ(phase(), 430);
    EXPECT_EQ(a.getItem(WEAPON), w[0]);
    EXPECT_EQ(c.getItem(WEAPON), w[0]);
    EXPECT_EQ(effects(), 0);
    EXPECT_TRUE(SceneEvent::sprMsg->getMsg().empty() || !SceneEvent::sprMsg->isAlive());
}

TEST_F(SceneMainMenuEquip, CandidatesAreHeldOrWornFirstThenObtainedOnceThenTakeOff) {
    const auto w = weapons(true);
    const auto no = weapons(false);
    ASSERT_GE(w.size(), 3u);
    ASSERT_FALSE(no.empty());
    joinPal(0, JOB, 10);
    for (int n : {w[0], w[1], w[2], no[0]}) Main::isGetItm[static_cast<size_t>(n)] = true;
    Main::setItem(w[2], 1);
    Main::setItem(no[0], 1);
    Main::getPal(0)->setItem(WEAPON, w[1]);
    open();
    toCandidates(0, WEAPON);
    std::vector<int> have{w[1], w[2]};
    Main::sortEquips(have);
    EXPECT_EQ(candidates(), (std::vector<int>{have[0], have[1], w[0], -1}));
    // A piece only obtained once does nothing.
    toCode(menu().getMenuEquipItems(), w[0]);
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 430);
    EXPECT_EQ(Main::getPal(0)->getItem(WEAPON), w[1]);
    // Wearing from stock: the old piece goes back, one of the new leaves.
    toCode(menu().getMenuEquipItems(), w[2]);
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 420);
    EXPECT_EQ(Main::getPal(0)->getItem(WEAPON), w[2]);
    EXPECT_EQ(Main::getItem(w[2]), 0);
    EXPECT_EQ(Main::getItem(w[1]), 1);
    EXPECT_EQ(effects(), 1);
}

TEST_F(SceneMainMenuEquip, TakingOffAnEmptySlotDoesNothingAndAFullOneReturnsThePiece) {
    const auto w = weapons(true);
    Pal& a = joinPal(0, JOB, 10);
    a.setItem(WEAPON, w[0]);
    Main::isGetItm[static_cast<size_t>(w[0])] = true;
    open();
    toCandidates(0, HEAD);
    toCode(menu().getMenuEquipItems(), -1);
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 430);
    EXPECT_EQ(effects(), 0);
    EXPECT_EQ(Main::getItem(w[0]), 0);
    tap(KEY_SOFT1);
    ASSERT_EQ(phase(), 420);
    // The slot list keeps its cursor on the head slot after backing out.
    EXPECT_EQ(menu().getMenuEquipSlots()->getPos(), HEAD);
    tap(KEY_UP);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 430);
    toCode(menu().getMenuEquipItems(), -1);
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 420);
    EXPECT_EQ(a.getItem(WEAPON), -1);
    EXPECT_EQ(Main::getItem(w[0]), 1);
    EXPECT_EQ(effects(), 1);
}

// A slot nothing held fits: the candidate list keeps its window over its rows, with "Remove" alone
// in its first row, and the slot list beside it stays whole.
TEST_F(SceneMainMenuEquip, ASlotNothingFitsShowsTheListWithRemoveAlone) {
    joinPal(0, JOB, 10);
    open();
    toCandidates(0, HEAD);
    ASSERT_EQ(candidates(), std::vector<int>{-1});
    play.frame(4);
    const plat::Bitmap& screen = play.screen();
    EXPECT_FALSE(writePng(screen, "equip_nothing_fits.png").empty());
    // Text ink in a row of a list: light grey to white, whatever shade a paused list draws in.
    auto ink = [&](const LayerMenu& l, int row) {
        return pixelsInCellIf(l, row, screen, [](int c) {
            return ((c >> 16) & 0xFF) >= 0x80 && ((c >> 8) & 0xFF) >= 0x80 && (c & 0xFF) >= 0x80;
        });
    };
    // Every slot row still shows its name.
    const TaskMenuNormal& slots = *menu().getMenuEquipSlots();
    ASSERT_EQ(slots.getSuuItem(), Pal::SUU_ITEM);
    for (int row = 0; row < Pal::SUU_ITEM; ++row) EXPECT_GE(ink(*slots.getLayer(), row), 20) << row;
    // "Remove" is drawn whole in the list's first row.
    EXPECT_GE(ink(*menu().getMenuEquipItems()->getLayer(), 0), 60);
}

// The worn weapon is held 99 times already: another one cannot take its place, the screen says
// so and nothing changes.
TEST_F(SceneMainMenuEquip, AnotherWeaponCannotReplaceOneHeldNinetyNineTimes) {
    const auto w = weapons(true);
    ASSERT_GE(w.size(), 2u);
    Pal& a = joinPal(0, JOB, 10);
    a.setItem(WEAPON, w[0]);
    Main::setItem(w[0], 99);
    Main::setItem(w[1], 1);
    open();
    toCandidates(0, WEAPON);
    toCode(menu().getMenuEquipItems(), w[1]);
    tap(KEY_ENTER);
    ASSERT_TRUE(test::until(play.driver(), [] { return test::shown() == Game::getString("motezu"); }));
    EXPECT_EQ(effects(), 0);
    for (int i = 0; i < 300 && phase() != 430; ++i) {
        if (SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
            tap(KEY_ENTER);
        else
            play.frame();
    }
    ASSERT_TRUE(test::until(play.driver(), [&] { return phase() == 430 && test::shown().empty(); }))
        << phase() << " " << test::shown();
    EXPECT_EQ(a.getItem(WEAPON), w[0]);
    EXPECT_EQ(Main::getItem(w[0]), 99);
    EXPECT_EQ(Main::getItem(w[1]), 1);
    // The list takes keys again: the held one goes on.
    Main::setItem(w[0], 98);
    play.frame(2);
    tap(KEY_ENTER);
    EXPECT_EQ(phase(), 420);
    EXPECT_EQ(a.getItem(WEAPON), w[1]);
    EXPECT_EQ(Main::getItem(w[0]), 99);
    EXPECT_EQ(effects(), 1);
}

TEST_F(SceneMainMenuEquip, NextSkipsFallenCompanionsAndKeepsTheSlot) {
    joinPal(0, JOB, 10);
    Pal& b = joinPal(1, JOB, 10);
    joinPal(2, JOB, 10);
    b.setHpMp(0, 0);
    b.setSick(0);
    open();
    // A fallen companion can still be chosen from the list.
    toCode(menu().getMenuPal(), 1);
    tap(KEY_ENTER);
    ASSERT_EQ(phase(), 420);
    EXPECT_EQ(Main::noPalPaint, 1);
    tap(KEY_DOWN);
    tap(KEY_DOWN);
    tap(KEY_SOFT2);
    EXPECT_EQ(phase(), 420);
    EXPECT_EQ(Main::noPalPaint, 2);
    EXPECT_EQ(menu().getMenuPal()->getItem()->getCd(), 2);
    EXPECT_EQ(menu().getMenuEquipSlots()->getPos(), 2);
    EXPECT_EQ(Main::posEquipPaint, 2);
    // From the last back to the first, past the fallen one.
    tap(KEY_SOFT2);
    EXPECT_EQ(Main::noPalPaint, 0);
    tap(KEY_SOFT2);
    EXPECT_EQ(Main::noPalPaint, 2);
    EXPECT_EQ(menu().getMenuEquipSlots()->getPos(), 2);
}

}  // namespace
}  // namespace orv
