// The companion office on the real field, opened by an event the way its script command opens it:
// fusion with a kept-experience item and renaming, contracts, orbs, farewell and plus reduction,
// with the refusals each service gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bamen.h"
#include "Cell.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "Softkey.h"
#include "U16.h"
#include "layer/LayerImg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadJob.h"
#include "support/FieldPlay.h"
#include "support/MenuOnScreen.h"
#include "support/Steps.h"
#include "support/SysPicture.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

// Fusing job 19 as the source with job 5 as the partner makes job 20. The fusion test asserts this
// through getKsKind before it opens the office, so a change in the fusion table shows up there
// first.
constexpr int JOB_SRC = 19, JOB_AITE = 5, JOB_NEW = 20;
// An item that JOB_SRC may wear and JOB_NEW may not, which is what forces the office to take it
// off during the fusion. The fusion test asserts both halves.
constexpr int NO_WEAPON = 57;

// A script command whose step is whatever function it was built with. The function's return value
// becomes the step's own, so a test can run code from inside an event without a command class for
// each case.
struct Do : ScrCmnd {
    std::function<bool(ScrCmnd&)> fn;
    Do(Script* s, std::function<bool(ScrCmnd&)> f) : ScrCmnd(s), fn(std::move(f)) {}
    bool doStep() override { return fn(*this); }
};

// The level the change table asks of a job before it can fuse. Tests pass it to put() so that a
// companion stands exactly on the limit. The at() call throws for a job outside the table.
int needLv(int job) {
    return Main::CHG_JOB.at(size_t(job))[Main::CJ_NEED_LV].asInt();
}

// Fixture that plays the office on a running field. A test fills the party with put(), starts one
// visit with open(), drives it by waiting for a text or list and then pressing keys, and closes
// with ended(). The waits return false on a timeout, so wrap them in ASSERT_TRUE; otherwise the
// test would go on pressing keys on the wrong screen.
struct Office : ::testing::Test {
    FieldPlay play;
    // Kept by the fixture and not by the event, so that var0() can still read the variable after
    // the visit is over. The next open() replaces it.
    std::unique_ptr<Script> root;
    // Shared with the scene that runs it. The fixture's share keeps the thread readable after it
    // has ended, which ended() and the checks after it rely on.
    std::shared_ptr<ThreadJob> th;
    int softs = 0;

    // Brings up a field ready for an event. The job flags are cleared, so the only ones set are
    // those a test sets with onEne or the office itself sets.
    void SetUp() override {
        play.newGame();
        play.start(30);
        ASSERT_EQ(FieldPlay::phase(), 105);
        installSysPicture();
        Main::initPals();
        Main::isEncEne.assign(Main::isEncEne.size(), 0);
        // Taken last, when the field already has its own soft keys up. ended() compares with this
        // count, so it must not be taken before the field has started.
        softs = Softkey::getSuu();
    }

    // Puts a companion named "P" plus its slot number into the party; the expected messages use
    // these names. The experience is set to the start of the level so that the two agree. The
    // reference returned is the party's own entry, so a test can go on changing it.
    Pal& put(int slot, int job, int lv, int plus = 0) {
        Pal& p = *Main::getPal(slot);
        p.init(job, "P" + std::to_string(slot), true);
        p.setLv(lv);
        p.exp = p.getExpOfLv(lv);
        p.plus = plus;
        Main::setPal(slot, true, true);
        return p;
    }
    // An event whose one command hosts the office of kind in the event scene's thread host and
    // takes its result into variable 0, as the script command does.
    void open(int kind, int job = 0) {
        // Assigning here destroys the script of the visit before, so a second open() belongs after
        // ended() has seen the first event finish.
        root = std::make_unique<Script>(10, 10, 10);
        root->addScrCmnd(std::make_unique<Do>(root.get(), [this, kind, job](ScrCmnd& c) {
            c.make(1, 0);
            c.setArg(0, 0);
            // The thread is made only when the command runs, not when open() is called. Until then
            // th is null or still the thread of an earlier visit.
            th = std::make_shared<ThreadJob>(kind, job);
            SceneEvent::snBtl->init(th);
            SceneEvent::snBtl->start();
            SceneEvent::startOther(&c, SceneEvent::snBtl.get(), 0);
            return true;
        }));
        Main::startEventSrt(root.get(), nullptr, SceneField::chrControl, SceneField::getMap());
        Main::step1();
    }
    // Runs frames until pred holds, and gives up with false after 600 unless told otherwise. The
    // test:: prefix is needed here and in shown(), because the bare name would find this member
    // again.
    bool until(const std::function<bool()>& pred, int frames = 600) {
        return test::until(play.driver(), pred, frames);
    }
    // True only when the event's thread host is the current scene and Bamen reports a pause. The
    // waits below ask this first, so a text or menu is not accepted while another scene is in
    // front.
    static bool onTop() { return Bamen::getNowScene() == SceneEvent::snBtl.get() && Bamen::isPause(); }
    static std::string shown() { return test::shown(); }
    // The message text on screen, waiting for a key; Enter goes on.
    bool read(const std::string& text) {
        // The shown cursor is part of the condition because a message may carry its full text
        // before it takes keys. On a timeout no key is pressed, and the failure prints what was on
        // screen instead.
        const bool ok = until([&] {
            return onTop() && SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive() &&
                   SceneEvent::taskMsg->isCursorShown() && shown() == text;
        });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shown() << "\"";
        if (ok) play.tap(KEY_ENTER);
        return ok;
    }
    // The yes/no question text; yes or no.
    bool answer(const std::string& text, bool yes) {
        // The question counts as ready only when its menu is alive as well as its text shown. A
        // text alone could still be waiting for the menu to open.
        const bool ok = until([&] {
            const TaskMenu* m = SceneThread::getMenuConfirm();
            return onTop() && m && m->isAlive() && shown() == text;
        });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shown() << "\"";
        if (!ok) return false;
        // One frame with the menu open before the first key. The cursor starts on yes, so no takes
        // one step to the right and yes takes Enter alone.
        play.frame();
        if (!yes) play.tap(KEY_RIGHT);
        play.tap(KEY_ENTER);
        return true;
    }
    // Waits for a companion list by its code: 1012 is the fusion source, 1013 the partner, and
    // 1014 serves both farewell and plus reduction. The code matters because the source and
    // partner lists follow each other through the same getMenuPal(). The extra frame lets the list
    // run once before keys come.
    bool atList(int cd) {
        const bool ok = until([&] {
            TaskMenuNormal* m = th ? th->getMenuPal() : nullptr;
            return onTop() && m && m->isAlive() && m->getCd() == cd;
        });
        if (ok) play.frame();
        return ok;
    }
    // The same wait for the job list of the contract and orb offices, which needs no code to tell
    // it apart.
    bool atJobs() {
        const bool ok = until([&] {
            const TaskMenuNormal* m = th ? th->getMenuJob() : nullptr;
            return onTop() && m && m->isAlive();
        });
        if (ok) play.frame();
        return ok;
    }
    // Picks row pos of the list on screen (the cursor on row from).
    void pick(int from, int pos) {
        // One Down for each row between the two, then Enter. pick(0, 1) presses Down once, and
        // pick(0, 0) only Enter. It cannot go upwards: with pos below from it would choose the row
        // under the cursor.
        for (int i = from; i < pos; ++i) play.tap(KEY_DOWN);
        play.tap(KEY_ENTER);
    }
    // Waits until both the thread and the event are over, then checks that the visit cleaned up
    // after itself. The result tells only whether it ended; a leftover soft key, panel or menu
    // fails the test through EXPECT without changing the return value.
    bool ended() {
        const bool ok = until([&] { return th && th->isEnded() && !Main::isEvent(); });
        EXPECT_EQ(Softkey::getSuu(), softs) << "every soft-key pair given back";
        EXPECT_FALSE(Main::spr->isAlive()) << "no panel left behind";
        EXPECT_EQ(th ? th->getMenuPal() : nullptr, nullptr);
        return ok;
    }
    int var0() const { return root->getVal(0); }
    // Pixels of exactly rgb in the logical rectangle.
    int pixels(int x0, int y0, int x1, int y1, int rgb) {
        const plat::Bitmap& s = play.screen();
        // The rectangle is given in logical units and the screen is zmImg times larger. With a
        // zoom of 2, (4, 4, 60, 16) covers x 8 to 119 and y 8 to 31, which is 2688 pixels. The
        // right and bottom edges are left out.
        const int zm = int(Game::zmImg);
        // Screen pixels carry full alpha in the top byte while the colour constants are used here
        // as plain rgb, so the alpha is added before comparing.
        const uint32_t want = 0xFF000000u | uint32_t(rgb);
        int n = 0;
        for (int y = y0 * zm; y < y1 * zm; ++y)
            for (int x = x0 * zm; x < x1 * zm; ++x) n += s.getPixel(x, y) == want;
        return n;
    }
};

