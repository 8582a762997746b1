// Party formation and auto-battle modes through the real frame, hosted over the field as the party
// sub-menu hosts them: picks, the size and fallen refusals, the reserve order and the flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAuto.h"
#include "scene/ThreadFormation.h"
#include "support/FieldPlay.h"
#include "support/PlayState.h"
#include "support/Steps.h"
#include "support/TableEdit.h"
#include "support/TextBox.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using namespace test;

// The alpha byte is FF, so the picture is drawn opaque and its pixels can be matched exactly by
// picInPanel.
constexpr uint32_t PIC = 0xFF13579Bu;

// The n-th job (from 0) of the given size.
int jobOfSize(int size, int n) {
    // The size test comes first, so n drops only on a row of the right size: with n = 1 the first
    // match is passed over and the second returned.
    for (size_t j = 0; j < Main::INF_JOB.size(); ++j)
        if (Main::INF_JOB[j].numOr0(Main::IJ_SIZE) == size && n-- == 0) return static_cast<int>(j);
    // Fewer than n + 1 jobs of that size; party() turns this into a failed assertion.
    return -1;
}

// Runs a party screen in its own SceneThread over a started field. A test sets up the party with
// party(), opens the screen with run(), then alternates keys with waits, since a key sent while
// the screen is not waiting could be lost or answer the wrong step.
struct Hosted : ::testing::Test {
    FieldPlay play;
    std::shared_ptr<SceneThread> host;
    std::shared_ptr<plat::co::Thread> th;
    // INF_JOB is shared by the whole process and one test edits a row of it, so SetUp keeps a copy
    // and TearDown puts it back.
    Table jobSaved;
    int softs = 0;

    void SetUp() override {
        play.newGame();
        play.placeAt(0, 31, 30);
        jobSaved = Main::INF_JOB;
    }
    void TearDown() override {
        host.reset();
        th.reset();
        Main::INF_JOB = jobSaved;
    }
    // Companions in slots 0.. of the given sizes, in party order, none in battle.
    void party(std::initializer_list<int> sizes) {
        // Only these: the new game's first companion goes.
        Main::initPals();
        int slot = 0;
        // Counts the jobs already handed out per size, so that equal sizes get different jobs: {2,
        // 2, 1} asks for (2, 0), (2, 1) and (1, 0).
        std::map<int, int> used;
        for (int size : sizes) {
            const int job = jobOfSize(size, used[size]++);
            ASSERT_GE(job, 0) << size;
            joinPal(slot++, job, 5);
        }
    }
    template <class T>
    T& run() {
        play.start();
        // Taken once the field is up but before the screen starts, so a test can compare it at the
        // end and see that the screen removed the soft key pairs it added.
        softs = Softkey::getSuu();
        auto t = std::make_shared<T>();
        th = t;
        host = std::make_shared<SceneThread>();
        host->init(t);
        host->start();
        play.frame(2);
        return *t;
    }
    bool until(const std::function<bool()>& pred, int frames = 200) {
        return test::until(play.driver(), pred, frames);
    }
    // Being paused is not enough: the host must also be the top scene, or a pause of another scene
    // would count.
    bool waiting() { return Bamen::getNowScene() == host.get() && Bamen::isPause(); }
    // A key, then the frames the thread takes to answer it and wait again (or end).
    void press(int k) {
        play.tap(k);
        // The result is dropped, so a key that gets no answer within 10 frames shows up in the
        // test's next expectation and not here.
        until([&] { return waiting() || th->isEnded(); }, 10);
    }
    static std::string shown() { return test::shown(); }
    // Reads the message with text key, pressing Enter until it has gone.
    bool read(const char* key) {
        const std::string want = Game::getString(key, {Main::SUU_PARTY});
        if (!until([&] { return waiting() && shown() == want; })) return false;
        // A long message may need several presses. The loop stops as soon as the text changes, so
        // that no further Enter reaches the menu behind it.
        for (int i = 0; i < 10 && shown() == want; ++i) play.tap(KEY_ENTER);
        return shown() != want;
    }
    bool ended() {
        // Both halves are needed: the thread can be over while its host still lies on top of the
        // field.
        return until([&] { return th->isEnded() && Bamen::getNowScene() != host.get(); });
    }
    std::vector<int> sort() const { return {Main::palSort.begin(), Main::palSort.end()}; }
    static std::vector<int> order(std::initializer_list<int> front) {
        std::vector<int> v(front);
        // Unused places of palSort hold -1, so {0, 1, 2} becomes 0, 1, 2, -1 and so on up to
        // SUU_PAL entries.
        v.resize(Main::SUU_PAL, -1);
        return v;
    }
    static std::vector<bool> flags(int n) {
        std::vector<bool> out;
        // Indexed by companion slot and not by party order, so the result reads the same however
        // palSort was rearranged.
        for (int i = 0; i < n; ++i) out.push_back(Main::getPal(i)->flgBtl);
        return out;
    }
    // Opaque pixels of the monster picture in the left panel.
    int picInPanel() {
        const plat::Bitmap& b = play.screen();
        // The screen bitmap is in zoomed pixels while SCR_H and W_PANEL are in game units, hence
        // the factor on both bounds.
        const int zm = static_cast<int>(Game::zmImg);
        int n = 0;
        for (int y = 0; y < Game::SCR_H * zm; ++y)
            for (int x = 0; x < ThreadFormation::W_PANEL * zm; ++x) n += b.getPixel(x, y) == PIC;
        return n;
    }
};

