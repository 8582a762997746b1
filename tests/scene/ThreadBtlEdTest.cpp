// Battles in the player-made dungeon through the real field on the sample game and the fixture
// dungeon: guards and floor encounters drawn from the roster, the size budget, the names with level
// and plus, no recruit, drop, gold or record, experience by ownership and mode, and the defeat that
// leads out to the dungeon gate.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Bamen.h"
#include "Battler.h"
#include "Env.h"
#include "Event.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Random.h"
#include "edit/Editor.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadBtlEd.h"
#include "support/BattleRules.h"
#include "support/EdDungeon.h"
#include "support/FieldPlay.h"
#include "support/PlayState.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;
using SF = SceneField;

// Scales a 32-bit draw by 2 to the minus 32, so the result is at least 0 and strictly below 1:
// 0x80000000 gives 0.5, and the largest draw still stays under 1.
struct SeededUniform : plat::UniformRandom {
    std::mt19937 mt;
    double next() override { return mt() * 0x1.0p-32; }
};

// Plays battles through the real field. A test picks a party, enters the dungeon with runEvent,
// starts a fight by walkInto or checkEncount, and lets untilWalking carry it to its end. That call
// also fills msgs, which shown searches, so shown has nothing to find before it.
struct ThreadBtlEdTest : ::testing::Test {
    FieldPlay play;
    SeededUniform uni;
    std::vector<std::string> msgs;

