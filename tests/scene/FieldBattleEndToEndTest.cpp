// Battles set off on the sample game's world map by keys only: a keeper added beside the walker
// starts a battle; the command menu, the victory with a level-up and a recruit, and the field walking
// again; then a defeat turned around by the revive item, a second defeat and the warp to the
// recovery point. Both transcripts are checked against the battle's rules.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Bamen.h"
#include "Battler.h"
#include "ByteArray.h"
#include "EvePtn.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "anim/BtlAnim.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadSave.h"
#include "srt/ScrAsm.h"
#include "support/BattleRules.h"
#include "support/FieldPlay.h"
#include "support/MenuOnScreen.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using test::FieldPlay;

constexpr int KEY_OF_DIR[4]{test::KEY_UP, test::KEY_RIGHT, test::KEY_DOWN, test::KEY_LEFT};
// Group 5: enemies 10 and 3. Group 15: four enemies of level 21-22. Group 200: one enemy 0.
constexpr int GROUP_TWO = 5, GROUP_STRONG = 15, GROUP_ONE_WEAK = 200;
constexpr int VAL_RECOVERY = 158;

struct FieldBattle : ::testing::Test {
    FieldPlay play;

    void SetUp() override {
        play.newGame();
        // As the app's loader does: the battle animations, the target cursor among them. The
        // monsters stand still so that only the cursor changes their pixels.
        ASSERT_TRUE(Main::makeBtlAnim());
        Main::yureType = 0;
    }
    static Map& map() { return *SceneField::getMap(); }
    static TaskChar* ctrl() { return SceneField::chrControl; }
    static std::shared_ptr<ThreadBtl> btl() {
        return SceneEvent::snBtl ? std::dynamic_pointer_cast<ThreadBtl>(SceneEvent::snBtl->thread) : nullptr;
    }
    static bool inBattle() { return Bamen::getNowScene() == SceneEvent::snBtl.get() && btl(); }
    static bool walking() { return FieldPlay::phase() == 105 && !Main::isEvent(); }
    bool traced(const std::string& line) {
        for (const auto& t : play.driver().host().traces)
            if (t == line) return true;
        return false;
    }
    // Starts play at (x, y) on the world and bumps into a keeper beside the walker whose script
    // starts a battle against group; returns once the battle scene is on top.
    void battleFrom(int x, int y, int group) {
        play.placeAt(0, x, y, 2);
        play.start(4);
        battleHere(group);
    }
    // The same keeper beside the walker where it stands.
    void battleHere(int group) {
        ASSERT_NE(ctrl(), nullptr);
        const int d = FieldPlay::freeDir();
        ASSERT_GE(d, 0);
        const int kx = ctrl()->getMapX() + Game::DIR[static_cast<size_t>(d)][0];
        const int ky = ctrl()->getMapY() + Game::DIR[static_cast<size_t>(d)][1];
        auto srt = std::make_shared<const plat::ByteArray>(
            ScrAsm::assemble("    BTL 0 " + std::to_string(group) + " 16 0\n", "keeper",
                             [](const std::string&) { return std::nullopt; }));
        map().setEve(2, 40, kx, ky);
        map().setEvePtn(2, 40, 0, false, 8, 0, 0, 24, 32, 2, false, 0, 0, 0, 0, 0, srt);
        map().updateAllEvent();
        play.driver().key(KEY_OF_DIR[d], true);
        for (int i = 0; i < 100 && !inBattle(); ++i) play.frame();
        play.driver().key(KEY_OF_DIR[d], false);
        ASSERT_TRUE(inBattle());
    }
    // Whether the command menu waits for a key.
    static bool atMenu(ThreadBtl& t) {
        return t.getMenuCmnd() && t.getMenuCmnd()->getResult() < 0 && t.isWaitingSelf();
    }
    void press(int k) {
        play.tap(k);
        play.frame(2);
    }
    // Enter every few frames (the command menus take attack on the remembered target) until the
    // battle thread ends, the rules checked on the way.
    void enterToEnd(ThreadBtl& t, test::BattleRules& rules) {
        for (int f = 0; f < 40000 && !t.isEnded(); ++f) {
            if (f % 6 == 0 && t.fieldResult < 0)
                play.tap(test::KEY_ENTER);
            else
                play.frame();
            rules.feed(play.driver().host().traces);
        }
        rules.feed(play.driver().host().traces);
        rules.end(t);
        EXPECT_EQ(play.driver().escaped(), std::vector<std::string>{});
    }
};

