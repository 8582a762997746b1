// Every text of the panels and rows fits: each painter draws with the real faces at the rectangle
// its owner gives it, in every language, with the longest values the rules allow; no text's ink
// leaves its cell or the window's inside, and no two texts' ink boxes overlap (one drawString call
// is one text). Each case's screen is written to the test output folder as fit_<case>_<lang>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Battler.h"
#include "Env.h"
#include "Game.h"
#include "GameData.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "support/FrameDriver.h"
#include "support/InkLog.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"
#include "task/MenuItem.h"

namespace orv {
namespace {

using test::Box;
using test::Ink;

constexpr int W = Main::W_WAKU, H = Main::H_WAKU;
const char* const LANG_CODES[] = {"en", "ja", "zh", "zht", "es", "id"};

// A window's inside: its rectangle less the frame.
Box inner(int x, int y, int w, int h) {
    return Box::of(x + W, y + H, w - 2 * W, h - 2 * H);
}

// The cell of row `row` of a menu viewed at (x, y, w, h) with the usual margins, `rows` rows a page
// and a scroll bar when it holds more rows than a page.
Box menuCell(int x, int y, int w, int h, int rows, int row, bool scroll, int hRow = 0) {
    const int wc = w - 2 * W - (scroll ? 4 : 0);
    const int hc = hRow ? hRow : (h - 2 * H) / rows;
    return Box::of(x + W, y + H + row * hc, wc, hc);
}

struct Case {
    std::string name;
    Box area;
    std::function<void(JGraphics&)> paint;
    // Pictures, gauges and the layers drawn over this one: no text may reach them.
    std::vector<Box> keepOut{};
};

struct LayoutFit : ::testing::Test {
    std::unique_ptr<test::FrameDriver> fd;
    int lang = 1;

    void SetUp() override {
        ASSERT_TRUE(test::installText());
        fd = std::make_unique<test::FrameDriver>();
    }
    void TearDown() override {
        Battler::clear();
        Main::clearData();
        Game::xmlStrings.reset();
        Main::lang = 0;
    }
    std::string code() const { return LANG_CODES[lang - 1]; }

    // The sample tables and texts of language l, the pictures the painters use, and a party of the
    // longest values.
    void loadLang(int l) {
        lang = l;
        Main::lang = l;
        test::loadPlayState(code());
        Game::loadString((test::sampleAssetRoot() / "xml/110" / ("str_" + code() + ".xml")).string());
        for (int slot : {8, 15, 29, 32, 33, 34, 35, 36, 37}) {
            const auto bytes = test::readBytes(test::sampleAssetRoot() / "img" / Main::FNM_IMGS[slot]);
            auto pic = plat::env().image->decode(bytes);
            ASSERT_TRUE(pic) << Main::FNM_IMGS[slot];
            Main::setBitmapData(slot, *pic);
        }
        longest();
    }
    // The widest name the player may type: ten of the language's widest letters.
    std::string longName() const {
        std::string one = lang == 2 || lang == 3 || lang == 4 ? "\xE9\xAC\xB1" : "W";  // 鬱
        std::string s;
        for (int i = 0; i < Main::LEN_NM2; ++i) s += one;
        return s;
    }
    // The job (item) whose name is widest in this language.
    static int widest(const std::vector<std::string>& names, int from = 0) {
        JGraphics g(1, 1);
        int best = from, bw = -1;
        for (size_t i = static_cast<size_t>(from); i < names.size(); ++i)
            if (int w = g.stringWidth(names[i]); w > bw) best = static_cast<int>(i), bw = w;
        return best;
    }
    int widestJob() const { return widest(Main::NM_JOB); }
    int widestItem() const { return widest(Main::NM_ITM); }

    // Twenty companions: long names, level 99, stats 999, three elements, plus 99; a party of four.
    void longest() {
        const int job = widestJob();
        // The widest item of each equipment slot, and the widest spells, twenty of them.
        std::array<int, Pal::SUU_ITEM> worn{};
        worn.fill(-1);
        JGraphics m(1, 1);
        for (size_t i = 0; i < Main::NM_ITM.size(); ++i) {
            const int at = Main::getEquipAt(static_cast<int>(i));
            if (at < 0 || at >= Pal::SUU_ITEM) continue;
            int& best = worn[static_cast<size_t>(at)];
            if (best < 0 ||
                m.stringWidth(Main::NM_ITM[i]) > m.stringWidth(Main::NM_ITM[static_cast<size_t>(best)]))
                best = static_cast<int>(i);
        }
        std::vector<int> spells(Main::NM_MGC.size());
        for (size_t i = 0; i < spells.size(); ++i) spells[i] = static_cast<int>(i);
        std::stable_sort(spells.begin(), spells.end(), [&](int a, int b) {
            return m.stringWidth(Main::NM_MGC[static_cast<size_t>(a)]) >
                   m.stringWidth(Main::NM_MGC[static_cast<size_t>(b)]);
        });
        for (int i = 0; i < Main::SUU_PAL; ++i) {
            Pal& p = test::joinPal(i, job, Pal::MAX_LV, Pal::MAX_PLUS);
            p.nm = longName();
            p.sts.fill(Pal::MAX_STS);
            p.setHpMp(0, Pal::MAX_STS);
            p.setHpMp(1, Pal::MAX_STS);
            p.exp = Pal::MAX_EXP;
            for (int e = 0; e < 8; ++e) p.setZoku(e, e % 2 == 0 && e < 6 ? 4 : 0);
            p.flgBtl = i < 4;
            for (int k = 0; k < Pal::SUU_ITEM; ++k) p.setItem(k, worn[static_cast<size_t>(k)]);
            for (int k = 0; k < Pal::SUU_MGC; ++k)
                p.setMgc(k,
                         k < 2 * Main::MAX_SUU_MAGIC && static_cast<size_t>(k) < spells.size()
                             ? spells[static_cast<size_t>(k)]
                             : -1,
                         1);
        }
        Main::setGold(999999999);
        for (size_t i = 0; i < Main::INF_ITM.size(); ++i) Main::setItem(static_cast<int>(i), 99);
    }