TEST_F(Hosted, ThreePicksOfFiveSizeEndTheBattleStageAndThePickedReserveLeads) {
    party({2, 2, 1, 1, 3});
    // The first pick's picture, cached by the start-up, is replaced by one colour, to find it on
    // screen.
    const int job0 = Main::getPal(0)->job;
    const int group = Main::ENE_INF[static_cast<size_t>(Main::job2eneinf(job0))][Main::IE_IMG].asInt();
    plat::Bitmap pic(192, 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 192; ++x) pic.setPixel(x, y, PIC);
    Main::setEneBmpAt(group, pic);
    auto& f = run<ThreadFormation>();
    ASSERT_TRUE(until([&] { return waiting() && shown() == Game::getString("frm5", {Main::SUU_PARTY}); }));
    EXPECT_EQ(Main::getLogs().rfind(',', 0), 0u) << "the message's continuation: an empty trail entry";
    ASSERT_TRUE(read("frm5"));
    ASSERT_TRUE(until([&] { return waiting() && f.getMenu(); }));
    EXPECT_EQ(ThreadFormation::strTitle, "frmsnk");
    EXPECT_EQ(flags(5), std::vector<bool>(5, false));
    EXPECT_EQ(picInPanel(), 0);
    press(KEY_ENTER);
    EXPECT_EQ(ThreadFormation::aryPals, std::vector<int>{0});
    EXPECT_GT(picInPanel(), 100);
    EXPECT_EQ(f.getKeiSize(), 2);
    // A picked companion leaves the list, so Enter on the unmoved cursor takes slot 1 and then
    // slot 2.
    press(KEY_ENTER);
    press(KEY_ENTER);
    // 2 + 2 + 1 = 5: the stage ends by itself and the reserve is asked for.
    EXPECT_EQ(f.getKeiSize(), 5);
    // The two reserves have no place yet: their entries stay -1 until the second stage is
    // confirmed.
    EXPECT_EQ(sort(), order({0, 1, 2}));
    EXPECT_EQ(flags(5), (std::vector<bool>{true, true, true, false, false}));
    ASSERT_TRUE(read("frmzan"));
    ASSERT_TRUE(until([&] { return waiting() && f.getMenu() && ThreadFormation::strTitle == "fsnk"; }));
    EXPECT_EQ(f.getZans(), (std::vector<int>{3, 4}));
    // The reserve rows are slots 3 and 4, so one step down is slot 4. Slot 3 is not picked and
    // follows it in the final order.
    press(KEY_DOWN);
    press(KEY_ENTER);
    EXPECT_EQ(ThreadFormation::aryPals, std::vector<int>{4});
    press(KEY_SOFT2);
    ASSERT_TRUE(ended());
    EXPECT_EQ(sort(), order({0, 1, 2, 4, 3}));
    EXPECT_EQ(flags(5), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Softkey::getSuu(), softs);
}