TEST_F(FieldBattle, WonByKeysWithALevelUpAndARecruitThenTheFieldWalksOn) {
    // One companion, a level short of the next, against two weak enemies; no quick save after it.
    Main::autoSvs[0] = false;
    Pal& lead = *Main::getPal(Main::palSort[0]);
    lead.auto_ = 0;
    lead.setLv(15);
    lead.exp = lead.getExpOfLv(16) - 1;
    lead.setHp(999);
    lead.setMp(999);
    ASSERT_FALSE(Main::isPal(1));
    Game::MersenneTwisterInitialize(5);
    test::BattleRules rules;
    battleFrom(29, 28, GROUP_TWO);
    if (HasFatalFailure()) return;
    auto t = btl();
    for (int f = 0; f < 2000 && !atMenu(*t); ++f) {
        play.frame();
        rules.feed(play.driver().host().traces);
    }
    ASSERT_TRUE(atMenu(*t));
    ASSERT_TRUE(ThreadBtl::sprEnes[1][0]->isAlive());
    ASSERT_TRUE(ThreadBtl::sprEnes[1][1]->isAlive());
    ASSERT_FALSE(ThreadBtl::sprEnes[1][2]->isAlive());

    // Attack, down to the second enemy: the selection animation on it, the other dimmed.
    const LayerMonster& second = *ThreadBtl::sprEnes[1][1];
    auto rect = [&] {
        std::vector<uint32_t> px;
        const plat::Bitmap& s = play.screen();
        for (int y = -24; y < second.getHeight(); ++y)
            for (int x = 0; x < second.getWidth(); ++x) {
                const int sx = 2 * (second.getX() + x), sy = 2 * (second.getY() + y);
                px.push_back(s.contains(sx, sy) ? s.getPixel(sx, sy) : 0);
            }
        return px;
    };
    const auto plain = rect();
    press(test::KEY_ENTER);
    ASSERT_TRUE(t->isMenuEne());
    press(test::KEY_DOWN);
    ASSERT_NE(ThreadBtl::animSelEne, nullptr);
    EXPECT_EQ(ThreadBtl::animSelEne->getTarget(), ThreadBtl::sprEnes[1][1].get());
    EXPECT_TRUE(ThreadBtl::animSelEne->isPlaying());
    EXPECT_EQ(ThreadBtl::sprEnes[1][1]->getAlpha(), 0);
    EXPECT_EQ(ThreadBtl::sprEnes[1][0]->getAlpha(), ThreadBtl::ALPHA_DIM);
    play.frame(4);
    const auto cursor = rect();
    int changed = 0;
    for (size_t i = 0; i < plain.size(); ++i) changed += plain[i] != cursor[i];
    EXPECT_GT(changed, 20) << "the cursor's cells over the second enemy";
    press(test::KEY_ENTER);
    rules.feed(play.driver().host().traces);
    const std::string first =
        "act|0|" + std::to_string(Main::palSort[0]) + "|" + std::to_string(Battler::ACT_ATK);
    bool attacked = false;
    for (int f = 0; f < 200 && !attacked; ++f) {
        play.frame();
        rules.feed(play.driver().host().traces);
        for (const auto& l : rules.transcript()) attacked |= l.rfind(first + "|-1|1|1", 0) == 0;
    }
    EXPECT_TRUE(attacked);

    enterToEnd(*t, rules);
    ASSERT_EQ(t->btlResult, 0);
    EXPECT_TRUE(traced("field|123"));
    bool win = false, gexp = false;
    for (const auto& l : rules.transcript()) {
        win |= l.rfind("msg|winbtl", 0) == 0;
        gexp |= l.rfind("msg|getgexp|", 0) == 0;
    }
    EXPECT_TRUE(win);
    EXPECT_TRUE(gexp);
    EXPECT_TRUE(traced("lvup|" + std::to_string(Main::palSort[0]) + "|16"));
    EXPECT_EQ(lead.getLv(), 16);
    // Yes to the recruit: the last defeated enemy's job in slot 1.
    ASSERT_TRUE(Main::isPal(1));
    EXPECT_EQ(t->skipPos, 1);
    EXPECT_EQ(Main::getPal(1)->job, Main::eno2job(t->noLast));

    // The field takes the result and walks again.
    for (int i = 0; i < 100 && !walking(); ++i) play.frame();
    ASSERT_TRUE(walking());
    EXPECT_TRUE(Main::game->getColTran().isIdentity());
    const int d = FieldPlay::freeDir();
    ASSERT_GE(d, 0);
    EXPECT_TRUE(play.step(d));
    EXPECT_FALSE(Main::isEvent());
}

