/*
 * Pins chosen entries of Main's constant tables, mostly first and last ones and places where a
 * value changes, so that a dropped or shifted entry shows up. The tests use no fixture and load
 * nothing, so the tables must be ready without any setup. Some checks repeat the index arithmetic
 * that goes with a table.
 */
#include <gtest/gtest.h>

#include "Main.h"

using orv::Main;

namespace {

// Class of a plus by RANKS: the first i in 1-5 with p < RANKS[i], else 0.
int rankOf(int p) {
    for (int i = 1; i <= 5; ++i)
        if (p < Main::RANKS[i]) return i;
    // The tests below fix the outer bounds: 0 is class 1 but 1 is not, and 20 is the last plus
    // with a class.
    return 0;
}

}  // namespace

TEST(MainLimits, RootAndRanks) {
    EXPECT_EQ(Main::ROOT[0], 10);
    // Entries fit 10 * sqrt(i + 1) cut to a whole number: index 24 is exactly 50, index 25 is
    // 50.99 and stays 50.
    EXPECT_EQ(Main::ROOT[24], 50);
    EXPECT_EQ(Main::ROOT[25], 50);
    EXPECT_EQ(Main::ROOT[98], 99);
    EXPECT_EQ(Main::ROOT[99], 100);
    EXPECT_EQ(rankOf(0), 1);
    EXPECT_EQ(rankOf(1), 2);
    EXPECT_EQ(rankOf(20), 5);
    EXPECT_EQ(rankOf(21), 0);
}

TEST(MainLimits, BackgroundsAndCharacterSheets) {
    // A tip of 5 or more falls back to entry 0, so bg(7) reads the value for tip 0.
    auto bg = [](int tip) { return Main::TIP2BG[tip < 5 ? tip : 0]; };
    EXPECT_EQ(bg(4), 21);
    EXPECT_EQ(bg(7), 16);
    // 13 splits into sheet 13 >> 3 = 1 and cell 13 & 7 = 5; cell 5 is column 1 (x 72) of the
    // second row (y 128).
    int k = 13, c = k & 7;
    EXPECT_EQ(Main::CHR_SELECT[k >> 3], 8);
    EXPECT_EQ((c & 3) * 72, 72);
    EXPECT_EQ(c < 4 ? 0 : 128, 128);
}

TEST(MainLimits, SoundAndPictureLists) {
    for (int i : {2, 3, 14, 18, 23, 24, 31, 38}) EXPECT_TRUE(Main::SOUND_FILE[i].empty()) << i;
    EXPECT_EQ(Main::SOUND_FILE[0], "A5_05158");
    EXPECT_EQ(Main::SOUND_FILE[Main::BGM_NO + 5], "A16_019");
    int named = 0;
    // The count catches a name added or lost anywhere, which the spot checks would miss.
    for (auto f : Main::FNM_IMGS) named += !f.empty();
    EXPECT_EQ(named, 38);
    for (int i : {4, 9, 31, 41}) EXPECT_TRUE(Main::FNM_IMGS[i].empty()) << i;
    EXPECT_EQ(Main::FNM_IMGS[29], "no_img.png");
    EXPECT_EQ(Main::FNM_ENES[0], "ene/mon_002.png");
    EXPECT_EQ(Main::FNM_ENES[16], "ene/mon_170r2.png");
    EXPECT_EQ(Main::FNM_ENES[159], "ene/mon_107.png");
    EXPECT_EQ(Main::FNM_ENES[160], "");
    for (int i = 0; i < 160; ++i) EXPECT_FALSE(Main::FNM_ENES[i].empty()) << i;
}

TEST(MainLimits, SuffixesAndLabels) {
    EXPECT_EQ(Main::UNIQUE_NM.size(), 62u);
    EXPECT_EQ(Main::UNIQUE_NM.front(), '2');
    EXPECT_EQ(Main::UNIQUE_NM.back(), '1');
    EXPECT_EQ(Main::FIRST_JOB[0], (std::vector<int>{4, 1, 0, -1, -1, -1, -1, 219}));
    EXPECT_TRUE(Main::FIRST_JOB[1].empty());
    EXPECT_EQ(Main::COL_MAP[17], 0x44AA66);
    EXPECT_EQ(Main::COL_MAP[18], 0xBBAA88);
}

TEST(MainLimits, ShipsAndHints) {
    EXPECT_EQ(std::vector<int>(Main::INF_SHIP[0].tipList().begin(), Main::INF_SHIP[0].tipList().end()),
              std::vector<int>{2});
    EXPECT_TRUE(Main::INF_SHIP[3].tipList().empty());
    EXPECT_EQ(Main::INF_SHIP[3].type, 1);
    EXPECT_EQ(Main::INF_SHIP[2].img[1], 144);
    EXPECT_EQ(Main::HINTS.front(), (std::array<int, 3>{650, 29, 27}));
    EXPECT_EQ(Main::HINTS.back(), (std::array<int, 3>{676, 76, 77}));
}

TEST(MainLimits, ServerAddressIsAnHttpsSettingOfTheBuild) {
    const std::string url = orv::build::URL_CURRENT;
    EXPECT_EQ(Main::URL_CURRENT, url);
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    // An ASSERT, because back() on an empty string is undefined.
    ASSERT_FALSE(url.empty());
    EXPECT_EQ(url.back(), '/');
    EXPECT_EQ(Main::DIR_PHP, "php2/");
}
