// The built sample game holds together: every animation cuts cells that lie inside its sheet and
// show what the animation means, the ailment icons follow the ailment rows, and every number the
// rules name exists with a kind that fits its use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "../../tools/ArtLayout.h"
#include "../../tools/FusionTable.h"
#include "GameData.h"
#include "GameDataLayout.h"
#include "Main.h"
#include "sdl/SdlImage.h"
#include "support/SampleData.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
namespace A = artlayout;

class SampleCoherenceData : public ::testing::Test {
protected:
    void SetUp() override {
        Main::clearData();
        plat::ByteArray blob = test::sampleBlob(test::sampleAssetRoot(), "en");
        ASSERT_GT(blob.length(), 0u);
        // Sections 1-5, then the items by hand so their stored kind bytes are seen, then the rest.
        for (int no = 1; no <= 5; ++no) GameData::readSection(no, blob);
        const int n = blob.readInt();
        for (int i = 0; i < n; ++i) {
            int kindByte = blob.readByte();
            kindBytes_.push_back(kindByte);
            blob.readUTF(), blob.readUTF();
            Row row;
            GameData::readRow(blob, layout::itemLayout(kindByte % 10).subspan(2), row);
        }
        blob.setPosition(0);
        GameData::read(blob);
    }
    void TearDown() override { Main::clearData(); }

    static plat::Bitmap picture(int slot) {
        plat::sdl::SdlImage codec;
        auto b = codec.load(
            (test::sampleAssetRoot() / "img" / std::string(Main::FNM_IMGS[size_t(slot)])).string());
        EXPECT_TRUE(b) << Main::FNM_IMGS[size_t(slot)];
        return b ? *b : plat::Bitmap();
    }
    // Pixels drawn at all (the last frames of an effect fade out).
    static int opaqueIn(const plat::Bitmap& b, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += b.contains(x, y) && (b.getPixel(x, y) >> 24) > 0;
        return n;
    }

    std::vector<int> kindBytes_;
};