TEST_F(FieldBattle, ReviveItemThenASecondDefeatWarpsToTheRecoveryPoint) {
    // The cottage's door is the recovery point; the battle is far from it.
    Main::addWorp(0, 29, 28, 5, -1, -1);
    Main::setVal(VAL_RECOVERY, 0);
    Main::addItem(ThreadBtl::NOITM_REVIBE, 1);
    Pal& lead = *Main::getPal(Main::palSort[0]);
    lead.auto_ = 0;
    Game::MersenneTwisterInitialize(3);
    test::BattleRules rules;
    battleFrom(23, 20, GROUP_STRONG);
    if (HasFatalFailure()) return;
    auto t = btl();
    enterToEnd(*t, rules);
    const auto& lines = rules.transcript();
    size_t revived = 0, losses = 0, turnsAfter = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("msg|jb27", 0) == 0) revived = i;
        if (lines[i].rfind("msg|losebtl", 0) == 0) ++losses;
        if (revived && i > revived && lines[i].rfind("turn|", 0) == 0) ++turnsAfter;
    }
    ASSERT_GT(revived, 0u);
    EXPECT_GT(turnsAfter, 0u);
    EXPECT_EQ(losses, 2u);
    EXPECT_EQ(Main::getItem(ThreadBtl::NOITM_REVIBE), 0);
    EXPECT_EQ(t->btlResult, 1);
    EXPECT_EQ(t->fieldResult, 9);
    EXPECT_TRUE(traced("field|9"));

    // Black from the battle's end until the warp has put the party on the recovery point.
    bool arrived = false;
    for (int i = 0; i < 200 && !arrived; ++i) {
        arrived = Main::nowMap == 0 && ctrl() && ctrl()->getMapX() == 29 && ctrl()->getMapY() == 28;
        if (!arrived) {
            const auto& c = Main::game->getColTran();
            EXPECT_EQ(std::tuple(c.mulR, c.mulG, c.mulB), std::tuple(0.0, 0.0, 0.0)) << i;
        }
        play.frame();
    }
    ASSERT_TRUE(arrived);
    for (int i = 0; i < 100 && !walking(); ++i) play.frame();
    EXPECT_TRUE(walking());
    EXPECT_EQ(ctrl()->getMuki(), 2);
    EXPECT_EQ(lead.getHp(), lead.getSts(Main::STS_MHP));
    EXPECT_EQ(lead.getMp(), lead.getSts(Main::STS_MMP));
}