    void SetUp() override {
        play.newGame();
        // Both the game's generator and the platform's uniform source get a fixed seed, so the
        // draws repeat from run to run.
        Game::MersenneTwisterInitialize(11);
        uni.mt.seed(11);
        // The environment keeps a bare pointer to a member of this fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        plat::env().uniform = &uni;
        // Joined, the two parts give "abCD42", the id that ExperienceByOwnershipAndMode uses for
        // the player's own dungeon.
        Main::playerID0 = "abCD";
        Main::playerID1 = 42;
        play.start();
        makeEdDungeon();
    }
    void TearDown() override { plat::env().uniform = nullptr; }
    static Editor& ed() { return *Main::editor; }
    static Map& map() { return *SF::getMap(); }
    // Four strong automatic companions.
    static void strongParty() {
        const int jobs[] = {30, 28, 24, 33};
        for (int i = 0; i < 4; ++i) joinPal(i, jobs[i], 60).auto_ = 1;
    }
    // The first companion alone, weak, automatic, its MP spent.
    static Pal& weakParty() {
        Pal& p = joinPal(0, 0, 1);
        p.auto_ = 1;
        // The 1 selects MP and is not an HP amount: DefeatByTestModeAndFlag997 sets HP to 0, calls
        // setHpMp(1, 1) and can still expect HP 0 with MP 1.
        p.setHpMp(1, 0);
        return p;
    }
    // Hands the field a result through an event that ends at once.
    void runEvent(int result) {
        // The result is stored before the event starts, and the six frames give the field time to
        // act on it. After -99 the tests expect Main::nowMap to be -1, the dungeon.
        SF::get()->setResult(result);
        Main::startEventSrt(Main::getNextSrt(), SF::chrControl, nullptr, SF::getMap());
        play.frame(6);
    }
    // Frames until the field walks again; message pages are turned and questions answered with
    // Enter; every message shown is kept.
    // With rules, the battle met on the way is checked against the battle's rules.
    void untilWalking(test::BattleRules* rules = nullptr) {
        // Holding the thread by shared pointer keeps it valid for rules->end even after the scene
        // drops its battle. Only the first battle met is tracked.
        std::shared_ptr<ThreadBtl> t;
        bool checked = false;
        // The loop does nothing if the field already walks, so an event or encounter must have
        // begun before the call. The frame limit turns a hang into the failed phase check below.
        for (int i = 0; i < 30000 && !(FieldPlay::phase() == 105 && !Main::isEvent()); ++i) {
            if (rules && !t && SceneEvent::snBtl)
                t = std::dynamic_pointer_cast<ThreadBtl>(SceneEvent::snBtl->thread);
            if (rules) rules->feed(play.driver().host().traces);
            // The checked flag makes rules->end run once, although the thread stays ended on later
            // frames.
            if (rules && t && t->isEnded() && !checked) {
                rules->end(*t);
                checked = true;
            }
            if (SceneEvent::taskMsg && SceneEvent::taskMsg->getMsg()) {
                const std::string& m = SceneEvent::taskMsg->getMsg()->getMsg();
                // A page stays up for many frames, so a text equal to the last one kept is
                // skipped; the same text after a different one is kept again.
                if (msgs.empty() || msgs.back() != m) msgs.push_back(m);
            }
            if ((SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown()) ||
                SceneThread::getMenuConfirm())
                play.tap(KEY_ENTER);
            else
                play.frame();
        }
        // A fatal assertion leaves only this helper, not the calling test. The message gives the
        // scene, the game's error text and the last traces to show where play got stuck.
        ASSERT_EQ(FieldPlay::phase(), 105)
            << (Bamen::getNowScene() ? Bamen::getNowScene()->className() : "none") << " " << Main::msgErr
            << " " << lastTraces();
        ASSERT_FALSE(Main::isEvent());
        if (rules) {
            EXPECT_TRUE(checked) << "no battle was met";
        }
    }
    std::string lastTraces() {
        const auto& tr = play.driver().host().traces;
        std::string out;
        // Comparing before subtracting keeps the unsigned size from wrapping: 30 traces start at
        // index 5, 25 or fewer at 0.
        for (size_t i = tr.size() > 25 ? tr.size() - 25 : 0; i < tr.size(); ++i) out += tr[i] + "\n";
        return out;
    }
    // The turn lines of the transcript: extra actions follow their own battler's turn, nobody
    // between, enemies as well as the party, up to job size - 1; answers the extra turns of enemies.
    int checkExtraTurns() {
        // The whole transcript is read, but job sizes come from the battlers as they stand now, so
        // call this before another battle is set up. Starting g and slot at -1 makes a "rep" with
        // no turn before it fail.
        int enemyReps = 0, reps = 0, g = -1, slot = -1;
        for (const std::string& line : play.driver().host().traces) {
            int tg = 0, ts = 0;
            char kind[8] = {};
            if (std::sscanf(line.c_str(), "turn|%d|%d|%7s", &tg, &ts, kind) != 3) continue;
            if (std::string(kind) == "rep") {
                EXPECT_EQ(std::pair(tg, ts), std::pair(g, slot)) << line;
                const Battler& b = Battler::getMember(tg, ts);
                // A battler of size 3 may have reps 1 and 2; a third would fail. Any other kind of
                // turn resets the count.
                EXPECT_LT(++reps, b.infJob->numOr0(Main::IJ_SIZE)) << line;
                enemyReps += tg == 1;
            } else {
                reps = 0;
            }
            g = tg;
            slot = ts;
        }
        return enemyReps;
    }
    bool shown(const std::string& part) const {
        for (const auto& m : msgs)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    // Walks into the box at p from a free neighbour.
    void walkInto(const SF::Pos& p) {
        // The three arrays go together by index: each key points from the offset tile back to the
        // box. For a box at (5, 5), d = 1 stands at (6, 5) and presses left.
        constexpr int keys[] = {KEY_DOWN, KEY_LEFT, KEY_UP, KEY_RIGHT};
        constexpr int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
        for (int d = 0; d < 4; ++d) {
            const int x = p[0] + dx[d], y = p[1] + dy[d];
            if (!map().isTooreru(x, y)) continue;
            SF::chrControl->setPos(x, y);
            play.frame(2);
            play.driver().key(keys[d], true);
            // The key is held until an event starts or 30 frames pass, then released so it doesn't
            // steer later frames. No event is not reported here; callers check Main::isEvent()
            // themselves.
            for (int i = 0; i < 30 && !Main::isEvent(); ++i) play.frame();
            play.driver().key(keys[d], false);
            return;
        }
        FAIL() << "no free tile next to the box";
    }
    // The enemy participants of the battle just set up, by job.
    static std::vector<int> enemyJobs() {
        // Jobs come in slot order, so comparing the vector with an expected one checks order and
        // count as well.
        std::vector<int> out;
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            const Battler& b = Battler::getMember(1, i);
            if (b.isActive() && b.palEd) out.push_back(b.palEd->job);
        }
        return out;
    }
};

