/*
 * Keeps a string and a colour per item in two parallel lists and draws them when the base menu's
 * cell painting reaches paintStrSub. The menu's item number is the index into both lists, so texts
 * must be added in item order, after init, which empties them.
 */
#include "layer/LayerMenuText.h"

#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Main.h"
#include "task/TaskMenuNormal.h"

namespace orv {

LayerMenuText::LayerMenuText(int suuItem) {
    // A negative count would turn into a huge size_t and make reserve throw, hence the floor of 0.
    mojis.reserve(static_cast<size_t>(std::max(suuItem, 0)));
    cols.reserve(mojis.capacity());
}

void LayerMenuText::init(int ax, int ay, int w, int h) {
    Layer::init(ax, ay, w, h);
    mojis.clear();
    cols.clear();
    ixMoji = 0;
    align = 0;
}

void LayerMenuText::addMoji(const std::string& str) {
    mojis.push_back(str);
    cols.push_back(JGraphics::WHITE);
    ixMoji = static_cast<int>(mojis.size());
}

void LayerMenuText::addMojis(const std::vector<std::string>& ary) {
    for (const auto& s : ary) addMoji(s);
}

void LayerMenuText::setMoji(int ix, const std::string& str) {
    if (ix >= 0 && ix < ixMoji) mojis[static_cast<size_t>(ix)] = str;
}

void LayerMenuText::setCol(int ix, int col) {
    if (ix >= 0 && ix < ixMoji) cols[static_cast<size_t>(ix)] = col;
}

void LayerMenuText::setCols(const std::vector<int>& ary) {
    // Surplus colours are dropped, and items beyond the end of ary keep the colour they had.
    for (size_t i = 0; i < ary.size() && i < cols.size(); ++i) cols[i] = ary[i];
}

const std::string& LayerMenuText::getMoji(int ix) const {
    return at(mojis, ix, "menu text");
}

void LayerMenuText::paintStr2(JGraphics* grp, int pos, bool restore) {
    if (!menu || pos < 0) return;
    if (menu->getPosX(pos) >= menu->getSuuColum() || menu->getPosY(pos) >= menu->getSuuRow()) return;
    LayerMenu::paintStr2(grp, pos, restore);
}

void LayerMenuText::paintStrSub(JGraphics* grp, int x0, int y0, int pos, MenuItem*) {
    // An item without a stored text leaves its cell blank.
    if (pos < 0 || pos >= ixMoji) return;
    const std::string& str = mojis[static_cast<size_t>(pos)];
    if (isDim()) grp->setParCol(65);
    grp->setColor(cols[static_cast<size_t>(pos)]);
    if (Game::isAfa) --y0;
    if (align == 1)
        Game::paintTextRight(grp, str, x0, y0 + Main::H_MOJI, wCur - Main::W_MOJI - Main::W_WAKU);
    else if (align == 2)
        Game::paintTextCenter(grp, str, x0, y0 + Main::H_MOJI, wCur);
    else
        grp->drawStringW(str, x0 + Main::W_MOJI, y0 + Main::H_MOJI, wCur - (Main::W_WAKU + Main::W_MOJI));
    // The 65 set for a dimmed menu stays on grp, so it goes back to 100 before anything else is
    // drawn.
    grp->setParCol(100);
}

}  // namespace orv