TEST_F(FieldBattle, SigningSaltmeresJournalMakesItsRoadWhereADefeatWakesTheParty) {
    constexpr int SALTMERE = 22;
    // In by the harbour road, which records the town's warp point.
    play.placeAt(0, 15, 32, 0);
    play.start(4);
    ASSERT_TRUE(play.step(0));
    for (int i = 0; i < 200 && Main::nowMap != SALTMERE; ++i) play.frame();
    ASSERT_EQ(Main::nowMap, SALTMERE);
    // The greeting of a first visit, read.
    for (int n = 0; n < 30 && Main::isEvent(); ++n) {
        play.tap(test::KEY_ENTER);
        play.frame(10);
    }
    ASSERT_FALSE(Main::isEvent());
    int warp = -1;
    for (int i = 0; i < static_cast<int>(Main::worps.size()) && warp < 0; ++i)
        if (Main::getWorpColum(i, 3) == SALTMERE) warp = i;
    ASSERT_GE(warp, 0);
    EXPECT_EQ(Main::getVal(VAL_RECOVERY), 0);
    // To the harbour clerk by the square; her text, then the first row of the save menu.
    for (int n = 0; n < 40 && (ctrl()->getMapX() != 9 || ctrl()->getMapY() != 7); ++n) {
        const int d = FieldPlay::firstStep(9, 7);
        ASSERT_GE(d, 0);
        play.step(d);
    }
    ASSERT_EQ(ctrl()->getMapX(), 9);
    ASSERT_EQ(ctrl()->getMapY(), 7);
    play.step(0);
    ASSERT_TRUE(Main::isEvent());
    for (int n = 0; n < 20 && Main::getVal(VAL_RECOVERY) != warp; ++n) {
        play.tap(test::KEY_ENTER);
        play.frame(10);
    }
    EXPECT_EQ(Main::getVal(VAL_RECOVERY), warp);
    // Back out of the save list without saving, and lose a battle.
    for (int n = 0; n < 20 && Main::isEvent(); ++n) {
        play.tap(test::KEY_SOFT1);
        play.frame(10);
    }
    ASSERT_FALSE(Main::isEvent());
    Main::getPal(Main::palSort[0])->auto_ = 0;
    Game::MersenneTwisterInitialize(3);
    test::BattleRules rules;
    battleHere(GROUP_STRONG);
    if (HasFatalFailure()) return;
    auto t = btl();
    enterToEnd(*t, rules);
    EXPECT_EQ(t->fieldResult, 9);
    // The party comes to on the road outside Saltmere, as the defeat text says.
    bool arrived = false;
    for (int i = 0; i < 300 && !arrived; ++i) {
        arrived = Main::nowMap == 0 && ctrl() && ctrl()->getMapX() == 15 && ctrl()->getMapY() == 32;
        play.frame();
    }
    EXPECT_TRUE(arrived);
}

// The magic and item lists open over the battle's background and monsters, which are drawn every
// frame: both lists stay drawn in front of them. An item that cannot help the ally chosen is refused
// and the party list stays as it was.
TEST_F(FieldBattle, TheMagicAndItemListsStayInFrontOfTheBattle) {
    constexpr int MEND = 0, DEW_DROP = 1;
    Main::autoSvs[0] = false;
    Pal& lead = *Main::getPal(Main::palSort[0]);
    lead.auto_ = 0;
    lead.mgcs[0] = MEND;
    Main::addItem(DEW_DROP, 2);
    Game::MersenneTwisterInitialize(5);
    battleFrom(29, 28, GROUP_TWO);
    if (HasFatalFailure()) return;
    auto t = btl();
    for (int f = 0; f < 2000 && !atMenu(*t); ++f) play.frame();
    ASSERT_TRUE(atMenu(*t));
    auto listShown = [&](const char* name) {
        TaskMenuNormal* m = t->getMenuMgc();
        if (!m || !m->isAlive()) return false;
        play.frame(20);
        EXPECT_FALSE(test::writePng(play.screen(), std::string("battle_list_") + name + ".png").empty());
        // The first row's name, in white or, when it can be used now, in yellow.
        const LayerMenu& l = *m->getLayer();
        return test::pixelsInCell(l, 0, play.screen(), JGraphics::WHITE) +
                   test::pixelsInCell(l, 0, play.screen(), JGraphics::YELLOW) >=
               20;
    };
    t->getMenuCmnd()->setPos(ThreadBtl::CMND_MGC);
    press(test::KEY_ENTER);
    EXPECT_TRUE(listShown("magic"));
    press(test::KEY_SOFT1);
    for (int f = 0; f < 100 && !atMenu(*t); ++f) play.frame();
    ASSERT_TRUE(atMenu(*t));
    t->getMenuCmnd()->setPos(ThreadBtl::CMND_ITM);
    press(test::KEY_ENTER);
    EXPECT_TRUE(listShown("item"));

    // A dew drop on the lead, whose MP is full: refused without a word, the party list drawn as it
    // was and taking keys again.
    Pal& only = *Main::getPal(Main::palSort[0]);
    ASSERT_EQ(only.getMp(), only.getSts(Main::STS_MMP));
    press(test::KEY_RIGHT);
    ASSERT_EQ(t->getMenuMgc()->getItem()->getCd(), DEW_DROP);
    press(test::KEY_ENTER);
    TaskMenuNormal& party = *t->getMenuPal();
    ASSERT_TRUE(party.isAlive());
    play.frame(10);
    EXPECT_GT(test::pixelsInCell(*party.getLayer(), 0, play.screen(), JGraphics::WHITE), 20);
    press(test::KEY_ENTER);
    play.frame(10);
    EXPECT_FALSE(test::writePng(play.screen(), "battle_dew_refused.png").empty());
    EXPECT_TRUE(party.isAlive());
    EXPECT_EQ(party.getResult(), -1);
    EXPECT_GT(test::pixelsInCell(*party.getLayer(), 0, play.screen(), JGraphics::WHITE), 20);
    EXPECT_EQ(Main::getItem(DEW_DROP), 2);
    // Back leads to the item list again.
    press(test::KEY_SOFT1);
    EXPECT_TRUE(listShown("item_again"));
}

