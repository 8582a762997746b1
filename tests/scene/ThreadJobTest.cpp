// The fusion rules on the sample tables: matching, the checks, the predicted companion and an
// accepted fusion carried out by the real office on the real frame, its screens answered by keys.
#include "scene/ThreadJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "U16.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "support/FakeSound.h"
#include "support/FieldPlay.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TextBox.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

// Jobs that no job list of the fusion table names, given lineages and elements per test.
constexpr int JOB_A = 7, JOB_B = 12, JOB_C = 13;

// Writes a row of three cells: size, lineages, elements. An empty vector becomes an empty Cell
// instead of a list of length zero. The row replaces one in the shared table, and at() throws for
// a job number outside it.
void setJobInf(int job, int size, std::vector<int> kei, std::vector<int> zoku) {
    auto list = [](std::vector<int> v) { return v.empty() ? Cell() : Cell::list(std::move(v)); };
    Main::INF_JOB.at(static_cast<size_t>(job)) =
        Row{Cell::num(size), list(std::move(kei)), list(std::move(zoku))};
}

// Copies the old row with a new first cell, so the other conditions of the job stay as the sample
// has them. The level is written to column 0 while needLv reads column CJ_NEED_LV, so the two
// helpers agree as long as that constant is 0.
void setNeedLv(int job, int lv) {
    const Row old = Main::CHG_JOB.at(static_cast<size_t>(job));
    Row r;
    r.push_back(Cell::num(lv));
    for (size_t k = 1; k < old.size(); ++k) r.push_back(old[k]);
    Main::CHG_JOB[static_cast<size_t>(job)] = r;
}

int needLv(int job) {
    return Main::CHG_JOB.at(static_cast<size_t>(job))[Main::CJ_NEED_LV].asInt();
}

// Returns the member itself, so a test can go on to set its experience, job or stats. Loops call
// it again for the same slot to begin a case with a new member.
Pal& put(int slot, int job, int lv = 50, int plus = 0) {
    return test::joinPal(slot, job, lv, plus);
}

// Shared state for the fusion tests: a headless driver, a fake sound device with sound 5 loaded,
// the sample tables and an empty prediction. The rules read static tables, so whatever a test
// changes has to be put back between tests by SetUp and TearDown.
class FusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"dirSound", "snd/"}});
        plat::env().sound = &snd;
        // The path has to be built the same way as in startsOf, which compares whole paths. It is
        // registered with the fake before the load asks for it.
        std::string se = "snd/" + std::string(Main::SOUND_FILE[5]) + ".mp3";
        snd.files.insert(se);
        Game::setSound(5, snd.load(se));
        Game::loadedSound = true;
        Main::setFlgSound(true);
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        test::loadPlayState();
        // Without lineages and elements these jobs offer nothing for a row's lineage or element
        // condition to match. The prediction test relies on this: JOB_A fused with JOB_B has to
        // stay JOB_A for its worked number to hold.
        for (int j : {JOB_A, JOB_B, JOB_C}) setJobInf(j, 1, {}, {});
        // Item 118 as armour for slot 1, so that wearing it can be tried.
        Main::INF_ITM.at(118) = Main::INF_ITM.at(100);
        // Both are static and outlive a test. joukenOther points at the item list of a table row,
        // so a leftover would look like a requirement found by the current test.
        ThreadJob::newPal.reset();
        ThreadJob::joukenOther = nullptr;
    }
    // The game data goes first, while the driver still exists, and the driver goes after it.
    void TearDown() override {
        Main::clearData();
        fd.reset();
    }

    // Counts how often sound number se was started; each comparison adds 0 or 1.
    int startsOf(int se) const {
        int n = 0;
        for (const auto& i : snd.started) n += i->path == "snd/" + std::string(Main::SOUND_FILE[se]) + ".mp3";
        return n;
    }

    // The environment keeps a plain pointer to this object, so it must outlive the driver. Being
    // declared before fd, it is also destroyed after it.
    test::FakeSound snd;
    std::unique_ptr<test::FrameDriver> fd;
};