TEST_F(Office, FusionKeepsHalfTheExperienceReturnsTheWeaponAndRenamesTheSource) {
    Pal& src = put(0, JOB_SRC, needLv(JOB_SRC));
    src.flgBtl = true;
    // Seven points above the start of the level, so that the halving works on the companion's real
    // experience and not on a figure that could be derived from its level alone.
    const int e = src.exp + 7;
    src.exp = e;
    const int weaponAt = Main::getEquipAt(NO_WEAPON);
    ASSERT_TRUE(Main::okJob(JOB_SRC, NO_WEAPON));
    ASSERT_FALSE(Main::okJob(JOB_NEW, NO_WEAPON));
    src.setItem(weaponAt, NO_WEAPON);
    put(1, JOB_AITE, needLv(JOB_AITE));
    Main::setItem(ThreadJob::NO_ITM_EXP_HALF, 3);
    Main::onEne(JOB_NEW, Main::IS_ENE_ENC);
    // Counted after the weapon is put on and before the fusion, so the one extra at the end can
    // only be the weapon taken off the source.
    const int weapons = Main::getItem(NO_WEAPON);
    ASSERT_EQ(ThreadJob::getKsKind(0, 1), JOB_NEW);

    open(ThreadJob::MD_KS);
    ASSERT_TRUE(atList(1012));
    EXPECT_EQ(var0(), 0);
    EXPECT_GT(pixels(4, 4, 60, 16, JGraphics::YELLOW), 0) << "the source heading";
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("jb17", {"P0"})));
    ASSERT_TRUE(atList(1013));
    EXPECT_EQ(th->getMenuPal()->getPos(), 0) << "the partner list starts on the source";
    EXPECT_GT(pixels(4, 4, 60, 16, JGraphics::GREEN), 0) << "the partner heading";
    pick(0, 1);
    const std::string jb25 = Game::getString("jb25", {"P0", "P1"});
    // Waits without pressing a key, because the preview panel has to be looked at while the
    // question is still up. The read() of the same text further down then presses Enter.
    ASSERT_TRUE(until([&] { return onTop() && shown() == jb25 && SceneEvent::taskMsg->isCursorShown(); }));
    EXPECT_TRUE(Main::spr->isAlive());
    EXPECT_EQ(Main::spr->getCd(), 6020) << "the preview behind the question";
    EXPECT_GT(pixels(0, 0, 240, 150, JGraphics::WHITE), 100) << "the preview's texts";
    ASSERT_TRUE(read(jb25));
    // yes, no, one row for item 248 (three held); the cursor on no.
    ASSERT_TRUE(until([&] { return onTop() && th->getMenuConf(); }));
    play.frame();
    ASSERT_EQ(th->getMenuConf()->getSuuItem(), 3);
    EXPECT_EQ(th->getMenuConf()->getPos(), 1);
    // Rows are counted from 0: yes, no, item. One Down from no reaches the item row, and choosing
    // it brings a question of its own.
    pick(1, 2);
    ASSERT_TRUE(answer(Game::getString("jb27", {Main::NM_ITM[ThreadJob::NO_ITM_EXP_HALF]}), true));
    // The name the office should propose: the new job's name cut to the name length and made
    // unique. It is worked out before the rename is answered, so the later checks all compare with
    // one fixed string.
    const std::string nmNew = Main::getUniqueName(u16::cut(Main::NM_JOB[JOB_NEW], Main::LEN_NM));
    // The source had plus 0 and so did the partner; the result carries plus 1, and the message
    // shows it behind the job name.
    ASSERT_TRUE(read(Game::getString("jb28", {"P0", Main::NM_JOB[JOB_NEW] + "+1"})));
    EXPECT_EQ(var0(), 0) << "the event gets the result when the office ends";
    EXPECT_EQ(SceneEvent::snBtl->getResult(), 1);
    ASSERT_TRUE(answer(Game::getString("jb30", {"P0", nmNew}), true));
    ASSERT_TRUE(read(Game::getString("jb31", {"P0", nmNew})));
    // The source list again, the cursor on the source; back ends the visit.
    ASSERT_TRUE(atList(1012));
    // Only one row is left, because the partner was used up by the fusion.
    EXPECT_EQ(th->getMenuPal()->getSuuItem(), 1);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 1);

    const Pal& now = *Main::getPal(0);
    EXPECT_EQ(now.job, JOB_NEW);
    EXPECT_EQ(now.plus, 1);
    // Half is rounded up: 101 points would leave 51. Integer division would give 50 and fail for
    // an odd e.
    const int kept = int(std::ceil(e / 2.0));
    EXPECT_EQ(now.exp, kept);
    // The level has to follow the reduced experience and not stay where the source had it.
    EXPECT_EQ(now.getLv(), now.getLvOfExp());
    EXPECT_EQ(now.nm, nmNew);
    EXPECT_EQ(now.getItem(weaponAt), -1);
    EXPECT_EQ(Main::getItem(NO_WEAPON), weapons + 1) << "the weapon the new job may not wear is kept";
    EXPECT_EQ(Main::getItem(ThreadJob::NO_ITM_EXP_HALF), 2);
    EXPECT_FALSE(Main::isPal(1));
    // A job gained by fusion is marked as having joined, but does not get the flag that a contract
    // sets as well and that the orb office's tests rely on for their list.
    EXPECT_TRUE(Main::isEne(JOB_NEW, Main::IS_ENE_PAL));
    EXPECT_FALSE(Main::isEne(JOB_NEW, Main::IS_ENE_KS));
    EXPECT_EQ(now.getHp(), now.getSts(Main::STS_MHP));
}