// The first won battle of a game not saved yet, with the automatic save on as it is by default:
// the field map goes away under the slot list, whose rows all show, and comes back after it.
TEST_F(FieldBattle, TheAutomaticSaveListAfterTheFirstWinCoversTheField) {
    // As a fresh start has it; another test in the same run may have turned it off.
    Main::autoSvs[0] = true;
    ASSERT_LT(Main::posSave, 0);
    Pal& lead = *Main::getPal(Main::palSort[0]);
    lead.auto_ = 0;
    Game::MersenneTwisterInitialize(5);
    test::BattleRules rules;
    battleFrom(29, 28, GROUP_ONE_WEAK);
    if (HasFatalFailure()) return;
    auto t = btl();
    enterToEnd(*t, rules);
    ASSERT_EQ(t->btlResult, 0);
    SceneField& field = *SceneField::get();
    auto save = [&]() -> ThreadSave* {
        SceneThread* sn = field.getSaveScene();
        return sn && Bamen::getNowScene() == sn ? dynamic_cast<ThreadSave*>(sn->thread.get()) : nullptr;
    };
    auto listUp = [&] {
        return save() && save()->getMenu() && save()->getMenu()->isAlive() && Bamen::isPause();
    };
    // The field's "choose a slot" message first.
    for (int i = 0; i < 400 && !listUp(); ++i) {
        if (i % 10 == 0 && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
            play.tap(test::KEY_ENTER);
        else
            play.frame();
    }
    ASSERT_TRUE(listUp());
    play.frame(20);
    EXPECT_FALSE(map().getLayer()->isAlive());
    EXPECT_FALSE(test::writePng(play.screen(), "battle_autosave_list.png").empty());
    const LayerMenu& l = *save()->getMenu()->getLayer();
    // Every slot is empty: "No data" in grey on each row of the page.
    for (int row = 0; row < 3; ++row)
        EXPECT_GE(test::pixelsInCell(l, row, play.screen(), JGraphics::GRAY), 20) << row;
    // Back, then no to turning the automatic save off: the field walks on its map again.
    play.tap(test::KEY_SOFT1);
    for (int i = 0; i < 100 && !SceneThread::getMenuConfirm(); ++i) play.frame();
    ASSERT_NE(SceneThread::getMenuConfirm(), nullptr);
    play.frame(4);
    play.tap(test::KEY_RIGHT);
    play.tap(test::KEY_ENTER);
    for (int i = 0; i < 100 && !walking(); ++i) play.frame();
    ASSERT_TRUE(walking());
    EXPECT_TRUE(map().getLayer()->isAlive());
    EXPECT_TRUE(Main::autoSvs[0]);
}

}  // namespace
}  // namespace orv
