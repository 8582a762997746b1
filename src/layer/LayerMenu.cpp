/*
 * Lays out, draws and hit-tests a scrolling grid of menu cells, with up to two scroll bars and an
 * outline child that marks the cursor. Geometry comes first: setYohaku or setYohaku2 turns the
 * menu's page and total counts into an inner area, a cell size and bar lengths, and has to run
 * again when those counts or the layer's rectangle change. The partial repaint calls only set two
 * skip flags, from which paintOfs chooses between the whole window, one band with its bar, or just
 * the old and new cursor cells. Touches are resolved against the same geometry.
 */
#include "layer/LayerMenu.h"

#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Main.h"
#include "Num.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// Floor of a / b for b > 0, in 64 bits so the products of the bar rules cannot overflow.
int floorDiv(long long a, long long b) {
    long long q = a / b;
    // C++ division truncates towards zero, so a negative inexact quotient is one too high: -7 / 2
    // gives -3 and becomes -4.
    if ((a % b != 0) && (a < 0)) --q;
    return static_cast<int>(std::clamp<long long>(q, -Game::MAX_INT, Game::MAX_INT));
}

}  // namespace

// The cursor frame: a one-pixel outline of its own size.
class LayerMenu::Waku : public Layer {
public:
    ORV_CLASS(LayerBox)
    void initBox(int ax, int ay, int w, int h, int c) {
        init(ax, ay, w, h);
        col = c;
    }
    void setColor(int c) { col = c; }
    int getColor() const { return col; }

protected:
    void paintOfs(JGraphics* grp, int ax, int ay) override {
        grp->setColor(col);
        grp->drawRect(ax, ay, width - 1, height - 1);
    }

private:
    int col = JGraphics::WHITE;
};

LayerMenu::LayerMenu() : sprWaku1(std::make_unique<Waku>()) {
    makeChilds(2);
}

LayerMenu::~LayerMenu() {
    // The menu may already point to another layer, and that link must stay.
    if (menu && menu->getLayer() == this) menu->forgetLayer(this);
}

Layer* LayerMenu::getWaku() const {
    return sprWaku1->isChild() ? sprWaku1.get() : nullptr;
}

// ---- Layout ----------------------------------------------------------------------------------

void LayerMenu::settle(int left, int top) {
    // A bar exists only when the menu holds more rows or columns than a page shows. This has to be
    // settled first, since the vertical bar takes its width out of wInner and so narrows the
    // cells.
    scrTate = menu && menu->getSuuRow() > menu->getSuuPageRow();
    scrYoko = menu && menu->getSuuColum() > menu->getSuuPageColum();
    xInner = num::add(x, left);
    yInner = num::add(y, top);
    wInner = num::add(num::add(width, -2 * left), scrTate ? -HABA_SCR : 0);
    // At least 1, so that the division below is defined.
    const int pc = menu ? std::max(menu->getSuuPageColum(), 1) : 1;
    wCur = floorDiv(wInner, pc);
}

// Fits the rows to the layer: the height left after margins and the horizontal bar is shared among
// the page's rows. setYohaku2 goes the other way, taking the row height as given and deriving the
// inner height from it.
void LayerMenu::setYohaku(int left, int top) {
    settle(left, top);
    hInner = num::add(num::add(height, -2 * top), scrYoko ? -HABA_SCR : 0);
    const int pr = menu ? std::max(menu->getSuuPageRow(), 1) : 1;
    hCur = floorDiv(hInner, pr);
    initScrollBar(left, top, height);
}

void LayerMenu::setYohaku2(int left, int top, int hc) {
    settle(left, top);
    hCur = hc;
    // A menu shorter than its page takes up only the rows it has.
    const int rows = menu ? std::min(menu->getSuuPageRow(), menu->getSuuRow()) : 0;
    const int h = num::toInt(static_cast<double>(hc) * rows);
    hInner = num::add(h, scrYoko ? -HABA_SCR : 0);
    initScrollBar(left, top, h);
}

