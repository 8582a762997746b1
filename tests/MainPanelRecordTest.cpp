// The records and bestiary panels on the sample tables: the record figures, the play records and
// summon-rank pages, the bestiary page and the office's monster pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "support/SysPicture.h"

namespace orv {
namespace {

constexpr uint32_t OP = 0xFF000000u;
constexpr int L = 160;
// The sample enemy that drops two items with long names, and its job.
constexpr int ENE_DROPS = 44;

struct Records : test::SamplePaint {
    std::vector<int> zukanSaved;
    std::shared_ptr<const Game::StrTable> strSaved;
    void SetUp() override {
        SamplePaint::SetUp();
        zukanSaved = Main::zukan;
        strSaved = Game::xmlStrings;
        // A bestiary of exactly 160 positions, position n showing job n.
        Main::zukan.assign(L, -1);
        for (int n = 0; n < L; ++n) Main::zukan[static_cast<size_t>(n)] = n;
        Main::pswdLoaded.clear();
        Main::playerNm = "Ria";
        Main::wval.fill(0);
        clear();
    }
    void TearDown() override {
        Main::zukan = zukanSaved;
        Game::xmlStrings = strSaved;
        Game::PARAMS.erase("debug");
        SamplePaint::TearDown();
    }
    void clear() {
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        rec.text.drawn.clear();
    }
    void paint(int cd) {
        clear();
        Main::paintSprite(&g, 0, 0, 240, 240, cd);
    }
    static std::string s(const char* key) { return Game::getString(key); }
    int count(const std::string& t) const {
        return static_cast<int>(std::count_if(rec.text.drawn.begin(), rec.text.drawn.end(),
                                              [&](const auto& d) { return d.text == t; }));
    }
    bool anyIn(int x0, int y0, int x1, int y1, int col) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px(x, y) == (OP | uint32_t(col))) return true;
        return false;
    }
    void setString(const std::string& key, const std::string& text) {
        auto t = std::make_shared<Game::StrTable>(*Game::xmlStrings);
        (*t)[key] = text;
        Game::xmlStrings = t;
    }
};

TEST_F(Records, FiguresRoundHalvesUpAndWritePercentagesInTenths) {
    // 80 positions marked, 53 of them joined.
    for (int n = 0; n < 80; ++n) Main::onEne(n, n < 53 ? Main::IS_ENE_PAL : Main::IS_ENE_ENC);
    Main::isGetItm.fill(false);
    for (int i = 0; i < 19; ++i) Main::isGetItm[static_cast<size_t>(i)] = true;
    Main::suuActiveItem = 57;
    struct Case {
        int wins, battles, rate;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 8, 13}, Case{2, 3, 67}, Case{1, 3, 33}, Case{5, 5, 100}}) {
        Main::setVal(148, c.wins);
        Main::setVal(147, c.battles);
        Main::makeWval();
        EXPECT_EQ(Main::wval[3], c.rate) << c.wins << "/" << c.battles;
    }
    EXPECT_EQ(Main::wval[4], 80);
    EXPECT_EQ(Main::strWvalPer(Main::wval[5]), "50");
    EXPECT_EQ(Main::wval[8], 53);
    EXPECT_EQ(Main::strWvalPer(Main::wval[9]), "33.1");
    EXPECT_EQ(Main::wval[6], 19);
    EXPECT_EQ(Main::strWvalPer(Main::wval[7]), "33.3");
    // No collectable items: 0, not a division by zero.
    Main::suuActiveItem = 0;
    Main::makeWval();
    EXPECT_EQ(Main::wval[7], 0);
    for (auto [v, t] : {std::pair{0.0, "0"}, {100.0, "100"}, {0.5, "0.5"}, {12.0, "12"}})
        EXPECT_EQ(Main::strWvalPer(v), t);
    // The page writes them.
    Main::suuActiveItem = 57;
    Main::makeWval();
    paint(7500);
    EXPECT_TRUE(has("50%"));
    EXPECT_TRUE(has("33.1%"));
    EXPECT_TRUE(has("80"));
    EXPECT_TRUE(has("/160"));
    EXPECT_TRUE(has("/57"));
}

