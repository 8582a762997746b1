#pragma once
// Where a menu's rows lie on the game screen, to check the colours they are drawn in.
#include <cstdint>

#include "Bitmap.h"
#include "Game.h"
#include "layer/LayerMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv::test {

// Pixels in the cell of item pos (on the menu's current page) whose colour (0xRRGGBB) passes keep.
template <class Keep>
int pixelsInCellIf(const LayerMenu& l, int pos, const plat::Bitmap& screen, Keep keep) {
    const TaskMenuNormal* m = l.getMenu();
    const int zm = static_cast<int>(Game::zmImg);
    const int x0 = (l.getXInner() + (m->getPosX(pos) - m->getNowLeft()) * l.getWCur()) * zm;
    const int y0 = (l.getYInner() + (m->getPosY(pos) - m->getNowTop()) * l.getHCur()) * zm;
    int n = 0;
    for (int y = y0; y < y0 + l.getHCur() * zm; ++y)
        for (int x = x0; x < x0 + l.getWCur() * zm; ++x) {
            const uint32_t px = screen.getPixel(x, y);
            n += (px >> 24) == 0xFF && keep(static_cast<int>(px & 0xFFFFFFu));
        }
    return n;
}

// Opaque pixels of exactly colour rgb in the cell of item pos (on the menu's current page).
inline int pixelsInCell(const LayerMenu& l, int pos, const plat::Bitmap& screen, int rgb) {
    return pixelsInCellIf(l, pos, screen, [rgb](int c) { return c == rgb; });
}

// Pixels of the screen that differ between a and b, outside the cell of item pos of menu l (its
// cursor may blink at another phase); pos -1 spares nothing.
inline int changedOutside(const plat::Bitmap& a, const plat::Bitmap& b, const TaskMenuNormal& l, int pos) {
    const LayerMenu& s = *l.getLayer();
    const int zm = static_cast<int>(Game::zmImg);
    const int x0 = (s.getXInner() + (l.getPosX(pos) - l.getNowLeft()) * s.getWCur()) * zm;
    const int y0 = (s.getYInner() + (l.getPosY(pos) - l.getNowTop()) * s.getHCur()) * zm;
    const int x1 = x0 + s.getWCur() * zm, y1 = y0 + s.getHCur() * zm;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((pos < 0 || x < x0 - zm || x >= x1 + zm || y < y0 - zm || y >= y1 + zm) &&
                a.getPixel(x, y) != b.getPixel(x, y))
                ++n;
    return n;
}

}  // namespace orv::test
