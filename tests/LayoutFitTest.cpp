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
#include "edit/EdItem.h"
#include "edit/Editor.h"
#include "edit/Floor.h"
#include "scene/ThreadFormation.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadLvup.h"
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

// One layer of a screen: its rectangle, where its texts must lie (the window's inside or the cell)
// and its painter. An opaque layer hides what lies wholly under it and must not cut a text below.
struct Layer {
    Box rect, area;
    std::function<void(JGraphics&)> paint;
    bool opaque = true;
};

struct Case {
    std::string name;
    std::vector<Layer> layers;
    // Pictures: no text may reach them.
    std::vector<Box> keepOut{};
};

// Panel cd in its owner's rectangle; windowed panels hold their texts inside the frame.
Layer panel(int cd, int x, int y, int w, int h, bool windowed = true) {
    return {Box::of(x, y, w, h), windowed ? inner(x, y, w, h) : Box::of(x, y, w, h),
            [=](JGraphics& g) { Main::paintSprite(&g, x, y, w, h, cd); }};
}

// A menu's window, drawn before its rows.
Layer menuWin(int x, int y, int w, int h) {
    return {Box::of(x, y, w, h), inner(x, y, w, h), [=](JGraphics& g) { Main::paintWin(&g, x, y, w, h); }};
}

// Row cd of item code itm in cell b.
Layer rowAt(int cd, int itm, const Box& b, int pos = 0) {
    return {b, b,
            [=](JGraphics& g) {
                MenuItem mi;
                mi.setCd(itm);
                Main::paintMenu1(&g, cd, int(b.x0), int(b.y0), int(b.x1 - b.x0), int(b.y1 - b.y0), 0, pos,
                                 pos, &mi);
            },
            false};
}

// A menu viewed at (x, y, w, h) with `rows` rows a page showing items from the first: its window
// and a layer per row.
std::vector<Layer> menu(int cd, int x, int y, int w, int h, int rows, const std::vector<int>& items,
                        int hRow = 0) {
    const bool scroll = static_cast<int>(items.size()) > rows;
    std::vector<Layer> out{menuWin(x, y, w, h)};
    for (int r = 0; r < rows && r < static_cast<int>(items.size()); ++r)
        out.push_back(
            rowAt(cd, items[static_cast<size_t>(r)], menuCell(x, y, w, h, rows, r, scroll, hRow), r));
    return out;
}

template <class... L>
std::vector<Layer> join(L&&... parts) {
    std::vector<Layer> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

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
        std::vector<Ink> shown;
        std::string bad;
        for (const Layer& l : c.layers) {
            if (l.opaque) {
                std::vector<Ink> keep;
                for (const Ink& k : shown) {
                    if (l.rect.holds(k.box)) continue;  // hidden under the layer
                    if (l.rect.meets(k.box)) bad += "cut by a layer above: \"" + k.text + "\"\n";
                    keep.push_back(k);
                }
                shown = keep;
            }
            log.inks.clear();
            l.paint(g);
            for (const Ink& k : log.inks)
                if (!l.area.holds(k.box))
                    bad += "outside: \"" + k.text + "\" " + show(k.box) + " in " + show(l.area) + "\n";
            shown.insert(shown.end(), log.inks.begin(), log.inks.end());
        }
        EXPECT_FALSE(shown.empty());
        for (const Ink& k : shown)
            for (const Box& p : c.keepOut)
                if (p.meets(k.box)) bad += "over a picture: \"" + k.text + "\" " + show(k.box) + "\n";
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i].box.meets(shown[j].box))
                    bad += "overlap: \"" + shown[i].text + "\" " + show(shown[i].box) + " and \"" +
                           shown[j].text + "\" " + show(shown[j].box) + "\n";
        // Nothing, not even a picture or a gauge, is drawn outside the layers.
        const plat::Bitmap& b = g.getBitmapData();
        int stray = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                if ((b.getPixel(x, y) & 0xFFFFFF) == 0) continue;
                const Box px{x / 2.0, y / 2.0, x / 2.0 + 0.5, y / 2.0 + 0.5};
                bool in = false;
                for (const Layer& l : c.layers) in = in || l.rect.holds(px);
                stray += !in;
            }
        if (stray) bad += std::to_string(stray) + " pixels drawn outside the layers\n";
        test::writePng(b, "fit_" + c.name + "_" + code() + ".png");
        if (!bad.empty()) ADD_FAILURE() << "FIT " << c.name << " " << code() << ":\n" << bad;
    }
    static std::string show(const Box& b) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "[%.1f,%.1f..%.1f,%.1f]", b.x0, b.y0, b.x1, b.y1);
        return buf;
    }
    // Every case in every language.
    void checkAll(const std::function<std::vector<Case>()>& cases) {
        for (int l = 1; l <= 6; ++l) {
            loadLang(l);
            for (const Case& c : cases()) check(c);
        }
    }
};

