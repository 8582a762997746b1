// Room maze floors: a maze of rooms carved by backtracking, shown one room at a time as a map of
// 3 x 3 blocks whose side blocks open where a passage leaves the room.
#include <algorithm>
#include <string>
#include <vector>

#include "Game.h"
#include "Main.h"
#include "Random.h"
#include "scene/SceneField.h"

namespace orv {

namespace {

// Each look has two floor tiles that make3D2sub mixes. otherFreeTile lists all four, so a new
// floor tile must be added there as well.
constexpr int TIP_VOID = 255, TIP_VOID_OVER = 186, FLOOR0 = 208, FLOOR0B = 10;
constexpr int ROCK = 14, FLOOR1 = 211, FLOOR1B = 212;
// Upper halves of a wall face; the lower half of each lies 16 further on, 114 with 130.
constexpr int WALL_L = 114, WALL_M = 115, WALL_R = 116;

bool uniformBelow(double p) {
    return plat::uniformRandom().next() < p;
}

}  // namespace

// Here w and h count rooms, nw and nh the tiles of one block. Rooms sit on even grid cells with
// passages between them, so 4 x 3 rooms make a 7 x 5 grid with the goal at (6, 4). The start must
// be an even cell too. The goal is set before makeRnd2, which reads it.
void SceneField::makeRandomMap2(int x0, int y0, int w, int h, int /*type*/, int nw, int nh, int /*kind*/) {
    wRndMap2 = nw;
    hRndMap2 = nh;
    wRndMap2b = 3 * nw;
    hRndMap2b = 3 * nh;
    rndMazeW = w;
    rndMazeH = h;
    startPosRndMap2 = {x0, y0};
    goalPosRndMap2 = {2 * w - 2, 2 * h - 2};
    makeRnd2(x0, y0, 2 * w - 1, 2 * h - 1);
    xRndMap2 = x0;
    yRndMap2 = y0;
    madeRndMap2 = true;
}

// Carves by walking two cells at a time in shuffled directions and stepping back when stuck. No
// stack is needed: each room holds the direction it was entered by, and -1 marks cells not yet
// carved.
void SceneField::makeRnd2(int x0, int y0, int w, int h) {
    rndW = w;
    aryRnd.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), -1));
    auto cellAt = [&](int x, int y) -> int& {
        return aryRnd[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    cellAt(x0, y0) = 1;
    std::vector<int> order{0, 1, 2, 3}, dead, other;
    int cx = x0, cy = y0;
    bool backing = false;
    // Enough for one carve and one step back per room, plus the last look at the start: a 7 x 5
    // grid has 12 rooms and gets 8 * 6 / 2 - 1 = 23 rounds.
    const int reps = (w + 1) * (h + 1) / 2 - 1;
    const auto isGoal = [&] { return cx == goalPosRndMap2[0] && cy == goalPosRndMap2[1]; };
    suuRepRnd2 = 0;
    for (int n = 0; n < reps; ++n) {
        ++suuRepRnd2;
        order = Game::shuffle(order);
        bool taken = false;
        for (int d : order) {
            const int dx = Game::DIR[static_cast<size_t>(d)][0], dy = Game::DIR[static_cast<size_t>(d)][1];
            const int tx = cx + 2 * dx, ty = cy + 2 * dy;
            // The target is tested two cells ahead, so the passage cell between is inside the grid
            // too.
            if (tx < 0 || ty < 0 || tx >= w || ty >= h || cellAt(tx, ty) >= 0) continue;
            cellAt(tx, ty) = d;
            cellAt(cx + dx, cy + dy) = 1;
            cx = tx;
            cy = ty;
            backing = false;
            taken = true;
            break;
        }
        if (taken) {
            // Stored as one number that getPosRoom2 takes apart: with w 7, cell (4, 2) becomes 18,
            // and 18 % 7 = 4, 18 / 7 = 2.
            if (!isGoal()) other.push_back(cy * w + cx);
            continue;
        }
        // Back at the start with no way left, the maze is complete. The start's own mark is no
        // entry direction, so the loop must end before the step back reads it.
        if (cx == x0 && cy == y0) break;
        // Only the first step of a retreat marks a dead end; rooms passed on the way back are not
        // noted again. The goal is kept out of both lists, and the start is not put in either.
        if (!backing) {
            backing = true;
            if (!isGoal()) dead.push_back(cy * w + cx);
        }
        const int back = Game::getMukiHantai(cellAt(cx, cy));
        cx += 2 * Game::DIR[static_cast<size_t>(back)][0];
        cy += 2 * Game::DIR[static_cast<size_t>(back)][1];
    }
    // Dead ends lead the list, so the first boxes go to them before any room along the way.
    aryRoom = Game::shuffle(dead);
    for (int v : Game::shuffle(other)) aryRoom.push_back(v);
    // Entry directions are of no more use, and from here on 1 means open and 0 solid, as
    // intoRandomMap2 tests it.
    for (auto& r : aryRnd)
        for (int& c : r) c = c < 0 ? 0 : 1;
}

// Enters room (x0, y0) from the side opposite the facing: facing up (0), the party appears at the
// bottom. It stands one tile in from the edge, because the edge tiles of an open side carry warp
// events. startControl later uses up the position.
void SceneField::intoRandomMap2(int x0, int y0, int muki, int kind) {
    xRndMap2 = x0;
    yRndMap2 = y0;
    const int w = wRndMap2b, h = hRndMap2b;
    switch (muki) {
        case 0:
            Main::nowPosX = w / 2, Main::nowPosY = h - 2;
            break;
        case 1:
            Main::nowPosX = 1, Main::nowPosY = h / 2;
            break;
        case 2:
            Main::nowPosX = w / 2, Main::nowPosY = 1;
            break;
        case 3:
            Main::nowPosX = w - 2, Main::nowPosY = h / 2;
            break;
        default:
            Main::nowPosX = w / 2, Main::nowPosY = h / 2;
            break;
    }
    auto open = [&](int x, int y) { return aryRnd[static_cast<size_t>(y)][static_cast<size_t>(x)] == 1; };
    // The range test comes before the grid is read. With 4 rooms across, the last stands at x 6,
    // so only rooms up to x 4 can open to the right.
    cnctUp = y0 >= 2 && open(x0, y0 - 1);
    cnctRight = x0 <= 2 * rndMazeW - 4 && open(x0 + 1, y0);
    cnctDown = y0 <= 2 * rndMazeH - 4 && open(x0, y0 + 1);
    cnctLeft = x0 >= 2 && open(x0 - 1, y0);
    if (kind == 1)
        make3D3();
    else
        make3D2();
}

// Fills a rectangle with an even random mix of tip and tip2, or with tip alone when it equals the
// closed tile tip3. Parts outside the map are cut off, and a size of zero or less draws nothing.
void SceneField::make3D2sub(int x0, int y0, int w, int h, int tip, int tip2, int tip3) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (x < 0 || y < 0 || x >= wRndMap2b || y >= hRndMap2b) continue;
            maprand0[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                tip != tip3 && uniformBelow(0.5) ? tip2 : tip;
        }
}

