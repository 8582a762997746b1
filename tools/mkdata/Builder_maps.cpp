// Checks of the maps and the tile attributes against the tile legend and the places the rules fix.
#include <algorithm>
#include <set>
#include <string>

#include "../MapRules.h"
#include "../TileLegend.h"
#include "Builder.h"
#include "Main.h"

namespace orv::mkdata {

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& msg) {
    throw BuildError(where + ": " + msg);
}

std::string pos(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string mapFile(size_t m) {
    const std::string& nm = Main::MAP_INF[m][Main::MI_NM].str();
    return nm.empty() ? "maps.tsv row " + std::to_string(m) : "maps/" + nm + ".txt";
}

tiles::AttrTables attrTables() {
    tiles::AttrTables t;
    for (int k = 0; k < 2; ++k)
        for (const auto& row : Main::masinf[k]) t[k].push_back({row[0], row[1]});
    return t;
}

bool stored(size_t m) {
    return m < Main::mapdt.size() && Main::mapdt[m] != nullptr;
}

bool generated(size_t m) {
    return m < Main::MAP_INF.size() && !Main::MAP_INF[m][Main::MI_RND].isNull();
}

tiles::MapGrid grid(size_t m) {
    return tiles::MapGrid::unpack(*Main::mapdt[m], Main::MAP_INF[m][Main::MI_LOOP] != 0);
}

// A place the player is put on: inside a stored map, walkable, and not water.
void needLand(const tiles::AttrTables& at, size_t m, int x, int y, const std::string& what) {
    if (!stored(m)) fail("maps.tsv row " + std::to_string(m), what + " needs a stored map");
    tiles::MapGrid g = grid(m);
    if (g.outside(x, y)) fail(mapFile(m), pos(x, y) + " (" + what + ") lies outside the map");
    int v = g.tile(0, x, y);
    if (!tiles::walkable(g, at, x, y) || at[0][v][0] == tiles::T_WATER)
        fail(mapFile(m), "tile " + pos(x, y) + " (" + what + ") must be walkable land");
}

// Every tile of every stored map is in the legend; the world shows on the minimap.
void checkTilesInLegend() {
    for (size_t m = 0; m < Main::MAP_INF.size(); ++m) {
        if (!stored(m)) continue;
        tiles::MapGrid g = grid(m);
        for (int layer = 0; layer < 2; ++layer)
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x) {
                    int v = g.tile(layer, x, y);
                    if (layer == 1 && v == 255) continue;
                    if (!tiles::find(layer, v))
                        fail(mapFile(m), "tile " + std::to_string(v) + " of layer " + std::to_string(layer) +
                                             " at " + pos(x, y) + " is not in the tile legend");
                    if (m == Main::NO_FIELD_ALL && layer == 0 && tiles::minimapColour(v) == 0)
                        fail(mapFile(m), "world tile " + std::to_string(v) + " at " + pos(x, y) +
                                             " has no minimap colour");
                }
    }
}

// The attribute table says of every legend value what the legend says; nothing else is a counter.
void checkAttributes(const tiles::AttrTables& at) {
    for (const tiles::Tile& t : tiles::LEGEND) {
        const auto& row = at[t.layer][t.value];
        if (row[0] != t.terrain || row[1] != t.pass)
            fail("tiles.tsv", "tile " + std::to_string(t.value) + " of set " + std::to_string(t.layer) +
                                  " (" + std::string(t.name) + ") must be terrain " +
                                  std::to_string(t.terrain) + ", pass " + std::to_string(t.pass) + ", not " +
                                  std::to_string(row[0]) + ", " + std::to_string(row[1]));
    }
    for (int layer = 0; layer < 2; ++layer)
        for (int v = 0; v < 256; ++v)
            if (at[layer][v][0] == tiles::T_COUNTER && !tiles::find(layer, v))
                fail("tiles.tsv", "tile " + std::to_string(v) + " of set " + std::to_string(layer) +
                                      " is a counter, but no counter is drawn there");
    // An empty upper cell must neither block nor be drawn over the characters.
    if (at[1][255][1] > 1) fail("tiles.tsv", "the empty upper tile 255 must have pass 0 or 1");
}

// Floors of generated dungeons: their layout fits the map, and an exit to a map has an arrival point
// that is walkable land there.
void checkFloors(const tiles::AttrTables& at) {
    for (size_t m = 0; m < Main::MAP_INF.size(); ++m) {
        if (!generated(m)) continue;
        for (int r : Main::MAP_INF[m][Main::MI_RND].ints()) {
            const Row& f = Main::INF_RND[r];
            std::string where = "floors.tsv row " + std::to_string(r);
            const Cell& d = f[Main::IR_DATA];
            if (d.size() < 10) fail(where, "IR_DATA needs at least 10 values");
            if (d[4] > -2) {
                if (d[2] < 3 || d[3] < 3 || d[2] > 128 || d[3] > 64)
                    fail(where, "a cave grid is 3-128 cells wide and 3-64 high");
                if (d[0] < 1 || d[1] < 1 || d[0] > d[2] - 2 || d[1] > d[3] - 2)
                    fail(where, "the start cell must lie inside the grid's border");
                if (d[4] < 1) fail(where, "a cave needs at least one walker step");
                if (d[5] < 0 || d[5] >= int(tiles::CAVE_SETS.size())) fail(where, "no such cave tile set");
            } else {
                if (d[0] < 3 || d[1] < 3 || d[0] > 16 || d[1] > 16)
                    fail(where, "a maze room's blocks are 3-16 tiles wide and high");
                if (d[2] < 1 || d[3] < 1 || d[2] > 128 || d[3] > 128)
                    fail(where, "a maze has 1-128 rooms across and down");
                // A way to the floor next door would be taken for a move to the next room.
                if (d[6] < 0 || d[7] < 0) fail(where, "a maze's ways back and on must be map numbers");
            }
            if (f[Main::IR_ITEM].size() > 31) fail(where, "a floor holds at most 31 boxes");
            if (d[9] >= 0 && Main::MAP_INF[m][Main::MI_BG] < 0)
                fail(where, "a boss needs a battle background (MI_BG) on maps.tsv row " + std::to_string(m));
            for (int k : {6, 7}) {
                if (d[k] < 0) continue;
                if (!stored(d[k]))
                    fail(where, "an exit leads to map " + std::to_string(d[k]) + ", not a stored map");
                const Cell& back = f[Main::IR_BACK];
                if (back.size() != 2) fail(where, "an exit to a map needs IR_BACK, the arrival point x, y");
                needLand(at, d[k], back[0], back[1], "the arrival point of " + where);
            }
        }
    }
}