// Two jobs wait at the office, and the visit goes on by itself until both have been taken.
TEST_F(Office, ContractsTakeWaitingMonstersIntoTheReserveUntilNoneIsLeft) {
    put(0, 4, 10).flgBtl = true;
    for (int job : {7, 9}) Main::onEne(job, Main::IS_ENE_RES);
    open(ThreadJob::MD_PAL);
    for (int job : {7, 9}) {
        ASSERT_TRUE(atJobs());
        // The job just taken leaves the list, so the next one is at row 0 again and Enter alone
        // picks it each time round.
        ASSERT_EQ(th->getMenuJob()->getItemPos(0)->getCd(), job);
        EXPECT_EQ(Game::softLabels[1], std::optional<std::string>(Game::getString("shousai")));
        play.tap(KEY_ENTER);
        ASSERT_TRUE(answer(Game::getString("jb16", {Main::NM_JOB[size_t(job)]}), true));
        ASSERT_TRUE(read(Game::getString("jb6", {Main::NM_JOB[size_t(job)]})));
    }
    ASSERT_TRUE(ended()) << "silently: something was done";
    EXPECT_EQ(var0(), 1);
    // Slot 0 was filled at the start, so the two newcomers land in slots 1 and 2. Each arrives
    // outside the battle party with full HP and MP, and its job changes from waiting to joined.
    for (int slot : {1, 2}) {
        const Pal& p = *Main::getPal(slot);
        ASSERT_TRUE(p.ari());
        EXPECT_FALSE(p.flgBtl);
        EXPECT_EQ(p.getHp(), p.getSts(Main::STS_MHP));
        EXPECT_EQ(p.getMp(), p.getSts(Main::STS_MMP));
        EXPECT_FALSE(Main::isEne(p.job, Main::IS_ENE_RES));
        EXPECT_TRUE(Main::isEne(p.job, Main::IS_ENE_PAL));
        EXPECT_TRUE(Main::isEne(p.job, Main::IS_ENE_KS));
    }
}

TEST_F(Office, KindsWithoutAServiceEndAtOnceWithZero) {
    put(0, 4, 10);
    for (int kind : {9, -1, 100}) {
        // The host keeps its trace lines between rounds. Without clearing them, a line from an
        // earlier visit could satisfy the search.
        play.driver().host().traces.clear();
        open(kind);
        ASSERT_TRUE(ended()) << kind;
        EXPECT_EQ(var0(), 0) << kind;
        bool traced = false;
        for (const auto& t : play.driver().host().traces)
            traced = traced ||
                     t.find("<ThreadJob#run> no service: kind=" + std::to_string(kind)) != std::string::npos;
        EXPECT_TRUE(traced) << kind;
    }
    // A lineage view of a job without a bestiary page has nothing to show; the map comes back.
    ASSERT_LT(Main::getNoZkn(160), 0);
    play.driver().host().traces.clear();
    open(ThreadJob::MD_KEIZU, 160);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
    EXPECT_TRUE(play.traced("<ThreadJob#keizu> no bestiary entry: job=160"));
    ASSERT_TRUE(Main::eveMap);
    EXPECT_TRUE(Main::eveMap->getLayer()->isAlive());
}