TEST_F(ThreadBtlEdTest, GuardsFightFirstAndAWonBattleOpensTheBox) {
    strongParty();
    const int exp0 = Main::getPal(0)->exp;
    runEvent(-99);
    ASSERT_EQ(Main::nowMap, -1);
    // Value 151 is the floor index: 0 goes with getFloor(0) here, and tests that set it to 1 work
    // on getFloor(1).
    EXPECT_EQ(Main::getVal(151), 0);
    EXPECT_EQ(Main::getVal(152), 1);
    overBudgetGuards();
    // Read before the fight as the baseline for the checks that a win pays no gold, counts no
    // battle and adds only the box's item.
    const int gold = Main::getGold(), btls = Main::getVal(147), item = Main::getItem(10);
    ASSERT_GE(SF::posRndItms.size(), 1u);
    ASSERT_TRUE(SF::posRndItms[0]);
    walkInto(*SF::posRndItms[0]);
    ASSERT_TRUE(Main::isEvent());
    test::BattleRules rules;
    untilWalking(&rules);
    EXPECT_TRUE(shown("！"));
    // Sizes 3, 3 and 1: the first and the third fight, the second is passed over.
    const std::string crumbs = Main::getLogs();
    // The names hold slot and job. With a budget of 5, job 120 takes 3, job 125 would make 6 and
    // is passed over, and job 5 brings the total to 4 in slot 1.
    EXPECT_NE(crumbs.find("ed0_120"), std::string::npos);
    EXPECT_NE(crumbs.find("ed1_5"), std::string::npos);
    EXPECT_EQ(crumbs.find("ed1_125"), std::string::npos);
    EXPECT_TRUE(shown("R0 \\C[15]LV10\\C[14]\\C[6](+2)\\C[14]"));
    EXPECT_TRUE(shown("R2 \\C[15]LV8\\C[14]\\C[6](+3)\\C[14]"));
    EXPECT_TRUE(play.traced("end|0"));
    // The size-3 guard acts three times a turn of the timer.
    EXPECT_GT(checkExtraTurns(), 0);
    // Won: no recruit, no drop, no gold, no record; experience in another author's real play.
    EXPECT_TRUE(play.traced("topal|-999"));
    EXPECT_EQ(Main::getGold(), gold);
    EXPECT_EQ(Main::getVal(147), btls);
    EXPECT_GT(Main::getPal(0)->exp, exp0);
    EXPECT_TRUE(Main::getFlg(700));
    EXPECT_EQ(Main::getItem(10), item + 1) << "the box's item, nothing dropped";
    EXPECT_EQ(Main::nowMap, -1);
    EXPECT_EQ(Main::msgErr, "");
}

TEST_F(ThreadBtlEdTest, TheTargetListNamesTheGuardsWithoutMarkup) {
    strongParty();
    // Only the first companion is taken off automatic, so the battle stops at its command menu.
    Main::getPal(0)->auto_ = 0;
    runEvent(-99);
    ASSERT_EQ(Main::nowMap, -1);
    walkInto(*SF::posRndItms[0]);
    ASSERT_TRUE(Main::isEvent());
    // Up to the first companion's command menu, then Attack: the enemy list.
    std::shared_ptr<ThreadBtl> t;
    for (int f = 0; f < 3000; ++f) {
        if (!t && SceneEvent::snBtl) t = std::dynamic_pointer_cast<ThreadBtl>(SceneEvent::snBtl->thread);
        if (t && t->getMenuCmnd() && t->getMenuCmnd()->getResult() < 0 && t->isWaitingSelf()) break;
        if (SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown())
            play.tap(KEY_ENTER);
        else
            play.frame();
    }
    ASSERT_TRUE(t && t->getMenuCmnd());
    play.tap(KEY_ENTER);
    play.frame(2);
    ASSERT_TRUE(t->isMenuEne());
    const auto& rows = dynamic_cast<const LayerMenuText&>(*t->getMenuPal()->getLayer());
    std::vector<std::string> shownRows, names;
    for (int i = 0; i < t->getMenuPal()->getSuuItem(); ++i) {
        // The row's code is the enemy's slot, so each name is looked up by code and not by row
        // number.
        shownRows.push_back(rows.getMoji(i));
        names.push_back(Battler::getMember(1, t->getMenuPal()->getItemPos(i)->getCd()).nm);
    }
    writePng(play.screen(), "ed_target_list.png");
    // Without this check two empty lists would compare equal and the test would pass with nothing
    // shown.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(shownRows, names);
    for (const auto& r : shownRows) EXPECT_EQ(r.find('\\'), std::string::npos) << r;
}