// Pins the row numbers other tests lean on: row 38 carries the item 118 requirement, row 121 the
// partner of lineage 9 and element 1. The size is asserted first, since a shorter table would make
// the indexed reads below run past its end.
TEST_F(FusionTest, TableHoldsEveryRowEndingInTheEmptyRowThatNeverApplies) {
    ASSERT_EQ(ThreadJob::KEI_JOB.size(), 130u);
    const auto& last = ThreadJob::KEI_JOB.back();
    EXPECT_EQ(last.job, -1);
    EXPECT_TRUE(last.moto.keitou.empty() && last.moto.zoku.empty() && last.moto.jobs.empty());
    EXPECT_EQ(ThreadJob::KEI_JOB[38].others, std::vector<int>{118});
    EXPECT_EQ(ThreadJob::KEI_JOB[121].aite.keitou, std::vector<int>{9});
    EXPECT_EQ(ThreadJob::KEI_JOB[121].aite.zoku, std::vector<int>{1});
    EXPECT_EQ(ThreadJob::KEI_JOB[23].moto.jobs, (std::vector<int>{105, 107}));
}

bool has(const Cell& c, int n) {
    const auto& v = c.ints();
    return std::find(v.begin(), v.end(), n) != v.end();
}

// The first of the sample's jobs with the lineages and elements asked for; the data builder makes
// sure the sample has them.
int sampleJob(std::vector<int> kei, std::vector<int> zoku, std::vector<int> notKei,
              std::vector<int> notZoku) {
    // Scans from job 0 upwards, so the same sample yields the same job on each run. When nothing
    // fits, the failure is recorded without stopping the test, which then goes on with job 0.
    for (size_t j = 0; j < Main::INF_JOB.size(); ++j) {
        const Row& r = Main::INF_JOB[j];
        // With want true each number in v must be in the cell; with want false none may be. An
        // empty v is met by any cell, so a caller passes {} for a condition it does not care
        // about.
        auto all = [](const Cell& c, const std::vector<int>& v, bool want) {
            return std::all_of(v.begin(), v.end(), [&](int n) { return has(c, n) == want; });
        };
        if (all(r[Main::IJ_KEITOU], kei, true) && all(r[Main::IJ_ZOKU], zoku, true) &&
            all(r[Main::IJ_KEITOU], notKei, false) && all(r[Main::IJ_ZOKU], notZoku, false))
            return int(j);
    }
    ADD_FAILURE() << "the sample has no such job";
    return 0;
}

// A sample job whose own magic list holds magic 148, learned or not yet.
int sampleJobLearning148() {
    // The step of two reads the even cells, where the magic numbers stand, and skips the cells
    // between them. Without it a value from an odd cell that happened to be 148 would count as the
    // magic.
    for (size_t j = 0; j < Main::MGC_JOB.size(); ++j)
        for (size_t k = 0; k < Main::MGC_JOB[j].size(); k += 2)
            if (Main::MGC_JOB[j][k] == 148) return int(j);
    ADD_FAILURE() << "no sample job learns magic 148";
    return 0;
}

