// The fusion rules on the sample tables: matching, the checks, the predicted companion and an
// accepted fusion applied step by step inside an office-like thread on the real frame.
#include "scene/ThreadJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "U16.h"
#include "scene/SceneThread.h"
#include "support/FakeSound.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"

namespace orv {
namespace {

// Jobs that no job list of the fusion table names, given lineages and elements per test.
constexpr int JOB_A = 7, JOB_B = 12, JOB_C = 13;

void setJobInf(int job, int size, std::vector<int> kei, std::vector<int> zoku) {
    auto list = [](std::vector<int> v) { return v.empty() ? Cell() : Cell::list(std::move(v)); };
    Main::INF_JOB.at(static_cast<size_t>(job)) =
        Row{Cell::num(size), list(std::move(kei)), list(std::move(zoku))};
}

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

Pal& put(int slot, int job, int lv = 50, int plus = 0) {
    return test::joinPal(slot, job, lv, plus);
}

class FusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"dirSound", "snd/"}});
        plat::env().sound = &snd;
        std::string se = "snd/" + std::string(Main::SOUND_FILE[5]) + ".mp3";
        snd.files.insert(se);
        Game::setSound(5, snd.load(se));
        Game::loadedSound = true;
        Main::setFlgSound(true);
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        test::loadPlayState();
        for (int j : {JOB_A, JOB_B, JOB_C}) setJobInf(j, 1, {}, {});
        // Item 118 as armour for slot 1, so that wearing it can be tried.
        Main::INF_ITM.at(118) = Main::INF_ITM.at(100);
        ThreadJob::newPal.reset();
        ThreadJob::joukenOther = nullptr;
    }
    void TearDown() override {
        ThreadJob::newPal.reset();
        Main::clearData();
        fd.reset();
    }

    int startsOf(int se) const {
        int n = 0;
        for (const auto& i : snd.started) n += i->path == "snd/" + std::string(Main::SOUND_FILE[se]) + ".mp3";
        return n;
    }

    test::FakeSound snd;
    std::unique_ptr<test::FrameDriver> fd;
};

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

TEST_F(FusionTest, PairsGiveTheFirstFittingRowsJob) {
    setJobInf(JOB_A, 1, {11}, {});
    setJobInf(JOB_B, 1, {9}, {1});
    setJobInf(JOB_C, 1, {9}, {});
    struct Case {
        const char* what;
        int jobFrom, jobTo;
        int want;
        bool sekaiju;
        std::vector<int> other;
    } cases[] = {
        {"row 121 before row 124", JOB_A, JOB_B, 34, false, {}},
        {"row 124 alone", JOB_A, JOB_C, 6, false, {}},
        {"job 121 stays", 121, JOB_A, 121, false, {}},
        {"two of job 5 need item 118", 5, 5, 81, false, {118}},
        {"no row keeps the source's job", JOB_C, JOB_C, JOB_C, false, {}},
        {"magic 148 makes 121 without an item", 5, 5, 121, true, {}},
    };
    for (const Case& c : cases) {
        Pal& from = put(0, c.jobFrom);
        put(1, c.jobTo);
        if (c.sekaiju) from.setMgc(Pal::SUU_MGC - 1, 148, 99);
        ThreadJob::joukenOther = &ThreadJob::KEI_JOB[0].others;
        EXPECT_EQ(ThreadJob::getKsKind(0, 1), c.want) << c.what;
        std::vector<int> got = ThreadJob::joukenOther ? *ThreadJob::joukenOther : std::vector<int>{};
        EXPECT_EQ(got, c.other) << c.what;
    }
}

TEST_F(FusionTest, RequiredItemCountsWhenHeldOrWornInASlotButNotInStorage) {
    put(0, 5);
    put(1, 5);
    Main::setItem(118, 0);
    ASSERT_EQ(ThreadJob::getKsKind(0, 1), 81);
    const std::vector<int>* need = ThreadJob::joukenOther;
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
    Main::setItem(118, 0);
    Main::getPal(1)->setItem(1, 118);
    EXPECT_EQ(ThreadJob::getErrKsOther(need), "");
    EXPECT_EQ(ThreadJob::getErrKsOther(nullptr), "");
}

TEST_F(FusionTest, ChecksInOrderOnSlotsAndBareValues) {
    const int need = needLv(5);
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
    setNeedLv(121, 1);
    for (const Case& c : cases) {
        put(2, c.job, c.lv, c.plus);
        EXPECT_EQ(ThreadJob::getErrKsFrom(2), c.from) << c.what;
        EXPECT_EQ(ThreadJob::getErrKsAite(2, 0), c.aite) << c.what;
        EXPECT_EQ(ThreadJob::getErrKsFrom0(c.job, c.plus, c.lv), c.from) << c.what;
        EXPECT_EQ(ThreadJob::getErrKsAite0(c.job, c.plus, c.lv), c.aite) << c.what;
    }
    EXPECT_EQ(ThreadJob::getErrKsAite(2, 2), -3);
}

TEST_F(FusionTest, JobOutsideTheTablesRaises) {
    EXPECT_THROW(ThreadJob::getErrKsFrom0(9999, 0, 50), GameError);
    EXPECT_THROW(ThreadJob::getErrKsAite0(9999, 0, 50), GameError);
    EXPECT_THROW(ThreadJob::getErrKsAite0(-1, 0, 50), GameError);
    put(0, 5);
    put(1, 5).job = 9999;
    EXPECT_THROW(ThreadJob::getKsKind(0, 1), GameError);
    EXPECT_THROW(ThreadJob::getErrKsAite(1, 0), GameError);
    Main::getPal(0)->setMgc(0, 148, 1);
    EXPECT_THROW(ThreadJob::getKsKind(0, 1), GameError);
}