// Roughens the outline after the blocks are drawn: open sides spread into the corner blocks,
// closed sides get a bulge of floor next to the centre.
void SceneField::make3D2sub2(int tip0, int tip1, int tip2) {
    const int nw = wRndMap2, nh = hRndMap2;
    auto fill = [&](int x, int y, int w, int h) { make3D2sub(x, y, w, h, tip0, tip1, tip2); };
    // len grows by 0 (chance 0.3) or 1; on a closed side it shrinks past half the side's length.
    auto grow = [](int& len, bool isOpen, int j, int half) {
        if (uniformBelow(0.3)) return;
        // With a half of 3, the strips at j 0 and 2 may grow and the one at 4 may shrink. A length
        // that falls below zero just leaves that strip out.
        len += isOpen || j < half ? 1 : -1;
    };
    // Two passes of an open side, each with its own counter; rect(j, len) gives x, y, w, h.
    auto openPass = [&](int bound, auto rect) {
        int len = 0;
        // Starting at 1 leaves the map's outermost row or column untouched, so the opening there
        // stays as wide as the line of warp events from startRandomEve2.
        for (int j = 1; j < bound; j += 2) {
            grow(len, true, j, 0);
            auto [x, y, w, h] = rect(j, len);
            fill(x, y, w, h);
        }
    };
    auto openSide = [&](int bound, auto rectA, auto rectB) {
        openPass(bound, rectA);
        openPass(bound, rectB);
    };
    auto closedSide = [&](int bound, int half, auto rect) {
        int len = 0;
        for (int j = 0; j < bound; j += 2) {
            grow(len, false, j, half);
            auto [x, y, w, h] = rect(j, len);
            fill(x, y, w, h);
        }
    };
    using R = std::array<int, 4>;
    // The first rectangle widens the passage to the right, the second to the left; the other sides
    // mirror this.
    if (cnctUp)
        openSide(
            nh,
            [&](int j, int len) {
                return R{2 * nw, j, len, 2};
            },
            [&](int j, int len) {
                return R{nw - len, j, len, 2};
            });
    else
        closedSide(nw - 1, nw / 2, [&](int j, int len) {
            // Strips are 2 wide, the last one 3: with nw 7, j runs 0, 2, 4, and the strip at 4
            // covers tiles 4 to 6.
            return R{nw + j, nh - len, j >= nw - 3 ? 3 : 2, len};
        });
    if (cnctRight)
        openSide(
            nw,
            [&](int j, int len) {
                return R{3 * nw - 2 - j, nh - len, 2, len};
            },
            [&](int j, int len) {
                return R{3 * nw - 2 - j, 2 * nh, 2, len};
            });
    else
        closedSide(nh - 1, nh / 2, [&](int j, int len) {
            return R{2 * nw, nh + j, len, j >= nh - 3 ? 3 : 2};
        });
    if (cnctDown)
        openSide(
            nh,
            [&](int j, int len) {
                return R{2 * nw, 3 * nh - 2 - j, len, 2};
            },
            [&](int j, int len) {
                return R{nw - len, 3 * nh - 2 - j, len, 2};
            });
    else
        closedSide(nw - 1, nw / 2, [&](int j, int len) {
            return R{nw + j, 2 * nh, j >= nw - 3 ? 3 : 2, len};
        });
    if (cnctLeft)
        openSide(
            nw,
            [&](int j, int len) {
                return R{j, nh - len, 2, len};
            },
            [&](int j, int len) {
                return R{j, 2 * nh, 2, len};
            });
    else
        closedSide(nh - 1, nh / 2, [&](int j, int len) {
            return R{nw - len, nh + j, len, j >= nh - 3 ? 3 : 2};
        });
}

