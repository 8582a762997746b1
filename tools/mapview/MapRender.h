/*
 * Paints a two-layer tile grid into one opaque bitmap, a 16 by 16 cell at a time. For each cell
 * renderMap draws the layer 0 tile first, whole or as four quarters, then blends the layer 1 tile
 * over it unless the ground tile's attribute forbids it. copyCell does both kinds of copy, and its
 * blend needs the ground already in place.
 */
#pragma once
// Draws a stored map with the tile sheets by the map's own drawing rules: plain tiles, autotiles of
// four quarters chosen from the neighbours, and upper tiles over them.
#include <cstdint>

#include <cstddef>  // Bitmap.h uses size_t

#include "../MapRules.h"
#include "Bitmap.h"

namespace orv::tiles {

struct Sheets {
    plat::Bitmap autoTiles, plain, upper;  // tipAuto.png, tipUnder.png, tipOver.png
};

namespace detail {
inline void copyCell(plat::Bitmap& dst, int dx, int dy, const plat::Bitmap& src, int sx, int sy, int w, int h,
                     bool blend) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t s = src.getPixel(sx + x, sy + y);
            if (!blend) {
                dst.setPixel(dx + x, dy + y, s | 0xFF000000u);
                continue;
            }
            uint32_t a = s >> 24;
            if (a == 0) continue;
            uint32_t d = dst.getPixel(dx + x, dy + y), out = 0xFF000000u;
            for (int sh : {16, 8, 0}) {
                // Weights by the source alpha: 200 at alpha 128 over 100 gives (25600 + 12700) /
                // 255 = 150.
                uint32_t c = (((s >> sh) & 255) * a + ((d >> sh) & 255) * (255 - a)) / 255;
                out |= c << sh;
            }
            dst.setPixel(dx + x, dy + y, out);
        }
}
}  // namespace detail

// The whole map at 16 logical pixels a tile.
inline plat::Bitmap renderMap(const MapGrid& g, const AttrTables& at, const Sheets& sh) {
    plat::Bitmap out(16 * g.w, 16 * g.h, 0xFF000000u);
    // Quarters run top left, top right, bottom right, bottom left; all four tables must keep that
    // order.
    static constexpr int QX[4] = {0, 8, 8, 0}, QY[4] = {0, 0, 8, 8};
    static constexpr int VDY[4] = {-1, -1, 1, 1}, HDX[4] = {-1, 1, 1, -1};
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const int px = 16 * x, py = 16 * y;
            const int v = g.tile(0, x, y);
            if (v == 255) {
                // Nothing: black.
            } else if (v < 16 || v >= 224) {
                const int sx = 16 * (v % 16) + (v >= 240 ? 256 : 0);
                for (int q = 0; q < 4; ++q) {
                    bool vert = g.tile(0, x, y + VDY[q]) == v, horiz = g.tile(0, x + HDX[q], y) == v;
                    // Picks the sheet row: 0 with no matching side, 16 vertical only, 32
                    // horizontal only, 48 both sides but not the corner, 64 when the corner
                    // matches too.
                    int cell = (vert ? 16 : 0) + (horiz ? 32 : 0);
                    if (cell == 48 && g.tile(0, x + HDX[q], y + VDY[q]) == v) cell = 64;
                    detail::copyCell(out, px + QX[q], py + QY[q], sh.autoTiles, sx + QX[q], cell + QY[q], 8,
                                     8, false);
                }
            } else {
                // Plain tiles start at 16, hence the minus one: tile 37 comes from (80, 16).
                detail::copyCell(out, px, py, sh.plain, 16 * (v % 16), 16 * (v / 16 - 1), 16, 16, false);
            }
            const int u = g.tile(1, x, y);
            // Looked up by the ground tile, not the upper one. A value past the table counts as 1,
            // which lets the upper tile show.
            const int code = v < int(at[0].size()) ? at[0][v][1] : 1;
            if (u != 255 && code != 2 && code != 3)
                detail::copyCell(out, px, py, sh.upper, 16 * (u % 16), 16 * (u / 16), 16, 16, true);
        }
    return out;
}

}  // namespace orv::tiles