// The partners differ in a single property to show row order: smallWater has lineage 9 and element
// 1, so row 121 applies first and gives 34, while small lacks element 1, falls through to row 124
// and gives 6.
TEST_F(FusionTest, PairsOfSampleJobsGiveTheFirstFittingRowsJob) {
    const int dragon = sampleJob({11}, {}, {9}, {1});
    const int smallWater = sampleJob({9}, {1}, {}, {});
    const int small = sampleJob({9}, {}, {}, {1});
    const int learner = sampleJobLearning148();
    struct Case {
        const char* what;
        int jobFrom, jobTo;
        int lvFrom;
        int want;
        std::vector<int> other;
    } cases[] = {
        {"row 121 before row 124", dragon, smallWater, 50, 34, {}},
        {"row 124 without element 1", dragon, small, 50, 6, {}},
        {"job 121 stays whatever the partner", 121, dragon, 50, 121, {}},
        {"two of job 5 need item 118", 5, 5, 50, 81, {118}},
        {"no row keeps the source's job", smallWater, smallWater, 50, smallWater, {}},
        {"magic 148 not yet learned still makes 121 without an item", learner, 5, 1, 121, {}},
    };
    for (const Case& c : cases) {
        put(0, c.jobFrom, c.lvFrom);
        put(1, c.jobTo);
        // Plants a leftover requirement before the call. The cases that expect an empty list pass
        // only if getKsKind clears it when the chosen row asks for no item.
        ThreadJob::joukenOther = &ThreadJob::KEI_JOB[38].others;
        EXPECT_EQ(ThreadJob::getKsKind(0, 1), c.want) << c.what;
        // A null pointer and an empty list both count as no requirement.
        std::vector<int> got = ThreadJob::joukenOther ? *ThreadJob::joukenOther : std::vector<int>{};
        EXPECT_EQ(got, c.other) << c.what;
    }
}

// Tries the places where item 118 can be, one at a time: worn by a stored member, held in the bag,
// worn by a party member. The stored one must still give the error text.
TEST_F(FusionTest, RequiredItemCountsWhenHeldOrWornInASlotButNotInStorage) {
    put(0, 5);
    put(1, 5);
    Main::setItem(118, 0);
    ASSERT_EQ(ThreadJob::getKsKind(0, 1), 81);
    const std::vector<int>* need = ThreadJob::joukenOther;
    // Without this stop a null pointer would make the later checks for an empty text pass for the
    // wrong reason, because getErrKsOther(nullptr) returns an empty text too.
    ASSERT_NE(need, nullptr);

    auto stored = std::make_unique<Pal>();
    stored->init(5, "S", true);
    stored->setItem(1, 118);
    Main::azks[0] = std::move(stored);
    std::string text = ThreadJob::getErrKsOther(need);
    EXPECT_EQ(text, Game::getString("jb20", {Main::NM_ITM[118]}));
    EXPECT_NE(text.find(Main::NM_ITM[118]), std::string::npos);

    Main::setItem(118, 1);
    EXPECT_EQ(ThreadJob::getErrKsOther(need), "");
    // The held item is taken away again, so the next check can succeed only through the one being
    // worn. The wearer is slot 1, the partner, so the search is not limited to the source.
    Main::setItem(118, 0);
    Main::getPal(1)->setItem(1, 118);
    EXPECT_EQ(ThreadJob::getErrKsOther(need), "");
    EXPECT_EQ(ThreadJob::getErrKsOther(nullptr), "");
}

// Covers the result codes: 0 for allowed, -1 for plus 99, -2 for a level too low, -3 for the same
// slot twice and -9 for job 121 as partner. The case with plus 99 and a low level breaks two rules
// and expects -1, which fixes plus before level.
TEST_F(FusionTest, ChecksInOrderOnSlotsAndBareValues) {
    const int need = needLv(5);
    // The cases use need - 1 as a level, so the sample must ask for at least level 2.
    ASSERT_GT(need, 1);
    struct Case {
        const char* what;
        int job, lv, plus;
        int from, aite;
    } cases[] = {
        {"exactly the needed level", 5, need, 0, 0, 0},        {"one level below", 5, need - 1, 0, -2, -2},
        {"plus 99 before the level", 5, need - 1, 99, -1, -1}, {"plus 98", 5, need, 98, 0, 0},
        {"job 121 is never a partner", 121, 99, 0, 0, -9},
    };
    // Lowers the level demanded of job 121, so that its level cannot be what refuses it and -9
    // stands for the job alone.
    setNeedLv(121, 1);
    for (const Case& c : cases) {
        put(2, c.job, c.lv, c.plus);
        EXPECT_EQ(ThreadJob::getErrKsFrom(2), c.from) << c.what;
        EXPECT_EQ(ThreadJob::getErrKsAite(2, 0), c.aite) << c.what;
        // The bare-value forms must agree with the slot forms. Their order is job, plus, level,
        // whereas put takes job, level, plus; swapping the two numbers would still compile.
        EXPECT_EQ(ThreadJob::getErrKsFrom0(c.job, c.plus, c.lv), c.from) << c.what;
        EXPECT_EQ(ThreadJob::getErrKsAite0(c.job, c.plus, c.lv), c.aite) << c.what;
    }
    // Slot 2 still holds job 121 from the last case, which alone would give -9. Getting -3 shows
    // that the same-slot check comes first.
    EXPECT_EQ(ThreadJob::getErrKsAite(2, 2), -3);
}