namespace {

// The nine blocks, row by row: corners closed, sides open by their passage, the centre floor; then
// the jagged fills.
void drawBlocks(int floor, int floor2, int closed) {
    const int nw = SceneField::wRndMap2, nh = SceneField::hRndMap2;
    const bool side[3][3] = {{false, SceneField::cnctUp, false},
                             {SceneField::cnctLeft, true, SceneField::cnctRight},
                             {false, SceneField::cnctDown, false}};
    for (int by = 0; by < 3; ++by)
        for (int bx = 0; bx < 3; ++bx) {
            const bool fl = side[by][bx];
            // A closed block passes the closed tile for all three, which makes make3D2sub fill it
            // evenly.
            SceneField::make3D2sub(bx * nw, by * nh, nw, nh, fl ? floor : closed, fl ? floor2 : closed,
                                   closed);
        }
    SceneField::make3D2sub2(floor, floor2, closed);
}

}  // namespace

void SceneField::make3D2() {
    const int w = wRndMap2b, h = hRndMap2b;
    maprand0.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), TIP_VOID));
    maprand1.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), 255));
    drawBlocks(FLOOR0, FLOOR0B, TIP_VOID);
    // A neighbour outside the map does not count as void, so no edge is drawn along the map's
    // border.
    auto isVoid = [&](int x, int y, int d) {
        x += Game::DIR8[static_cast<size_t>(d)][0];
        y += Game::DIR8[static_cast<size_t>(d)][1];
        return x >= 0 && y >= 0 && x < w && y < h &&
               maprand0[static_cast<size_t>(y)][static_cast<size_t>(x)] == TIP_VOID;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& over = maprand1[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (maprand0[static_cast<size_t>(y)][static_cast<size_t>(x)] == TIP_VOID) {
                over = TIP_VOID_OVER;
                continue;
            }
            // The first entry whose directions are all void wins, so one with more directions has
            // to stand before those that ask for only some of them.
            for (const EdgeTip& e : RND_MAP2_TIP1) {
                bool all = true;
                for (int k = 0; k < e.suu; ++k) all = all && isVoid(x, y, e.dirs[static_cast<size_t>(k)]);
                if (all) {
                    over = e.tip;
                    break;
                }
            }
        }
}