// Each refusal is set up so that only one cause can explain it, and the office has to end by
// itself after the message.
TEST_F(Office, EmptyListsAndAFullPartyRefuseWithTheirMessages) {
    put(0, 4, 10);
    open(ThreadJob::MD_PAL);
    ASSERT_TRUE(read(Game::getString("jb14")));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
    // No orb; then orbs but twenty companions: the message comes before any list.
    open(ThreadJob::MD_HOUGYOKU);
    ASSERT_TRUE(read(Game::getString("jb0", {Main::NM_ITM[Main::NO_ITEM_HOUGYOKU]})));
    ASSERT_TRUE(ended());
    // Slot 0 is already filled, so slots 1 up to SUU_PAL - 1 make the party exactly full.
    for (int s = 1; s < Main::SUU_PAL; ++s) put(s, 5, 10);
    Main::setItem(Main::NO_ITEM_HOUGYOKU, 2);
    // Gives the orb office a job it could offer. The refusal must then come from the full party
    // and not from an empty list.
    Main::onEne(4, Main::IS_ENE_KS);
    open(ThreadJob::MD_HOUGYOKU);
    ASSERT_TRUE(read(Game::getString("jb2", {Main::SUU_PAL})));
    ASSERT_TRUE(ended());
    // Null even though the visit is over shows nothing by itself; together with the message having
    // come first, it fits an office that refused before building a list.
    EXPECT_EQ(th->getMenuJob(), nullptr);
    // Contract with twenty: the list shows, a choice is refused and the office ends.
    Main::onEne(7, Main::IS_ENE_RES);
    open(ThreadJob::MD_PAL);
    ASSERT_TRUE(atJobs());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("jb2", {Main::SUU_PAL})));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
    // The refused contract must not use up the waiting job, so it can still be taken once there is
    // room.
    EXPECT_TRUE(Main::isEne(7, Main::IS_ENE_RES));
}

TEST_F(Office, ContractListOf140JobsReachesItsLastRowAndLeavesOutJobsWithoutAMonsterRow) {
    put(0, 4, 10);
    std::vector<int> jobs;
    // Takes the first 140 jobs in bestiary order that have a monster row. Negative entries are
    // skipped, as they are no jobs, and the size is asserted below in case the sample data has too
    // few.
    for (int job : Main::zukan)
        if (job >= 0 && ThreadJob::getEneOfJob(job) >= 0 && jobs.size() < 140) jobs.push_back(job);
    ASSERT_EQ(jobs.size(), 140u);
    for (int job : jobs) Main::onEne(job, Main::IS_ENE_RES);
    // A job whose monster rows are gone is left out with a trace line.
    const int gone = jobs[3];
    // Every row of the job has to go, since a single one left would keep it in the list. The rows
    // are handed to the next job in the list, not deleted, so the table keeps its length and its
    // other columns.
    for (auto& row : Main::ENE_INF) {
        if (row[Main::IE_JOB].asInt() != gone) continue;
        Row moved;
        for (size_t k = 0; k < row.size(); ++k)
            moved.push_back(k == Main::IE_JOB ? Cell::num(jobs[4]) : row[k]);
        row = moved;
    }
    play.driver().host().traces.clear();
    open(ThreadJob::MD_PAL);
    ASSERT_TRUE(atJobs());
    // 140 jobs wait and one is left out, so 139 rows remain and the last position is 138.
    ASSERT_EQ(th->getMenuJob()->getSuuItem(), 139);
    bool traced = false;
    for (const auto& t : play.driver().host().traces)
        traced = traced || t.find("no monster row: job=" + std::to_string(gone)) != std::string::npos;
    EXPECT_TRUE(traced);
    play.tap(KEY_UP);  // round to the last row
    ASSERT_EQ(th->getMenuJob()->getPos(), 138);
    play.tap(KEY_ENTER);
    // The left-out job was near the front, so the last row still belongs to the last job
    // collected.
    const int last = jobs.back();
    ASSERT_TRUE(answer(Game::getString("jb16", {Main::NM_JOB[size_t(last)]}), true));
    ASSERT_TRUE(read(Game::getString("jb6", {Main::NM_JOB[size_t(last)]})));
    ASSERT_TRUE(atJobs());
    EXPECT_EQ(Main::getPal(1)->job, last);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 1);
}

// One orb pays for one companion. With the last one spent, the office says so and ends without
// showing the list again.
TEST_F(Office, OrbsRecruitUntilTheLastIsSpent) {
    put(0, 4, 10).flgBtl = true;
    Main::onEne(4, Main::IS_ENE_KS);
    Main::setItem(Main::NO_ITEM_HOUGYOKU, 1);
    open(ThreadJob::MD_HOUGYOKU);
    ASSERT_TRUE(atJobs());
    play.tap(KEY_ENTER);
    const std::string orb = Main::NM_ITM[Main::NO_ITEM_HOUGYOKU];
    ASSERT_TRUE(answer(Game::getString("jb5", {orb, Main::NM_JOB[4]}), true));
    ASSERT_TRUE(read(Game::getString("jb6", {Main::NM_JOB[4]})));
    ASSERT_TRUE(read(Game::getString("jb1", {orb})));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 1);
    const Pal& p = *Main::getPal(1);
    EXPECT_EQ(p.job, 4);
    EXPECT_FALSE(p.flgBtl);
    EXPECT_EQ(p.getHp(), p.getSts(Main::STS_MHP));
    EXPECT_EQ(Main::getItem(Main::NO_ITEM_HOUGYOKU), 0);
    // An orb does not use up the job itself: the flag that lets it be offered stays set, whereas a
    // contract clears the waiting flag.
    EXPECT_TRUE(Main::isEne(4, Main::IS_ENE_KS));
}

// The limit is checked twice: on entry with a single companion, and again after a farewell has
// brought two down to one.
TEST_F(Office, FarewellNeedsTwoCompanionsAndEndsWhenOneIsLeft) {
    put(0, 4, 10).flgBtl = true;
    open(ThreadJob::MD_BYE);
    ASSERT_TRUE(read(Game::getString("jb11")));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
    // The second visit starts from the same party plus one. P0 is still the only battle member, so
    // sending it away leaves the battle party empty for a moment.
    put(1, 5, 10);
    open(ThreadJob::MD_BYE);
    ASSERT_TRUE(atList(1014));
    EXPECT_GT(pixels(4, 4, 60, 16, JGraphics::RED), 0);
    pick(0, 0);  // the only battle member leaves
    ASSERT_TRUE(answer(Game::getString("jb12", {"P0"}), true));
    ASSERT_TRUE(read(Game::getString("jb13", {"P0"})));
    // The same refusal as on entry, now closing a visit in which something was done, so the result
    // is 1 this time.
    ASSERT_TRUE(read(Game::getString("jb11")));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 1);
    EXPECT_FALSE(Main::isPal(0));
    EXPECT_TRUE(Main::getPal(1)->flgBtl) << "the one left becomes a battle member";
}