TEST_F(ThreadBtlEdTest, FloorEncountersAndADefeatLeadOutToTheGate) {
    Pal& first = weakParty();
    // Puts ship 0 on map -1, the dungeon's own number, so the loop below really tests that no ship
    // appears there.
    Main::shipMaps[0] = -1;
    runEvent(-99);
    Main::setVal(151, 1);
    runEvent(-99);
    ASSERT_EQ(Main::nowMap, -1);
    ASSERT_EQ(Main::getVal(151), 1);
    for (int s = 0; s < Main::SUU_SHIP; ++s)
        for (int layer : {2, 3}) {
            Event* e = map().getEvent(layer, Main::BASE_NO_SHIP + s);
            EXPECT_FALSE(e && e->isAlive()) << "ship " << s;
        }
    const int gold = Main::getGold(), btls = Main::getVal(147);
    Main::stepNow = 0;
    int steps = 0;
    bool met = false;
    while (!met && steps < 30) {
        ++steps;
        met = SF::checkEncount(SF::chrControl);
    }
    ASSERT_TRUE(met);
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 12);
    EXPECT_EQ(Main::stepNow, 0);
    EXPECT_LE(Main::edEnes.size(), 3u);
    test::BattleRules rules;
    play.frame(3);
    rules.feed(play.driver().host().traces);
    EXPECT_LE(enemyJobs().size(), 3u);
    untilWalking(&rules);
    EXPECT_TRUE(play.traced("end|1"));
    checkExtraTurns();
    EXPECT_FALSE(play.traced("topal|")) << "a defeat offers no recruit";
    EXPECT_TRUE(play.traced("field|-1"));
    EXPECT_EQ(Main::nowMap, SF::ED_BACK_NO);
    ASSERT_NE(SF::chrControl, nullptr);
    EXPECT_EQ(SF::chrControl->getMapX(), 7);
    EXPECT_EQ(SF::chrControl->getMapY(), 7);
    EXPECT_EQ(SF::chrControl->getMuki(), 2);
    EXPECT_EQ(first.getHp(), first.getSts(Main::STS_MHP));
    // MP was 0 before the fight and stays 0, while HP is full: the way out restores HP only.
    EXPECT_EQ(first.getMp(), 0);
    EXPECT_EQ(Main::getGold(), gold);
    EXPECT_EQ(Main::getVal(147), btls);
    EXPECT_EQ(play.titleResult(), -1) << "no game over";
    EXPECT_EQ(Main::msgErr, "");
}

// The set-up's size budget, names and rewards, straight on the fixture's floor.
TEST_F(ThreadBtlEdTest, TheSizeBudgetPassesOverTooLargeGuardsAndTakesFourAtMost) {
    runEvent(-99);
    ASSERT_EQ(Main::nowMap, -1);
    struct Case {
        std::vector<int> guards;
        std::vector<int> jobs;
    } cases[] = {
        {{0, 1, 2}, {120, 5}},
        {{2, 4, 2, 4, 2}, {5, 7, 5, 7}},
        {{3, 0, 4}, {41, 120}},
        {{1, 9, 4}, {125, 7}},  // an index past the roster is skipped
    };
    for (const Case& c : cases) {
        EdItem& box = ed().getFloor(0)->getItem(1);
        // The box belongs to the shared editor, so the guards of the case before must go first.
        box.delEnes();
        for (int g : c.guards) box.addEne(g);
        ThreadBtlEd t;
        t.init(1, 25, true);
        EXPECT_EQ(enemyJobs(), c.jobs);
        EXPECT_EQ(t.noBgm, 4);
        EXPECT_EQ(t.expKeiEne, 0);
        EXPECT_FALSE(t.isRec);
        EXPECT_EQ(t.eneItem, -1);
        for (int i = 0; i < static_cast<int>(c.jobs.size()); ++i) {
            const Battler& b = Battler::getMember(1, i);
            EXPECT_EQ(b.gold, 0);
            EXPECT_EQ(b.exp, b.palEd->getStsKei());
            EXPECT_EQ(b.getHp(), b.getSts(Main::STS_MHP));
            // Extra turns are size less one: a size-3 guard gets 2, the same limit checkExtraTurns
            // applies.
            EXPECT_EQ(t.getRepBySize(b),
                      Main::INF_JOB[static_cast<size_t>(b.palEd->job)][Main::IJ_SIZE].asInt() - 1);
        }
    }
    EXPECT_TRUE(play.traced("roster index 9 past the roster"));
    // A box past the floor's boxes: an empty battle.
    ThreadBtlEd t;
    t.init(5, 25, true);
    // The loop's last case left two enemies in the slots, so an empty list also shows that init
    // clears them.
    EXPECT_TRUE(enemyJobs().empty());
}