void SceneField::make3D3() {
    const int w = wRndMap2b, h = hRndMap2b;
    maprand0.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), ROCK));
    maprand1.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), 255));
    drawBlocks(FLOOR1, FLOOR1B, ROCK);
    auto t = [&](int x, int y) -> int& { return maprand0[static_cast<size_t>(y)][static_cast<size_t>(x)]; };
    // Row by row, each tile seeing the changes already made: a floor's lowest row turns to rock and its
    // top row becomes the lower half of a wall face.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (t(x, y) == ROCK) continue;
            // Tested before the wall face, so a strip of floor just one tile high turns wholly to
            // rock.
            if (y + 1 < h && t(x, y + 1) == ROCK) {
                t(x, y) = ROCK;
            } else if (y > 0 && t(x, y - 1) == ROCK) {
                // The tile up and to the left was settled when the column before was done. Floor
                // or a right end there starts a new face with WALL_L; a left or middle piece
                // continues it, ending in WALL_R where floor follows on the right.
                const int al = x > 0 ? t(x - 1, y - 1) : ROCK;
                const int piece = x > 0 && al != ROCK && al != WALL_L && al != WALL_M ? WALL_L
                                  : x + 1 < w && t(x + 1, y - 1) != ROCK              ? WALL_R
                                                                                      : WALL_M;
                t(x, y - 1) = piece;
                // The lower half is neither rock nor floor, so the row below does not start
                // another face and otherFreeTile does not pick it.
                t(x, y) = piece + 16;
            }
        }
}

// Floods outward from the given tile over its four neighbours, so the result can be reached on
// foot from there and is not that tile itself. It reads the finished layers, so the room must be
// drawn first.
std::optional<SceneField::Pos> SceneField::otherFreeTile(const Pos& from) {
    const int w = wRndMap2b, h = hRndMap2b;
    auto floor = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const int t = maprand0[static_cast<size_t>(y)][static_cast<size_t>(x)];
        return t == FLOOR0 || t == FLOOR0B || t == FLOOR1 || t == FLOOR1B;
    };
    std::vector<std::vector<bool>> seen(static_cast<size_t>(h),
                                        std::vector<bool>(static_cast<size_t>(w), false));
    std::vector<Pos> todo{from}, plain, edged;
    seen[static_cast<size_t>(from[1])][static_cast<size_t>(from[0])] = true;
    // Walked by index, since the list grows inside the loop and iterators would not survive that.
    for (size_t i = 0; i < todo.size(); ++i)
        for (const auto& d : Game::DIR) {
            const int x = todo[i][0] + d[0], y = todo[i][1] + d[1];
            if (!floor(x, y) || seen[static_cast<size_t>(y)][static_cast<size_t>(x)]) continue;
            seen[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
            todo.push_back({x, y});
            (maprand1[static_cast<size_t>(y)][static_cast<size_t>(x)] == 255 ? plain : edged)
                .push_back({x, y});
        }
    // A tile with a void edge drawn over it only when the room has no plain one.
    const std::vector<Pos>& found = plain.empty() ? edged : plain;
    // Nothing reachable is left to the caller, which logs it and keeps the shared tile.
    if (found.empty()) return std::nullopt;
    const int n = static_cast<int>(found.size());
    const int k = std::clamp(static_cast<int>(plat::uniformRandom().next() * n), 0, n - 1);
    return found[static_cast<size_t>(k)];
}

// Turns place ix of the list made by makeRnd2 back into a grid cell. Past the end of the list
// there is no room, and makeRandomEve2 stops placing boxes.
std::optional<SceneField::Pos> SceneField::getPosRoom2(int ix) {
    if (ix < 0 || static_cast<size_t>(ix) >= aryRoom.size() || rndW <= 0) return std::nullopt;
    const int v = aryRoom[static_cast<size_t>(ix)];
    return Pos{v % rndW, v / rndW};
}

}  // namespace orv