// P0 at plus 98 is just below the limit and P1 exactly on it. The refusal of P0 brings the list
// back without costing the stone.
TEST_F(Office, PlusReductionTakesOnlyNinetyNineAndUsesOneStone) {
    put(0, 4, 10, 98);
    put(1, 5, 10, 99);
    Main::setItem(Main::NO_ITEM_DEC99, 1);
    open(ThreadJob::MD_DOWN);
    ASSERT_TRUE(atList(1014));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("jb8", {99})));
    ASSERT_TRUE(atList(1014));
    EXPECT_EQ(Main::getItem(Main::NO_ITEM_DEC99), 1);
    // The list comes back with the cursor on row 0, so one Down reaches P1.
    pick(0, 1);
    const std::string stone = Main::NM_ITM[Main::NO_ITEM_DEC99];
    ASSERT_TRUE(answer(Game::getString("jb9", {stone, "P1"}), true));
    // 99 goes down by one, and the message already shows the new value 98. The stone was the last,
    // so its own message follows and the office ends.
    ASSERT_TRUE(read(Game::getString("jb10", {"P1", 98})));
    ASSERT_TRUE(read(Game::getString("jb7", {stone})));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 1);
    EXPECT_EQ(Main::getPal(1)->plus, 98);
    EXPECT_EQ(Main::getItem(Main::NO_ITEM_DEC99), 0);
    EXPECT_EQ(ThreadJob::getErrKsFrom(1), 0) << "fusions are open to it again";
}

TEST_F(Office, RequiredItemWornOnlyInStorageRefusesThePartner) {
    // Row 47: job 89 absorbing job 5 asks for item 118.
    put(0, 89, needLv(89));
    put(1, JOB_AITE, needLv(JOB_AITE));
    // Confirms that the pair would fuse into job 90, so that the refusal later can only be about
    // the item.
    ASSERT_EQ(ThreadJob::getKsKind(0, 1), 90);
    // The required item as armour, so that a stored companion can wear it.
    Main::INF_ITM.at(118) = Main::INF_ITM.at(100);
    auto stored = std::make_unique<Pal>();
    stored->init(4, "Kept", true);
    stored->setItem(Main::getEquipAt(118), 118);
    Main::azks[0] = std::move(stored);
    // None in the bag, so the one worn in storage is the only copy there is. The office must not
    // count it.
    Main::setItem(118, 0);
    open(ThreadJob::MD_KS);
    ASSERT_TRUE(atList(1012));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("jb17", {"P0"})));
    ASSERT_TRUE(atList(1013));
    pick(0, 1);
    ASSERT_TRUE(read(Game::getString("jb20", {Main::NM_ITM[118]})));
    ASSERT_TRUE(atList(1013)) << "the partner list again";
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atList(1012));
    EXPECT_EQ(th->getMenuPal()->getPos(), 0);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
    EXPECT_EQ(Main::getPal(0)->job, 89);
}

// Three rounds over the same pair, each with other items held. Refusing leads back to the partner
// list, so one visit is enough for all of them.
TEST_F(Office, ConfirmationRowsFollowTheItemsHeldAndNoGoesBackToThePartnerList) {
    put(0, JOB_SRC, needLv(JOB_SRC));
    put(1, JOB_AITE, needLv(JOB_AITE));
    // How many of the two experience items are held, and how many rows the confirmation must then
    // have.
    struct Case {
        int full, half, rows;
    };
    open(ThreadJob::MD_KS);
    ASSERT_TRUE(atList(1012));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("jb17", {"P0"})));
    const std::string jb25 = Game::getString("jb25", {"P0", "P1"});
    // With nothing held there are only yes and no. Four of 248 add one row. One full item and five
    // of 248 add three: the full item, one of 248, and five of 248 together. The last row needs
    // all five, which is why four are not enough.
    for (const Case c : {Case{0, 0, 2}, Case{0, 4, 3}, Case{1, 5, 5}}) {
        // Set while the office is already open. The rows have to be built from what is held when
        // the confirmation comes up, not from what was held at the start of the visit.
        Main::setItem(ThreadJob::NO_ITM_EXP_FULL, c.full);
        Main::setItem(ThreadJob::NO_ITM_EXP_HALF, c.half);
        ASSERT_TRUE(atList(1013));
        pick(0, 1);
        ASSERT_TRUE(read(jb25));
        ASSERT_TRUE(until([&] { return onTop() && th->getMenuConf(); }));
        play.frame();
        ASSERT_EQ(th->getMenuConf()->getSuuItem(), c.rows) << c.half;
        EXPECT_EQ(th->getMenuConf()->getPos(), 1);
        if (c.rows == 5) {
            // Five of 248, refused: the prediction again, its rows from what is held now.
            pick(1, 4);
            ASSERT_TRUE(answer(Game::getString("jb27b", {Main::NM_ITM[ThreadJob::NO_ITM_EXP_HALF], 5,
                                                         Main::EX_ITM[ThreadJob::NO_ITM_EXP_FULL]}),
                               false));
            // Changed before the prediction is read again, as the menu opens only after that. With
            // one of 248 left, the row for five disappears and four rows remain.
            Main::setItem(ThreadJob::NO_ITM_EXP_HALF, 1);
            ASSERT_TRUE(read(jb25));
            ASSERT_TRUE(until([&] { return onTop() && th->getMenuConf(); }));
            play.frame();
            EXPECT_EQ(th->getMenuConf()->getSuuItem(), 4);
        }
        // The cursor is on no from the start, so Enter alone refuses, and the next round finds the
        // partner list it waits for.
        play.tap(KEY_ENTER);  // "iie"
    }
    ASSERT_TRUE(atList(1013)) << "no goes back to the partner list";
    EXPECT_EQ(Main::getPal(0)->job, JOB_SRC);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atList(1012));
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
    // The last value set by hand is still there: no refused confirmation has used up an item.
    EXPECT_EQ(Main::getItem(ThreadJob::NO_ITM_EXP_HALF), 1);
}