// Every encounter area with steps has a group for each terrain where a step there can count: the
// tiles in its range without an upper tile that a walker or a ship can stand on. The first listed
// area that holds a step wins it, so an area whose every such tile an earlier one holds is never met.
void checkAreas(const tiles::AttrTables& at) {
    for (size_t m = 0; m < Main::MAP_INF.size(); ++m) {
        if (!stored(m)) continue;
        const Cell& areas = Main::MAP_INF[m][Main::MI_AREA];
        if (areas.isNull()) continue;
        tiles::MapGrid g = grid(m);
        std::vector<bool> held(static_cast<size_t>(g.w * g.h), false);
        for (int a : areas.ints()) {
            const Row& ar = Main::AREA_INF[static_cast<size_t>(a)];
            if (ar[Main::AI_HOSUU] <= 0 || ar[Main::AI_GROUP].isNull()) continue;
            int x0 = 0, y0 = 0, x1 = g.w - 1, y1 = g.h - 1;
            if (!ar[Main::AI_RANGE].isNull()) {
                const Cell& r = ar[Main::AI_RANGE];
                x0 = std::max(r[0], 0), y0 = std::max(r[1], 0), x1 = std::min(r[2], g.w - 1),
                y1 = std::min(r[3], g.h - 1);
            }
            std::set<int> tips;
            bool met = false;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    if (g.tile(1, x, y) != 255) continue;
                    int t = at[0][g.tile(0, x, y)][0];
                    if (!tiles::walkable(g, at, x, y) && t != tiles::T_WATER) continue;
                    tips.insert(t);
                    met |= !held[static_cast<size_t>(y * g.w + x)];
                    held[static_cast<size_t>(y * g.w + x)] = true;
                }
            if (!met)
                fail("areas.tsv row " + std::to_string(a),
                     "never met on " + mapFile(m) +
                         ": the areas listed before it hold every step of its range");
            for (int t : tips) {
                bool any = false;
                for (int gr : ar[Main::AI_GROUP].ints()) {
                    const Cell& gt = Main::GROUP_INF[static_cast<size_t>(gr)][Main::GI_TIP];
                    const auto& l = gt.ints();
                    any |= gt.isNull() || std::find(l.begin(), l.end(), t) != l.end();
                }
                if (!any)
                    fail(
                        "areas.tsv row " + std::to_string(a),
                        "no group for terrain class " + std::to_string(t) + " in its range on " + mapFile(m));
            }
        }
    }
}

}  // namespace

void validateMaps() {
    const tiles::AttrTables at = attrTables();
    if (Main::MAP_INF.size() <= size_t(tiles::LAST_NAMED_MAP))
        fail("maps.tsv", "needs rows up to map " + std::to_string(tiles::LAST_NAMED_MAP));
    for (size_t m = 0; m <= 5; ++m)
        if (!stored(m)) fail("maps.tsv row " + std::to_string(m), "maps 0-5 need a stored map");
    for (int m : tiles::NAMED_MAPS)
        if (!stored(m) && !generated(m))
            fail("maps.tsv row " + std::to_string(m), "a map the rules name needs a stored map or floors");
    checkTilesInLegend();
    checkAttributes(at);
    {
        tiles::MapGrid w = grid(Main::NO_FIELD_ALL);
        if (w.w < 32 || w.h < 32) fail(mapFile(0), "the world needs at least 32 x 32 tiles");
    }
    for (const tiles::Place& p : tiles::FIXED_PLACES) needLand(at, p.map, p.x, p.y, std::string(p.what));
    {
        // The new-game warp point is also where a boxed-in party is sent: it must not box it in.
        const tiles::Place& p = tiles::FIXED_PLACES[0];
        tiles::MapGrid g = grid(p.map);
        bool open = false;
        for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
            int x = p.x + dx, y = p.y + dy;
            if (g.loop) x = (x + g.w) % g.w, y = (y + g.h) % g.h;
            open = open || (!g.outside(x, y) && tiles::walkable(g, at, x, y));
        }
        if (!open)
            fail(mapFile(p.map),
                 "tile " + pos(p.x, p.y) + " (" + std::string(p.what) + ") needs a walkable neighbour");
    }
    {
        const tiles::Place& p = tiles::SHIP_PLACE;
        if (!tiles::sailable(grid(p.map), at, p.x, p.y, {tiles::SHIP_TERRAIN}))
            fail(mapFile(p.map), "tile " + pos(p.x, p.y) + " (" + std::string(p.what) + ") must be open sea");
    }
    for (int m : tiles::WARP_NAME_MAPS)
        if (!stored(m)) fail("maps.tsv row " + std::to_string(m), "a warp point is named after this map");
    checkFloors(at);
    checkAreas(at);
}

}  // namespace orv::mkdata