// Job numbers outside the tables, 9999 and -1, must raise GameError. For the slot forms a valid
// member joins first and its job is then overwritten through the reference.
TEST_F(FusionTest, JobOutsideTheTablesRaises) {
    EXPECT_THROW(ThreadJob::getErrKsFrom0(9999, 0, 50), GameError);
    EXPECT_THROW(ThreadJob::getErrKsAite0(9999, 0, 50), GameError);
    EXPECT_THROW(ThreadJob::getErrKsAite0(-1, 0, 50), GameError);
    put(0, 5);
    put(1, 5).job = 9999;
    EXPECT_THROW(ThreadJob::getKsKind(0, 1), GameError);
    EXPECT_THROW(ThreadJob::getErrKsAite(1, 0), GameError);
    // With magic 148 the source turns into 121 without looking for a row, yet the partner's bad
    // job must still raise.
    Main::getPal(0)->setMgc(0, 148, 1);
    EXPECT_THROW(ThreadJob::getKsKind(0, 1), GameError);
    // A source that would turn into 121 without matching is checked all the same.
    Main::getPal(1)->job = 5;
    Main::getPal(0)->job = 9999;
    EXPECT_THROW(ThreadJob::getKsKind(0, 1), GameError);
}

TEST_F(FusionTest, PredictionFollowsTheFormulaWithPlusAndStatCaps) {
    struct Case {
        int plusFrom, plusTo, want;
    } pluses[] = {{98, 0, 99}, {60, 50, 99}, {3, 0, 4}};
    // The new plus is the sum of both plus one, capped at 99: 98 + 0 + 1 = 99, 60 + 50 + 1 = 111
    // becomes 99, and 3 + 0 + 1 = 4.
    for (const Case& c : pluses) {
        Pal& from = put(0, JOB_A, 50, c.plusFrom);
        Pal& to = put(1, JOB_B, 50, c.plusTo);
        from.sts = {100, 80, 100, 90, 70, 60, 50};
        to.sts = {40, 30, 50, 20, 10, 5, 0};
        auto p = ThreadJob::getKsPal(0, 1);
        ASSERT_EQ(p->plus, c.want);
        EXPECT_EQ(p->getLv(), 1);
        EXPECT_EQ(p->exp, 0);
        for (int i = 0; i < Main::SUU_STS; ++i) {
            // The source is weighted by the root of the new plus, the partner by that of its own.
            // Both shares are added before the single rounding up: 5.5 + 1.25 = 6.75 gives 7,
            // while rounding each share would give 6 + 2 = 8.
            double gain = std::ceil(from.sts[i] * double(Main::ROOT[c.want]) / 10 / 40 +
                                    to.sts[i] * double(Main::ROOT[c.plusTo]) / 10 / 40);
            EXPECT_EQ(p->sts[i], Main::getJobStsByLv(p->job, i, 1) + int(gain)) << i;
        }
        EXPECT_EQ(from.plus, c.plusFrom) << "the source itself is untouched";
    }
    // By hand: plus 3 + 0 + 1 = 4, ROOT[4] = 22: attack gains ceil(100 x 22 / 400 + 50 x 10 / 400) = 7.
    Pal& from = put(0, JOB_A, 50, 3);
    put(1, JOB_B, 50, 0).sts[2] = 50;
    from.sts[2] = 100;
    EXPECT_EQ(ThreadJob::getKsPal(0, 1)->sts[2], Main::getJobStsByLv(JOB_A, 2, 1) + 7);
    // Large enough to pass both caps through the source alone: 20000 x 22 / 400 = 1100, above the
    // 900 of the first two stats and the 750 of the others.
    from.sts = {20000, 20000, 20000, 20000, 20000, 20000, 20000};
    auto big = ThreadJob::getKsPal(0, 1);
    EXPECT_EQ(big->sts[0], 900);
    EXPECT_EQ(big->sts[1], 900);
    for (int i = 2; i < Main::SUU_STS; ++i) EXPECT_EQ(big->sts[i], 750) << i;
}