TEST_F(Office, DetailViewStepsThroughTheListAndLeavesItsCursorOnTheLastJobShown) {
    put(0, 4, 10);
    for (int job : {7, 9, 11}) Main::onEne(job, Main::IS_ENE_RES);
    open(ThreadJob::MD_PAL);
    ASSERT_TRUE(atJobs());
    // The label "next" on the right soft key tells the detail view from the list. The comma
    // expression plays one more frame and then yields true, but only when the wait succeeded.
    auto inDetail = [&] {
        return until([&] { return onTop() && Softkey::isSoft(1, Game::getString("next")); }) &&
               (play.frame(), true);
    };
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(inDetail());
    // The view opens on the row under the cursor, here the first. noItmPaint holds the job being
    // shown, not its row.
    EXPECT_EQ(Main::noItmPaint, 7);
    // Next past the last row shows the first; up before the first shows the last.
    for (auto [k, want] : {std::pair{KEY_SOFT2, 9}, {KEY_DOWN, 11}, {KEY_SOFT2, 7}, {KEY_UP, 11}}) {
        play.tap(k);
        ASSERT_TRUE(inDetail());
        EXPECT_EQ(Main::noItmPaint, want) << k;
    }
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atJobs());
    // Job 11, shown last, is in row 2 of 7, 9, 11. The list's cursor has to follow the view and
    // not stay on row 0, where it was opened.
    EXPECT_EQ(th->getMenuJob()->getPos(), 2);
    EXPECT_EQ(Softkey::getResult(), -1) << "the press that opened the view is forgotten";
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
}

// The detail view covers the whole screen: Back leaves the list and what lies around it as they
// were before the view, with nothing of the view left, from the first frame the list takes keys.
TEST_F(Office, DetailViewBackLeavesNothingOfTheViewBehind) {
    put(0, 4, 10);
    for (int job : {7, 9, 11}) Main::onEne(job, Main::IS_ENE_RES);
    open(ThreadJob::MD_PAL);
    ASSERT_TRUE(atJobs());
    // A few frames let the list settle, so that the picture kept for comparison is its finished
    // state.
    play.frame(4);
    // A copy and not a reference, because the screen goes on changing while this picture must not.
    const plat::Bitmap listShown = play.screen();
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(until([&] { return onTop() && Softkey::isSoft(1, Game::getString("next")); }));
    play.frame(4);
    // This reference is used again after Back, so the test depends on the office keeping the same
    // menu object while the view is open.
    const TaskMenuNormal& list = *th->getMenuJob();
    // Shows that the view really did change the screen. Without it, the zero differences expected
    // below would also hold if the view had never been drawn.
    EXPECT_GT(changedOutside(listShown, play.screen(), list, list.getPos()), 1000) << "the view is shown";
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atJobs());
    EXPECT_FALSE(writePng(play.screen(), "office_after_detail.png").empty());
    EXPECT_EQ(changedOutside(listShown, play.screen(), list, list.getPos()), 0) << "right after Back";
    play.frame(4);
    EXPECT_EQ(changedOutside(listShown, play.screen(), list, list.getPos()), 0) << "and later";
}

// The trail names a step only where the office goes on with that step itself: a message's
// continuation is an empty entry, and a kept step (the list again after the detail view, the
// picture after the fade) is named by what it is, not by the field that keeps it.
TEST_F(Office, TheTrailNamesTheStepsTheOfficeGoesOnWith) {
    put(0, 4, 10).flgBtl = true;
    // The trail at the moment text is on screen, before it is read.
    auto trailAt = [&](const std::string& text) {
        EXPECT_TRUE(until([&] {
            return onTop() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() && shown() == text;
        })) << text;
        return Main::getLogs();
    };
    // Opens the detail view from the job list and comes back, then returns the trail as it stands
    // with the list taking keys again.
    auto backFromDetail = [&] {
        EXPECT_TRUE(atJobs());
        play.tap(KEY_SOFT2);
        EXPECT_TRUE(until([&] { return onTop() && Softkey::isSoft(1, Game::getString("next")); }));
        play.frame();
        play.tap(KEY_SOFT1);
        EXPECT_TRUE(atJobs());
        return Main::getLogs();
    };
    // newest is what the trail must begin with, as the latest step stands first. Entries end in a
    // comma, so "," is one empty entry, and ",compCont2,compCont," is an empty one on top of
    // compCont2 and compCont.
    struct Case {
        const char* what;
        std::function<std::string()> drive;
        std::string newest;
    };
    // The order matters, since the cases share one game. The empty reserve has to come before any
    // job is set waiting, and the contract takes job 7 away again before the last case adds 9 and
    // 11.
    const Case cases[] = {
        {"an empty reserve's refusal",
         [&] {
             open(ThreadJob::MD_PAL);
             return trailAt(Game::getString("jb14"));
         },
         ","},
        {"the orb office without an orb",
         [&] {
             open(ThreadJob::MD_HOUGYOKU);
             return trailAt(Game::getString("jb0", {Main::NM_ITM[Main::NO_ITEM_HOUGYOKU]}));
         },
         ","},
        {"a contract's welcome after the picture",
         [&] {
             Main::onEne(7, Main::IS_ENE_RES);
             open(ThreadJob::MD_PAL);
             EXPECT_TRUE(atJobs());
             play.tap(KEY_ENTER);
             EXPECT_TRUE(answer(Game::getString("jb16", {Main::NM_JOB[7]}), true));
             return trailAt(Game::getString("jb6", {Main::NM_JOB[7]}));
         },
         ",compCont2,compCont,"},
        {"the job list again after the detail view",
         [&] {
             for (int job : {9, 11}) Main::onEne(job, Main::IS_ENE_RES);
             open(ThreadJob::MD_PAL);
             return backFromDetail();
         },
         "seledCont,"},
    };
    for (const Case& c : cases) {
        const std::string trail = c.drive();
        EXPECT_EQ(trail.substr(0, c.newest.size()), c.newest) << c.what << ": " << trail;
        // Leaves each visit from wherever the case stopped: back from a list, Enter through any
        // messages that follow, and back once more if a list comes up. The next open() needs the
        // event to be over.
        play.tap(c.newest == "seledCont," ? KEY_SOFT1 : KEY_ENTER);
        while (th && !th->isEnded() && onTop() && SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive())
            play.tap(KEY_ENTER);
        if (th && !th->isEnded() && th->getMenuJob()) play.tap(KEY_SOFT1);
        ASSERT_TRUE(ended()) << c.what;
    }
}