TEST_F(SampleCoherenceData, EveryAnimationCellLiesInsideItsSheetAndShowsWhatItMeans) {
    std::map<int, plat::Bitmap> sheets;
    for (const auto& g : A::SHEET_GRIDS) {
        sheets[g.slot] = picture(g.slot);
        EXPECT_EQ(sheets[g.slot].width(), g.width) << "slot " << g.slot;
        EXPECT_EQ(sheets[g.slot].height(), g.height) << "slot " << g.slot;
    }
    // Every run the table names is drawn, cell by cell, inside its sheet.
    for (const auto& r : A::CELL_RUNS) {
        const A::SheetGrid& g = *A::gridOf(r.slot);
        for (int c = r.first; c < r.first + r.count; ++c) {
            ASSERT_LT(c, g.cells()) << r.look;
            EXPECT_GT(opaqueIn(sheets[r.slot], c % g.perRow() * g.cellW, c / g.perRow() * g.cellH, g.cellW,
                               g.cellH),
                      8)
                << r.look << " cell " << c;
        }
    }
    ASSERT_GE(Main::INF_BTL_ANM.size(), A::ANIM_LOOKS.size());
    for (size_t n = 0; n < Main::INF_BTL_ANM.size(); ++n) {
        const auto& a = Main::INF_BTL_ANM[n];
        const A::CellRun* run = n < A::ANIM_LOOKS.size() ? A::runOf(A::ANIM_LOOKS[n]) : nullptr;
        for (const auto& f : a.files) {
            const A::SheetGrid* g = A::gridOf(f[0]);
            ASSERT_TRUE(g) << "animation " << n << " slot " << f[0];
            EXPECT_EQ(f[1], g->cellW) << "animation " << n;
            EXPECT_EQ(f[2], g->cellH) << "animation " << n;
            if (run) {
                EXPECT_EQ(f[0], run->slot) << "animation " << n << " shows " << run->look;
            }
        }
        for (const auto& fr : a.frames)
            for (const auto& sp : fr.sprs) {
                const auto& f = a.files.at(size_t(sp[0]));
                const plat::Bitmap& sheet = sheets[f[0]];
                // Cut as the animation cuts it: cells per row by the picture's own width.
                const int perRow = sheet.width() / f[1];
                ASSERT_GT(perRow, 0) << "animation " << n;
                const int x = sp[1] % perRow * f[1], y = sp[1] / perRow * f[2];
                EXPECT_LE(y + f[2], sheet.height()) << "animation " << n << " cell " << sp[1];
                EXPECT_GT(opaqueIn(sheet, x, y, f[1], f[2]), 0) << "animation " << n << " cell " << sp[1];
                if (run) {
                    EXPECT_TRUE(sp[1] >= run->first && sp[1] < run->first + run->count)
                        << "animation " << n << " cell " << sp[1] << " is not " << run->look;
                }
            }
    }
    EXPECT_EQ(A::ANIM_LOOKS[A::ANIM_CURSOR], "cursor");
    EXPECT_EQ(A::runOf("cursor")->slot, 23);
    // Magic shows what it does: healing sparkles, and the element of an attack.
    for (size_t i = 0; i < Main::INF_MGC.size(); ++i) {
        const Row& m = Main::INF_MGC[i];
        if (m[Main::IM_KIND] != 0) continue;
        std::string_view look = A::ANIM_LOOKS.at(size_t(int(m[Main::IM_ANIM])));
        EXPECT_NE(look, "cursor") << "magic " << i;
        const bool onAllies = m[Main::IM_TGT] <= Main::TO_DIES;
        if (m[Main::IM_HP] == 1 && onAllies) {
            EXPECT_EQ(look, "heal") << "magic " << i;
        }
        const auto& z = m[Main::IM_ZOKU].ints();
        if (m[Main::IM_HP] == 1 && !onAllies &&
            std::count_if(z.begin(), z.end(), [](int v) { return v > 0; }) == 1) {
            size_t e = size_t(std::find_if(z.begin(), z.end(), [](int v) { return v > 0; }) - z.begin());
            EXPECT_TRUE(look == A::ELEMENT_LOOKS.at(e)[0] || look == A::ELEMENT_LOOKS.at(e)[1])
                << "magic " << i << " of element " << e << " shows " << look;
        }
    }
    for (size_t i = 0; i < Main::INF_ITM.size(); ++i)
        if (Main::INF_ITM[i][Main::II_KIND] == 0) {
            int code = Main::INF_ITM[i][Main::II_ANIM];
            std::string_view look = A::ANIM_LOOKS.at(size_t(code < 4 ? Main::ANM2INF[size_t(code)] : code));
            EXPECT_TRUE(look == "hit" || look == "critical" || look == "slash" || look == "cross" ||
                        look == "arrow")
                << "weapon " << i << " shows " << look;
        }
}

