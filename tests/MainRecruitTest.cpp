// Whether an enemy may join, the recruit roll, companions made from enemy rows with unique names,
// and letting a companion go.
#include <gtest/gtest.h>

#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"

namespace orv {
namespace {

// Takes enemies through the join check isOk2Pal0 and the roll isOk2PalPar, then covers ene2pal,
// unique names and goodbye. SetUp loads the play state, resets the flags and sets a map, because
// the roll refuses with -102 when nowMap is -1. The helpers write straight into Main's statics, so
// tests with a table of cases call SetUp again for each one. The driver is not rebuilt then, and
// its trace lines carry over. Tests of the roll seed the generator, look at the coming draws and
// seed it again.
struct Recruit : ::testing::Test {
    test::FrameDriver fd{{{"trace", "true"}}};
    void SetUp() override {
        test::loadPlayState();
        Main::initFlgs();
        Main::nowMap = 1;
    }
    // Enemy row ene with its recruit list replaced.
    static void setList(int ene, Cell list) {
        // Builds a full copy of the row with only the IE_PAL cell exchanged, then puts it in place
        // of the old one in the shared table.
        const Row& r = Main::ENE_INF.at(static_cast<size_t>(ene));
        Row out;
        for (size_t i = 0; i < r.size(); ++i) out.push_back(i == Main::IE_PAL ? list : r[i]);
        Main::ENE_INF[static_cast<size_t>(ene)] = out;
    }
    static int jobOf(int ene) { return Main::ENE_INF.at(static_cast<size_t>(ene))[Main::IE_JOB].asInt(); }
    static void makePal(int slot, int job, const std::string& nm) {
        // init has to come first, since setPal decides on the battle place by the size of the job.
        Main::getPal(slot)->init(job, nm, false);
        Main::setPal(slot, true);
    }
    // Fills the storage entry directly, replacing whoever is there, and so can also reach entries
    // beyond the usable capacity.
    static void makeAzk(int ix, int job, const std::string& nm) {
        auto p = std::make_unique<Pal>();
        p->init(job, nm, false);
        Main::azks.at(static_cast<size_t>(ix)) = std::move(p);
    }
    // Two jobs have joined, so the roll is a real one.
    static void twoJoined() {
        Main::onEne(5, Main::IS_ENE_PAL);
        Main::onEne(6, Main::IS_ENE_PAL);
    }
    // Compares whole trace lines, not parts of them.
    bool traced(const std::string& line) {
        const auto& t = fd.host().traces;
        return std::find(t.begin(), t.end(), line) != t.end();
    }
};

TEST_F(Recruit, JoinCodesInTheirOrder) {
    const int job = jobOf(1);
    struct Case {
        const char* what;
        Cell list;
        std::function<void()> setup;
        int want;
    };
    // A list holds a bonus, where -100 means never, then a flag that must be on, then a mask that
    // must share a bit with the job's marks. Where several refusals apply, the wanted code shows
    // which is asked first.
    const Case cases[] = {
        {"no list", Cell(), [] {}, 0},
        {"versus battle", Cell::list({-100}), [] { Main::setFlg(410, true); }, -1},
        {"same job in slot 7, even when it never joins", Cell::list({-100}), [&] { makePal(7, job, "a"); },
         -1},
        {"same job only in storage", Cell::list({0}), [&] { makeAzk(0, job, "a"); }, 0},
        {"waiting at the office before never-joins", Cell::list({-100}), [&] { Main::onEne(job, 32); }, -2},
        {"never joins", Cell::list({-100, 50, 8}), [] {}, -5},
        {"its flag is off", Cell::list({0, 50, 8}), [] {}, -3},
        {"its flag is on, the mask is missed", Cell::list({0, 50, 8}), [] { Main::setFlg(50, true); }, -4},
        {"the mask matches one bit", Cell::list({0, 50, 8 | 16}),
         [&] {
             // The mask 8 | 16 is 24, and 24 & 16 is not 0, so the one mark is enough.
             Main::setFlg(50, true);
             Main::onEne(job, 16);
         },
         0},
        {"negative flag and mask ask nothing", Cell::list({0, -1, -1}), [] {}, 0},
    };
    for (const Case& c : cases) {
        // Starts over for each case, because the setups leave flags, marks and companions behind.
        SetUp();
        setList(1, c.list);
        c.setup();
        EXPECT_EQ(Main::isOk2Pal0(1), c.want) << c.what;
    }
    EXPECT_TRUE(traced("isOk2Pal0 0 ene=1"));
    // The row count is the first index past the end of the table.
    EXPECT_THROW(Main::isOk2Pal0(static_cast<int>(Main::ENE_INF.size())), GameError);
}

TEST_F(Recruit, TheRollTakesOneDrawAgainstTwiceTheBaitPlusTheBonus) {
    struct Case {
        Cell list;
        int bait, chance;
        bool joined2;
    };
    // The first case gives 2 x 40 - 30 = 50 and the third 2 x 100 + 0 = 200. A row without a list
    // gives 40 for a bait of 40, not 80. In the last case fewer than two jobs have joined, and the
    // chance is 100 whatever the bait and bonus.
    for (const Case& c : {Case{Cell::list({-30}), 40, 50, true}, Case{Cell(), 40, 40, true},
                          Case{Cell::list({0}), 100, 200, true}, Case{Cell::list({-90}), 10, 100, false}}) {
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SetUp();
            Main::initReki();
            if (c.joined2) twoJoined();
            setList(1, c.list);
            Game::MersenneTwisterInitialize(seed);
            // Looks at the first two draws and then seeds again, so the roll meets d0. If the next
            // draw afterwards is d1, exactly one was used. With a chance of 50, a draw of 49 joins
            // and 50 is refused with -100.
            const int d0 = Game::getRandomPlus(100), d1 = Game::getRandomPlus(100);
            Game::MersenneTwisterInitialize(seed);
            // The line is the same for every seed of a case, so one left from the seed before
            // would satisfy the check.
            fd.host().traces.clear();
            EXPECT_EQ(Main::isOk2PalPar(1, c.bait), d0 < c.chance ? 0 : -100) << c.chance << " " << seed;
            EXPECT_EQ(Game::getRandomPlus(100), d1);
            EXPECT_TRUE(traced("Main#isOk2PalPar OK par=" + std::to_string(c.chance)));
        }
    }
}

TEST_F(Recruit, NoRollWhereNobodyJoins) {
    twoJoined();
    setList(1, Cell::list({-100}));
    Game::MersenneTwisterInitialize(3);
    const int d0 = Game::getRandomPlus(100);
    Game::MersenneTwisterInitialize(3);
    // The refusal of the join check comes through unchanged. The versus flag and the missing map
    // have codes of their own, and they win although the list still says never.
    EXPECT_EQ(Main::isOk2PalPar(1, 50), -5);
    Main::setFlg(410, true);
    EXPECT_EQ(Main::isOk2PalPar(1, 50), -101);
    // Switched off again so that the missing map is what decides the next call.
    Main::setFlg(410, false);
    Main::nowMap = -1;
    EXPECT_EQ(Main::isOk2PalPar(1, 50), -102);
    EXPECT_EQ(Game::getRandomPlus(100), d0);  // nothing was drawn
}

TEST_F(Recruit, AnEnemyRowBecomesACompanion) {
    const Row& row = Main::ENE_INF.at(2);
    const int job = row[Main::IE_JOB].asInt(), lv = row[Main::IE_LV].asInt();
    // Six letters, to show that the companion's name is cut to five.
    Main::NM_JOB.at(static_cast<size_t>(job)) = "ABCDEF";
    // Takes the first entry of the party order, so the newcomer in slot 3 lands at palSort[1]: the
    // order follows joining, not slot numbers.
    makePal(0, 0, "x");
    Main::ene2pal(2, 3);
    const Pal& p = *Main::getPal(3);
    EXPECT_TRUE(Main::isPal(3));
    EXPECT_EQ(p.job, job);
    EXPECT_EQ(p.nm, "ABCDE");
    EXPECT_EQ(p.lv, lv);
    // The experience starts at the amount that belongs to the enemy's level.
    EXPECT_EQ(p.exp, p.getExpOfLv(lv));
    EXPECT_EQ(p.getHp(), p.getSts(Main::STS_MHP));
    EXPECT_EQ(p.getMp(), p.getSts(Main::STS_MMP));
    EXPECT_TRUE(p.flgBtl);
    EXPECT_EQ(Main::palSort[1], 3);
    for (int i = 0; i < Pal::SUU_ITEM; ++i) EXPECT_EQ(p.getItem(i), -1);
    EXPECT_TRUE(Main::isEne(job, Main::IS_ENE_PAL));
    EXPECT_TRUE(
        traced("<ene2pal> ene=2 pos=3 hp=" + std::to_string(p.getHp()) + " / " + std::to_string(p.getHp())));
    // The office makes it without a battle place; the name is taken now.
    Main::ene2pal(2, 4, true);
    // ABCDE is already five letters long, so the 2 replaces the last letter.
    EXPECT_EQ(Main::getPal(4)->nm, "ABCD2");
    EXPECT_FALSE(Main::getPal(4)->flgBtl);
    EXPECT_EQ(Main::palSort[2], 4);
}

TEST_F(Recruit, UniqueNames) {
    EXPECT_EQ(Main::getUniqueName("XYZ"), "XYZ");
    makePal(0, 0, "XYZ");
    // A short name has room, so the 2 is appended.
    EXPECT_EQ(Main::getUniqueName("XYZ"), "XYZ2");
    EXPECT_EQ(Main::getUniqueName("xyz"), "xyz");  // exact comparison
    makePal(1, 0, "ABCDE");
    makePal(2, 0, "ABCD2");
    EXPECT_EQ(Main::getUniqueName("ABCDE"), "ABCD3");
    // Storage counts within the usable capacity only.
    makeAzk(0, 0, "ABCD3");
    EXPECT_EQ(Main::getUniqueName("ABCDE"), "ABCD4");
    // This index is the first one past the usable storage, so the name there does not count and
    // ABCD4 stays free. One capacity item brings the entry into range, and the answer moves on to
    // ABCD5.
    makeAzk(Main::SUU_ABLE_AZK, 0, "ABCD4");
    EXPECT_EQ(Main::getUniqueName("ABCDE"), "ABCD4");
    Main::setItem(Main::NO_ITEM_CAPA, 1);
    EXPECT_EQ(Main::getUniqueName("ABCDE"), "ABCD5");
}

TEST_F(Recruit, WhenEveryCandidateIsTakenTheLastIsGiven) {
    Main::setItem(Main::NO_ITEM_CAPA, 90);  // all 100 storage slots usable
    // Holds the plain name and then every candidate in the order of UNIQUE_NM. The first 20 fill
    // the party and the rest go to storage, so names[i] sits at storage index i - 20.
    std::vector<std::string> names{"ABCDE"};
    for (char c : Main::UNIQUE_NM) names.push_back(std::string("ABCD") + c);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i < 20)
            makePal(static_cast<int>(i), 0, names[i]);
        else
            makeAzk(static_cast<int>(i - 20), 0, names[i]);
    }
    // With nothing free the last candidate is returned although it is taken, so a name is not
    // unique in this case.
    EXPECT_EQ(Main::getUniqueName("ABCDE"), "ABCD1");
    // The last name has index size - 1, which is storage index size - 21. Two names are now free,
    // and the earlier one must be chosen.
    Main::azks[static_cast<size_t>(names.size() - 21)].reset();  // "ABCD1" free again
    Main::azks[static_cast<size_t>(30 - 20)].reset();            // names[30]
    EXPECT_EQ(Main::getUniqueName("ABCDE"), names[30]);          // the first free one in order
}

TEST_F(Recruit, GoodbyeReturnsTheEquipmentFirst) {
    makePal(0, 0, "a");
    makePal(1, 0, "b");
    Pal& p = *Main::getPal(1);
    const std::array<int, 5> items{200, 201, 202, 203, 219};
    for (int i = 0; i < 5; ++i) p.setItem(i, items[static_cast<size_t>(i)]);
    Main::goodbye(1);
    // A count of 1 for each piece shows that it came back to the bag exactly once before the slot
    // was emptied.
    for (int no : items) EXPECT_EQ(Main::getItem(no), 1) << no;
    EXPECT_FALSE(Main::isPal(1));
    EXPECT_EQ(Main::palSort[0], 0);
    EXPECT_EQ(Main::palSort[1], -1);
    EXPECT_TRUE(traced("<Main#goodbye> pos=1"));
}

}  // namespace
}  // namespace orv