// getYosouName gets just the partner's slot and takes the source from noMoto, so that must be set
// first. Two of job 5 predict job 81; its name replaces the placeholder once the bestiary bit is
// on.
TEST_F(FusionTest, PredictedNameIsHiddenForAJobWithoutBestiaryBits) {
    put(0, 5);
    put(1, 5);
    ThreadJob::noMoto = 0;
    Main::isEncEne.assign(Main::INF_JOB.size(), 0);
    EXPECT_EQ(ThreadJob::getYosouName(1), Game::getString("hatena5"));
    Main::onEne(81, Main::IS_ENE_ENC);
    EXPECT_EQ(ThreadJob::getYosouName(1), Main::NM_JOB[81]);
}

// One fusion of slot 0 with slot 1 through the real office: the row of the confirmation menu
// chosen, yes to an item question, no to the name; what showed on the way.
struct Fused {
    // Tells a finished office from a loop in fuse that ran out of turns.
    bool ended = false;
    bool lvupOnTop = false;
    // Set when a message waits for a key with the office's own host on top, the result at 1 and no
    // name asked yet. It says nothing about whether a level-up ran, so it is read together with
    // lvupOnTop.
    bool lvupGoneAtResult = false;
    std::string nameQuestion;
};

class FusionApply : public FusionTest {
protected:
    // The office thread is released before the base class frees the game data and the driver. The
    // base version has to be called by hand, because this override replaces it.
    void TearDown() override {
        host.thread.reset();
        FusionTest::TearDown();
    }
    // Plays the office until it ends, looking at what is on screen each turn and tapping the
    // matching key. The caller must have set noMoto, noAite and newPal beforehand.
    Fused fuse(int confRow) {
        // Every picture the office asks for is cached, so it loads nothing.
        std::vector<int> jobs{ThreadJob::getKsKind(0, 1)};
        for (int i = 0; i < Main::SUU_PAL; ++i)
            if (Main::isPal(i)) jobs.push_back(Main::getPal(i)->job);
        for (int j : jobs) Main::putEneBmp(Main::getImgJob(j), plat::Bitmap(2, 2));
        auto th = std::make_shared<ThreadJob>(ThreadJob::MD_KS);
        host.init(th);
        host.start();
        Fused seen;
        const std::string jb28 = "jb28";
        // The limit keeps an unexpected screen from hanging the test; ended then stays false and
        // the caller's assertion reports it.
        for (int i = 0; i < 4000 && !th->isEnded(); ++i) {
            Bamen* top = Bamen::getNowScene();
            if (top && top != &host) seen.lvupOnTop = true;
            // Keys are sent only while the office's host is on top and paused for an answer.
            // Another scene on top, such as the level-up, just gets frames and so must finish
            // without a key.
            if (top != &host || !Bamen::isPause()) {
                fd->frame();
                continue;
            }
            TaskMenuNormal* list = th->getMenuPal();
            const TaskMenu* yn = SceneThread::getMenuConfirm();
            if (list && list->isAlive()) {
                if (list->getCd() == 1013) fd->tap(test::KEY_DOWN);
                // Before the fusion is done the entry is confirmed; once the result is 1 the list
                // is answered with SOFT1 instead.
                fd->tap(host.getResult() == 1 ? test::KEY_SOFT1 : test::KEY_ENTER);
            } else if (th->getMenuConf() && th->getMenuConf()->isAlive()) {
                // The steps count from row 1: row 2 takes one tap down, row 0 one tap up and row 1
                // none.
                for (int k = 1; k < confRow; ++k) fd->tap(test::KEY_DOWN);
                if (confRow == 0) fd->tap(test::KEY_UP);
                fd->tap(test::KEY_ENTER);
            } else if (yn && yn->isAlive()) {
                const std::string q = test::shownMessage();
                // A yes/no question after the result is 1 is the one about the name; an earlier
                // one concerns an item. The name is refused by moving right first, and its text is
                // read before the tap that closes it.
                const bool naming = host.getResult() == 1;
                if (naming) {
                    seen.nameQuestion = q;
                    fd->tap(test::KEY_RIGHT);
                }
                fd->tap(test::KEY_ENTER);
            } else if (SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive() &&
                       SceneEvent::taskMsg->isCursorShown()) {
                if (host.getResult() == 1 && seen.nameQuestion.empty()) seen.lvupGoneAtResult = true;
                fd->tap(test::KEY_ENTER);
            } else {
                fd->frame();
            }
        }
        seen.ended = th->isEnded();
        return seen;
    }
    // A member and not a local of fuse, so that a test can still read the result after fuse has
    // returned.
    SceneThread host;
};