TEST_F(Hosted, BackGivesEveryFlagBackAndKeepsTheOrder) {
    party({1, 1, 1});
    // One flag is set beforehand, so leaving must both restore this one and clear the one the pick
    // below may have set.
    Main::getPal(2)->flgBtl = true;
    const auto before = sort();
    auto& f = run<ThreadFormation>();
    ASSERT_TRUE(read("frm5"));
    ASSERT_TRUE(until([&] { return waiting() && f.getMenu(); }));
    press(KEY_ENTER);
    EXPECT_TRUE(waiting());
    press(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(sort(), before);
    EXPECT_EQ(flags(3), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Softkey::getSuu(), softs);
}

TEST_F(Hosted, FourSmallPicksPlaceTheLastOneWithoutAReserveStage) {
    party({1, 1, 1, 1, 1});
    auto& f = run<ThreadFormation>();
    ASSERT_TRUE(read("frm5"));
    ASSERT_TRUE(until([&] { return waiting() && f.getMenu(); }));
    // The last rows first: the cursor stays on the row index, then on the last row.
    press(KEY_UP);
    press(KEY_ENTER);  // slot 4
    press(KEY_ENTER);  // the list is shorter: slot 3 on the last row
    press(KEY_ENTER);
    // The sizes add up to 4, which did not end the stage for 2 + 2 in the first test; here the
    // fourth pick ends it. With one companion left there is nothing to order, so slot 0 takes the
    // last place.
    press(KEY_ENTER);
    ASSERT_TRUE(ended());
    EXPECT_EQ(sort(), order({4, 3, 2, 1, 0}));
    EXPECT_EQ(flags(5), (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(Hosted, ATooBigJobIsRefusedOnEveryTry) {
    party({1, 1});
    const int job = Main::getPal(0)->job;
    // Size 6 alone is over the limit of 5. The edit comes after party(), which looks its jobs up
    // by size and would otherwise find another one.
    Main::INF_JOB[static_cast<size_t>(job)] =
        withCell(Main::INF_JOB[static_cast<size_t>(job)], Main::IJ_SIZE, Cell::num(6));
    auto& f = run<ThreadFormation>();
    ASSERT_TRUE(read("frm5"));
    for (int i = 0; i < 2; ++i) {
        // The empty message matters: while the refusal is still up, Enter would read it instead of
        // picking.
        ASSERT_TRUE(until([&] { return waiting() && f.getMenu() && shown().empty(); })) << i;
        press(KEY_ENTER);
        ASSERT_TRUE(read("frmszov")) << i;
        EXPECT_TRUE(ThreadFormation::aryPals.empty());
        EXPECT_EQ(f.getKeiSize(), 0);
    }
    // "kettei" with nothing picked.
    ASSERT_TRUE(until([&] { return waiting() && shown().empty(); }));
    press(KEY_SOFT2);
    ASSERT_TRUE(read("frmerr"));
    ASSERT_TRUE(until([&] { return waiting() && f.getMenu(); }));
    press(KEY_SOFT1);
    ASSERT_TRUE(ended());
}

TEST_F(Hosted, WithEveryoneFallenTheStageStartsOverAndOnlyBackLeaves) {
    party({1, 1});
    for (int i = 0; i < 2; ++i) Main::getPal(i)->setSick(0);
    // Set so that the last expectation can tell restored flags from cleared ones, after two
    // restarts of the stage.
    Main::getPal(0)->flgBtl = true;
    auto& f = run<ThreadFormation>();
    ASSERT_TRUE(read("frm5"));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(until([&] { return waiting() && f.getMenu() && shown().empty(); })) << round;
        press(KEY_ENTER);
        // The second pick empties the list, which ends the stage without the confirm key.
        press(KEY_ENTER);
        // Both picked, none alive: the refusal, then the stage from the start.
        ASSERT_TRUE(read("frmerr")) << round;
        // Two rows again shows that the list was rebuilt, not just the picks dropped.
        ASSERT_TRUE(until([&] { return waiting() && f.getZans().size() == 2u; })) << round;
        EXPECT_TRUE(ThreadFormation::aryPals.empty());
        EXPECT_EQ(f.getKeiSize(), 0);
    }
    // One pick, then "kettei": refused with the pick kept.
    press(KEY_ENTER);
    press(KEY_SOFT2);
    ASSERT_TRUE(read("frmerr"));
    ASSERT_TRUE(until([&] { return waiting() && shown().empty(); }));
    EXPECT_EQ(ThreadFormation::aryPals, std::vector<int>{0});
    press(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(flags(2), (std::vector<bool>{true, false}));
}

TEST_F(Hosted, TheEncounterCounterRestartsWhenTheBellJoinsTheParty) {
    party({1, 1});
    Main::getPal(1)->setItem(Main::getEquipAt(Main::NO_ITEM_SUZU), Main::NO_ITEM_SUZU);
    auto& f = run<ThreadFormation>();
    ASSERT_TRUE(read("frm5"));
    ASSERT_TRUE(until([&] { return waiting() && f.getMenu(); }));
    // Any value but 0 would do; it makes the restart visible.
    Main::stepNow = 7;
    press(KEY_DOWN);
    // Slot 1 carries the bell and was not in battle before, so this pick is what brings it in.
    press(KEY_ENTER);
    press(KEY_SOFT2);
    ASSERT_TRUE(ended());
    EXPECT_EQ(Main::stepNow, 0);
}

TEST_F(Hosted, AllAtOnceCyclesFromTheFirstRowAndARowTurnsOnlyItself) {
    party({1, 1, 1});
    // Mixed modes tell the two ways of cycling apart: stepping each companion by itself would take
    // 2 to 0 and 1 to 2, while the first row's next mode gives 1 to all three.
    Main::getPal(1)->auto_ = 2;
    Main::getPal(2)->auto_ = 1;
    auto& a = run<ThreadAuto>();
    ASSERT_TRUE(until([&] { return waiting() && a.getMenu(); }));
    for (int want : {1, 2, 0}) {
        press(KEY_SOFT2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Main::getPal(i)->auto_, want) << i;
    }
    press(KEY_DOWN);
    press(KEY_ENTER);
    EXPECT_EQ(Main::getPal(1)->auto_, 1);
    EXPECT_EQ(Main::getPal(0)->auto_, 0);
    // The cursor must stay on the changed row, or the next two presses would turn another
    // companion.
    EXPECT_EQ(a.getMenu()->getPos(), 1);
    // Two more turns take the row from 1 through 2 and round to 0.
    press(KEY_ENTER);
    press(KEY_ENTER);
    EXPECT_EQ(Main::getPal(1)->auto_, 0);
    EXPECT_EQ(Main::getPal(2)->auto_, 0);
    press(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(Softkey::getSuu(), softs);
}

}  // namespace
}  // namespace orv