// ---- Recommended fusions -----------------------------------------------------------------------

// The fusion table worked through by hand: the first row whose two sides fit, else the source.
bool fits(const ThreadJob::KsCond& c, int job) {
    const Row& r = Main::INF_JOB.at(size_t(job));
    // True when every needed value is among those the job has. Order and extra values do not
    // matter, and an empty need fits every job.
    auto all = [](const std::vector<int>& need, const std::vector<int>& has) {
        for (int n : need)
            if (std::find(has.begin(), has.end(), n) == has.end()) return false;
        return true;
    };
    // All the lineages and elements asked for must be present, but a job list is a choice: being
    // one of its jobs is enough, and an empty list admits all.
    return all(c.keitou, r.listOrNone(Main::IJ_KEITOU).ints()) &&
           all(c.zoku, r.listOrNone(Main::IJ_ZOKU).ints()) &&
           (c.jobs.empty() || std::find(c.jobs.begin(), c.jobs.end(), job) != c.jobs.end());
}

// Looks up the pair in the order given, so rowFor(a, b) and rowFor(b, a) may differ. Rows are
// tried from the top and the first fit wins; rows with a negative job are passed over. Null means
// that the pair makes nothing new. The pointer refers into the table itself.
const ThreadJob::KsRow* rowFor(int a, int b) {
    for (const auto& r : ThreadJob::KEI_JOB)
        if (r.job >= 0 && fits(r.moto, a) && fits(r.aite, b)) return &r;
    return nullptr;
}