TEST_F(SampleCoherenceData, AilmentIconsFollowTheAilmentRows) {
    const A::SheetGrid& g = *A::gridOf(30);
    plat::Bitmap sick = picture(30);
    ASSERT_EQ(sick.height(), g.cellH * int(A::SICK_ICONS.size()));
    std::set<std::vector<uint32_t>> seen;
    for (size_t k = 0; k < A::SICK_ICONS.size(); ++k) {
        std::vector<uint32_t> px;
        for (int y = 0; y < g.cellH; ++y)
            for (int x = 0; x < g.cellW; ++x) px.push_back(sick.getPixel(x, int(k) * g.cellH + y));
        EXPECT_TRUE(seen.insert(px).second) << "icon " << A::SICK_ICONS[k] << " repeats another";
    }
    // Icon k shows ailment k + 1: what the icon says, the row does.
    const auto& s = Main::INF_SICK;
    ASSERT_GE(s.size(), 9u);
    ASSERT_LE(s.size() - 1, A::SICK_ICONS.size());
    for (size_t i = 1; i < s.size(); ++i) {
        std::string_view look = A::SICK_ICONS[i - 1];
        SCOPED_TRACE("ailment " + std::to_string(i) + " drawn as " + std::string(look));
        if (look == "poison") {
            EXPECT_FALSE(s[i][Main::IS_DMGS].isNull());
        }
        if (look == "sleep" || look == "numb") {
            EXPECT_EQ(s[i][Main::IS_ACT], 1);
        }
        if (look == "silence") {
            EXPECT_EQ(s[i][Main::IS_MGC], 1);
        }
        if (look == "blind") {
            EXPECT_GT(s[i][Main::IS_PAR_WEAK], 0);
        }
        if (look == "mirror") {
            EXPECT_GT(s[i][Main::IS_TYPE], 0);
        }
        if (look != "mirror") {
            EXPECT_EQ(s[i][Main::IS_TYPE], 0);
        }
    }
    // The ailments the battle tests by number are the ones their icons show.
    for (auto [no, look] : A::FIXED_AILMENTS) EXPECT_EQ(A::SICK_ICONS[size_t(no) - 1], look) << no;
    EXPECT_EQ(s[0][Main::IS_TIME], -1);  // knocked out lasts until cured
    // The sources name each row's icon, in the same order.
    std::ifstream in(fs::path(ORV_SOURCE_DIR) / "data" / "src" / "ailments.tsv");
    std::string line;
    std::vector<std::string> icons;
    size_t col = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        for (size_t p = 0, q; p <= line.size(); p = q + 1) {
            q = std::min(line.find('\t', p), line.size());
            cells.push_back(line.substr(p, q - p));
        }
        if (cells[0] == "NO")
            col = size_t(std::find(cells.begin(), cells.end(), "ICON") - cells.begin());
        else
            icons.push_back(col < cells.size() ? cells[col] : "");
    }
    ASSERT_EQ(icons.size(), s.size());
    EXPECT_EQ(icons[0], "-");
    for (size_t i = 1; i < icons.size(); ++i) EXPECT_EQ(icons[i], A::SICK_ICONS[i - 1]) << "ailment " << i;
}