std::vector<int> upTo(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

// The item screen, the shop and the equipment screens with their descriptions and stat previews.
TEST_F(LayoutFit, ItemShopAndEquipmentScreens) {
    checkAll([this] {
        std::vector<Case> out;
        const int item = widestItem();
        // The equipment item the companions may wear with the widest description, and the first seed.
        int equip = -1, seed = -1;
        JGraphics m(1, 1);
        for (size_t i = 0; i < Main::INF_ITM.size(); ++i) {
            const int no = static_cast<int>(i);
            if (Main::isEquip(no) && Main::okJobPal(0, no) &&
                (equip < 0 || m.stringWidth(Main::getExItm(no)) > m.stringWidth(Main::getExItm(equip))))
                equip = no;
            if (seed < 0 && Main::getItmCol(no, Main::II_KIND) == 5) seed = no;
        }
        auto with = [](int no, Layer l) {
            auto paint = l.paint;
            l.paint = [no, paint](JGraphics& g) {
                Main::noItmPaint = no;
                Main::noPalPaint = 0;
                paint(g);
            };
            return l;
        };
        // Item screen: count and gold line, description box.
        out.push_back({"item_3020_3000",
                       {with(item, panel(3020, 0, 0, 240, 20)), with(equip, panel(3000, 0, 180, 240, 60))}});
        // Shop: the same over its sell list, the description box 68 high.
        // An item that cannot be sold (its end text the longest) and the dearest (the longest total).
        int unsellable = item, dear = item;
        for (size_t i = 0; i < Main::INF_ITM.size(); ++i) {
            const int no = static_cast<int>(i);
            if (Main::getSellPrice(no) == 0 && Main::getSellPrice(unsellable) != 0) unsellable = no;
            if (Main::getSellPrice(no) > Main::getSellPrice(dear)) dear = no;
        }
        std::vector<int> goods{item, equip, seed, unsellable, dear};
        out.push_back({"shop_3200", join(std::vector<Layer>{with(item, panel(3020, 0, 0, 240, 20))},
                                         menu(3200, 0, 20, 240, 6 * 24 + 8, 6, goods),
                                         std::vector<Layer>{with(equip, panel(3000, 0, 172, 240, 68))})});
        // Seed use: the left strip, the preview over it and the companion list.
        if (seed >= 0) {
            const auto& ups = Main::getItmList(seed, Main::II_STS);
            for (size_t i = 0; i < Main::aryUpSts.size(); ++i)
                Main::aryUpSts[i] = i < ups.size() ? ups[i] : 0;
            out.push_back(
                {"item_seed_4105", join(menu(1005, 80, 0, 160, 240, 4, upTo(20)),
                                        std::vector<Layer>{with(seed, panel(3030, 0, 20, 80, 160)),
                                                           with(seed, panel(4105, 4, 62, 72, 114, false))})});
        }
        // Equipment screen while a candidate is chosen: head, slot list, preview, candidates. The
        // preview is that of the take-off row for a worn item of -9 on every stat: four digits.
        Layer preview = panel(4100, 70, 60, 46, 98, false);
        preview.paint = [](JGraphics& g) {
            Main::noItmPaint = -1;
            Main::noPalPaint = 0;
            Main::aryUpSts.fill(-9);
            Main::paintSprite(&g, 70, 60, 46, 98, 4100);
        };
        std::vector<int> slots;
        for (int k = 0; k < Pal::SUU_ITEM; ++k) slots.push_back(Main::getPal(0)->getItem(k));
        out.push_back(
            {"equip_4000_4100", join(std::vector<Layer>{with(equip, panel(4000, 0, 0, 240, 240))},
                                     menu(4000, 116, 56, 124, Pal::SUU_ITEM * 20 + 8, Pal::SUU_ITEM, slots),
                                     std::vector<Layer>{with(equip, panel(3000, 0, 180, 240, 60)), preview},
                                     menu(4100, 0, 160, 240, 4 * 18 + 8, 4, {equip, item, -1}))});
        (void)this;
        return out;
    });
}

TEST_F(LayoutFit, StatusPagesAndFusionPreview) {
    checkAll([] {
        Main::azks[0] = std::make_unique<Pal>(*Main::getPal(0));
        ThreadJob::newPal = std::make_unique<Pal>(*Main::getPal(0));
        return std::vector<Case>{{"1100", {panel(1100, 0, 0, 240, 240)}},
                                 {"1200", {panel(1200, 0, 0, 240, 240)}},
                                 {"6020", {panel(6020, 0, 0, 240, 240)}}};
    });
    ThreadJob::newPal.reset();
}

TEST_F(LayoutFit, CompanionRows) {
    checkAll([] {
        // One companion short of its job's fusion level.
        Pal& low = *Main::getPal(5);
        low.setLv(1);
        low.plus = 0;
        ThreadJob::noMoto = 0;
        for (int i = 0; i < 12; ++i)
            Main::azks[static_cast<size_t>(i)] = std::make_unique<Pal>(*Main::getPal(i));
        std::vector<int> jobs(Main::NM_JOB.size());
        for (size_t i = 0; i < jobs.size(); ++i) jobs[i] = static_cast<int>(i);
        JGraphics m(1, 1);
        std::stable_sort(jobs.begin(), jobs.end(), [&](int a, int b) {
            return m.stringWidth(Main::NM_JOB[static_cast<size_t>(a)]) >
                   m.stringWidth(Main::NM_JOB[static_cast<size_t>(b)]);
        });
        ThreadFormation::strTitle = "frmsnk";
        ThreadFormation::aryPals = {0, 1, 2, 3};
        Main::noPalPaint = 0;
        std::vector<Case> out;
        out.push_back({"1000", menu(1000, 80, 0, 160, 240, 4, upTo(20))});
        for (int cd : {1012, 1013, 1014})
            out.push_back({std::to_string(cd), join(std::vector<Layer>{panel(6000, 0, 0, 110, 240)},
                                                    menu(cd, 110, 0, 130, 240, 4, {0, 5, 1, 2}))});
        out.push_back({"1022", menu(1022, 0, 0, 240, 240, 6, upTo(12))});
        out.push_back({"1020", menu(1020, 0, 0, 240, 240, 14, jobs)});
        out.push_back({"8600", join(std::vector<Layer>{panel(8600, 0, 0, 80, 240)},
                                    menu(1000, 80, 0, 160, 240, 4, upTo(20)))});
        return out;
    });
    ThreadFormation::aryPals.clear();
    ThreadFormation::strTitle.clear();
}

TEST_F(LayoutFit, BattlePartyRows) {
    checkAll([] {
        Battler::make();
        for (int i = 0; i < 4; ++i) Battler::setPal(i, i);
        // The third member has the ailment with the widest short name.
        int sick = 1;
        JGraphics m(1, 1);
        for (size_t s = 1; s < Main::NM_SICK2.size() && s < Main::INF_SICK.size(); ++s)
            if (m.stringWidth(Main::NM_SICK2[s]) > m.stringWidth(Main::NM_SICK2[static_cast<size_t>(sick)]))
                sick = static_cast<int>(s);
        Battler::getMember(0, 2).setSick(sick);
        return std::vector<Case>{{"1300", menu(1300, 50, 160, 190, 80, 4, upTo(4))}};
    });
}

TEST_F(LayoutFit, ShopQuantityBoxAndTotal) {
    checkAll([] {
        // The dearest item: the longest totals.
        int dear = 0;
        for (size_t i = 0; i < Main::INF_ITM.size(); ++i)
            if (Main::getSellPrice(static_cast<int>(i)) > Main::getSellPrice(dear))
                dear = static_cast<int>(i);
        Main::noItmPaint = dear;
        Main::suuItmPaint = 99;
        std::vector<Case> out;
        for (bool buy : {true, false}) {
            const int cd = buy ? 3150 : 3250;
            out.push_back(
                {std::to_string(cd), {panel(cd, 8, 60, 150, 70), panel(cd + 2, 28, 80, 126, 14, false)}});
        }
        return out;
    });
}

// The dungeon editor's floor pane and its encounter and box pickers: twenty monsters, sixteen boxes.
TEST_F(LayoutFit, EditorPanesAndPickers) {
    checkAll([this] {
        Main::editor = std::make_unique<Editor>();
        for (int i = 0; i < 20; ++i) Main::editor->setPal(i, std::make_unique<Pal>(*Main::getPal(i)));
        Main::editor->addFloor(std::make_unique<Floor>());
        Floor& f = *Main::editor->getFloor(0);
        const int item = widestItem();
        for (int i = 0; i < 20; ++i) f.addEne(i);
        for (int i = 0; i < 16; ++i) f.addItem(EdItem(item));
        Main::floorPaint = &f;
        Main::noItmPaint = 99;
        std::vector<Case> out;
        out.push_back({"10200", {panel(10200, 0, 0, 240, 72)}});
        out.push_back({"10300", join(std::vector<Layer>{panel(10300, 0, 0, 80, 240)},
                                     menu(10300, 80, 0, 160, 240, 4, upTo(20)))});
        out.push_back(
            {"10400", join(std::vector<Layer>{panel(10400, 0, 0, 80, 240)},
                           menu(10400, 80, 0, 160, 200, 6, {item, item, item, item, item, item, item}),
                           std::vector<Layer>{panel(10110, 80, 200, 160, 40)})});
        (void)this;
        return out;
    });
    Main::floorPaint = nullptr;
    Main::editor.reset();
}

// The records: the summon ranks with every place shown, and a versus class's record.
TEST_F(LayoutFit, RecordPanels) {
    checkAll([] {
        Main::setFlg(Main::NO_FLG_COMP_ENE, true);
        // Every other rank met: its name beside its places.
        for (int i = 0; i < 9; i += 2) Main::setFlg(317 + 2 * i + 1, true);
        Main::clss.emplace(Main::RANKS.size());
        for (auto& r : *Main::clss) r.fill(999999);
        Main::noItmPaint = static_cast<int>(Main::RANKS.size()) - 1;
        // The bestiary page of the job with the longest habitats, its picture 96 x 64.
        JGraphics m(1, 1);
        int job = 0;
        for (size_t j = 0; j < Main::INF_JOB.size() && j < Main::isEncEne.size(); ++j)
            if (m.stringWidth(Main::getStrMonsArea(static_cast<int>(j))) >
                m.stringWidth(Main::getStrMonsArea(job)))
                job = static_cast<int>(j);
        Main::zukan = {job};
        Main::isEncEne[static_cast<size_t>(job)] = 1;
        Main::putEneBmp(Main::ENE_INF[static_cast<size_t>(Main::job2eneinf(job))].numOr0(Main::IE_IMG),
                        plat::Bitmap(96 * 2, 64 * 2));
        Layer page = panel(7700, 0, 0, 240, 240);
        page.paint = [](JGraphics& g) {
            Main::noItmPaint = 0;
            Main::paintSprite(&g, 0, 0, 240, 240, 7700);
        };
        return std::vector<Case>{{"7501", {panel(7501, 0, 0, 240, 240)}},
                                 {"9120", {panel(9120, 0, 60, 240, 100)}},
                                 {"7700", {page}, {Box::of(120 - 48, 20 + 18, 96, 64)}}};
    });
    Main::clss.reset();
}

// The magic screen's head and description, the reorder head, the gold and companion boxes, the
// level-up gains, the inn's fee box and the auto-battle side panel.
TEST_F(LayoutFit, MagicGoldLevelUpAndFeePanels) {
    checkAll([] {
        JGraphics m(1, 1);
        int spell = 0;
        for (size_t i = 0; i < Main::NM_MGC.size() && i < Main::INF_MGC.size(); ++i)
            if (m.stringWidth(Main::NM_MGC[i]) > m.stringWidth(Main::NM_MGC[static_cast<size_t>(spell)]))
                spell = static_cast<int>(i);
        Main::noPalPaint = 0;
        Main::noMgcChgPaint = spell;
        Main::gakuPaint = 999999999;
        ThreadLvup::ups.fill(99);
        Layer desc = panel(5010, 0, 200, 240, 40);
        desc.paint = [spell](JGraphics& g) {
            Main::noItmPaint = spell;
            Main::paintSprite(&g, 0, 200, 240, 40, 5010);
        };
        return std::vector<Case>{{"5000_5010", {panel(5000, 0, 0, 240, 240), desc}},
                                 {"5005", {panel(5005, 0, 0, 240, 240)}},
                                 {"2900", {panel(2900, 0, 188, 80, 52)}},
                                 {"2910", {panel(2910, 0, 188, 80, 52)}},
                                 {"7000", {panel(7000, 0, 0, 240, 160)}},
                                 {"6100", {panel(6100, 0, 200, 240, 40)}},
                                 {"8610", {panel(8610, 0, 0, 80, 240)}}};
    });
    ThreadLvup::ups.fill(0);
}

}  // namespace
}  // namespace orv