void LayerMenu::initScrollBar(int left, int top, int h) {
    if (scrTate) {
        scrTateX = num::add(num::add(x, width), -left - HABA_SCR);
        scrTateY = yInner;
        scrTateSize = hInner;
        // The thumb's share of the bar is the page's share of all rows: 5 of 20 rows on a 100
        // pixel bar give 25.
        scrTatePg = floorDiv(static_cast<long long>(menu->getSuuPageRow()) * hInner, menu->getSuuRow());
    }
    if (scrYoko) {
        scrYokoX = xInner;
        scrYokoY = num::add(num::add(y, h), -top - HABA_SCR);
        scrYokoSize = wInner;
        scrYokoPg = floorDiv(static_cast<long long>(menu->getSuuPageColum()) * wInner, menu->getSuuColum());
    }
    // Two pixels smaller than a cell each way; paintStr2 offsets it by one, which leaves an even
    // one-pixel gap.
    sprWaku1->initBox(0, 0, wCur - 2, hCur - 2, JGraphics::WHITE);
}

// ---- Looks -----------------------------------------------------------------------------------

void LayerMenu::start() {
    Layer::start();
    // Until a whole paint has drawn the window, repaintCursol asks for everything.
    isFirst = true;
}

void LayerMenu::setTypeNormal() {
    ariCurBack = true;
    // An empty menu has no cell to frame, so the child is taken off below if an earlier menu left
    // it attached.
    ariCurWaku = menu && menu->getSuuItem() > 0;
    kindBar = 0;
    if (ariCurWaku) {
        if (!sprWaku1->isChild()) addChild(sprWaku1.get(), 0);
    } else if (sprWaku1->isChild()) {
        sprWaku1->delChild();
    }
}

void LayerMenu::setTypeRest() {
    ariCurBack = true;
    ariCurWaku = false;
    kindBar = 1;
    if (sprWaku1->isChild()) sprWaku1->delChild();
}

void LayerMenu::setTypeList() {
    ariCurBack = false;
    ariCurWaku = false;
    kindBar = 1;
    if (sprWaku1->isChild()) sprWaku1->delChild();
}

// ---- Repaints --------------------------------------------------------------------------------

void LayerMenu::repaint() {
    skipPaintTate = false;
    skipPaintYoko = false;
    skipOya = false;
    Layer::repaint();
}

// With no paint pending, the flags are set to exactly what is asked. With one pending they can
// only be cleared, so requests add up: repaintTate followed by repaintYoko leaves both clear, and
// paintOfs then draws the whole window.
void LayerMenu::flagParts(bool tate, bool yoko) {
    // A flag raised only to draw the frame child does not count as a pending paint of this layer.
    const bool pending = needPaint && !skipOya;
    if (!pending) {
        skipPaintTate = !tate;
        skipPaintYoko = !yoko;
    } else {
        if (tate) skipPaintTate = false;
        if (yoko) skipPaintYoko = false;
    }
    skipOya = false;
    needPaint = true;
}

void LayerMenu::repaintCursol() {
    if (isFirst) {
        repaint();
        return;
    }
    // A second move before the paint would leave the first old cell filled: draw every cell then.
    if (needPaint && !skipOya && skipPaintTate && skipPaintYoko)
        flagParts(true, false);
    else
        flagParts(false, false);
}

void LayerMenu::repaintTate() {
    flagParts(true, false);
}

void LayerMenu::repaintYoko() {
    flagParts(false, true);
}

void LayerMenu::stepAnim() {
    // The colour changes only on a step of counter 1, whose count also picks the entry in
    // COL_WAKU. Only the child is asked to repaint, not the cells.
    if (!ariCurWaku || !sprWaku1->isChild() || !Main::isStep(1)) return;
    sprWaku1->setColor(at(COL_WAKU, Main::getCnt(1), "frame colour"));
    sprWaku1->repaintChild();
}

