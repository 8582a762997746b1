// Companion status blocks: the head, stats, gauges, equipment, learned magic, elements and the
// comparison strip of an equipment item over the party.
#include <algorithm>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/SceneMainMenu.h"

namespace orv {

namespace {

// Draws a companion's state from the Pal passed in, as separate blocks that a panel places where
// it likes. The magic blocks share one path: getLearnedMgcs packs the filled slots into a list,
// and paintMgcCells or a plain loop lays out a part of it. The equipment strip goes from
// paintPalEquips to paintPalEquip, which compares an item with the one worn in the same position.
// The colour on the graphics object outlives a call, so white is set again after coloured texts.
// The page of the magic block comes from SceneMainMenu, not from the Pal.
constexpr int NY = Main::NY_LINE;
constexpr int SIZE_PIC = 48;
constexpr int SIZE_PIC_EQUIP = 32;
constexpr int NO_IMG_ZOKU = 32;
constexpr int SUU_ZOKU_SHOWN = 6;
constexpr int DX_ZOKU = 18;
constexpr int W_STRIP_CUT = 12;
constexpr int SUU_STRIP = 6;
const char* const MARK_MORE = "\xE2\x80\xA6";  // the ellipsis

// Returns a reference, so the fallback for a number outside NM_MGC must be a static string that
// outlives the call.
const std::string& mgcName(int m) {
    static const std::string none;
    return m >= 0 && static_cast<size_t>(m) < Main::NM_MGC.size() ? Main::NM_MGC[static_cast<size_t>(m)]
                                                                  : none;
}

// Adds gains and losses into one figure: +5 on one stat and -2 on another count as 3.
int sumBonus(int noItm) {
    int sum = 0;
    for (int i = 0; i < Main::SUU_STS; ++i) sum += Main::getItmSts(noItm, i);
    return sum;
}

// Two spells a line from y, each squeezed into cell - cut pixels; the index past the last drawn.
size_t paintMgcCells(JGraphics* grp, const std::vector<int>& mgcs, size_t from, size_t count, int x, int y,
                     int cell, int cut) {
    size_t k = 0;
    // Stops at count or at the end of the list, whichever comes first, so a from past the end
    // draws nothing.
    for (; k < count && from + k < mgcs.size(); ++k) {
        // Cells fill left to right, then down: k = 3 is the right cell of the second line.
        grp->drawStringW(mgcName(mgcs[from + k]), x + static_cast<int>(k % 2) * cell,
                         y + static_cast<int>(k / 2) * NY, cell - cut);
    }
    // This counts the cells drawn in this call and does not include from; it equals a list index
    // when from is 0, as in the caller that uses it.
    return k;
}

// Leaves the colour white and draws one pixel below y; the magic blocks start their text at y + 4,
// under the line.
void paintRule(JGraphics* grp, int x, int y, int w) {
    grp->setColor(JGraphics::WHITE);
    grp->drawLine(x + Main::W_MOJI, y + 1, x + w - Main::W_MOJI, y + 1);
}

}  // namespace

// Negative slots are empty and drop out, so slots 7, -1, 3 give {7, 3}. A position in the result
// is therefore not a slot number.
std::vector<int> Main::getLearnedMgcs(const Pal& pal) {
    std::vector<int> out;
    for (int i = 0; i < 2 * MAX_SUU_MAGIC; ++i)
        if (int m = pal.getMgc(i); m >= 0) out.push_back(m);
    return out;
}

// ---- Head, stats, gauges, equipment ------------------------------------------------------------

void Main::paintPalStsTop(JGraphics* grp, int x, int y, int w, int, const Pal& pal) {
    if (!grp) return;
    paintMons(grp, pal.job, x, y, SIZE_PIC, SIZE_PIC, pal.flgBtl ? JGraphics::GREEN : JGraphics::BLACK);
    const int tx = x + SIZE_PIC + 4, right = x + w - W_MOJI;
    int ty = y + 3;
    grp->setColor(JGraphics::WHITE);
    // The name shrinks to 84 pixels so that it ends before the LV label at 86.
    paintStringW(grp, pal.getName(), 84, tx, ty);
    grp->drawString("LV", tx + 86, ty);
    grp->drawStringRight(std::to_string(pal.getLv()), tx + 100, ty, 22);
    // Three elements fill 54 pixels: they end at the block's right edge.
    paintZokusRight(grp, right, ty, pal);

    ty += NY;
    // paintZokusRight leaves the colour of the last element it drew, so white has to be set again.
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(pal.getJobName(), tx, ty, 96);
    grp->drawString("EXP", tx + 98, ty);
    grp->drawStringRight(std::to_string(pal.exp), tx + 122, ty, right - tx - 122);

    ty += NY;
    const std::string joutai = Game::getString("joutai");
    // A plus value takes the place of the label. The sickness name after it is still placed by the
    // label's width, so it keeps its column in both cases.
    grp->drawString(pal.plus > 0 ? "+" + std::to_string(pal.plus) : joutai, tx, ty);
    grp->setColor(getColSick(pal));
    grp->drawString(getNmSick(pal), tx + grp->stringWidth(joutai) + 2, ty);
    grp->setColor(JGraphics::WHITE);
    // At the top level there is no next level to ask for, so the goal becomes a fixed text before
    // getExpOfLv is called.
    const std::string goal = pal.getLv() >= Pal::MAX_LV
                                 ? Game::getString("lvmax")
                                 : "/ " + std::to_string(pal.getExpOfLv(pal.getLv() + 1));
    grp->drawStringRight(goal, tx + 98, ty, right - tx - 98);
}

// The row after ixUp moves down one extra line. With ixUp 2, rows 0 to 2 take the first three
// lines and row 3 the fifth; an ixUp that matches no row leaves no gap.
void Main::paintPalStsLeft(JGraphics* grp, int x, int y, int w, int, const Pal& pal, int ixUp) {
    if (!grp) return;
    grp->setColor(JGraphics::WHITE);
    int ty = y;
    for (int i = 0; i < SUU_STS; ++i) {
        grp->drawString(NM_STS[static_cast<size_t>(i)], x, ty);
        grp->drawStringRight(std::to_string(pal.getSts(i)), x, ty, w - W_MOJI);
        ty += NY;
        if (i == ixUp) ty += NY;  // room for the gain the seed preview writes
    }
}

void Main::paintPalStsHpMp(JGraphics* grp, int x, int wy, int w, int, const Pal& pal) {
    if (!grp) return;
    constexpr int H_GAUGE = 10;
    // The gauge is 100 wide where the block holds it; a narrower block (the status page's right
    // column) shortens the gauge, never the label or the value.
    int wText = 0;
    for (int i = 0; i < 2; ++i) wText = std::max(wText, grp->stringWidth(NM_STS2[static_cast<size_t>(i)]));
    // The room for text is measured with the largest stat value, not the current one, so the gauge
    // does not change its length as the value does.
    wText += 2 + grp->stringWidth(std::to_string(Pal::MAX_STS)) + 4;
    // With 150 pixels inside the margin and 70 for text the gauge gets 80; with 190 it would get
    // 120 and is held at 100.
    const int wGauge = std::clamp(w - W_MOJI - wText, 0, 100);
    for (int i = 0; i < 2; ++i) {
        const int ty = wy + i * NY;
        grp->setColor(JGraphics::WHITE);
        grp->drawString(NM_STS2[static_cast<size_t>(i)], x, ty);
        // The value ends 4 pixels left of the gauge, whatever the gauge's width.
        grp->drawStringRight(std::to_string(pal.getHpMp(i)), x, ty, w - W_MOJI - wGauge - 4);
        // Stats 0 and 1 serve as the full marks of the two gauges; paintZan holds the value
        // between 0 and that mark.
        paintZanWaku(grp, pal.getHpMp(i), pal.getSts(i), x + w - wGauge - W_MOJI, ty + 1, wGauge, H_GAUGE,
                     JGraphics::GREEN, JGraphics::AQUA);
    }
}

// The null check is left to paintPalStsEquip1, which makes it for each row.
void Main::paintPalStsEquip(JGraphics* grp, int x, int wy, int w, int, const Pal& pal) {
    for (int pos = 0; pos < Pal::SUU_ITEM; ++pos)
        paintPalStsEquip1(grp, x, wy + pos * NY, w, NY, pos, pal.getItem(pos));
}

void Main::paintPalStsEquip1(JGraphics* grp, int x, int wy, int w, int, int pos, int noItm) {
    if (!grp) return;
    // The icon comes from the position, not the item, so an empty slot still shows what belongs
    // there: position 3 is cut from y 36 of the sheet.
    if (pos >= 0 && pos < Pal::SUU_ITEM)
        grp->drawImageRange(getBitmapData(15), x, wy + 1, 0, pos * 12, 12, 12);
    grp->setColor(JGraphics::WHITE);
    // A negative number means an empty slot and is not an error; a number past the names is
    // logged.
    if (noItm < 0) {
        grp->drawString(Game::getString("nashi"), x + 14, wy);
    } else if (static_cast<size_t>(noItm) < NM_ITM.size()) {
        grp->drawStringW(NM_ITM[static_cast<size_t>(noItm)], x + 14, wy, w - 30);
    } else {
        log("<Main#paintPalStsEquip1> no item: no=" + std::to_string(noItm), true);
    }
}

// ---- Magic -------------------------------------------------------------------------------------

void Main::paintPalStsMagic(JGraphics* grp, int x, int y, int w, int h, const Pal& pal) {
    // Pages exist only while the main menu is on top. Elsewhere the compact block is drawn, which
    // makes its own null check.
    if (!SceneMainMenu::isOnTop()) {
        paintPalStsMagicAzk(grp, x, y, w, h, pal);
        return;
    }
    if (!grp) return;
    paintRule(grp, x, y, w);
    const std::vector<int> mgcs = getLearnedMgcs(pal);
    // A negative page is raised to 0 before the cast, since as size_t it would become a huge
    // index.
    const size_t from =
        static_cast<size_t>(std::max(0, SceneMainMenu::getPgMgc(pal))) * SceneMainMenu::SUU_PG_MGC;
    const int cell = (w - 8) / 2;
    grp->setColor(JGraphics::WHITE);
    // The 14 pixels on the left hold the "<" arrow, and the 20 cut from each cell keep the names
    // apart. With w 208 a cell is 100 wide, and the names start at x + 14 and x + 114 with 80
    // pixels each.
    paintMgcCells(grp, mgcs, from, SceneMainMenu::SUU_PG_MGC, x + 14, y + 4, cell, 20);
    const int ay = y + 4 + 2 * NY;
    if (SceneMainMenu::hasPrevMgc(pal)) grp->drawString("<", x + W_MOJI, ay);
    if (SceneMainMenu::hasNextMgc(pal)) grp->drawStringRight(">", x, ay, w - W_MOJI);
}

void Main::paintPalStsMagicAzk(JGraphics* grp, int x, int y, int w, int, const Pal& pal) {
    if (!grp) return;
    paintRule(grp, x, y, w);
    const std::vector<int> mgcs = getLearnedMgcs(pal);
    const int cell = (w - 8) / 2, cx = x + 4, cy = y + 4;
    grp->setColor(JGraphics::WHITE);
    // Past the first ten, the mark ends the tenth cell: a line below them is outside the block.
    constexpr size_t SHOWN = MAX_SUU_MAGIC / 2;
    const bool more = mgcs.size() > SHOWN;
    // On overflow the last cell is held back, to be drawn below with less room. More than SHOWN
    // spells exist then, so index k is within the list.
    const size_t k = paintMgcCells(grp, mgcs, 0, more ? SHOWN - 1 : SHOWN, cx, cy, cell, 0);
    if (!more) return;
    const int lx = cx + static_cast<int>(k % 2) * cell, ly = cy + static_cast<int>(k / 2) * NY;
    const int wMark = grp->stringWidth(MARK_MORE);
    // The name gives up the mark's width and 2 pixels, so the mark fits at the right end of the
    // same cell.
    paintMgcCells(grp, mgcs, k, 1, lx, ly, cell, wMark + 2);
    grp->drawStringRight(MARK_MORE, lx, ly, cell);
}

// One spell a line. When there are more than suuMax, the mark goes on the line after them: six
// spells with suuMax 4 take five lines.
void Main::paintMagicLeft(JGraphics* grp, int x, int y, int w, int suuMax, const Pal& pal) {
    if (!grp) return;
    const std::vector<int> mgcs = getLearnedMgcs(pal);
    grp->setColor(JGraphics::WHITE);
    for (size_t k = 0; k < mgcs.size(); ++k) {
        const int ty = y + static_cast<int>(k) * NY;
        if (static_cast<int>(k) >= suuMax) {
            grp->drawString(MARK_MORE, x, ty);
            return;
        }
        grp->drawStringW(mgcName(mgcs[k]), x, ty, w - 6);
    }
}

// ---- Elements ----------------------------------------------------------------------------------

void Main::paintZokus(JGraphics* grp, int x, int y, const Pal& pal) {
    if (!grp) return;
    for (int e = 0; e < SUU_ZOKU_SHOWN; ++e) {
        const int lv = pal.getZoku(e);
        if (lv <= 0) continue;
        grp->drawImageRange(getBitmapData(NO_IMG_ZOKU + e), x, y, 0, 0, 12, 12);
        grp->setColor(COL_ZOKU[static_cast<size_t>(e)]);
        grp->drawString(std::to_string(lv), x + 12, y);
        x += DX_ZOKU;
    }
}

// Here x is the right edge. Walking backwards and stepping left before drawing keeps the order of
// paintZokus: with x 200 and elements 1 and 4, element 4 lands at 182 and element 1 at 164.
void Main::paintZokusRight(JGraphics* grp, int x, int y, const Pal& pal) {
    if (!grp) return;
    for (int e = SUU_ZOKU_SHOWN - 1; e >= 0; --e) {
        const int lv = pal.getZoku(e);
        if (lv <= 0) continue;
        x -= DX_ZOKU;
        grp->drawImageRange(getBitmapData(NO_IMG_ZOKU + e), x, y, 0, 0, 12, 12);
        grp->setColor(COL_ZOKU[static_cast<size_t>(e)]);
        grp->drawString(std::to_string(lv), x + 12, y);
    }
}

// ---- Equipment comparison strip ----------------------------------------------------------------

void Main::paintPalEquips(JGraphics* grp, int noItm, int y, bool onPicture) {
    if (!grp) return;
    const int suu = getSuuPal();
    // The spacing follows the size of the party, not the number who can use the item, so it stays
    // the same from item to item.
    const int n = std::min(suu, SUU_STRIP);
    if (n <= 0) return;
    // When limited, the right end keeps room for the "more" mark after the sixth picture: 12
    // pixels, or its width up to 30 (squeezed past that), so that it stays on the screen.
    const std::string hoka = Game::getString("hoka");
    // A text 8 wide reserves 12 pixels, one 20 wide 22, and one 40 wide 32. Nothing is reserved
    // for a party of up to six.
    const int cut = suu > SUU_STRIP ? std::max(W_STRIP_CUT, std::min(grp->stringWidth(hoka), 30) + 2) : 0;
    // Shares the spare width among the pictures: four on a 240-pixel screen leave (240 - 132) / 4
    // = 27 each, and half of that goes before the first. At least 1 keeps the pictures from
    // touching.
    const int m = std::max(1, (Game::SCR_W - cut - (SIZE_PIC_EQUIP + 1) * n) / n);
    int x = m / 2, drawn = 0;
    for (int no : getPalsOkJob(noItm)) {
        // Reached when another companion follows after n pictures, so a list of exactly n ends
        // without the mark.
        if (drawn == n) {
            grp->setColor(JGraphics::WHITE);
            grp->drawStringW(hoka, x, y + (onPicture ? 0 : NY) + 10, Game::SCR_W - W_WAKU - x);
            return;
        }
        paintPalEquip(grp, noItm, *getPal(no), x, y, onPicture);
        x += SIZE_PIC_EQUIP + m;
        ++drawn;
    }
}

void Main::paintPalEquip(JGraphics* grp, int noItm, const Pal& pal, int x, int y, bool onPicture) {
    if (!grp) return;
    paintMons(grp, pal.job, x, onPicture ? y : y + NY, SIZE_PIC_EQUIP, SIZE_PIC_EQUIP, JGraphics::BLACK);
    // A negative position means the item is not worn, so the picture stands without a comparison.
    const int pos = getEquipAt(noItm);
    if (pos < 0) return;
    const int now = pal.getItem(pos);
    std::string text;
    if (now == noItm) {
        grp->setColor(JGraphics::WHITE);
        text = "E";
    } else {
        // An empty slot counts as 0. A new item with 12 against a worn 9 gives a green "+3"; the
        // reverse gives a red "-3", whose sign comes from to_string.
        const int d = sumBonus(noItm) - (now >= 0 ? sumBonus(now) : 0);
        grp->setColor(d > 0 ? JGraphics::GREEN : d < 0 ? JGraphics::RED : JGraphics::WHITE);
        text = d > 0 ? "+" + std::to_string(d) : d < 0 ? std::to_string(d) : "+-0";
    }
    // With onPicture the text covers the picture's last line; otherwise it takes the line at y,
    // and the picture was moved down by NY to make room.
    Game::paintTextCenter(grp, text, x, onPicture ? y + SIZE_PIC_EQUIP - NY : y, SIZE_PIC_EQUIP);
}

}  // namespace orv