TEST_F(FusionTest, PredictionFollowsTheFormulaWithPlusAndStatCaps) {
    struct Case {
        int plusFrom, plusTo, want;
    } pluses[] = {{98, 0, 99}, {60, 50, 99}, {3, 0, 4}};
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
    from.sts = {20000, 20000, 20000, 20000, 20000, 20000, 20000};
    auto big = ThreadJob::getKsPal(0, 1);
    EXPECT_EQ(big->sts[0], 900);
    EXPECT_EQ(big->sts[1], 900);
    for (int i = 2; i < Main::SUU_STS; ++i) EXPECT_EQ(big->sts[i], 750) << i;
}

TEST_F(FusionTest, PredictedNameIsHiddenForAJobWithoutBestiaryBits) {
    put(0, 5);
    put(1, 5);
    ThreadJob::noMoto = 0;
    Main::isEncEne.assign(Main::INF_JOB.size(), 0);
    EXPECT_EQ(ThreadJob::getYosouName(1), Game::getString("hatena5"));
    Main::onEne(81, Main::IS_ENE_ENC);
    EXPECT_EQ(ThreadJob::getYosouName(1), Main::NM_JOB[81]);
}

// The change step of an office: the apply operations in order, waiting for the level-up host.
struct Office : ThreadCommon {
    ORV_THREAD_CLASS(Office)
    int way = ThreadJob::KEEP_NONE;
    bool lvupStarted = false;
    std::string name = "unset";
    void run() override {
        ThreadCommon::run();
        ThreadJob::changeKs(ThreadJob::useKeepExp(way));
        lvupStarted = ThreadJob::startLvup() != nullptr;
        if (lvupStarted) wait();
        NEXT(after);
    }
    void after() {
        ThreadJob::endKs();
        ThreadJob::checkSizeKs();
        name = ThreadJob::getNmKs();
    }
};

class FusionApply : public FusionTest {
protected:
    std::shared_ptr<Office> runOffice(int way) {
        auto office = std::make_shared<Office>();
        office->way = way;
        host.init(office);
        host.start();
        for (int i = 0; i < 40 && !office->isEnded(); ++i) fd->frame();
        return office;
    }
    SceneThread host;
};

TEST_F(FusionApply, HalfOfSevenWithOneItemAndTheQuietLevelUp) {
    setJobInf(81, 4, {}, {});
    setJobInf(JOB_C, 2, {}, {});
    Main::GROW_JOB[81] = {0, 3, 10, 1000};
    Pal& moto = put(0, 5, needLv(5));
    moto.exp = 7;
    moto.flgBtl = true;
    put(1, 5, needLv(5)).flgBtl = true;
    put(2, JOB_C).flgBtl = true;
    Main::getPal(2)->nm = u16::cut(Main::NM_JOB[81], Main::LEN_NM);
    Main::setItem(118, 1);
    Main::setItem(ThreadJob::NO_ITM_EXP_HALF, 3);
    Main::isEncEne.assign(Main::INF_JOB.size(), 0);
    ThreadJob::noMoto = 0;
    ThreadJob::noAite = 1;
    ThreadJob::newPal = ThreadJob::getKsPal(0, 1);
    ASSERT_EQ(ThreadJob::newPal->job, 81);

    auto office = runOffice(ThreadJob::KEEP_HALF);
    ASSERT_TRUE(office->isEnded());
    EXPECT_EQ(Main::getItem(ThreadJob::NO_ITM_EXP_HALF), 2);
    EXPECT_EQ(Main::getItem(118), 1) << "the required item is not used up";
    EXPECT_TRUE(office->lvupStarted);
    EXPECT_EQ(moto.exp, 4);
    EXPECT_EQ(moto.getLv(), 2);
    EXPECT_EQ(moto.getHp(), moto.getSts(Main::STS_MHP));
    EXPECT_EQ(moto.getMp(), moto.getSts(Main::STS_MMP));
    EXPECT_FALSE(Main::isPal(1));
    EXPECT_EQ(Main::palSort[0], 0);
    EXPECT_EQ(Main::palSort[1], 2);
    EXPECT_EQ(Main::palSort[2], -1);
    EXPECT_TRUE(Main::isEne(81, Main::IS_ENE_PAL));
    EXPECT_FALSE(Main::isEne(81, Main::IS_ENE_KS));
    EXPECT_EQ(startsOf(5), 1);
    // Size 4 + 2 is above 5: the source leaves the battle members.
    EXPECT_FALSE(moto.flgBtl);
    EXPECT_TRUE(Main::getPal(2)->flgBtl);
    std::string head = u16::length(Main::NM_JOB[81]) >= 5 ? u16::cut(Main::NM_JOB[81], 4) : Main::NM_JOB[81];
    EXPECT_EQ(office->name, head + "2");
}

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
    Main::onEne(121, Main::IS_ENE_PAL);
    ThreadJob::noMoto = 0;
    ThreadJob::noAite = 1;
    ThreadJob::newPal = ThreadJob::getKsPal(0, 1);
    auto office = runOffice(ThreadJob::KEEP_NONE);
    ASSERT_TRUE(office->isEnded());
    EXPECT_FALSE(office->lvupStarted);
    EXPECT_EQ(moto.job, 121);
    EXPECT_EQ(moto.getLv(), 1);
    EXPECT_EQ(moto.plus, 3);
    EXPECT_EQ(office->name, "");
    EXPECT_EQ(startsOf(5), 0) << "the job had bit 4 already";
    EXPECT_TRUE(moto.flgBtl) << "the only member left stays one";
}

}  // namespace
}  // namespace orv
