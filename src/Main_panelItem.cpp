// Item, magic and shop panels: descriptions, the count and gold line, the target side panels, the
// shop's quantity boxes and totals, and the auto-save explanation. The entry is noItmPaint.
#include <algorithm>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"

namespace orv {

namespace {

// Draws the item, spell and shop windows, each from the entry number in Main::noItmPaint. That one
// field holds an item number, a spell number or the auto-save choice depending on the panel, so it
// must be set for the right panel before painting. The description painters draw their frame
// first, then check the number and stop there if it is unusable. Where one painter serves two
// panels, the registration at the end binds the differing string key or price.
constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;
constexpr int NO_MGC_ALL_ZOKU = 148;
constexpr int NO_IMG_ZOKU = 32;

// The item (spell) shown, or -1 for none or a number outside the tables.
int itemShown(const char* who) {
    const int no = Main::noItmPaint;
    // -1 is the ordinary empty choice and is answered before isItmPaint is asked, so the check
    // sees only numbers meant as items. Callers need to test only for a negative result.
    return no != -1 && Main::isItmPaint(no, who) ? no : -1;
}

int mgcShown(const char* who) {
    const int no = Main::noItmPaint;
    return no != -1 && Main::isMgcPaint(no, who) ? no : -1;
}

// The index is not checked here, so m must already have passed mgcShown. A spell without a cost
// entry counts as 0, which paintSpellDesc treats as a case of its own.
int costOf(int m) {
    return Main::INF_MGC[static_cast<size_t>(m)].numOr0(Main::IM_USE);
}

// Returns a reference into the table without a range check; pass only a number that itemShown
// accepted.
const std::string& itmName(int no) {
    return Main::NM_ITM[static_cast<size_t>(no)];
}

void paintDesc(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int no = itemShown("paintSprite 3000");
    if (no < 0) return;
    grp->setColor(JGraphics::WHITE);
    // Other items have no comparison strip, so their text may use the window without a line limit.
    if (!Main::isEquip(no)) {
        Main::paintTextCR(grp, x + IN_X, y + IN_Y, w - 2 * IN_X, NY, Main::getExItm(no));
        return;
    }
    // The strip's 32-pixel pictures end the window, their comparisons drawn over them; the
    // description keeps the lines left above them (one in the item and shop boxes).
    constexpr int H_PIC = 32;
    // Whole lines that fit above the pictures, held to 1 or 2: room for three lines still gives 2,
    // and room for less than one still gives 1.
    const int lines = std::clamp((h - IN_Y - Main::H_WAKU - H_PIC) / NY, 1, 2);
    const int n = Main::paintTextCR(grp, x + IN_X, y + IN_Y, w - 2 * IN_X, NY, Main::getExItm(no), lines);
    // The strip starts below the n lines paintTextCR reports, not below the number allowed, so a
    // short description leaves no gap.
    Main::paintPalEquips(grp, no, y + IN_Y + n * NY, true);
}

void paintEquipItemHead(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int no = itemShown("paintSprite 3005");
    if (no < 0) return;
    const int tx = x + IN_X;
    grp->setColor(JGraphics::WHITE);
    // The worn count right-aligned, the owned count just before it, the name in what is left.
    const std::string owned = Game::getString("shoji") + std::to_string(Main::getItem(no));
    const std::string worn = Game::getString("soubi") + std::to_string(Main::getSuuItmEquip(no));
    // Worked out from the right edge: with the right inset at 200, a worn text of 40 and an owned
    // text of 50 pixels, ox is 200 - 40 - 6 - 50 = 104. With tx at 10 the name then gets min(120,
    // 90) = 90 pixels.
    const int ox = x + w - IN_X - grp->stringWidth(worn) - 6 - grp->stringWidth(owned);
    Main::paintStringW(grp, itmName(no), std::min(120, ox - 4 - tx), tx, y + IN_Y);
    grp->drawString(owned, ox, y + IN_Y);
    grp->drawStringRight(worn, tx, y + IN_Y, w - 2 * IN_X);
    if (Main::isEquip(no)) Main::paintPalEquips(grp, no, y + IN_Y + NY);
}

void paintCountGold(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int no = itemShown("paintSprite 3020");
    // One line in the 20-pixel box, whose frame leaves it just 12 pixels: the em box of Japanese and
    // Chinese fills them; Latin ink runs from a pixel below the em's top to a pixel below its foot,
    // so it sits a pixel higher.
    const std::string lang = Game::getLang();
    const bool cjk = lang == "ja" || lang == "zh" || lang == "zht";
    // With h 20 and a 12-pixel font, the text starts 4 pixels down for Japanese and Chinese and 3
    // for other languages.
    const int tx = x + IN_X, ty = y + (h - JGraphics::SIZE_DEFO) / 2 - (cjk ? 0 : 1);
    grp->setColor(JGraphics::WHITE);
    // Having no item does not end this panel: the placeholder replaces the counts, and the gold is
    // still drawn at the right.
    if (no < 0) {
        grp->drawString(Game::getString("nashi"), tx, ty);
    } else {
        std::string line = Game::getString("shoji") + std::to_string(Main::getItem(no));
        if (Main::isEquip(no))
            line += " " + Game::getString("soubi") + std::to_string(Main::getSuuItmEquip(no));
        grp->drawString(line, tx, ty);
    }
    grp->drawStringRight(std::to_string(Main::getGold()) + "G", tx, ty, w - 2 * IN_X);
}

// Shared by panels 3030 and 3040, which differ only in the prompt key. The count turns red once
// none is left, and the prompt sits two lines below it, leaving one line blank.
void paintItemUse(JGraphics* grp, int x, int y, int w, int h, const char* key) {
    Main::paintWin(grp, x, y, w, h);
    const int no = itemShown("paintSprite 3030");
    if (no < 0) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(itmName(no), tx, y + IN_Y, tw);
    const int n = Main::getItem(no);
    grp->setColor(n > 0 ? JGraphics::GREEN : JGraphics::RED);
    grp->drawStringRight(Game::getString("kakeru") + " " + std::to_string(n), tx, y + IN_Y + NY, tw);
    grp->setColor(JGraphics::WHITE);
    Game::paintTextCenter(grp, Game::getString(key), tx, y + IN_Y + 3 * NY, tw);
}

void paintBtlDesc(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int no = itemShown("paintSprite 3050");
    if (no < 0) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    grp->setColor(JGraphics::WHITE);
    const std::string stock = Game::getString("suushoji") + std::to_string(Main::getSuuItmStock(no));
    // The stock text is measured first, so the name is limited to the width left beside it with a
    // 6-pixel gap.
    grp->drawStringW(itmName(no), tx, y + IN_Y, tw - grp->stringWidth(stock) - 6);
    grp->drawStringRight(stock, tx, y + IN_Y, tw);
    grp->drawStringW(Main::getExItm(no), tx, y + IN_Y + NY, tw);
}

// The unit price of the buy (true) or sell box; 0 for no item.
int unitPrice(bool buy) {
    const int no = Main::noItmPaint;
    // No item gives a price of 0 instead of skipping the panel, so the quantity and total boxes
    // are still painted. The check also keeps a bad number away from the price lookups.
    if (no < 0 || static_cast<size_t>(no) >= Main::INF_ITM.size()) return 0;
    return buy ? Main::getBuyPrice(no) : Main::getSellPrice(no);
}

void paintSpellDesc(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int m = mgcShown("paintSprite 5010");
    if (m < 0) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    grp->setColor(JGraphics::WHITE);
    const std::string& nm = Main::NM_MGC[static_cast<size_t>(m)];
    grp->drawString(nm, tx, y + IN_Y);
    // Running left edge for whatever follows the name on the first line.
    int zx = tx + grp->stringWidth(nm) + 6;
    const Cell& zokus = Main::INF_MGC[static_cast<size_t>(m)].listOrNone(Main::IM_ZOKU);
    if (zokus.size() > 0) {
        // This spell shows one text in place of the separate pictures and numbers, but only if its
        // list is not empty.
        if (m == NO_MGC_ALL_ZOKU) {
            grp->drawString(Game::getString("zoku") + Game::getString("zokuall"), zx, y + IN_Y);
        } else {
            // The index e reads both the spell's list and the colour table, so the loop ends with
            // the shorter one.
            for (size_t e = 0; e < zokus.size() && e < Main::COL_ZOKU.size(); ++e) {
                // Skipped entries take up no room, because zx moves only after a drawing. A list
                // of 0, 2, 0, 1 draws pictures 33 and 35 side by side, 18 pixels apart.
                if (zokus[e] <= 0) continue;
                grp->drawImageRange(Main::getBitmapData(NO_IMG_ZOKU + static_cast<int>(e)), zx, y + IN_Y, 0,
                                    0, 12, 12);
                grp->setColor(Main::COL_ZOKU[e]);
                grp->drawString(std::to_string(zokus[e]), zx + 12, y + IN_Y);
                zx += 18;
            }
        }
    }
    const int cost = costOf(m);
    // The loop above leaves the colour of the last entry drawn, so white must be set again for the
    // cost and description.
    grp->setColor(JGraphics::WHITE);
    if (cost > 0) grp->drawStringRight("MP:" + std::to_string(cost), tx, y + IN_Y, tw);
    const int ty = y + IN_Y + NY;
    // The literal arm makes the whole expression a temporary string, which this reference keeps
    // alive until the function returns. A spell past the end of the table reads as empty.
    const std::string& ex =
        static_cast<size_t>(m) < Main::EX_MGC.size() ? Main::EX_MGC[static_cast<size_t>(m)] : "";
    // A cost of 0 is tested first and hides the description even when there is one; the not-ready
    // mark appears only for a spell that has a cost but no text.
    if (cost == 0)
        grp->drawString(Game::getString("hatena5"), tx, ty);
    else if (ex.empty())
        grp->drawString("\xE2\x80\xBB\xE6\xBA\x96\xE5\x82\x99\xE4\xB8\xAD", tx, ty);  // the not-ready mark
    else
        grp->drawStringW(ex, tx, ty, tw);
}

void paintMgcUse(JGraphics* grp, int x, int y, int w, int h, const char* key) {
    Main::paintWin(grp, x, y, w, h);
    const int m = mgcShown("paintSprite 5030");
    if (m < 0) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(Main::NM_MGC[static_cast<size_t>(m)], tx, y + IN_Y, tw);
    const Pal* p = Main::getPalPaint(Main::noPalPaint, "paintSprite 5030");
    const int cost = costOf(m);
    // A cost equal to the companion's MP is enough: cost 5 with 5 MP is green, cost 6 is red. With
    // no companion the cost is red as well.
    grp->setColor(p && cost <= p->getMp() ? JGraphics::GREEN : JGraphics::RED);
    grp->drawStringRight("MP:" + std::to_string(cost), tx, y + IN_Y + NY, tw);
    grp->setColor(JGraphics::WHITE);
    Game::paintTextCenter(grp, Game::getString(key), tx, y + IN_Y + 3 * NY, tw);
}

void paintAutoSave(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int k = Main::noItmPaint;
    // Here noItmPaint selects one of two explanations; any other value leaves just the frame.
    if (k < 0 || k > 1) return;
    grp->setColor(JGraphics::WHITE);
    // Each choice owns two consecutive strings: 0 reads entries 0 and 1, 1 reads entries 2 and 3.
    // A missing entry is drawn as empty text.
    for (int i = 0; i < 2; ++i)
        grp->drawStringW(Game::getStrAry("exsAutoSv", 2 * k + i).value_or(""), x + IN_X, y + IN_Y + i * NY,
                         w - 2 * IN_X);
}

}  // namespace

void Main::registerItemPanels() {
    painters[3000] = paintDesc;
    painters[3005] = paintEquipItemHead;
    painters[3020] = paintCountGold;
    painters[3030] = [](JGraphics* g, int x, int y, int w, int h) { paintItemUse(g, x, y, w, h, "selaite"); };
    painters[3040] = [](JGraphics* g, int x, int y, int w, int h) { paintItemUse(g, x, y, w, h, "goall"); };
    painters[3050] = paintBtlDesc;
    // The price is looked up inside the lambda, so it follows the item chosen at each paint and is
    // not fixed at registration.
    painters[3150] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSelSuu(g, unitPrice(true), Game::getString("howbuy"), x, y, w, h);
    };
    painters[3250] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSelSuu(g, unitPrice(false), Game::getString("howsell"), x, y, w, h);
    };
    painters[3152] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSelSuuKei(g, unitPrice(true), x, y, w, h);
    };
    painters[3252] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSelSuuKei(g, unitPrice(false), x, y, w, h);
    };
    painters[5010] = paintSpellDesc;
    painters[5030] = [](JGraphics* g, int x, int y, int w, int h) { paintMgcUse(g, x, y, w, h, "selaite"); };
    painters[5040] = [](JGraphics* g, int x, int y, int w, int h) { paintMgcUse(g, x, y, w, h, "goall"); };
    painters[8510] = paintAutoSave;
}

}  // namespace orv