TEST_F(FusionApply, HalfOfSevenWithOneItemAndTheQuietLevelUp) {
    // Four experience reach level 2 of the result job.
    Main::GROW_JOB[81] = {0, 3, 10, 1000};
    // Exactly the level demanded, the lowest the check accepts. Seven experience is odd, so
    // halving shows the rounding: 3.5 becomes 4, which is past the 3 for level 2 and short of the
    // 10 for level 3.
    Pal& moto = put(0, 5, needLv(5));
    moto.exp = 7;
    moto.flgBtl = true;
    moto.setHp(0);
    put(1, 5, needLv(5)).flgBtl = true;
    put(2, 121).flgBtl = true;
    put(3, 5).flgBtl = true;
    // Slot 2 already bears the name the office would offer, which forces the numbered variant
    // checked at the end.
    Main::getPal(2)->nm = u16::cut(Main::NM_JOB[81], Main::LEN_NM);
    Main::setItem(118, 1);
    Main::setItem(ThreadJob::NO_ITM_EXP_HALF, 3);
    Main::isEncEne.assign(Main::INF_JOB.size(), 0);
    ThreadJob::noMoto = 0;
    ThreadJob::noAite = 1;
    ThreadJob::newPal = ThreadJob::getKsPal(0, 1);
    ASSERT_EQ(ThreadJob::newPal->job, 81);
    auto size = [](int job) { return Main::INF_JOB[size_t(job)][Main::IJ_SIZE].asInt(); };
    ASSERT_GT(size(81) + size(121) + size(5), Main::MAX_SIZE) << "the sample's sizes no longer overflow";
    ASSERT_FALSE(moto.isAlive());

    // yes, no, then the 248 row.
    const Fused f = fuse(2);
    ASSERT_TRUE(f.ended);
    EXPECT_EQ(host.getResult(), 1);
    EXPECT_EQ(Main::getItem(ThreadJob::NO_ITM_EXP_HALF), 2);
    EXPECT_EQ(Main::getItem(118), 1) << "the required item is not used up";
    EXPECT_TRUE(f.lvupOnTop) << "the level-up runs in a host over the office";
    EXPECT_TRUE(f.lvupGoneAtResult) << "and its host has ended before the result message";
    // The reference was taken before the fusion, so these checks also need the office to change
    // the source in place. It began with no HP and must end revived with full HP and MP.
    EXPECT_EQ(moto.exp, 4);
    EXPECT_EQ(moto.getLv(), 2);
    EXPECT_TRUE(moto.isAlive());
    EXPECT_EQ(moto.getHp(), moto.getSts(Main::STS_MHP));
    EXPECT_EQ(moto.getMp(), moto.getSts(Main::STS_MMP));
    EXPECT_FALSE(Main::isPal(1));
    // The order list closes the gap left by the partner in slot 1 and ends with -1.
    EXPECT_EQ(Main::palSort[0], 0);
    EXPECT_EQ(Main::palSort[1], 2);
    EXPECT_EQ(Main::palSort[2], 3);
    EXPECT_EQ(Main::palSort[3], -1);
    EXPECT_TRUE(Main::isEne(81, Main::IS_ENE_PAL));
    EXPECT_FALSE(Main::isEne(81, Main::IS_ENE_KS));
    EXPECT_EQ(startsOf(5), 1);
    // Sizes 2 + 3 + 1 are above 5: the source leaves the battle members, the others stay.
    EXPECT_FALSE(moto.flgBtl);
    EXPECT_TRUE(Main::getPal(2)->flgBtl);
    EXPECT_TRUE(Main::getPal(3)->flgBtl);
    // A job name of five or more characters is cut to four before the 2 is added, so the offer is
    // at most five long.
    std::string head = u16::length(Main::NM_JOB[81]) >= 5 ? u16::cut(Main::NM_JOB[81], 4) : Main::NM_JOB[81];
    EXPECT_EQ(f.nameQuestion, Game::getString("jb30", {"P0", head + "2"}));
    EXPECT_EQ(moto.nm, "P0") << "the offered name was refused";
}

