#pragma once
// Where a menu's rows lie on the game screen, to check the colours they are drawn in.
#include <cstdint>

#include "Bitmap.h"
#include "Game.h"
#include "layer/LayerMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv::test {

// Opaque pixels of exactly colour rgb in the cell of item pos (on the menu's current page).
inline int pixelsInCell(const LayerMenu& l, int pos, const plat::Bitmap& screen, int rgb) {
    const TaskMenuNormal* m = l.getMenu();
    const int zm = static_cast<int>(Game::zmImg);
    const int x0 = (l.getXInner() + (m->getPosX(pos) - m->getNowLeft()) * l.getWCur()) * zm;
    const int y0 = (l.getYInner() + (m->getPosY(pos) - m->getNowTop()) * l.getHCur()) * zm;
    const uint32_t want = 0xFF000000u | static_cast<uint32_t>(rgb);
    int n = 0;
    for (int y = y0; y < y0 + l.getHCur() * zm; ++y)
        for (int x = x0; x < x0 + l.getWCur() * zm; ++x) n += screen.getPixel(x, y) == want;
    return n;
}

}  // namespace orv::test