TEST_F(Records, NoBattleShowsZeroesWithoutTheEnemyLineInTheSkinWindow) {
    Main::onEne(0, Main::IS_ENE_PAL);
    Main::isGetItm.fill(false);
    Main::isGetItm[0] = true;
    Main::makeWval();
    paint(7500);
    EXPECT_TRUE(has(s("suubtl")));
    EXPECT_TRUE(has(s("winrate")));
    EXPECT_TRUE(has(s("maxdmg0")));
    EXPECT_FALSE(has(s("maxdmg1")));
    // 0 clears and 0 rebirths leave their rows empty; battles, win rate and damage read 0.
    EXPECT_FALSE(has(s("suuclr")));
    EXPECT_FALSE(has(s("suureborn")));
    EXPECT_EQ(count("0"), 3);
    EXPECT_FALSE(has(s("netsv")));
    EXPECT_TRUE(has(s("sayuu")));
    EXPECT_TRUE(has("Ria"));
    // The frame is the skin's: its corner pixels are the skin's corners.
    test::installSysPicture();
    paint(7500);
    const plat::Bitmap* win = Main::getBitmapData(Main::NO_IMG_WIN);
    ASSERT_NE(win, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {239, 0}, {0, 239}, {239, 239}, {2, 1}, {237, 238}})
        EXPECT_EQ(px(x, y), win->getPixel(2 * x, 2 * y)) << x << "," << y;
}

TEST_F(Records, TheEnemyLineFollowsTheLargestDamage) {
    const std::string nm = Main::NM_JOB[static_cast<size_t>(Main::ENE_INF[ENE_DROPS][Main::IE_JOB].asInt())];
    const std::string line = s("maxdmg1") + nm + s("maxdmg2");
    struct Case {
        int dmg, row;
        bool shown, traced;
        const char* value;
    };
    for (const Case& c : {Case{120, ENE_DROPS, true, false, "120"}, Case{120, 9999, false, true, "120"},
                          Case{120, -3, false, true, "120"}, Case{-1, ENE_DROPS, false, false, "---"}}) {
        Main::setVal(149, c.dmg);
        Main::setVal(150, c.row);
        fd.host().traces.clear();
        paint(7500);
        EXPECT_EQ(has(line), c.shown) << c.dmg << " " << c.row;
        EXPECT_EQ(!fd.host().traces.empty(), c.traced) << c.row;
        EXPECT_TRUE(has(c.value)) << c.dmg;
    }
}

TEST_F(Records, ClearsRebirthsDifficultyAndTheCodeWhenThereIsOne) {
    Main::setVal(37, 2);
    Main::setVal(38, 1);
    Main::easyHard = 2;
    Main::pswdLoaded = "TESTCODE1";
    paint(7500);
    EXPECT_TRUE(has(s("suuclr")));
    EXPECT_TRUE(has(s("suureborn")));
    EXPECT_TRUE(has(s("nanido")));
    EXPECT_TRUE(has(*Game::getStrAry("NM_EASY", 2)));
    EXPECT_TRUE(has(s("netsv")));
    EXPECT_TRUE(has("TESTCODE1"));
}

TEST_F(Records, RankPageExplainsUntilTheBestiaryIsJoinedThenShowsRanks) {
    paint(7501);
    for (const char* k : {"summon0", "summon1", "summon2", "sayuu"}) EXPECT_TRUE(has(s(k))) << k;
    EXPECT_FALSE(has(s("summon3")));
    EXPECT_FALSE(has(s("hatena5")));

    Main::setFlg(Main::NO_FLG_COMP_ENE, true);
    Main::setFlg(318, true);  // rank 0's name
    Main::setFlg(319, true);  // rank 1's place, its name still hidden
    paint(7501);
    const auto names = Game::getStrAry0("summons");
    ASSERT_EQ(names.size(), 9u);
    EXPECT_TRUE(has(s("summon3")));
    EXPECT_TRUE(has(names[0]));
    EXPECT_FALSE(has(names[1]));
    EXPECT_EQ(count(s("hatena5")), 8);
    EXPECT_EQ(count(s("summon4")), 1);
    // Rank 0's place (map 11) is still open: named in aqua; rank 5 has two maps.
    EXPECT_TRUE(has(Main::MAP_INF[11][Main::MI_NAME].str()));
    EXPECT_TRUE(has(Main::MAP_INF[40][Main::MI_NAME].str() + " " + Main::MAP_INF[45][Main::MI_NAME].str()));
    EXPECT_TRUE(anyIn(0, 40, 120, 60, JGraphics::GREEN));
    EXPECT_TRUE(anyIn(120, 40, 240, 60, JGraphics::AQUA));

    // Ranks beyond the nine places are not drawn, even when revealed.
    setString("summons", "A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11");
    Main::setFlg(318 + 2 * 9, true);
    paint(7501);
    EXPECT_TRUE(has("A1"));
    EXPECT_FALSE(has("A10"));
    EXPECT_FALSE(has("A11"));
    EXPECT_EQ(count(s("hatena5")), 8);
}