// Halves round up, so 7 and 8 both keep 4. KEEP_HALF_ALL keeps the full 7 at the price of five
// half items, where KEEP_FULL uses one full item. Both counts restart at 9 for each case.
TEST_F(FusionApply, KeptExperienceByWay) {
    struct Case {
        int way, exp, kept, used247, used248;
    } cases[] = {
        {ThreadJob::KEEP_NONE, 7, 0, 0, 0},     {ThreadJob::KEEP_FULL, 7, 7, 1, 0},
        {ThreadJob::KEEP_HALF, 7, 4, 0, 1},     {ThreadJob::KEEP_HALF, 8, 4, 0, 1},
        {ThreadJob::KEEP_HALF_ALL, 7, 7, 0, 5},
    };
    for (const Case& c : cases) {
        put(0, 5).exp = c.exp;
        Main::setItem(ThreadJob::NO_ITM_EXP_FULL, 9);
        Main::setItem(ThreadJob::NO_ITM_EXP_HALF, 9);
        ThreadJob::noMoto = 0;
        EXPECT_EQ(ThreadJob::useKeepExp(c.way), c.kept) << c.way;
        EXPECT_EQ(Main::getItem(ThreadJob::NO_ITM_EXP_FULL), 9 - c.used247) << c.way;
        EXPECT_EQ(Main::getItem(ThreadJob::NO_ITM_EXP_HALF), 9 - c.used248) << c.way;
    }
}

TEST_F(FusionApply, SourceOfJob121KeepsItsJobAndIsOfferedNoName) {
    setNeedLv(121, 1);
    Pal& moto = put(0, 121, 30, 2);
    put(1, JOB_A, 30).flgBtl = true;
    moto.flgBtl = true;
    // The bit is set beforehand, so this job is not new and sound 5 must stay silent, unlike in
    // the test with job 81.
    Main::onEne(121, Main::IS_ENE_PAL);
    ThreadJob::noMoto = 0;
    ThreadJob::noAite = 1;
    ThreadJob::newPal = ThreadJob::getKsPal(0, 1);
    const Fused f = fuse(0);
    ASSERT_TRUE(f.ended);
    // Row 0 accepts without an item, so no experience is kept and no level-up scene may open.
    EXPECT_FALSE(f.lvupOnTop);
    EXPECT_EQ(moto.job, 121);
    EXPECT_EQ(moto.getLv(), 1);
    EXPECT_EQ(moto.plus, 3);
    EXPECT_EQ(f.nameQuestion, "") << "no name is offered";
    EXPECT_EQ(startsOf(5), 0) << "the job had bit 4 already";
    EXPECT_TRUE(moto.flgBtl) << "the only member left stays one";
}

}  // namespace
}  // namespace orv
