/*
 * Lays a pooled menu's items out in one column or a grid and keeps a page-sized window of them in
 * view on a layer it does not own. Items must be added before setPageRow, or setSuuColum and then
 * setPageCR, since these compute rows and links from the item count. The base update moves the
 * focus and calls moveFocus, which shifts the window through limitLeftTop and asks the layer for
 * the matching repaint. Menu and layer point at each other, and setLayer, forgetLayer and the
 * destructor keep both ends in step.
 */
#include "task/TaskMenuNormal.h"

#include <algorithm>
#include <cmath>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "layer/LayerMenu.h"

namespace orv {

TaskMenuNormal::TaskMenuNormal(int suuMax) : TaskMenu(suuMax) {}

TaskMenuNormal::~TaskMenuNormal() {
    // Without this the layer would keep a pointer to a destroyed menu; the test spares a layer
    // that another menu has taken over.
    if (spr && spr->getMenu() == this) spr->setMenu(nullptr);
}

TaskMenuNormal* TaskMenuNormal::getMember() {
    TaskMenu* m = TaskMenu::getMember();
    if (auto* n = dynamic_cast<TaskMenuNormal*>(m)) return n;
    // Given back before the throw, or the slot would stay marked in use.
    m->release();
    throw GameError("menu pool member is not a list menu");
}

// ---- Set-up ----------------------------------------------------------------------------------

void TaskMenuNormal::init() {
    TaskMenu::init();
    suuColum = 1;
    suuRow = 0;
    suuPageColum = 1;
    suuPageRow = 1;
    nowLeft = 0;
    nowTop = 0;
    svPos = -1;
}

void TaskMenuNormal::setLayer(LayerMenu* layer) {
    if (spr && spr != layer && spr->getMenu() == this) spr->setMenu(nullptr);
    spr = layer;
    if (!layer) return;
    // The menu shown there before must drop the layer, or its later stop() would take this menu's
    // picture down.
    if (TaskMenuNormal* prev = layer->getMenu(); prev && prev != this) prev->forgetLayer(layer);
    layer->setMenu(this);
}

void TaskMenuNormal::forgetLayer(const LayerMenu* layer) {
    if (spr == layer) spr = nullptr;
}

void TaskMenuNormal::setPageRow(int row) {
    const int n = suuItem;
    const int p = std::max(row, 1);
    suuColum = 1;
    suuRow = n;
    suuPageColum = 1;
    suuPageRow = p;
    for (int i = 0; i < n; ++i) items[static_cast<size_t>(i)].init(0, i);
    auto item = [this](int i) { return &items[static_cast<size_t>(i)]; };
    for (int i = 0; i < n; ++i) {
        MenuItem& it = *item(i);
        it.setTonari(0, item(i > 0 ? i - 1 : n - 1));
        it.setTonari(2, item(i < n - 1 ? i + 1 : 0));
        // Right and left go a page at a time and stop at the ends, while up and down wrap. With 10
        // items and a page of 4, right leads from 7 to 9 and left from 3 to 0.
        it.setTonari(1, item(i >= n - p ? n - 1 : i + p));
        it.setTonari(3, item(i < p ? 0 : i - p));
    }
}

void TaskMenuNormal::setSuuColum(int n) {
    n = std::max(n, 1);
    if (suuItem > 0) {
        n = std::min(n, suuItem);
        // Rounds up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows.
        suuRow = (suuItem + n - 1) / n;
    }
    suuColum = n;
}

void TaskMenuNormal::setPageCR(int c, int r) {
    suuPageColum = std::max(c, 1);
    suuPageRow = std::max(r, 1);
    for (int i = 0; i < suuItem; ++i) items[static_cast<size_t>(i)].init(i % suuColum, i / suuColum);
    linkGrid();
}

void TaskMenuNormal::linkGrid() {
    const int C = suuColum, R = suuRow, N = suuItem;
    if (C <= 0 || R <= 0) return;
    for (int i = 0; i < N; ++i) {
        for (int dir = 0; dir < 4; ++dir) {
            int cx = i % C, cy = i / C;
            // The short last row leaves empty cells: go on in the same direction past them. Every
            // column has an item in row 0 and every row one in column 0, so this ends.
            for (int k = 0; k <= C + R; ++k) {
                switch (dir) {
                    case 0:
                        cy = cy > 0 ? cy - 1 : R - 1;
                        break;
                    case 1:
                        cx = cx < C - 1 ? cx + 1 : 0;
                        break;
                    case 2:
                        cy = cy < R - 1 ? cy + 1 : 0;
                        break;
                    default:
                        cx = cx > 0 ? cx - 1 : C - 1;
                        break;
                }
                const int ix = cy * C + cx;
                // With 7 items in 3 columns, down from item 4 meets the empty cell 7 and goes on
                // to item 1; right from item 6 passes cells 7 and 8 and comes back to item 6.
                if (ix < N) {
                    items[static_cast<size_t>(i)].setTonari(dir, &items[static_cast<size_t>(ix)]);
                    break;
                }
            }
        }
    }
}

void TaskMenuNormal::startView(int x, int y, int w, int h) {
    if (!spr) return;
    spr->init(x, y, w, h);
    spr->start();
    spr->setBack(0);
    spr->setTypeList();
}

void TaskMenuNormal::startView(const View& v) {
    if (v.columns > 1) {
        setSuuColum(v.columns);
        // suuRow is read after setSuuColum has worked it out, so a view without a row count gets a
        // page of all the rows.
        setPageCR(v.columns, v.rows > 0 ? v.rows : suuRow);
    } else {
        setPageRow(v.rows > 0 ? v.rows : suuItem);
    }
    startView(v.x, v.y, v.w, v.h);
}

void TaskMenuNormal::setPos(int i) {
    const int old = getPos();
    TaskMenu::setPos(i);
    if (suuItem <= 0) return;
    limitLeftTop(false);
    if (getPos() != old) {
        svPos = old;
        if (spr) spr->repaintCursol();
    }
}

// ---- Running ---------------------------------------------------------------------------------

void TaskMenuNormal::startSub() {
    TaskMenu::startSub();
    if (spr) {
        spr->setTypeNormal();
        spr->repaint();
    }
    if (nowItem)
        Main::updateMenu(getCd(), getPos(), nowItem->getCd());
    else
        Main::updateMenu(getCd(), -1, -1);
}

void TaskMenuNormal::pause(int type) {
    // Ends the updates but keeps the view: this class's own stop() would also take the layer down
    // and reset the touch.
    Task::stop();
    if (!spr) return;
    if (type == 0)
        spr->setTypeRest();
    else
        spr->setTypeList();
    spr->repaint();
}

void TaskMenuNormal::stop() {
    TaskMenu::stop();
    if (spr) spr->del();
}

void TaskMenuNormal::nextPage() {
    if (suuColum != 1 || suuItem <= 0) return;
    const int old = getPos();
    if (nowTop + suuPageRow >= suuRow) {
        TaskMenu::setPos(0);
        setNowTop(0);
    } else {
        // setNowTop keeps the last page full: 10 rows in pages of 4 give the tops 0, 4, 6 and then
        // 0 again. A focus left above the new page moves to its first row.
        setNowTop(nowTop + suuPageRow);
        const int y = getPosY(old);
        if (y < nowTop)
            TaskMenu::setPos(nowTop);
        else if (y >= nowTop + suuPageRow)
            TaskMenu::setPos(nowTop + suuPageRow - 1);
    }
    if (getPos() != old) {
        svPos = old;
        if (spr) spr->repaintCursol();
    }
}

void TaskMenuNormal::repaint() {
    if (spr) spr->repaint();
}

void TaskMenuNormal::update() {
    TaskMenu::update();
    if (spr) spr->stepAnim();
}

// ---- Queries ---------------------------------------------------------------------------------

int TaskMenuNormal::getPosX(int i) const {
    return suuRow == 0 || suuColum <= 0 ? 0 : i % suuColum;
}

int TaskMenuNormal::getPosY(int i) const {
    return suuRow == 0 || suuColum <= 0 ? i : i / suuColum;
}

// ---- Focus and view --------------------------------------------------------------------------

void TaskMenuNormal::moveFocus(int dir, int old) {
    svPos = old;
    if (spr) spr->repaintCursol();
    // In one column a left or right key moves the focus by a page, so the window moves by a page
    // too and the focus keeps its row in it, except near the ends of the list.
    limitLeftTop(suuColum == 1 && (dir == 1 || dir == 3));
    if (nowItem && getPos() != old) Main::updateMenu(getCd(), getPos(), nowItem->getCd());
}

void TaskMenuNormal::limitLeftTop(bool paging) {
    const int pos = getPos();
    if (pos < 0) return;
    const int x = getPosX(pos), y = getPosY(pos);
    if (x < nowLeft)
        setNowLeft(x);
    else if (x >= nowLeft + suuPageColum)
        setNowLeft(x - suuPageColum + 1);
    if (y < nowTop)
        setNowTop(paging ? nowTop - suuPageRow : y);
    else if (y >= nowTop + suuPageRow)
        setNowTop(paging ? nowTop + suuPageRow : y - suuPageRow + 1);
}

void TaskMenuNormal::setNowLeft(int v) {
    if (v + suuPageColum >= suuColum) v = suuColum - suuPageColum;
    // A page wider than the grid keeps the view at the first column.
    v = std::max(v, 0);
    if (v == nowLeft) return;
    nowLeft = v;
    if (spr) spr->repaintYoko();
}

void TaskMenuNormal::setNowTop(int v) {
    // With fewer rows than a page the difference is negative, and the next line makes it 0.
    if (v + suuPageRow >= suuRow) v = suuRow - suuPageRow;
    v = std::max(v, 0);
    if (v == nowTop) return;
    nowTop = v;
    if (spr) spr->repaintTate();
}

// ---- Touch -----------------------------------------------------------------------------------

int TaskMenuNormal::getTouchPos(int px, int py) {
    if (!spr) return -1;
    const int pos = spr->getPosTouch(px, py);
    if (pos >= 0 && pos == getPos()) {
        const int y = getPosY(pos);
        // Returning here leaves svPy alone, so a finger held beyond the slack goes on scrolling,
        // while an ordinary touch makes its own height the new reference.
        if (y == nowTop && py < svPy - ASOBE_SCR) return -2;
        if (y == nowTop + suuPageRow - 1 && py > svPy + ASOBE_SCR) return -3;
    }
    svPy = py;
    return pos;
}

bool TaskMenuNormal::isTouchSelected() {
    Game* g = Main::game;
    if (!g || !spr || !g->isTouch() || curPos < 0) return false;
    const int px = static_cast<int>(std::floor(g->getTouchX()));
    const int py = static_cast<int>(std::floor(g->getTouchY()));
    return spr->getPosTouch(px, py) == curPos && spr->getPosTouchInner(px, py);
}

}  // namespace orv
