// The office, storage and inn panels on the sample tables: headings per kind, the side panel's
// spell column, the fusion preview and the inn's fee colours.
#include <gtest/gtest.h>

#include <string>

#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/ThreadJob.h"
#include "support/PaintFixture.h"

namespace orv {
namespace {

using test::SamplePaint;

constexpr uint32_t opaque(int rgb) {
    return 0xFF000000u | static_cast<uint32_t>(rgb);
}

struct JobPanels : SamplePaint {
    void paint(int cd, int w = 110, int h = 240) { Main::paintSprite(&g, 0, 0, w, h, cd); }
    int countDrawn(const std::string& t) const {
        int n = 0;
        for (const auto& d : rec.text.drawn) n += d.text == t;
        return n;
    }
};

TEST_F(JobPanels, SidePanelsHeadTheirListInTheirColourAndFollowTheHighlightedCompanion) {
    Pal& a = test::joinPal(0, 4, 30);
    test::joinPal(1, 5, 30);
    a.mgcs.fill(-1);
    a.mgcLvs.fill(0);
    for (int i = 0; i < 9; ++i) a.setMgc(i, i, 1);
    struct Case {
        int cd;
        const char* key;
        int col;
    };
    for (const Case c :
         {Case{6000, "cmndseija2", JGraphics::YELLOW}, Case{6010, "cmndseija3", JGraphics::GREEN},
          Case{6002, "cmndseija4", JGraphics::RED}, Case{6003, "cmndseija1", JGraphics::RED},
          Case{6004, "cmndseija0", JGraphics::RED}}) {
        rec.text.drawn.clear();
        Main::noPalPaint = 0;
        paint(c.cd);
        EXPECT_TRUE(has(Game::getString(c.key))) << c.cd;
        EXPECT_EQ(px(8, 9), opaque(c.col)) << c.cd;
        // Nine spells: eight names, then the mark.
        for (int m = 0; m < 8; ++m) EXPECT_TRUE(has(Main::NM_MGC[size_t(m)])) << c.cd << " " << m;
        EXPECT_FALSE(has(Main::NM_MGC[8])) << c.cd;
        EXPECT_EQ(countDrawn("\xE2\x80\xA6"), 1) << c.cd;
    }
    // The other companion, with its own stats and no spells past its job's.
    rec.text.drawn.clear();
    Main::noPalPaint = 1;
    Main::getPal(1)->mgcs.fill(-1);
    paint(6000);
    EXPECT_TRUE(has(std::to_string(Main::getPal(1)->getSts(Main::STS_MHP))));
    EXPECT_EQ(countDrawn("\xE2\x80\xA6"), 0);
    // An empty slot: the heading only, and a trace line.
    rec.text.drawn.clear();
    Main::noPalPaint = 5;
    paint(6010);
    EXPECT_TRUE(has(Game::getString("cmndseija3")));
    EXPECT_FALSE(has(std::string(Main::NM_STS[0])));
}

TEST_F(JobPanels, PreviewShowsThePredictedCompanionAndNothingWithoutOne) {
    paint(6020, 240, 240);
    EXPECT_FALSE(has("P0"));
    test::joinPal(0, 19, 20);
    ThreadJob::newPal = std::make_unique<Pal>();
    ThreadJob::newPal->copyFromPal(*Main::getPal(0));
    ThreadJob::newPal->nm = "Mixed";
    paint(6020, 240, 240);
    EXPECT_TRUE(has("Mixed"));
    EXPECT_TRUE(has(std::string(Main::NM_STS[0])));
}

TEST_F(JobPanels, FeeBoxShowsTheGoldYellowWhenItCoversTheFeeAndRedWhenShort) {
    for (int gold : {120, 119}) {
        rec.text.drawn.clear();
        Main::gakuPaint = 120;
        Main::setGold(gold);
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        paint(6100, 200, 40);
        EXPECT_TRUE(has(Game::getString("ryoukin")));
        EXPECT_TRUE(has("120 G"));
        EXPECT_TRUE(has(Game::getString("shojig") + ":"));
        ASSERT_TRUE(has(std::to_string(gold) + " G"));
        // The gold is right-aligned on the second line: its last character ends at the inner edge.
        const int col = gold >= 120 ? JGraphics::YELLOW : JGraphics::RED;
        EXPECT_EQ(px(200 - 8, 6 + 14 + 5), opaque(col)) << gold;
    }
}

}  // namespace
}  // namespace orv
