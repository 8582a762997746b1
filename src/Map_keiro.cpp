// Walking by touch on the map's side: the touch marker, the tile under a point, the target marker,
// and the two route searches (the tiles on screen on loop maps, the whole map elsewhere).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "task/TaskTouch.h"

namespace orv {

namespace {

constexpr int DX[4]{0, 1, 0, -1};
constexpr int DY[4]{-1, 0, 1, 0};
constexpr int UNSEEN = -1;
constexpr int BLOCKED = -2;
// Open whatever its tile: the start, the target and the counters in front of a person.
constexpr int OPENED = -3;

int wrapOnce(int v, int n) {
    if (v < 0) return v + n;
    if (v >= n) return v - n;
    return v;
}

}  // namespace

// ---- Touch marker and points -----------------------------------------------------------------

void Map::showTouch(int px, int py) {
    if (!sprTouch) {
        sprTouch = std::make_unique<LayerImg>();
        sprTouch->init(0, 0, MAS_SIZE, MAS_SIZE);
        sprTouch->setImgSrc(Main::getBitmapData(38));
        sprTouch->setCol(0, 0, 0, -160);
        sprTouch->setRepeat(true);
    }
    if (!sprTouch->isChild()) layerMap->addChild(sprTouch.get(), PRIO_TOUCH);
    sprTouch->setPos(px2mx(px), py2my(py));
}

void Map::hideTouch() {
    if (sprTouch && sprTouch->isChild()) sprTouch->delChild();
}

int Map::px2mx(int px) const {
    return getScrPxFromMapPos(getViewX() + floorDiv(px, MAS_SIZE) * MAS_SIZE);
}

int Map::py2my(int py) const {
    return getScrPyFromMapPos(getViewY() + floorDiv(py, MAS_SIZE) * MAS_SIZE);
}

int Map::p2mx(int px) const {
    const int x = floorDiv(getViewX() + px, MAS_SIZE);
    return loop ? wrapOnce(x, mapWidth) : x;
}

int Map::p2my(int py) const {
    const int y = floorDiv(getViewY() + py, MAS_SIZE);
    return loop ? wrapOnce(y, mapHeight) : y;
}

// ---- Target marker ---------------------------------------------------------------------------

void Map::startKeiro(int mx, int my) {
    if (!taskKeiro)
        taskKeiro = std::make_unique<TaskTouch>(this, mx, my);
    else
        taskKeiro->setPos(mx, my);
    if (!taskKeiro->isAlive()) taskKeiro->start();
    taskKeiro->startKeiro();
}

void Map::completeKeiro() {
    if (taskKeiro && taskKeiro->isAlive()) taskKeiro->startComp();
}

void Map::cancelKeiro() {
    if (taskKeiro && taskKeiro->isAlive()) taskKeiro->startCancel();
}

void Map::ngKeiro() {
    if (taskKeiro) taskKeiro->startNG();
}

void Map::hideKeiro() {
    if (taskKeiro && taskKeiro->isAlive()) taskKeiro->stop();
}

// ---- Route searches --------------------------------------------------------------------------

bool Map::isTooreruKeiro(int mx, int my) const {
    if (isBirdKeiro) return isTooreruGeoUnder(mx, my, std::span<const int>{});
    if (isShipKeiro) return isTooreruGeo(mx, my, tipsKeiro);
    return isTooreru(mx, my);
}

void Map::initKeiro(int w, int h, bool isShip, bool isBird, std::span<const int> shipTips) {
    isShipKeiro = isShip;
    isBirdKeiro = isBird;
    tipsKeiro = shipTips;
    distW = w;
    distH = h;
    dists.assign(static_cast<size_t>(w) * h, UNSEEN);
    limitKeiro = LIMIT_KEIRO;
    chrsKeiro.clear();
    if (chrTiles) chrTiles(2, chrsKeiro);
}

// Breadth first, so the target is met at its fewest steps: every cell nearer than the target then
// holds its fewest-steps distance, which is all the backtrack reads. lazy: an unseen cell's tile is
// tested when the cell is first reached (grid cells are map tiles), so only the cells within the
// route's reach are tested.
void Map::makeKeiro(int sx, int sy, int tx, int ty, bool lazy) {
    queKeiro.clear();
    dist(sx, sy) = 0;
    if (sx == tx && sy == ty) return;
    queKeiro.push_back(sy * distW + sx);
    for (size_t head = 0; head < queKeiro.size(); ++head) {
        const int c = queKeiro[head];
        const int x = c % distW, y = c / distW;
        const int d = dists[static_cast<size_t>(c)] + 1;
        if (d >= limitKeiro) return;
        for (int dir = 0; dir < 4; ++dir) {
            const int nx = x + DX[dir], ny = y + DY[dir];
            if (nx < 0 || ny < 0 || nx >= distW || ny >= distH) continue;
            int& nd = dist(nx, ny);
            if (nd == UNSEEN && lazy && !isTooreruKeiro(nx, ny)) nd = BLOCKED;
            if (nd != UNSEEN && nd != OPENED) continue;
            nd = d;
            if (nx == tx && ny == ty) {
                limitKeiro = d;
                return;
            }
            queKeiro.push_back(ny * distW + nx);
        }
    }
}

Map::Keiro Map::backKeiro(int sx, int sy, int tx, int ty) const {
    Keiro route(static_cast<size_t>(dist(tx, ty)));
    int x = tx, y = ty;
    for (int d = dist(tx, ty) - 1; d >= 0; --d) {
        const int ax = sx - x, ay = sy - y;
        const int hTo = ax > 0 ? 1 : 3, vTo = ay > 0 ? 2 : 0;
        const int hAway = (hTo + 2) % 4, vAway = (vTo + 2) % 4;
        int order[4]{vTo, hTo, hAway, vAway};
        if (std::abs(ax) < std::abs(ay)) {
            order[0] = hTo;
            order[1] = vTo;
            order[2] = vAway;
            order[3] = hAway;
        }
        bool moved = false;
        for (int dir : order) {
            const int nx = x + DX[dir], ny = y + DY[dir];
            if (nx < 0 || ny < 0 || nx >= distW || ny >= distH || dist(nx, ny) != d) continue;
            x = nx;
            y = ny;
            route[static_cast<size_t>(d)] = (dir + 2) % 4;
            moved = true;
            break;
        }
        if (!moved) return {};  // cannot happen with a filled grid
    }
    return route;
}

Map::Keiro Map::findKeiro(int sx, int sy, int tx, int ty, bool lazy) {
    makeKeiro(sx, sy, tx, ty, lazy);
    if (dist(tx, ty) < 0) {
        ngKeiro();
        return {};
    }
    return backKeiro(sx, sy, tx, ty);
}

Map::Keiro Map::getKeiro(int mxFrom, int myFrom, int pxTo, int pyTo, bool isShip, bool isBird, bool okChr,
                         std::span<const int> shipTips) {
    const int vxTo = floorDiv(pxTo, MAS_SIZE), vyTo = floorDiv(pyTo, MAS_SIZE);
    const int mxTo = p2mx(pxTo), myTo = p2my(pyTo);
    if (isBird) okChr = true;
    if (mxTo == mxFrom && myTo == myFrom) return {};
    startKeiro(mxTo, myTo);
    initKeiro(mapW, mapH, isShip, isBird, shipTips);
    int sx = mxFrom - mapX, sy = myFrom - mapY;
    sx = wrapOnce(sx, mapWidth);
    sy = wrapOnce(sy, mapHeight);
    const bool startIn = sx >= 0 && sy >= 0 && sx < distW && sy < distH;
    const bool targetIn = vxTo >= 0 && vyTo >= 0 && vxTo < distW && vyTo < distH;
    if (!startIn || !targetIn) {
        ngKeiro();
        return {};
    }
    for (int gy = 0; gy < distH; ++gy)
        for (int gx = 0; gx < distW; ++gx) {
            if ((gx == sx && gy == sy) || (gx == vxTo && gy == vyTo)) continue;
            if (!isTooreruKeiro(getRoundMapXByLoop(mapX + gx), getRoundMapYByLoop(mapY + gy)))
                dist(gx, gy) = BLOCKED;
        }
    if (!okChr)
        for (auto [x, y] : chrsKeiro) {
            const int gx = loop ? getRoundMapX(x - mapX) : x - mapX;
            const int gy = loop ? getRoundMapY(y - mapY) : y - mapY;
            if (gx < 0 || gy < 0 || gx >= distW || gy >= distH) continue;
            if ((gx == sx && gy == sy) || (gx == vxTo && gy == vyTo)) continue;
            dist(gx, gy) = BLOCKED;
        }
    return findKeiro(sx, sy, vxTo, vyTo, false);
}

Map::Keiro Map::getKeiroNew(int mxFrom, int myFrom, int mxTo, int myTo, bool isShip, bool isBird, bool okChr,
                            std::span<const int> shipTips) {
    if (isBird) okChr = true;
    if (mxTo == mxFrom && myTo == myFrom) return {};
    // A point left of or above a small map: nothing is planned.
    if (mxTo < 0 || myTo < 0 || outMapTrue(mxFrom, myFrom)) return {};
    startKeiro(mxTo, myTo);
    initKeiro(mapWidth, mapHeight, isShip, isBird, shipTips);
    // Tiles are tested as the search reaches them; people block at once.
    bool chrOnTarget = false;
    for (auto [x, y] : chrsKeiro) {
        if (outMapTrue(x, y)) continue;
        if (x == mxTo && y == myTo) chrOnTarget = true;
        if (!okChr) dist(x, y) = BLOCKED;
    }
    // A person behind a counter: the counter tiles in line with the person open up.
    if (chrOnTarget)
        for (int dir = 0; dir < 4; ++dir)
            for (int x = mxTo + DX[dir], y = myTo + DY[dir]; !outMapTrue(x, y) && isCounterSou(0, x, y);
                 x += DX[dir], y += DY[dir])
                dist(x, y) = OPENED;
    dist(mxFrom, myFrom) = OPENED;
    // Beyond the map: no route, and the marker stays as started.
    if (myTo >= distH || mxTo >= distW) return {};
    dist(mxTo, myTo) = OPENED;
    return findKeiro(mxFrom, myFrom, mxTo, myTo, true);
}

std::string Map::logKeiro() const {
    std::string out = "<Map#logKeiro> " + std::to_string(distW) + " x " + std::to_string(distH);
    char buf[8];
    for (int y = 0; y < distH; ++y) {
        out += '\n';
        for (int x = 0; x < distW; ++x) {
            std::snprintf(buf, sizeof buf, "%3d", dist(x, y));
            out += buf;
        }
    }
    Main::log(out);
    return out;
}

}  // namespace orv