TEST_F(SampleCoherenceData, EveryNumberTheRulesNameExistsWithItsKind) {
    ASSERT_EQ(kindBytes_.size(), 256u);
    auto active = [&](int no) { return kindBytes_[size_t(no)] < 10; };
    // Kept or spent by the field, the office and the battle, never used from a menu.
    for (int no : {117, 132, 160, 190, 241, 247, 248, 255, 30, 59, 71}) {
        EXPECT_TRUE(active(no)) << "item " << no;
        int kind = Main::INF_ITM[size_t(no)][Main::II_KIND];
        EXPECT_TRUE(kind == 6 || kind == 7) << "item " << no << " is kind " << kind;
    }
    for (auto [no, slot] : {std::pair{54, 4}, {169, 4}, {219, 4}, {130, 0}}) {
        EXPECT_TRUE(active(no)) << "item " << no;
        EXPECT_EQ(Main::INF_ITM[size_t(no)][Main::II_KIND], 1) << "item " << no;
        if (slot) {
            EXPECT_EQ(Main::INF_ITM[size_t(no)][Main::II_POS], slot) << "item " << no;
        }
    }
    // Filler rows are stored inactive as kind 16, so the collection rate counts the real items alone.
    int activeCount = 0;
    for (size_t i = 0; i < kindBytes_.size(); ++i) {
        activeCount += active(int(i));
        const bool filler = Main::NM_ITM[i].rfind("Curio ", 0) == 0;
        EXPECT_EQ(!active(int(i)), filler) << "item " << i << " " << Main::NM_ITM[i];
        if (filler) {
            EXPECT_EQ(kindBytes_[i], 16) << "item " << i;
        }
    }
    EXPECT_EQ(Main::suuActiveItem, activeCount);
    EXPECT_LT(activeCount, 128);
    // Magic: rows through 154; 48 the cover, 92 the bait, 154 the revival after a defeat.
    ASSERT_GE(Main::INF_MGC.size(), 155u);
    const Row& cover = Main::INF_MGC[48];
    EXPECT_EQ(cover[Main::IM_KIND], 0);
    EXPECT_EQ(cover[Main::IM_TGT], Main::TO_ME);
    const Row& bait = Main::INF_MGC[92];
    EXPECT_EQ(bait[Main::IM_KIND], 0);
    EXPECT_EQ(bait[Main::IM_TGT], Main::TO_ENE1);
    const Row& rev = Main::INF_MGC[154];
    EXPECT_EQ(rev[Main::IM_KIND], 0);
    EXPECT_EQ(rev[Main::IM_HP], 1);
    EXPECT_EQ(rev[Main::IM_TGT], Main::TO_DIES);
    EXPECT_EQ(rev[Main::IM_SICK].ints(), std::vector<int>{0});
    for (int m : {48, 92, 154})
        EXPECT_FALSE(Main::EX_MGC[size_t(m)].empty()) << "magic " << m << " is unusable";
    // Group 255, the friend battle, and every group an area or a floor meets has an enemy.
    ASSERT_GE(Main::GROUP_INF.size(), 256u);
    std::set<size_t> met{255};
    for (const Row& a : Main::AREA_INF)
        for (int gr : a[Main::AI_GROUP].ints()) met.insert(size_t(gr));
    for (const Row& f : Main::INF_RND)
        for (int gr : f[Main::IR_GROUP].ints()) met.insert(size_t(gr));
    for (size_t gr : met) {
        ASSERT_LT(gr, Main::GROUP_INF.size());
        bool any = false;
        for (int k = 0; k < 4; ++k) any |= Main::GROUP_INF[gr][Main::GI_ENE + k] >= 0;
        EXPECT_TRUE(any) << "group " << gr;
    }
    // Ailments 0-8 as the battle uses them: 0 knocked out, 5, 6 and 8 end with the battle.
    ASSERT_GE(Main::INF_SICK.size(), 9u);
    for (size_t k : {5, 6, 8}) EXPECT_EQ(Main::INF_SICK[k][Main::IS_FIELD], 0) << "ailment " << k;
}

TEST_F(SampleCoherenceData, EveryFusionRowAppliesToSomePairOfTheSamplesJobs) {
    const int nJob = int(Main::INF_JOB.size());
    auto lineagesOf = [](int j) {
        return std::span<const int>(Main::INF_JOB[size_t(j)][Main::IJ_KEITOU].ints());
    };
    auto elementsOf = [](int j) {
        return std::span<const int>(Main::INF_JOB[size_t(j)][Main::IJ_ZOKU].ints());
    };
    auto w = fusion::witnesses(nJob, lineagesOf, elementsOf);
    for (size_t r = 0; r < fusion::KEI_JOB.size(); ++r) {
        const fusion::Rule& k = fusion::KEI_JOB[r];
        if (k.job < 0) continue;
        SCOPED_TRACE("fusion row " + std::to_string(r));
        EXPECT_LT(k.job, nJob);
        ASSERT_GE(w[r][0], 0) << "no pair of jobs meets it first";
        // The pair found fuses into the row's result through the same matching the office uses.
        EXPECT_EQ(fusion::firstRule(w[r][0], w[r][1], lineagesOf, elementsOf), int(r));
        if (const int item = fusion::itemOf(k); item >= 0) {
            EXPECT_LT(kindBytes_[size_t(item)], 10) << "item " << item << " is inactive";
            int kind = Main::INF_ITM[size_t(item)][Main::II_KIND];
            EXPECT_TRUE(kind == 6 || kind == 7) << "item " << item;
        }
    }
    // The last row never applies: a pair that meets no other keeps the source's job.
    EXPECT_LT(fusion::KEI_JOB.back().job, 0);
}

}  // namespace
}  // namespace orv
