// Generated dungeon floors: which generator a floor row asks for, the floor values 151 and 153, and
// the random-walk cave (two walkers carve a grid of cells, which is then turned into tiles).
#include <algorithm>
#include <string>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "Random.h"
#include "scene/SceneField.h"

namespace orv {

namespace {

void trace(const std::string& where, const std::string& text) {
    Main::log("<SceneField#" + where + "> " + text);
}

// v held to lo..hi, with a trace line naming what was held.
int clampTraced(int v, int lo, int hi, const std::string& where, const char* what) {
    // lo must not exceed hi, or std::clamp is undefined. With 1..128, a value of 200 comes back as
    // 128 and is traced.
    const int c = std::clamp(v, lo, hi);
    if (c != v) trace(where, std::string(what) + " " + std::to_string(v) + " held to " + std::to_string(c));
    return c;
}

// Null both when the row is too short and when the cell is no list. Otherwise the pointer leads
// into the row itself, so it must not outlive the row.
const std::vector<int>* listOrNull(const Row& r, int col) {
    if (static_cast<size_t>(col) >= r.size() || r[static_cast<size_t>(col)].type() != Cell::Type::List)
        return nullptr;
    return &r[static_cast<size_t>(col)].ints();
}

}  // namespace

SceneField::FloorBuild::FloorBuild(Map& m) {
    // The events of the floor before go; their scripts stay one build longer (one may be running).
    m.stopAllEvent();
    // The assignment destroys the scripts of two builds ago, and clear() makes sure the moved-from
    // list is empty before new scripts are added to it.
    srtsRndOld = std::move(srtsRnd);
    srtsRnd.clear();
    mapRnd = &m;
    posRndPrev.reset();
    posRndNext.reset();
    posRndItms.clear();
}

// Runs on a throw as well, so a failed build does not leave mapRnd pointing at its map.
SceneField::FloorBuild::~FloorBuild() {
    mapRnd = nullptr;
}

void SceneField::takeFloorLayers(Map& m) {
    m.initOld(maprand0, maprand1, Main::getBitmapData(1), Main::getBitmapData(0), Main::getBitmapData(2),
              Main::masinf[0], Main::masinf[1], false);
}

// next of 0 or more names a map. Otherwise only a floor below counts: with 3 floors, floors 0 and
// 1 have one and floor 2 has none.
bool SceneField::hasWayOn(int next, int suuFloor) {
    return next >= 0 || Main::getVal(VAL_FLOOR) < suuFloor - 1;
}

// Picks the floor row by value 151, reads its parameters and hands them to the maze or the cave.
// Both branches keep the same order: carve, place, give the layers to the map, then start the
// events.
void SceneField::makeRndFloor(Map& m, int noMap, int prevMap, int muki) {
    const Row& mi = at(Main::MAP_INF, noMap, "map");
    const std::vector<int>* floors = listOrNull(mi, Main::MI_RND);
    if (!floors || floors->empty())
        throw GameError("map " + std::to_string(noMap) + " has no generated floors");
    isRnd = true;
    const int suuFloor = static_cast<int>(floors->size());
    suuFloorRnd = suuFloor;
    // The value indexes the floor list just below, so one outside it falls back to the first
    // floor.
    if (Main::getVal(VAL_FLOOR) < 0 || Main::getVal(VAL_FLOOR) >= suuFloor) Main::setVal(VAL_FLOOR, 0);
    const int noRow = (*floors)[static_cast<size_t>(Main::getVal(VAL_FLOOR))];
    const Row& row = at(Main::INF_RND, noRow, "generated floor");
    const std::vector<int>* dat = listOrNull(row, Main::IR_DATA);
    // A short parameter list reads 0 for the layout and "none" for the ways, gate and boss.
    auto d = [&](size_t k) { return dat && k < dat->size() ? (*dat)[k] : (k >= 6 ? -1 : 0); };
    if (!dat || dat->size() < 10)
        trace("makeRndFloor", "floor row " + std::to_string(noRow) + " has " +
                                  std::to_string(dat ? dat->size() : 0) + " parameters, not 10");
    const std::vector<int>* itms = listOrNull(row, Main::IR_ITEM);
    const std::vector<int>* backs = listOrNull(row, Main::IR_BACK);
    if (backs && backs->size() != 2) {
        trace("makeRndFloor",
              "floor row " + std::to_string(noRow) + ": IR_BACK is not x, y; taken as absent");
        backs = nullptr;
    }
    // Built only after the floor list and row are looked up, so the throw for a map without
    // generated floors leaves the old floor's events running. It must come before carving and
    // placement, because it clears the positions they leave behind.
    const FloorBuild build(m);
    const auto tables = [&] { takeFloorLayers(m); };

    // The fifth parameter doubles as the switch: -2 gives a maze of kind 0, -3 one of kind 1,
    // while larger values are the cave's walker steps.
    if (d(4) <= -2) {
        const int w = clampTraced(d(2), 1, 128, "makeRndFloor", "rooms across");
        const int h = clampTraced(d(3), 1, 128, "makeRndFloor", "rooms down");
        const int nw = clampTraced(d(0), 3, 16, "makeRndFloor", "room block width");
        const int nh = clampTraced(d(1), 3, 16, "makeRndFloor", "room block height");
        const int kind = -d(4) - 2;
        for (int k : {6, 7})
            if (d(k) < 0)
                trace("makeRndFloor", "maze row " + std::to_string(noRow) +
                                          ": a way to the floor next to it leads to the room in the facing");
        // A maze of another shape (another row of the same map) is carved anew as well.
        const bool same = prevMap == noMap && madeRndMap2 && rndMazeW == w && rndMazeH == h &&
                          wRndMap2 == nw && hRndMap2 == nh;
        if (!same) {
            // A new maze is entered at room (0, 0) with facing -1, meaning no room move led here.
            makeRandomMap2(0, 0, w, h, d(5), nw, nh, kind);
            intoRandomMap2(0, 0, -1, kind);
        } else if (muki < 0 || muki > 3) {
            trace("makeRndFloor", "facing " + std::to_string(muki) + ": the room stays");
            intoRandomMap2(xRndMap2, yRndMap2, -1, kind);
        } else {
            // Rooms lie on even coordinates, so a neighbour is two away. In a maze 3 rooms wide x
            // is 0, 2 or 4; moving right from 4 gives 6, past the limit 2 * 3 - 2, and is refused.
            int x = xRndMap2 + 2 * Game::DIR[static_cast<size_t>(muki)][0];
            int y = yRndMap2 + 2 * Game::DIR[static_cast<size_t>(muki)][1];
            if (x < 0 || y < 0 || x > 2 * rndMazeW - 2 || y > 2 * rndMazeH - 2) {
                trace("makeRndFloor", "a room move to (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") leaves the maze: the room stays");
                x = xRndMap2;
                y = yRndMap2;
            }
            intoRandomMap2(x, y, muki, kind);
        }
        makeRandomEve2(d(6), d(7), d(8), d(9), itms, backs);
        tables();
        startRandomEve(d(6), d(7), d(8), d(9), backs);
        startRandomEveItem(itms);
        startRandomEve2();
        return;
    }

    // During a build on the same map, value 153 still holds the floor recorded by the cave build
    // before: 2 while floor 3 is being built. Coming from another map there is no such floor, so
    // it starts at 0.
    if (prevMap != noMap) Main::setVal(VAL_FLOOR_LAST, 0);
    // At least 3, because the walkers are held to 1..w - 2 and need one open column inside the
    // rock border; the height follows the same rule.
    const int w = clampTraced(d(2), 3, 128, "makeRndFloor", "grid width");
    const int h = clampTraced(d(3), 3, 64, "makeRndFloor", "grid height");
    const int x0 = clampTraced(d(0), 1, w - 2, "makeRndFloor", "start cell x");
    const int y0 = clampTraced(d(1), 1, h - 2, "makeRndFloor", "start cell y");
    // The walk loops once per step, so the upper bound also limits how long a build can take.
    const int suu = clampTraced(d(4), 1, 1 << 24, "makeRndFloor", "walker steps");
    const int type = clampTraced(d(5), 0, 5, "makeRndFloor", "tile set");
    makeRandomMap(x0, y0, w, h, suu, type);
    int suuItem = itms ? static_cast<int>(itms->size()) : 0;
    // Integer division rounds down: 7 listed boxes become 3 when the mode is above 0.
    if (Main::getVal(VAL_DUNG_MODE) > 0) suuItem /= 2;
    suuItem = clampTraced(suuItem, 0, MAX_RND_ITEM, "makeRndFloor", "boxes");
    makeRandomEve(d(6), d(7), d(8), d(9), suuItem, suuFloor, noMap);
    tables();
    startRandomEve(d(6), d(7), d(8), d(9), backs);
    startRandomEveItem(itms);
    // Written last, since until here it must still name the floor before.
    Main::setVal(VAL_FLOOR_LAST, Main::getVal(VAL_FLOOR));
}

// A cell is 2 tiles wide and 4 high, so start cell (3, 2) puts the player on tile (6, 10), below
// the two rows a wall may take. RND_WALL has three pieces a set, hence 3 * type: set 2 starts at
// index 6.
void SceneField::makeRandomMap(int x0, int y0, int w, int h, int suu, int type) {
    ixCeil = ixFloor = ixWorp = type;
    ixWall = 3 * type;
    Main::nowPosX = 2 * x0 + POS_EVE_OFS0[0];
    Main::nowPosY = 4 * y0 + POS_EVE_OFS0[1];
    makeRnd(x0, y0, w, h, suu);
    make3D(w, h);
}

// Two walkers open the cells they stand on. The second keeps its course until a new one is drawn;
// the first strays one cell at a time and is called back to the second whenever that one has no
// course. Cells where the first breaks new ground or the second turns back are noted as rooms.
// Needs w and h of at least 3 and a start inside the border.
void SceneField::makeRnd(int x0, int y0, int w, int h, int suu) {
    rndW = w;
    aryRnd.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), 0));
    aryRoom.clear();
    int ax = x0, ay = y0, bx = x0, by = y0;
    int aLast = 0, aBar = -1, bCourse = -1;
    bool aMark = false;
    auto cellAt = [&](int x, int y) -> int& {
        return aryRnd[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    for (int n = 0; n < suu; ++n) {
        // One room at most per stray: aMark stays set until the first walker is called back. aBar
        // is the direction whose step does not count for a room, drawn anew at each call back.
        if (!aMark && aLast != aBar && cellAt(ax, ay) == 0) {
            aryRoom.push_back(ay * w + ax);
            aMark = true;
        }
        cellAt(ax, ay) = 1;
        cellAt(bx, by) = 1;
        const int prev = bCourse;
        // 0 to 3 moves the first walker; 4 leaves it standing and draws the second walker's course
        // instead, where 4 again means halt.
        aLast = Game::getRandomPlus(5);
        if (aLast < 4) {
            ax += Game::DIR[static_cast<size_t>(aLast)][0];
            ay += Game::DIR[static_cast<size_t>(aLast)][1];
        } else {
            bCourse = Game::getRandomPlus(5);
        }
        if (bCourse >= 0 && bCourse < 4) {
            bx += Game::DIR[static_cast<size_t>(bCourse)][0];
            by += Game::DIR[static_cast<size_t>(bCourse)][1];
        } else {
            ax = bx;
            ay = by;
            aMark = false;
            aBar = Game::getRandomPlus(4);
        }
        // Keeps the outermost cells rock, which make3D relies on when it looks at neighbours
        // without a bounds check.
        ax = std::clamp(ax, 1, w - 2);
        ay = std::clamp(ay, 1, h - 2);
        // The second walker bounces off the border: walking left (3) it is set back to column 1
        // with course 1, right. That is a reversal, so the test below notes the spot as a room.
        if (bx < 1) bx = 1, bCourse = 1;
        if (bx > w - 2) bx = w - 2, bCourse = 3;
        if (by < 1) by = 1, bCourse = 2;
        if (by > h - 2) by = h - 2, bCourse = 0;
        // The opposite of "halted" (4) is down and that of "no course yet" (-1) right.
        if (bCourse >= 0 && bCourse < 4 && bCourse == Game::getMukiHantai(prev))
            aryRoom.push_back(by * w + bx);
    }
    if (aryRoom.empty()) return;
    // The first entry is the start cell: at step 0 aLast 0 differs from aBar -1 and the cell is
    // still rock, so it was recorded. The player stands there.
    aryRoom.erase(aryRoom.begin());
    // Each cell is kept once, so two draws from the list cannot give the same place. Only a room
    // noted in the very last step can still be unopened, as the next step would have opened it.
    std::vector<int> once;
    std::vector<bool> listed(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    for (int v : aryRoom) {
        // A room recorded on a cell the walkers never opened would put stairs or a box into rock.
        if (aryRnd[static_cast<size_t>(v / w)][static_cast<size_t>(v % w)] == 0) continue;
        if (listed[static_cast<size_t>(v)]) continue;
        listed[static_cast<size_t>(v)] = true;
        once.push_back(v);
    }
    // Shuffled because getPosRoom takes from the end; otherwise the rooms noted last would be used
    // first.
    aryRoom = Game::shuffle(once);
}

void SceneField::make3D(int w, int h) {
    Main::log("<SceneField#make3D> " + std::to_string(w) + " x " + std::to_string(h) + " cells");
    const size_t tw = 2 * static_cast<size_t>(w), th = 4 * static_cast<size_t>(h);
    maprand0.assign(th, std::vector<int>(tw, 0));
    maprand1.assign(th, std::vector<int>(tw, 255));
    plat::UniformRandom& u = plat::uniformRandom();
    auto rock = [&](int cx, int cy) { return aryRnd[static_cast<size_t>(cy)][static_cast<size_t>(cx)] == 0; };
    // Only floor tiles draw a random number, rock takes none.
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx)
            for (int ty = 4 * cy; ty < 4 * cy + 4; ++ty)
                for (int tx = 2 * cx; tx < 2 * cx + 2; ++tx)
                    maprand0[static_cast<size_t>(ty)][static_cast<size_t>(tx)] =
                        rock(cx, cy)     ? RND_CEIL[static_cast<size_t>(ixCeil)]
                        : u.next() < 0.5 ? RND_FLOOR[static_cast<size_t>(ixFloor)]
                                         : RND_FLOOR2[static_cast<size_t>(ixFloor)];
    // The border cells stay rock, so every open cell has cells above and beside it.
    for (int cy = 1; cy < h; ++cy)
        for (int cx = 1; cx < w - 1; ++cx) {
            // A wall face belongs on an open cell with rock directly above; it covers the upper
            // two of the cell's four tile rows.
            if (rock(cx, cy) || !rock(cx, cy - 1)) continue;
            // The middle piece continues the face where the rock goes on diagonally, an end piece
            // closes it. In set 0, rock up left and open up right give 51 and 53, with 67 and 69
            // below them.
            const int left = RND_WALL[static_cast<size_t>(ixWall + (rock(cx - 1, cy - 1) ? 1 : 0))];
            const int right = RND_WALL[static_cast<size_t>(ixWall + (rock(cx + 1, cy - 1) ? 1 : 2))];
            const size_t y = 4 * static_cast<size_t>(cy), x = 2 * static_cast<size_t>(cx);
            maprand0[y][x] = left;
            maprand0[y + 1][x] = left + 16;
            maprand0[y][x + 1] = right;
            maprand0[y + 1][x + 1] = right + 16;
        }
}

// Takes the room off the list, so each call uses up one; none is left once it is empty. With rndW
// 20, cell 45 is column 5, row 2, and offset (1, 2) gives tile (11, 10).
std::optional<SceneField::Pos> SceneField::getPosRoom(int ofsx, int ofsy) {
    if (aryRoom.empty() || rndW <= 0) return std::nullopt;
    const int v = aryRoom.back();
    aryRoom.pop_back();
    return Pos{2 * (v % rndW) + ofsx, 4 * (v / rndW) + ofsy};
}

}  // namespace orv