TEST_F(ThreadBtlEdTest, ExperienceByOwnershipAndMode) {
    struct Case {
        const char* id;
        int mode;
        bool exp;
    } cases[] = {{"otherAuthor1", 2, true},
                 {"abCD42", 2, false},
                 {"otherAuthor1", 3, false},
                 {"otherAuthor1", 4, false},
                 {"otherAuthor1", 1, true}};
    // Another author's dungeon gives experience in modes 1 and 2 but not in 3 or 4; the player's
    // own gives none even in mode 2.
    for (const Case& c : cases) {
        ed().setID(c.id);
        ed().setMode(c.mode);
        ThreadBtlEd t;
        EXPECT_EQ(t.isExp(), c.exp) << c.id << " " << c.mode;
    }
}

TEST_F(ThreadBtlEdTest, DefeatByTestModeAndFlag997) {
    struct Case {
        int modeTest;
        bool noGameOver;
        int map;  // where the party is afterwards
        bool revived;
    } cases[] = {{0, false, 67, true}, {1, false, -1, true}, {2, false, 67, true}, {0, true, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeTest * 10 + c.noGameOver);
        // Earlier cases leave the party on map 67 or still in the dungeon, so each case goes
        // through both events to start from the same place.
        runEvent(-1 - 100);
        runEvent(-99);
        ASSERT_EQ(Main::nowMap, -1);
        ed().modeTest = c.modeTest;
        Main::setFlg(997, c.noGameOver);
        Pal& p = *Main::getPal(0);
        p.setHp(0);
        p.setHpMp(1, 1);
        ThreadBtlEd t;
        EXPECT_EQ(t.gameover(1), -1);
        EXPECT_EQ(t.gameover(0), -1);
        EXPECT_EQ(t.gameover(2), -1);
        EXPECT_EQ(Main::nowMap, c.map);
        EXPECT_EQ(p.getHp(), c.revived ? p.getSts(Main::STS_MHP) : 0);
        EXPECT_EQ(p.getMp(), 1);
    }
}

TEST_F(ThreadBtlEdTest, TestModeTwoWinsEveryBattleAtOnce) {
    strongParty();
    // Set before the box is touched, because the battle starts from there. No "act|" trace then
    // means nobody acted before the win.
    ed().modeTest = 2;
    const int exp0 = Main::getPal(0)->exp;
    runEvent(-99);
    walkInto(*SF::posRndItms[0]);
    untilWalking();
    EXPECT_TRUE(play.traced("end|0"));
    EXPECT_FALSE(play.traced("act|"));
    EXPECT_EQ(Main::getPal(0)->exp, exp0);
    EXPECT_TRUE(Main::getFlg(700)) << "a won guard battle opens the box";
}

TEST_F(ThreadBtlEdTest, FloorEncounterKeepsALeadingPartWithinTheBudget) {
    strongParty();
    runEvent(-99);
    Main::setVal(151, 1);
    runEvent(-99);
    // The third case allows one, as 3 + 3 exceeds 5. The second stops at three although the guard
    // test fits four of the same entries.
    struct Case {
        std::vector<int> enes;
        size_t most;
    } cases[] = {{{2, 3, 4}, 3}, {{2, 4, 2, 4, 2}, 3}, {{0, 1}, 1}, {{0, 3, 1}, 2}};
    for (const Case& c : cases) {
        Floor& f = *ed().getFloor(1);
        f.delEnes();
        for (int e : c.enes) f.addEne(e);
        // The size of the leading part is drawn at random, so several rounds are played for each
        // list.
        for (int round = 0; round < 6; ++round) {
            // Well past the 9 to 12 steps an encounter takes from zero, so a single check is
            // enough.
            Main::stepNow = 20;
            ASSERT_TRUE(SF::checkEncount(SF::chrControl));
            int size = 0;
            for (const Pal* p : Main::edEnes)
                size += Main::INF_JOB[static_cast<size_t>(p->job)][Main::IJ_SIZE].asInt();
            EXPECT_LE(size, 5);
            EXPECT_GE(Main::edEnes.size(), 1u);
            EXPECT_LE(Main::edEnes.size(), c.most);
            untilWalking();
        }
    }
    // No entries: no encounter, the step not counted.
    ed().getFloor(1)->delEnes();
    // 50 steps would be plenty for an encounter, so only the empty list can be what prevents it.
    Main::stepNow = 50;
    EXPECT_FALSE(SF::checkEncount(SF::chrControl));
    EXPECT_EQ(Main::stepNow, 50);
}

}  // namespace
}  // namespace orv
