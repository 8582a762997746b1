#pragma once
// What the sample-data builder, the map overview tool and the tests need of a stored map: its tiles,
// the walking rule, and the places the game's own rules put the player on.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ByteArray.h"

namespace orv::tiles {

// An unpacked stored map block: width, height, layer 0 and layer 1 row by row.
struct MapGrid {
    int w = 0, h = 0;
    bool loop = false;
    std::vector<uint8_t> cells;  // 2 w h bytes

    static MapGrid unpack(const plat::ByteArray& block, bool loop) {
        plat::ByteArray b = block;
        b.uncompress();
        MapGrid g;
        const auto& bytes = b.bytes();
        g.loop = loop;
        if (bytes.size() < 2) return g;
        g.w = bytes[0];
        g.h = bytes[1];
        g.cells.assign(bytes.begin() + 2, bytes.end());
        g.cells.resize(size_t(2) * g.w * g.h, 255);
        return g;
    }
    bool outside(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h; }
    // A cell as the map reads it: wrapped once on a loop map; off a plain map layer 1 is empty and
    // layer 0 continues its edge.
    int tile(int layer, int x, int y) const {
        if (loop) {
            x = x < 0 ? x + w : x >= w ? x - w : x;
            y = y < 0 ? y + h : y >= h ? y - h : y;
        } else if (outside(x, y)) {
            if (layer != 0) return 255;
            x = x < 0 ? 0 : x >= w ? w - 1 : x;
            y = y < 0 ? 0 : y >= h ? h - 1 : y;
        }
        return cells[size_t(layer) * w * h + size_t(y) * w + x];
    }
};

// Tile attribute tables: [terrain class, passability code] by tile value, one table per layer.
using AttrTables = std::array<std::vector<std::array<int, 2>>, 2>;

// Can a walker enter tile (x, y): layer 1 rules unless it is empty or hands the test on (code 2).
inline bool walkable(const MapGrid& g, const AttrTables& at, int x, int y) {
    if (!g.loop && g.outside(x, y)) return false;
    auto code = [&](int layer, int v) { return v < int(at[layer].size()) ? at[layer][v][1] : 1; };
    int u = g.tile(1, x, y);
    if (u < 255 && code(1, u) != 2) {
        int c = code(1, u);
        return c == 0 || (c == 3 && g.tile(1, x, y - 1) != u);
    }
    int v = g.tile(0, x, y), c = code(0, v);
    if (c == 0) return true;
    if (c == 2) return code(0, g.tile(0, x, y - 1)) == 0;
    if (c == 3) return g.tile(0, x, y - 1) != v;
    return false;
}

// Can a boat with the given terrain classes enter tile (x, y).
inline bool sailable(const MapGrid& g, const AttrTables& at, int x, int y, const std::vector<int>& geos) {
    if (!g.loop && g.outside(x, y)) return false;
    if (g.tile(1, x, y) < 255) return false;
    int v = g.tile(0, x, y);
    int terrain = v < int(at[0].size()) ? at[0][v][0] : -1;
    for (int t : geos)
        if (t == terrain) return true;
    return geos.empty();
}

// A tile the game's rules put the player on.
struct Place {
    int map, x, y;
    std::string_view what;
};
inline constexpr std::array<Place, 4> FIXED_PLACES{{
    {0, 29, 28, "the new-game warp point"},
    {0, 29, 31, "the warp point after a rebirth"},
    {5, 17, 11, "the new-game start"},
    {67, 7, 7, "the exit of the player-made dungeon"},
}};
// Where ship 0 is put by a warp (a sea tile), with the ship's terrain classes.
inline constexpr Place SHIP_PLACE{0, 27, 29, "ship 0 after a warp"};
inline constexpr int SHIP_TERRAIN = 2;
// Maps the warp points are named after.
inline constexpr std::array<int, 2> WARP_NAME_MAPS{4, 3};

// Map numbers the rules name: warping always allowed (17-21), the companion office's town (22),
// warping never allowed (40-49), the player-made dungeon's exit (67), no stealth (71).
inline constexpr std::array<int, 18> NAMED_MAPS{17, 18, 19, 20, 21, 22, 40, 41, 42,
                                                43, 44, 45, 46, 47, 48, 49, 67, 71};
inline constexpr int LAST_NAMED_MAP = 71;

}  // namespace orv::tiles
