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
#include "layer/LayerMenuText.h"
#include "scene/SceneMainMenu.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadFormation.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadLvup.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "support/FrameDriver.h"
#include "support/InkLog.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"
#include "task/MenuItem.h"
#include "task/TaskMenuNormal.h"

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
    // Words that a language written with spaces must show whole, never cut at a line's end.
    std::vector<std::string> whole{};
};

// The words of a text written with spaces, without their commas.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char ch : text + " ") {
        if (ch == ' ' || ch == ',') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += ch;
        }
    }
    return out;
}

// Panel cd in its owner's rectangle; windowed panels hold their texts inside the frame.
Layer panel(int cd, int x, int y, int w, int h, bool windowed = true) {
    return {Box::of(x, y, w, h), windowed ? inner(x, y, w, h) : Box::of(x, y, w, h),
            [=](JGraphics& g) { Main::paintSprite(&g, x, y, w, h, cd); }};
}

// A menu's window, drawn before its rows.
Layer menuWin(int x, int y, int w, int h) {
    return {Box::of(x, y, w, h), inner(x, y, w, h), [=](JGraphics& g) { Main::paintWin(&g, x, y, w, h); }};
}

// Row cd of item code itm in cell b, at column and row of the menu and its place in the list.
Layer rowAt(int cd, int itm, const Box& b, int pos = 0, int colum = 0, int row = -1) {
    return {b, b,
            [=](JGraphics& g) {
                MenuItem mi;
                mi.setCd(itm);
                mi.setAlive(true);
                Main::paintMenu1(&g, cd, int(b.x0), int(b.y0), int(b.x1 - b.x0), int(b.y1 - b.y0), colum,
                                 row < 0 ? pos : row, pos, &mi);
            },
            false};
}

// A menu viewed at (x, y, w, h) with `rows` rows a page of `cols` columns showing items from `first`
// on: its window and a layer per row.
struct View {
    int hRow = 0, cols = 1, first = 0;
};
std::vector<Layer> menu(int cd, int x, int y, int w, int h, int rows, const std::vector<int>& items,
                        View v = {}) {
    const int n = static_cast<int>(items.size());
    const bool scroll = (n + v.cols - 1) / v.cols > rows;
    std::vector<Layer> out{menuWin(x, y, w, h)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < v.cols; ++c) {
            const int pos = v.first + r * v.cols + c;
            if (pos >= n) break;
            Box b = menuCell(x, y, w, h, rows, r, scroll, v.hRow);
            const int wc = int(b.x1 - b.x0) / v.cols;
            b = Box::of(int(b.x0) + c * wc, int(b.y0), wc, int(b.y1 - b.y0));
            out.push_back(rowAt(cd, items[static_cast<size_t>(pos)], b, pos, c, pos / v.cols));
        }
    return out;
}

// A menu whose window draws one text a row itself (LayerMenuText), built and laid out as its owner
// does; its texts must keep inside the window.
struct TextMenu : LayerMenuText {
    using LayerMenuText::LayerMenuText;
    void draw(JGraphics& g) { paintOfs(&g, x, y); }
};
std::vector<Layer> textMenu(int x, int y, int w, int h, int rows, const std::vector<std::string>& texts,
                            int align = 0, int hRow = 0, int cols = 1) {
    const int n = std::max(static_cast<int>(texts.size()), 1);
    auto task = std::make_shared<TaskMenuNormal>(n);
    auto lay = std::make_shared<TextMenu>(n);
    task->init();
    task->setLayer(lay.get());
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) task->addItem(i);
    if (cols > 1) {
        task->setSuuColum(cols);
        task->setPageCR(cols, rows);
    } else {
        task->setPageRow(rows);
    }
    task->startView(x, y, w, h);
    if (hRow)
        lay->setYohaku2(W, H, hRow);
    else
        lay->setYohaku(W, H);
    lay->setAlign(align);
    lay->addMojis(texts);
    task->setPos(0);
    return {{Box::of(x, y, w, h), inner(x, y, w, h), [task, lay](JGraphics& g) {
                 lay->draw(g);
                 (void)task;
             }}};
}