// ---- Painting --------------------------------------------------------------------------------

void LayerMenu::paintOfs(JGraphics* grp, int px, int py) {
    // Both flags clear means the window with its frame. One clear means its background band only,
    // and both set means no background here, as paintStr2 then restores single cells.
    if (!skipPaintTate && !skipPaintYoko) {
        Main::paintWin2(grp, px, py, width, height, kindBack);
        isFirst = false;
    } else if (!skipPaintTate) {
        Main::paintWinBack(grp, num::add(px, Main::W_WAKU), yInner, num::add(width, -2 * Main::W_WAKU),
                           hInner);
    } else if (!skipPaintYoko) {
        Main::paintWinBack(grp, xInner, num::add(py, Main::H_WAKU), wInner,
                           num::add(height, -2 * Main::H_WAKU));
    }
    if (menu) {
        if (skipPaintTate && skipPaintYoko) {
            const int sv = menu->getSvPos();
            // The old cell is restored before the new one is filled; when the cursor has not
            // moved, the cell is drawn once.
            if (sv != menu->getPos()) paintStr2(grp, sv, true);
            paintStr2(grp, menu->getPos(), true);
        } else {
            for (int i = 0; i < menu->getSuuItem(); ++i) paintStr2(grp, i, false);
        }
        paintBars(grp);
    }
    // Cleared for the next paint, which is a whole one unless a partial request sets them again.
    skipPaintTate = false;
    skipPaintYoko = false;
}

void LayerMenu::paintStr2(JGraphics* grp, int pos, bool restore) {
    if (!menu || pos < 0) return;
    // Grid position less the scroll offset gives the place on the page: row 7 with top row 5 is
    // drawn in page row 2. Cells off the page are dropped just below.
    const int ix = menu->getPosX(pos) - menu->getNowLeft();
    const int iy = menu->getPosY(pos) - menu->getNowTop();
    if (ix < 0 || ix >= menu->getSuuPageColum() || iy < 0 || iy >= menu->getSuuPageRow()) return;
    const int cx = num::add(xInner, ix * wCur);
    const int cy = num::add(yInner, iy * hCur);
    // kindBack indexes COL_BACK, so a value outside the table gives no highlight and the cell is
    // handled like the others.
    if (ariCurBack && pos == menu->getPos() && kindBack >= 0 &&
        kindBack < static_cast<int>(COL_BACK.size())) {
        grp->setColor(COL_BACK[static_cast<size_t>(kindBack)]);
        grp->fillRect(cx, cy, wCur, hCur);
        // The frame is a child, so its position is relative to this layer, while cx and cy include
        // the layer's own x and y.
        if (ariCurWaku) sprWaku1->setPos(cx + 1 - x, cy + 1 - y);
    } else if (restore) {
        Main::paintWinBack(grp, cx, cy, wCur, hCur);
    }
    // The cursor may stand on a cell without an item, as in an empty menu; it is filled but gets
    // no text.
    if (pos < menu->getSuuItem()) paintStrSub(grp, cx, cy, pos, menu->getItemPos(pos));
}

void LayerMenu::paintStrSub(JGraphics* grp, int px, int py, int pos, MenuItem* itm) {
    if (isDim()) grp->setParCol(65);
    Main::paintMenu1(grp, menu->getCd(), px, py, wCur, hCur, menu->getPosX(pos), menu->getPosY(pos), pos,
                     itm);
    // Put back to 100 so that the dimming does not carry over to whatever is drawn next with this
    // graphics object.
    grp->setParCol(100);
}

int LayerMenu::getThumbTate() const {
    if (!menu) return 0;
    const int span = menu->getSuuRow() - menu->getSuuPageRow();
    if (span <= 0) return 0;
    if (menu->getNowTop() == span) return scrTateSize - scrTatePg;
    // Scales the scroll offset to the free part of the bar. With 20 rows, 5 per page, a 100 pixel
    // bar and a thumb of 25, top row 3 gives 3 * 75 / 15 = 15.
    return floorDiv(static_cast<long long>(menu->getNowTop()) * (scrTateSize - scrTatePg), span);
}