    void check(const Case& c) {
        SCOPED_TRACE(c.name + " " + code());
        JGraphics g(Game::SCR_W, Game::SCR_H);
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, Game::SCR_W, Game::SCR_H);
        test::InkLog log;
        c.paint(g);
        test::writePng(g.getBitmapData(), "fit_" + c.name + "_" + code() + ".png");
        EXPECT_FALSE(log.inks.empty());
        std::string bad = log.faults(c.area);
        for (const Ink& k : log.inks)
            for (const Box& b : c.keepOut)
                if (b.meets(k.box))
                    bad += "over a picture or another layer: \"" + k.text + "\" bottom " +
                           std::to_string(k.box.y1) + "\n";
        if (!bad.empty()) ADD_FAILURE() << "FIT " << c.name << " " << code() << ":\n" << bad;
    }
    // Every case in every language.
    void checkAll(const std::function<std::vector<Case>()>& cases) {
        for (int l = 1; l <= 6; ++l) {
            loadLang(l);
            for (const Case& c : cases()) check(c);
        }
    }
    static void row(JGraphics& g, int cd, int itm, const Box& b, int pos = 0) {
        MenuItem mi;
        mi.setCd(itm);
        Main::paintMenu1(&g, cd, int(b.x0), int(b.y0), int(b.x1 - b.x0), int(b.y1 - b.y0), 0, pos, pos, &mi);
    }
};

TEST_F(LayoutFit, StatusPages) {
    checkAll([] {
        auto page = [](int cd) {
            return [cd](JGraphics& g) { Main::paintSprite(&g, 0, 0, Game::SCR_W, Game::SCR_H, cd); };
        };
        // The gauges of the HP/MP block.
        return std::vector<Case>{{"1100", inner(0, 0, 240, 240), page(1100)}};
    });
}

TEST_F(LayoutFit, BattlePartyRows) {
    checkAll([this] {
        Battler::make();
        for (int i = 0; i < 4; ++i) Battler::setPal(i, i);
        // The third member has the ailment with the widest short name.
        int sick = 1;
        JGraphics m(1, 1);
        for (size_t s = 1; s < Main::NM_SICK2.size() && s < Main::INF_SICK.size(); ++s)
            if (m.stringWidth(Main::NM_SICK2[s]) > m.stringWidth(Main::NM_SICK2[static_cast<size_t>(sick)]))
                sick = static_cast<int>(s);
        Battler::getMember(0, 2).setSick(sick);
        std::vector<Case> out;
        // The party list: 50, 160, 190 x 80, four rows.
        for (int r = 0; r < 4; ++r) {
            const Box cell = menuCell(50, 160, 190, 80, 4, r, false);
            out.push_back(
                {"1300_" + std::to_string(r), cell, [cell, r](JGraphics& g) { row(g, 1300, r, cell); }});
        }
        (void)this;
        return out;
    });
}

TEST_F(LayoutFit, ShopSellRowsAndQuantityBox) {
    checkAll([this] {
        std::vector<Case> out;
        const int item = widestItem();
        // A row that cannot be sold: the cheapest item with the widest name among them.
        int unsellable = -1;
        for (size_t i = 0; i < Main::INF_ITM.size(); ++i)
            if (Main::getSellPrice(static_cast<int>(i)) == 0 &&
                (unsellable < 0 ||
                 JGraphics(1, 1).stringWidth(Main::NM_ITM[i]) >
                     JGraphics(1, 1).stringWidth(Main::NM_ITM[static_cast<size_t>(unsellable)])))
                unsellable = static_cast<int>(i);
        // The dearest item: the longest total.
        int dear = 0;
        for (size_t i = 0; i < Main::INF_ITM.size(); ++i)
            if (Main::getSellPrice(static_cast<int>(i)) > Main::getSellPrice(dear))
                dear = static_cast<int>(i);
        const Box cell = menuCell(0, 20, 240, 6 * 24 + 8, 6, 0, true);
        for (auto [nm, no] : {std::pair{"widest", item}, {"unsellable", unsellable}, {"dearest", dear}}) {
            if (no < 0) continue;
            out.push_back(
                {std::string("3200_") + nm, cell, [cell, no = no](JGraphics& g) { row(g, 3200, no, cell); }});
        }
        // The quantity box and its total strip over it.
        for (bool buy : {true, false}) {
            const Box strip = Box::of(8 + 20, 60 + 4 + 2 + 14, 150 - 20 - 4, 14);
            out.push_back({buy ? "3150" : "3250",
                           inner(8, 60, 150, 70),
                           [buy, dear](JGraphics& g) {
                               Main::noItmPaint = dear;
                               Main::suuItmPaint = 99;
                               Main::paintSprite(&g, 8, 60, 150, 70, buy ? 3150 : 3250);
                           },
                           {strip}});
            out.push_back({buy ? "3152" : "3252", strip, [buy, dear, strip](JGraphics& g) {
                               Main::noItmPaint = dear;
                               Main::suuItmPaint = 99;
                               Main::paintSprite(&g, int(strip.x0), int(strip.y0), int(strip.x1 - strip.x0),
                                                 int(strip.y1 - strip.y0), buy ? 3152 : 3252);
                           }});
        }
        (void)this;
        return out;
    });
}

}  // namespace
}  // namespace orv