// The layer painted with item (or spell, page or mode) no shown and the first companion's.
Layer with(int no, Layer l) {
    auto paint = l.paint;
    l.paint = [no, paint](JGraphics& g) {
        Main::noItmPaint = no;
        Main::noPalPaint = 0;
        paint(g);
    };
    return l;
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
    // Simplified Chinese draws its half-width texts with the font the game loads at start.
    static const std::string& hankaku() {
        static const std::string nm = plat::env().text->registerFont(
            test::readBytes(test::sampleAssetRoot() / "font" / "fontHankaku.ttf"));
        return nm;
    }
    void faces(JGraphics& g) const {
        if (Game::isFontHankaku()) g.setFontHankaku(hankaku(), true);
    }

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
    // The index of the widest text of a text list.
    static int widestOf(const char* key) { return widest(Game::getStrAry0(key)); }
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
        Main::playerNm = longName();
        Main::setGold(999999999);
        for (size_t i = 0; i < Main::INF_ITM.size(); ++i) Main::setItem(static_cast<int>(i), 99);
    }

    void check(const Case& c) {
        SCOPED_TRACE(c.name + " " + code());
        JGraphics g(Game::SCR_W, Game::SCR_H);
        faces(g);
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
        const bool spaced = lang == 1 || lang == 5 || lang == 6;
        for (const std::string& w : c.whole) {
            bool found = false;
            for (const Ink& k : shown) found = found || k.text.find(w) != std::string::npos;
            if (spaced && !found) bad += "cut word: \"" + w + "\"\n";
        }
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

// The sample's largest monster picture, 88 x 80, given to the job; where a bestiary page centres it.
Box putPicture(int job) {
    Main::putEneBmp(Main::ENE_INF[static_cast<size_t>(Main::job2eneinf(job))].numOr0(Main::IE_IMG),
                    plat::Bitmap(88, 80, 0xFF808080u));
    return Box::of(120 - 44, 20 + (100 - 80) / 2, 88, 80);
}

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
        // The bestiary page of the job with the longest habitats and the largest picture.
        JGraphics m(1, 1);
        int job = 0;
        for (size_t j = 0; j < Main::INF_JOB.size() && j < Main::isEncEne.size(); ++j)
            if (m.stringWidth(Main::getStrMonsArea(static_cast<int>(j))) >
                m.stringWidth(Main::getStrMonsArea(job)))
                job = static_cast<int>(j);
        Main::zukan = {job};
        Main::isEncEne[static_cast<size_t>(job)] = 1;
        const Box pic = putPicture(job);
        Layer page = panel(7700, 0, 0, 240, 240);
        page.paint = [](JGraphics& g) {
            Main::noItmPaint = 0;
            Main::paintSprite(&g, 0, 0, 240, 240, 7700);
        };
        std::vector<Case> out{{"7501", {panel(7501, 0, 0, 240, 240)}},
                              {"9120", {panel(9120, 0, 60, 240, 100)}},
                              {"7700", {page}, {pic}}};
        // The job whose habitats hold the widest word: the narrow column must not cut it.
        int wordy = 0, wWord = -1;
        for (size_t j = 0; j < Main::INF_JOB.size() && j < Main::isEncEne.size(); ++j)
            for (const std::string& w : wordsOf(Main::getStrMonsArea(static_cast<int>(j))))
                if (m.stringWidth(w) > wWord) wordy = static_cast<int>(j), wWord = m.stringWidth(w);
        Main::zukan.push_back(wordy);
        Main::isEncEne[static_cast<size_t>(wordy)] = 1;
        putPicture(wordy);
        out.push_back({"7700_word",
                       {with(1, panel(7700, 0, 0, 240, 240))},
                       {pic},
                       wordsOf(Main::getStrMonsArea(wordy))});
        return out;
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

// The settings list on both its pages with each setting at its widest value, the auto-save and
// language lists, the records, the bestiary list and the versus classes with their head.
TEST_F(LayoutFit, SettingsRecordsAndClassLists) {
    checkAll([this] {
        Main::volBgm = Main::volSe = widestOf("STR_VOLS");
        Main::spdText = widestOf("SPD_MSGS");
        Main::spdMove = widestOf("SPD_MOVE");
        Main::useKioku = Main::flgIkkatsu = Main::needConfEsc = false;
        Main::autoSvs = {false, false};
        const int langs = static_cast<int>(Game::getStrAry0("langs").size());
        // Sixteen settings with the phone's layout row, eleven a page.
        const int rows = SceneMainMenu::ROWS_CONFIG, n = 16;
        std::vector<Case> out;
        out.push_back({"8500_top", menu(8500, 0, 0, 240, 240, rows, upTo(n))});
        out.push_back({"8500_end", menu(8500, 0, 0, 240, 240, rows, upTo(n), {0, 1, n - rows})});
        out.push_back({"8510", join(menu(8510, 20, 60, 200, 2 * 20 + 2 * H, 2, upTo(2)),
                                    std::vector<Layer>{panel(8510, 0, 60 + 2 * 20 + 2 * H, 240,
                                                             2 * Main::NY_LINE + 2 * (H + Main::H_MOJI))})});
        out.push_back({"8530", menu(8530, 20, 40, 200, langs * 20 + 2 * H, langs, upTo(langs))});
        // The pad layouts, a text list over the settings.
        std::vector<std::string> ptns;
        for (size_t i = 0; i < SceneMainMenu::PTN_HAICHI.size(); ++i)
            ptns.push_back(Game::getStrAry("strsPtn", static_cast<int>(i)).value_or(""));
        const int nPtn = static_cast<int>(ptns.size());
        out.push_back({"8520", textMenu(40, 10, 160, nPtn * 20 + 2 * H, nPtn, ptns)});
        // The records' first page; the bestiary list of the widest names, every one met.
        out.push_back({"7500", {panel(7500, 0, 0, 240, 240)}});
        std::vector<int> jobs;
        for (size_t j = 0; j < Main::INF_JOB.size() && j < Main::isEncEne.size(); ++j)
            jobs.push_back(static_cast<int>(j));
        JGraphics m(1, 1);
        std::stable_sort(jobs.begin(), jobs.end(), [&](int a, int b) {
            return m.stringWidth(Main::NM_JOB[static_cast<size_t>(a)]) >
                   m.stringWidth(Main::NM_JOB[static_cast<size_t>(b)]);
        });
        jobs.resize(std::min<size_t>(jobs.size(), 20));
        Main::zukan = jobs;
        for (int j : jobs) Main::isEncEne[static_cast<size_t>(j)] = 0xFF;
        out.push_back({"7500_rows", menu(7500, 0, 0, 240, 240, SceneMainMenu::ROWS_ZUKAN, jobs)});
        // The classes, every one reached, under the head with the longest team name.
        Main::clss.emplace(Main::RANKS.size());
        for (auto& r : *Main::clss) r.fill(999999);
        std::vector<int> ranks(Main::RANKS.rbegin(), Main::RANKS.rend());
        out.push_back({"9100", join(std::vector<Layer>{panel(9100, 0, 0, 240, 60)},
                                    menu(9100, 0, 60, 240, 180, 9, ranks))});
        (void)this;
        return out;
    });
    Main::clss.reset();
    Main::zukan.clear();
}

// The lists of the item, shop, equipment, magic and battle screens, with their side panels.
TEST_F(LayoutFit, ItemMagicAndBattleLists) {
    checkAll([this] {
        const int item = widestItem();
        JGraphics m(1, 1);
        // The dearest goods: the longest prices.
        std::vector<int> goods(Main::INF_ITM.size());
        for (size_t i = 0; i < goods.size(); ++i) goods[i] = static_cast<int>(i);
        std::stable_sort(goods.begin(), goods.end(),
                         [&](int a, int b) { return Main::getBuyPrice(a) > Main::getBuyPrice(b); });
        goods.resize(5);
        goods.push_back(item);
        std::vector<int> items(Main::INF_ITM.size());
        for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(i);
        std::stable_sort(items.begin(), items.end(), [&](int a, int b) {
            return m.stringWidth(Main::NM_ITM[static_cast<size_t>(a)]) >
                   m.stringWidth(Main::NM_ITM[static_cast<size_t>(b)]);
        });
        // The battle's list holds what can be used there.
        std::vector<int> btlItems;
        for (int no : items)
            if (Main::usableItmBtl(no)) btlItems.push_back(no);
        items.resize(14);
        // The spells of the first companion: the widest twenty.
        std::vector<int> spells, slots;
        const Pal& p = *Main::getPal(0);
        for (int k = 0; k < Pal::SUU_MGC; ++k)
            if (p.getMgc(k) >= 0) spells.push_back(p.getMgc(k)), slots.push_back(k);
        Main::noPalPaint = 0;
        Main::noItmPaint = item;
        std::vector<Case> out;
        out.push_back({"3100", join(std::vector<Layer>{panel(3020, 0, 0, 240, 20)},
                                    menu(3100, 0, 20, 240, 6 * 24 + 2 * H, 6, goods),
                                    std::vector<Layer>{panel(3000, 0, 172, 240, 68)})});
        // The item screen's kinds beside the item list.
        out.push_back(
            {"3010",
             join(std::vector<Layer>{panel(3020, 0, 0, 240, 20)},
                  textMenu(0, 20, 64, 160, SceneMainMenu::SUU_KIND, Game::getStrAry0("NM_KIND_ITEM")),
                  menu(3000, 64, 20, 176, 160, 7, items), std::vector<Layer>{panel(3000, 0, 180, 240, 60)})});
        // The magic screen: spell list and order list under the head, the description below.
        for (int cd : {5000, 5005})
            out.push_back({std::to_string(cd) + "_rows",
                           join(std::vector<Layer>{panel(cd, 0, 0, 240, 240)},
                                menu(cd, 0, 92, 240, 5 * 20 + 2 * H, 5, cd == 5000 ? spells : slots, {0, 2}),
                                std::vector<Layer>{with(spells[0], panel(5010, 0, 200, 240, 40))})});
        // In battle: spells and items two columns under their panel, the foes' names, the party.
        Battler::make();
        for (int i = 0; i < 4; ++i) Battler::setPal(i, i);
        out.push_back({"btl_5000", join(std::vector<Layer>{with(spells[0], panel(5010, 0, 0, 240, 40))},
                                        menu(5000, 0, 40, 240, 120, 5, spells, {0, 2}))});
        out.push_back({"btl_4200", join(std::vector<Layer>{with(btlItems[0], panel(3050, 0, 0, 240, 40))},
                                        menu(4200, 0, 40, 240, 120, 6, btlItems, {0, 2}))});
        std::vector<std::string> foes(4, longName());
        out.push_back({"btl_1400", textMenu(50, 160, 190, 80, 4, foes)});
        // The equipment's wearers: the strip, the companion panel, the stat changes and the list.
        Main::aryUpSts.fill(-9);
        out.push_back({"1050", join(std::vector<Layer>{with(item, panel(3005, 0, 0, 240, 240)),
                                                       panel(4050, 0, 72, 96, 168),
                                                       panel(4100, 96, 72 + H + Main::H_MOJI + 52, 40,
                                                             Main::SUU_STS * Main::NY_LINE, false)},
                                    menu(1050, 136, 72, 104, 168, 5, upTo(8)))});
        // Whom to take a worn item from: up to five, over the message window.
        out.push_back({"1019", menu(1019, 140, 160 - (5 * 20 + 2 * H), 100, 5 * 20 + 2 * H, 5, upTo(8))});
        // The auto-battle list beside its panel.
        out.push_back({"1010", join(std::vector<Layer>{panel(8610, 0, 0, 80, 240)},
                                    menu(1010, 80, 0, 160, 240, 5, upTo(20)))});
        // The shop's quantity box, its total and the count list beside it.
        Main::suuItmPaint = 99;
        std::vector<std::string> counts;
        for (int i = 99; i > 93; --i) counts.push_back(std::to_string(i));
        for (bool buy : {true, false}) {
            const int cd = buy ? 3150 : 3250;
            out.push_back({std::to_string(cd) + "_list",
                           join(std::vector<Layer>{with(goods[0], panel(cd, 8, 60, 150, 70)),
                                                   with(goods[0], panel(cd + 2, 28, 80, 126, 14, false))},
                                textMenu(166, 60, 66, 6 * 18 + 2 * H, 6, counts, 1, 18))});
        }
        (void)this;
        return out;
    });
    Battler::clear();
}

// The dungeon editor's other panes and pickers: the dungeon pane, the floor looks, the boxes and
// their guards, the shared-dungeon list at its longest reply, its sort keys and the play modes.
TEST_F(LayoutFit, EditorListsAndPlayModes) {
    checkAll([this] {
        Main::editor = std::make_unique<Editor>();
        Editor& ed = *Main::editor;
        for (int i = 0; i < 20; ++i) ed.setPal(i, std::make_unique<Pal>(*Main::getPal(i)));
        ed.setNm(longName());
        for (int i = 0; i < Editor::MAX_FLOOR; ++i) ed.addFloor(std::make_unique<Floor>());
        Floor& f = *ed.getFloor(0);
        const int item = widestItem();
        for (int i = 0; i < Floor::MAX_ITEM; ++i) f.addItem(EdItem(item));
        static EdItem box(item);
        box.delEnes();
        for (int i = 0; i < EdItem::MAX_ENE; ++i) box.addEne(i);
        Main::floorPaint = &f;
        Main::edItemPaint = &box;
        Main::noItmPaint = 99;
        // Three dungeons of the longest texts and numbers a reply may hold.
        auto& v = ThreadNet::varDungList;
        v.clear();
        for (int i = 0; i < 3; ++i) {
            const std::string k = std::to_string(i);
            v["dungNm" + k] = longName();
            v["name" + k] = longName();
            v["date" + k] = "2026/12/31 23:59";
            v["suuFloor" + k] = std::to_string(Editor::MAX_FLOOR);
            v["suuItem" + k] = std::to_string(Editor::MAX_ITEM);
            v["avgEneSts" + k] = v["avgItemSts" + k] = "999";
            v["dungMuzu" + k] = "4";
            v["suuPlay" + k] = v["suuHyouka" + k] = "999999";
            v["keiHyouka" + k] = "2333331";
        }
        for (int k = 0; k < ThreadEdit::SUU_ORD; ++k) Main::setVal(128 + k, k);
        std::vector<int> boxes(Floor::MAX_ITEM, item);
        std::vector<Case> out;
        out.push_back({"10100_10210", join(std::vector<Layer>{panel(10200, 0, 0, 240, 72),
                                                              panel(10100, 0, 240 - 68, 240, 68)},
                                           menu(10210, 0, 72, 240, 2 * H + 72, 1, upTo(5), {0, 5}))});
        out.push_back({"10500", join(std::vector<Layer>{panel(10500, 0, 0, 80, 240)},
                                     menu(10500, 80, 0, 160, 240, 12, boxes))});
        out.push_back({"10510", join(std::vector<Layer>{panel(10510, 0, 0, 80, 240)},
                                     menu(10510, 80, 0, 160, 240, 4, upTo(20)))});
        out.push_back({"10800", menu(10800, 0, 0, 240, 240, 3, upTo(3))});
        const int ords = ThreadEdit::SUU_ORD;
        out.push_back({"10850", menu(10850, 0, 0, 240, ords * 20 + 2 * H, ords, upTo(ords))});
        for (int mode : {0, 1}) {
            out.push_back({"10900_" + std::to_string(mode),
                           join(std::vector<Layer>{with(mode, panel(10900, 0, 110, 240, 100))},
                                textMenu(0, 210, 240, 30, 1,
                                         {Game::getString("ed15"), Game::getString("ed18")}, 0, 0, 2))});
        }
        (void)this;
        return out;
    });
    ThreadNet::varDungList.clear();
    Main::floorPaint = nullptr;
    Main::edItemPaint = nullptr;
    Main::editor.reset();
}

// The target strips of item and spell use beside the party, the office's side panels over its
// lists, and the office's lineage and contract pages.
TEST_F(LayoutFit, TargetStripsAndOfficePages) {
    checkAll([this] {
        JGraphics m(1, 1);
        int spell = 0;
        for (size_t i = 0; i < Main::NM_MGC.size() && i < Main::INF_MGC.size(); ++i)
            if (m.stringWidth(Main::NM_MGC[i]) > m.stringWidth(Main::NM_MGC[static_cast<size_t>(spell)]))
                spell = static_cast<int>(i);
        const int item = widestItem();
        Main::noPalPaint = 0;
        const int hStrip = 4 * Main::NY_LINE + 2 * H + 2 * Main::H_MOJI;
        std::vector<Case> out;
        out.push_back({"3040", join(menu(1000, 80, 0, 160, 240, 4, upTo(20)),
                                    std::vector<Layer>{with(item, panel(3040, 0, 20, 80, 160))})});
        for (int cd : {5030, 5040})
            out.push_back(
                {std::to_string(cd), join(menu(1000, 80, 0, 160, 240, 4, upTo(20)),
                                          std::vector<Layer>{with(spell, panel(cd, 0, 0, 80, hStrip))})});
        // The office: one companion short of its fusion, the rest ready.
        ThreadJob::noMoto = 0;
        for (int cd : {6002, 6003, 6004, 6010})
            out.push_back({std::to_string(cd), join(std::vector<Layer>{panel(cd, 0, 0, 110, 240)},
                                                    menu(cd == 6010 ? 1013 : 1014, 110, 0, 130, 240,
                                                         Main::SUU_PARTY, {0, 5, 1, 2}))});
        // The job with the longest habitats and the largest picture, on the lineage and contract pages.
        int job = 0;
        for (size_t j = 0; j < Main::INF_JOB.size() && j < Main::isEncEne.size(); ++j)
            if (m.stringWidth(Main::getStrMonsArea(static_cast<int>(j))) >
                m.stringWidth(Main::getStrMonsArea(job)))
                job = static_cast<int>(j);
        Main::zukan = {job};
        const Box pic = putPicture(job);
        out.push_back({"7707", {with(0, panel(7707, 0, 0, 240, 240))}, {pic}});
        out.push_back({"7770", {with(job, panel(7770, 0, 0, 240, 240))}, {pic}});
        (void)this;
        return out;
    });
    Main::zukan.clear();
}

// The name entry with each caller's longest title, the code entry and shown code, the player box
// over the character grid, and the friends' list and detail of the longest reply.
TEST_F(LayoutFit, EntryPanelsAndFriends) {
    checkAll([this] {
        std::vector<Case> out;
        Main::noItmPaint = Main::LEN_NM2;
        ThreadName::msg = Game::getString("nmfs");
        out.push_back({"12000", {panel(12000, 0, 0, 240, 240)}});
        for (int cd : {12010, 12012}) out.push_back({std::to_string(cd), {panel(cd, 0, 0, 240, 160)}});
        Main::playerChr = 0;
        out.push_back({"12100", join(menu(12100, 0, 0, 240, 240, 6, upTo(Main::SUU_CHR_KIND), {0, 8}),
                                     std::vector<Layer>{panel(12100, 0, 76, 240, 56)})});
        auto& d = ThreadFriend::checkData;
        d.clear();
        const std::string name = longName();
        for (int i = 0; i < 6; ++i)
            d["f" + std::to_string(i)] = "0,0,0,0," +
                                         Main::getClsNm(static_cast<int>(Main::RANKS.size()) - 1) +
                                         ",2026/12/31 23:59," + name + ",0,999999,999999,0,999999,0";
        ThreadFriend::svIxRow = 0;
        ThreadFriend::suuDetail = 2;
        out.push_back({"12300", menu(12300, 0, 0, 240, 240, ThreadFriend::SUU_PAGE_ROW, upTo(6))});
        out.push_back({"12300_detail",
                       join(std::vector<Layer>{panel(12300, 0, 0, 240, 240)},
                            textMenu(0, 240 - (3 * 20 + 2 * H), 240, 3 * 20 + 2 * H, 3,
                                     {Game::getString("friendDetail0"), Game::getString("friendDetail1"),
                                      Game::getString("friendDetail2")}))});
        (void)this;
        return out;
    });
    ThreadFriend::checkData.clear();
    ThreadName::msg.clear();
}

// The office's recommended fusions: pairs of party, storage and waiting jobs, every name the longest.
TEST_F(LayoutFit, RecommendedFusionRows) {
    checkAll([this] {
        for (int slot = 0; slot < Main::SUU_PAL; ++slot)
            test::joinPal(slot, slot, Pal::MAX_LV, Pal::MAX_PLUS).nm = longName();
        for (int at = 0; at < 20; ++at) {
            auto p = std::make_unique<Pal>();
            p->init(Main::SUU_PAL + at, longName(), true);
            p->setLv(Pal::MAX_LV);
            Main::azks[static_cast<size_t>(at)] = std::move(p);
        }
        for (int job = Main::SUU_PAL + 20; job < Main::SUU_PAL + 40 && Main::getNoZkn(job) >= 0; ++job)
            Main::onEne(job, Main::IS_ENE_RES);
        ThreadJob::readyOss();
        const int n = static_cast<int>(ThreadJob::ossRows.size());
        EXPECT_GT(n, 0);
        std::vector<Case> out;
        // Six rows a page: the first page and the last.
        out.push_back({"1030_top", menu(ThreadJob::CD_OSS, 0, 0, 240, 240, 6, upTo(n))});
        if (n > 6)
            out.push_back({"1030_end", menu(ThreadJob::CD_OSS, 0, 0, 240, 240, 6, upTo(n), {0, 1, n - 6})});
        (void)this;
        return out;
    });
    ThreadJob::ossRows.clear();
}

}  // namespace
}  // namespace orv