// One recommendation: the job made, the source and the partner. Equality lets whole lists be
// compared at once, and the output operator makes a mismatch readable, for example 31:123+95.
struct Rec {
    int result, moto, saki;
    bool operator==(const Rec&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rec& r) {
    return o << r.result << ":" << r.moto << "+" << r.saki;
}

// Builds the expected list independently of the office and compares it with the office's own,
// order included. The party, storage and waiting list are chosen so that each reason for leaving
// out a pair occurs.
TEST_F(Office, RecommendationsEqualEveryPairWorkedOutFromTheTable) {
    // Party: 123, 95, a second 95 (one candidate), 121 (never a partner), 62 at plus 99 (left out).
    put(0, 123, 60);
    put(1, 95, 5);  // below its needed level: listed, in red
    put(2, 95, 60);
    put(3, 121, 60);
    put(4, 62, 60, Pal::MAX_PLUS);
    // 59 with 58 and 58 with 59 make different jobs; 40 with 52 and 52 with 40 the same one.
    put(5, 58, 60);
    put(6, 59, 60);
    // Storage: 94, another 123, 40 and 52; waiting at the office: 62.
    for (auto [at, job] : {std::pair{0, 94}, std::pair{7, 123}, std::pair{8, 40}, std::pair{9, 52}}) {
        auto p = std::make_unique<Pal>();
        p->init(job, "S" + std::to_string(at), true);
        p->setLv(60);
        Main::azks[size_t(at)] = std::move(p);
    }
    // The 62 in the party is left out for its plus, so this waiting one is what makes job 62 a
    // candidate. It is therefore also the last of them, which the checks on ossJobs.back() use.
    Main::onEne(62, Main::IS_ENE_RES);
    // Job 95 joined before: 94 with 62 is no recommendation.
    Main::onEne(95, Main::IS_ENE_PAL);

    // Brute force: candidates first seen in party, storage, waiting order.
    struct Cand {
        int job, plus;
    };
    std::vector<Cand> cands;
    // A job counts once, from the first place it is found in. The second 95 and the stored 123 add
    // nothing.
    auto seen = [&](int job) {
        return std::any_of(cands.begin(), cands.end(), [job](const Cand& c) { return c.job == job; });
    };
    for (int no = 0; no < Main::SUU_PAL; ++no)
        if (Main::isPal(no) && Main::getPal(no)->plus < Pal::MAX_PLUS && !seen(Main::getPal(no)->job))
            cands.push_back({Main::getPal(no)->job, Main::getPal(no)->plus});
    for (const auto& p : Main::azks)
        if (p && p->ari() && p->plus < Pal::MAX_PLUS && !seen(p->job)) cands.push_back({p->job, p->plus});
    for (int job : Main::zukan)
        if (job >= 0 && Main::isEne(job, Main::IS_ENE_RES) && !seen(job)) cands.push_back({job, 0});
    std::vector<int> order;
    std::vector<std::vector<Rec>> groups;
    for (const Cand& a : cands)
        for (const Cand& b : cands) {
            // The partner alone is barred here: 121 may still stand as the source.
            if (a.job == b.job || b.job == ThreadJob::NO_JOB_SEKAIJU) continue;
            const auto* r = rowFor(a.job, b.job);
            // Drops pairs that no row fits, pairs whose result is the source's own job, and
            // results that are already marked, such as 95.
            if (!r || r->job == a.job || Main::isEne(r->job, 4 | 8 | 32)) continue;
            // Pairs are gathered by result, with the results in order of first appearance. When
            // the job is not found, g equals the size and a new group is opened. 40 with 52 and 52
            // with 40 thus stand together even if other pairs were met between them.
            const size_t g = size_t(std::find(order.begin(), order.end(), r->job) - order.begin());
            if (g == order.size()) {
                order.push_back(r->job);
                groups.emplace_back();
            }
            groups[g].push_back({r->job, a.job, b.job});
        }
    std::vector<Rec> want;
    for (const auto& g : groups) want.insert(want.end(), g.begin(), g.end());
    // Guards the comparison itself: two empty lists would be equal too. The pair needing item 160
    // must be among the rows because the painting check below looks for it.
    ASSERT_GE(want.size(), 5u);
    ASSERT_TRUE(std::find(want.begin(), want.end(), Rec{31, 123, 95}) != want.end()) << "needs item 160";

    open(ThreadJob::MD_OSS);
    ASSERT_TRUE(until([&] { return onTop() && th->getMenuOss() && th->getMenuOss()->isAlive(); }));
    play.frame(2);
    test::writePng(play.screen(), "office_recommended.png");
    std::vector<Rec> got;
    // The office stores indexes, not jobs. A row names a group and a pair within it, and the pair
    // names two entries in ossJobs, so both steps are followed to get back to job numbers.
    for (const auto& [g, p] : ThreadJob::ossRows) {
        const auto& grp = ThreadJob::aryOss.at(size_t(g));
        const auto& pr = grp.jobs.at(size_t(p));
        got.push_back({grp.job, ThreadJob::ossJobs.at(size_t(pr.moto)).job,
                       ThreadJob::ossJobs.at(size_t(pr.saki)).job});
    }
    EXPECT_EQ(got, want);
    TaskMenuNormal* m = th->getMenuOss();
    ASSERT_EQ(m->getSuuItem(), int(want.size()));
    // Each row's code is its own index, which is how a row finds its pair in ossRows.
    for (int i = 0; i < m->getSuuItem(); ++i) EXPECT_EQ(m->getItemPos(i)->getCd(), i);
    EXPECT_EQ(ThreadJob::ossJobs.at(0).asrt, ThreadJob::ASRT_PARTY);
    EXPECT_EQ(ThreadJob::ossJobs.back().asrt, ThreadJob::ASRT_RES);
    // A waiting monster has no slot in the party or storage, so its number is -1.
    EXPECT_EQ(ThreadJob::ossJobs.back().no, -1);
    // The row needing item 160 carries the red line; Enter on a row keeps the list as it is.
    const int row = int(std::find(want.begin(), want.end(), Rec{31, 123, 95}) - want.begin());
    ASSERT_LT(row, 6) << "on the first page";
    // Counted before the item is given. Some red must go and some must stay, since the level
    // shortfall of job 95 has nothing to do with the item.
    const int red = pixels(0, 0, 240, 240, JGraphics::RED);
    Main::setItem(160, 1);
    // The item count is changed without the menu knowing, so the layers are told to paint again
    // before the pixels are counted.
    Layer::repaintAll();
    play.frame(2);
    EXPECT_LT(pixels(0, 0, 240, 240, JGraphics::RED), red) << "the missing item's line goes";
    EXPECT_GT(pixels(0, 0, 240, 240, JGraphics::RED), 0) << "the level shortfall stays red";
    play.tap(KEY_ENTER);
    ASSERT_TRUE(until([&] { return onTop() && th->getMenuOss() && th->getMenuOss()->isAlive(); }));
    EXPECT_EQ(th->getMenuOss()->getSuuItem(), int(want.size()));
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
}

// A single companion has nobody to be paired with, so the office shows its message and no list.
TEST_F(Office, NoRecommendationSaysSoAndEnds) {
    put(0, 4, 10);
    open(ThreadJob::MD_OSS);
    ASSERT_TRUE(read(Game::getString("ederr13")));
    ASSERT_TRUE(ended());
    EXPECT_EQ(var0(), 0);
}

TEST_F(Office, OneResultJobWithMorePairsThanAPoolMenuHoldsListsEveryPair) {
    // Eighteen jobs of lineages 11 and 9 that no job list names: every ordered pair makes job 6.
    std::vector<int> named{6, ThreadJob::NO_JOB_SEKAIJU};
    for (const auto& r : ThreadJob::KEI_JOB)
        for (const auto* l : {&r.moto.jobs, &r.aite.jobs}) named.insert(named.end(), l->begin(), l->end());
    std::vector<int> jobs;
    for (int j = 0; j < 160 && jobs.size() < 18; ++j)
        if (std::find(named.begin(), named.end(), j) == named.end() && ThreadJob::getEneOfJob(j) >= 0)
            jobs.push_back(j);
    ASSERT_EQ(jobs.size(), 18u);
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Gives all eighteen the same two lineages and no elements, so every pair fits the same
        // row. Eighteen fit into the party's twenty slots.
        Main::INF_JOB.at(size_t(jobs[i])) = Row{Cell::num(1), Cell::list({11, 9}), Cell()};
        put(int(i), jobs[i], 99);
    }
    open(ThreadJob::MD_OSS);
    ASSERT_TRUE(until([&] { return onTop() && th->getMenuOss() && th->getMenuOss()->isAlive(); }));
    ASSERT_EQ(ThreadJob::aryOss.size(), 1u);
    EXPECT_EQ(ThreadJob::aryOss[0].job, 6);
    // 18 sources with 17 partners each, as no job is paired with itself, make 306 rows, all in the
    // one group.
    ASSERT_EQ(ThreadJob::ossRows.size(), 306u);
    TaskMenuNormal* m = th->getMenuOss();
    EXPECT_EQ(m->getSuuItem(), 306);
    // Up from the first row: the last row and page, each row with its own pair.
    play.frame();
    play.tap(KEY_UP);
    play.frame(2);
    EXPECT_EQ(m->getPos(), 305);
    EXPECT_EQ(ThreadJob::ossRows.back(), (std::pair<int, int>{0, 305}));
    const auto& last = ThreadJob::aryOss[0].jobs.back();
    // The last source is the eighteenth job. Its partners run through the others in order, so the
    // last one is the seventeenth, at index 16.
    EXPECT_EQ(ThreadJob::ossJobs.at(size_t(last.moto)).job, jobs[17]);
    EXPECT_EQ(ThreadJob::ossJobs.at(size_t(last.saki)).job, jobs[16]);
    EXPECT_FALSE(play.traced("<ThreadJob#paintOss> no row"));
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
}

}  // namespace
}  // namespace orv