int LayerMenu::getThumbYoko() const {
    if (!menu) return 0;
    const int span = menu->getSuuColum() - menu->getSuuPageColum();
    if (span <= 0) return 0;
    if (menu->getNowLeft() == span) return scrYokoSize - scrYokoPg - 1;
    return floorDiv(static_cast<long long>(menu->getNowLeft()) * (scrYokoSize - scrYokoPg), span);
}

void LayerMenu::paintBars(JGraphics* grp) {
    const int thumb = kindBar == 0 ? COL_THUMB : COL_THUMB_REST;
    if (scrTate && !skipPaintTate) {
        grp->setColor(thumb);
        // Two pixels wide, inset by one, so the black outline drawn afterwards encloses it.
        grp->fillRect(scrTateX + 1, num::add(scrTateY, getThumbTate()), 2, scrTatePg);
        grp->setColor(JGraphics::BLACK);
        grp->drawRect(scrTateX, scrTateY, 3, scrTateSize - 1);
    }
    if (scrYoko && !skipPaintYoko) {
        grp->setColor(thumb);
        grp->fillRect(num::add(scrYokoX, getThumbYoko()), scrYokoY + 1, scrYokoPg, 2);
        grp->setColor(JGraphics::BLACK);
        grp->drawRect(scrYokoX, scrYokoY, scrYokoSize - 1, 3);
    }
}

// ---- Touch -----------------------------------------------------------------------------------

int LayerMenu::getPosTouch(int px, int py) const {
    // The result is an item position, -2 for a touch within one row height above the cells, -3 for
    // one as far below, or -1 for nothing. Callers must test for the negative values before using
    // it as a position.
    if (!menu) return -1;
    if (px < xInner) return -1;
    // With a vertical bar, the last 9 pixels of the inner area and everything to the right count
    // as the bar, which makes the thin bar easier to hit.
    if (px >= xInner + wInner - (scrTate ? 9 : 0)) {
        if (!scrTate) return -1;
        if (py < yInner || py >= yInner + hInner) return -1;
        const int span = menu->getSuuRow() - menu->getSuuPageRow();
        const int d = scrTateSize - scrTatePg;
        if (span <= 0 || d <= 0 || menu->getSuuItem() <= 0) return -1;
        // Reverses the thumb formula: with 20 rows, 5 per page and 75 free pixels, a touch 40
        // below the bar's top gives 40 * 15 / 75 = row 8.
        const int row =
            std::clamp(floorDiv(static_cast<long long>(py - scrTateY) * span, d), 0, menu->getSuuRow() - 1);
        // The last row may be partly filled, so the first position of a row is still held to the
        // last item.
        return std::min(row * menu->getSuuColum(), menu->getSuuItem() - 1);
    }
    if (yInner - hCur < py && py < yInner) return -2;
    if (yInner + hInner <= py && py <= yInner + hInner + hCur) return -3;
    for (int i = 0; i < menu->getSuuItem(); ++i) {
        const long long cx = xInner + static_cast<long long>(menu->getPosX(i) - menu->getNowLeft()) * wCur;
        const long long cy = yInner + static_cast<long long>(menu->getPosY(i) - menu->getNowTop()) * hCur;
        if (cx <= px && px < cx + wCur && cy <= py && py < cy + hCur) return i;
    }
    return -1;
}

bool LayerMenu::getPosTouchInner(int px, int py) const {
    // Left and top edges count as inside, right and bottom do not, so the pixel just past the area
    // is excluded.
    return xInner <= px && px < xInner + wInner - (scrTate ? HABA_SCR : 0) && yInner <= py &&
           py < yInner + hInner;
}

}  // namespace orv
