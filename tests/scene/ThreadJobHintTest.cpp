// Fusion hints on the sample tables and strings: the markup hint, the bestiary and lineage hint
// with its names, numbers and colours, the lineage menu's source jobs, and the \J insert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cell.h"
#include "Game.h"
#include "Main.h"
#include "layer/LayerMsg.h"
#include "scene/ThreadJob.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"

namespace orv {
namespace {

std::string S(const std::string& key, const std::vector<Game::StrArg>& args = {}) {
    return Game::getString(key, args);
}

std::string col(int c, const std::string& s) {
    return "\\C[" + std::to_string(c) + "]" + s + "\\C[14]";
}

const std::string& nm(int job) {
    return Main::NM_JOB.at(static_cast<size_t>(job));
}

class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>();
        use("en");
    }
    void TearDown() override {
        Main::lang = 0;
        Main::clearData();
        fd.reset();
    }
    void use(const std::string& lang) {
        Main::lang = lang == "en" ? 1 : 2;
        Game::loadString((test::sampleAssetRoot() / ("xml/110/str_" + lang + ".xml")).string());
        test::loadPlayState();
    }
    std::unique_ptr<test::FrameDriver> fd;
};

TEST_F(HintTest, MarkupHintNamesSingleJobPairsAndOnlyMarksTheOtherWays) {
    // Never met: names still show.
    EXPECT_EQ(ThreadJob::getHintMsg(121), S("jbhdn0", {col(15, nm(121))}) +
                                              S("jbhdn2", {col(6, nm(44)), col(10, nm(68))}) + S("jbhdn1") +
                                              S("jbhdn3"));
    // Lineage and element rows only.
    EXPECT_EQ(ThreadJob::getHintMsg(34), S("jbhdn0", {col(15, nm(34))}) + S("jbhdn3"));
    // Two single-job rows, nothing else: no closing remark, no item.
    EXPECT_EQ(ThreadJob::getHintMsg(136), S("jbhdn0", {col(15, nm(136))}) +
                                              S("jbhdn2", {col(6, nm(40)), col(10, nm(52))}) + S("jbhdn1") +
                                              S("jbhdn2", {col(6, nm(52)), col(10, nm(40))}));
    // A job no row makes.
    EXPECT_EQ(ThreadJob::getHintMsg(4), S("jbhdn0", {col(15, nm(4))}));
}

TEST_F(HintTest, BestiaryHintReadsConditionsInBothLanguages) {
    // Row 125: lineage 22 with lineage 10 and element 0, and the remark naming job 28.
    EXPECT_EQ(ThreadJob::getHintMsg2(123, true),
              "\\C[15]Guard\\C[14] is made from:\\n\\C[6]Feather-type\\C[14] with \\C[10]Titan-type\\C[14] "
              "\\C[11]Fire\\C[14], like Tidal");
    // The tables stay English here; the strings are Japanese.
    use("ja");
    EXPECT_EQ(ThreadJob::getHintMsg2(123, true),
              "\\C[15]Guard\\C[14]の作り方：\\n\\C[6]羽系\\C[14]＋\\C[10]巨人系\\C[14]\\C[11]火耐性\\C[14]"
              "（Tidalなど）");
}

TEST_F(HintTest, BestiaryHintSkipsTheKeepingRowAndShowsNumbersUnknownNamesAndItems) {
    // Row 0 keeps 121 and is left out; row 1 needs item 211, never obtained.
    EXPECT_EQ(ThreadJob::getHintMsg2(121, true), S("jbhdn0", {col(15, nm(121))}) +
                                                     S("jbhdn2", {col(6, nm(44)), col(10, nm(68))}) +
                                                     S("jbhdn4", {col(15, S("hatena5"))}));
    // With numbers and without all names: only met jobs are named.
    Main::onEne(123, Main::IS_ENE_ENC);
    Main::addItem(160, 1);
    const int n123 = Main::getNoZkn(123) + 1, n95 = Main::getNoZkn(95) + 1;
    EXPECT_EQ(ThreadJob::getHintMsg2(31, false, true),
              S("jbhdn0", {col(15, S("hatena5"))}) +
                  S("jbhdn2", {col(6, std::to_string(n123) + "." + nm(123)),
                               col(10, std::to_string(n95) + "." + S("hatena5"))}) +
                  S("jbhdn4", {col(15, Main::NM_ITM.at(160))}));
    // Rows 120-122 by lineage and element: three entries.
    const std::string h34 = ThreadJob::getHintMsg2(34, true);
    size_t entries = 0;
    for (size_t at = h34.find(" with "); at != std::string::npos; at = h34.find(" with ", at + 1)) ++entries;
    EXPECT_EQ(entries, 3u) << h34;
    EXPECT_EQ(ThreadJob::getHintMsg2(4), S("jbhdn0", {col(15, S("hatena5"))}) + S("jbhdn5"));
}

TEST_F(HintTest, HenkaNeedsALineageListAndAMakingRow) {
    EXPECT_TRUE(ThreadJob::ariHintMsg2(31));
    EXPECT_TRUE(ThreadJob::ariHenka(31));
    EXPECT_FALSE(ThreadJob::ariHintMsg2(4));
    EXPECT_FALSE(ThreadJob::ariHenka(4));
    // Row 0 alone would not count for 121; rows 1 does.
    EXPECT_TRUE(ThreadJob::ariHintMsg2(121));
    const Row old = Main::INF_JOB.at(31);
    Main::INF_JOB[31] = Row{old[Main::IJ_SIZE], Cell(), old[Main::IJ_ZOKU]};
    EXPECT_TRUE(ThreadJob::ariHintMsg2(31));
    EXPECT_FALSE(ThreadJob::ariHenka(31));
    EXPECT_FALSE(ThreadJob::ariHenka(-1));
    EXPECT_FALSE(ThreadJob::ariHenka(99999));
}

TEST_F(HintTest, SourceJobsInOrderOfFirstAppearance) {
    const std::vector<std::pair<int, std::vector<int>>> cases{
        {31, {123, 95}}, {95, {94, 62}},        {94, {5}}, {5, {22}}, {123, {28}},
        {121, {44, 68}}, {108, {105, 107, 60}}, {34, {}},  {4, {}},   {136, {40, 52}},
    };
    for (const auto& [job, froms] : cases) EXPECT_EQ(ThreadJob::getJobFroms(job), froms) << job;
}

TEST_F(HintTest, TraceHintIsPlain) {
    EXPECT_EQ(ThreadJob::getHintLog(121),
              " " + S("jbhdn2", {nm(44), nm(68)}) + " 必要itm211 " + Main::NM_ITM.at(211));
    EXPECT_EQ(ThreadJob::getHintLog(4), " " + S("jbhdn5"));
}

TEST_F(HintTest, JobInsertKeepsColoursAndIgnoresNumbersOutsideTheJobs) {
    ASSERT_TRUE(Main::msgSource.hint);
    const std::string hint = ThreadJob::getHintMsg(31);
    ASSERT_NE(hint.find("\\C[6]"), std::string::npos);
    const std::string jobs = std::to_string(Main::NM_JOB.size());
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a\\J[31]b", "a" + hint + "b"},
        {"a\\J[-1]b", "ab"},
        {"a\\J[99999]b", "ab"},
        {"a\\J[" + jobs + "]b", "ab"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(LayerMsg::umekomi(in), out) << in;
}

}  // namespace
}  // namespace orv