TEST_F(Records, BestiaryPageByWhatIsKnown) {
    // A position without a job and one whose job has no mark: the number and "hatena5" only.
    Main::zukan[5] = -1;
    for (int pos : {5, 6}) {
        Main::noItmPaint = pos;
        paint(7700);
        EXPECT_EQ(rec.text.texts(), (std::vector<std::string>{std::to_string(pos + 1) + ":", s("hatena5")}))
            << pos;
    }
    // Known but not defeated: "---" for experience, gold and drops, but lineage and magic.
    Main::onEne(7, Main::IS_ENE_ENC);
    Main::noItmPaint = 7;
    paint(7700);
    EXPECT_TRUE(has(Main::NM_JOB[7]));
    EXPECT_EQ(count("---"), 3);
    EXPECT_TRUE(has(s("drpitm")));
    EXPECT_TRUE(has(s("keitou")));
    EXPECT_TRUE(has(s("magic")));
    EXPECT_TRUE(has(std::string("Size:") + std::to_string(Main::INF_JOB[7].numOr0(Main::IJ_SIZE))));
    // A debug run counts every known job as defeated.
    Game::PARAMS["debug"] = "true";
    paint(7700);
    EXPECT_EQ(count("---"), 0);
    EXPECT_TRUE(has(std::to_string(Main::getValOfGameLv(Main::ENE_INF[7].numOr0(Main::IE_EXP)))));
}

TEST_F(Records, DefeatedJobShowsScaledRewardsAndDropsContinuedOnTheNextRow) {
    const int job = Main::ENE_INF[ENE_DROPS][Main::IE_JOB];
    Main::onEne(job, Main::IS_ENE_WIN);
    Main::easyHard = 1;
    Main::noItmPaint = job;
    paint(7700);
    EXPECT_TRUE(has(std::to_string(Main::getValOfGameLv(Main::ENE_INF[ENE_DROPS].numOr0(Main::IE_EXP)))));
    EXPECT_TRUE(has(std::to_string(Main::getValOfGameLv(Main::ENE_INF[ENE_DROPS].numOr0(Main::IE_GOLD)))));
    const std::string full = Main::NM_ITM[19] + ", " + Main::NM_ITM[103];
    // The list is cut where the row ends; the rest follows on the next row.
    std::string head, tail;
    for (const auto& d : rec.text.drawn) {
        if (d.text.size() < full.size() && full.rfind(d.text, 0) == 0 && d.text.size() > head.size())
            head = d.text;
        if (!d.text.empty() && d.text.size() < full.size() && full.ends_with(d.text) &&
            d.text.size() > tail.size())
            tail = d.text;
    }
    ASSERT_FALSE(head.empty());
    ASSERT_FALSE(tail.empty());
    EXPECT_GE(head.size() + tail.size(), full.size() - 1);
    // A defeated job without drops says so.
    Main::onEne(3, Main::IS_ENE_WIN);
    ASSERT_TRUE(Main::getDrops(Main::ENE_INF[3]).empty());
    Main::noItmPaint = 3;
    paint(7700);
    EXPECT_TRUE(has(s("nashi")));
}

TEST_F(Records, OfficePagesShowTheNameWithoutMarks) {
    // Lineage page: a bestiary position; contract page: a job number; both show the name unmarked.
    Main::noItmPaint = 9;
    paint(7707);
    EXPECT_TRUE(has(Main::NM_JOB[9]));
    EXPECT_TRUE(has(s("keitou")));
    EXPECT_FALSE(has(s("drpitm")));
    EXPECT_FALSE(has(s("sayuu")));
    Main::noItmPaint = 12;
    paint(7770);
    EXPECT_TRUE(has("13:"));
    EXPECT_TRUE(has(Main::NM_JOB[12]));
    EXPECT_TRUE(has(s("sayuu")));
    EXPECT_FALSE(has(s("drpitm")));
    // Outside the tables: the window only, and a trace line.
    fd.host().traces.clear();
    Main::noItmPaint = 100000;
    paint(7700);
    paint(7707);
    EXPECT_TRUE(rec.text.drawn.empty());
    EXPECT_FALSE(fd.host().traces.empty());
}

TEST_F(Records, MonsterPictureFillsTheRectangleWithoutAWindow) {
    Main::noPalPaint = 4;
    paint(7777);
    EXPECT_TRUE(rec.text.drawn.empty());
    // No window: with the skin installed, the corner still shows no frame.
    test::installSysPicture();
    paint(7777);
    const plat::Bitmap* win = Main::getBitmapData(Main::NO_IMG_WIN);
    ASSERT_NE(win, nullptr);
    int same = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) same += px(x, y) == win->getPixel(2 * x, 2 * y);
    EXPECT_LT(same, 16);
}

}  // namespace
}  // namespace orv
