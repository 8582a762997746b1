// The view over the map, its drawing into two buffers one tile larger than the view on every side,
// the one-tile scroll step, the overlap sprites and the dungeon overview.
#include <cmath>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerImg.h"
#include "task/TaskChar.h"

namespace orv {

// ---- View ------------------------------------------------------------------------------------

void Map::setRange(int x, int y, int w, int h) {
    setSize(w, h);
    setPos(x, y);
}

// One axis of the centring limits: the distance to the centre tile, the near limit (tile and pixel)
// and the far limit, for a view of size pixels over a map of tiles tiles.
void Map::limits(int size, int tiles, int& toCenter, int& masNear, int& viewNear, int& masFar, int& viewFar) {
    // For a 240-pixel view the centre tile starts at 112, exactly 7 tiles in, so the near limit is
    // tile 7 with the view at 0. On a map of 20 tiles the far limit is then tile 12 with the view
    // at 80.
    toCenter = (size - MAS_SIZE) >> 1;
    masNear = floorDiv(toCenter, MAS_SIZE);
    viewNear = masNear * MAS_SIZE;
    // When whole tiles do not reach the centre, the limit moves to the next tile. A view of 256
    // gives 120, so tile 8 at view position 8; with 20 tiles the far side is tile 11 at 56, the
    // same distance from the edge.
    if (viewNear != toCenter) {
        viewNear = viewNear + MAS_SIZE - toCenter;
        ++masNear;
    } else {
        viewNear = 0;
    }
    masFar = tiles - 1 - masNear;
    viewFar = tiles * MAS_SIZE - viewNear - size;
}

// The centring limits come from mapWidth and mapHeight, so the map's size must be set first, and
// this must run again when either the view or the map changes size.
void Map::setSize(int w, int h) {
    viewW = w;
    viewH = h;
    mapW = floorDiv(w, MAS_SIZE);
    mapH = floorDiv(h, MAS_SIZE);
    limits(w, mapWidth, left2center, masLeft, viewLeft, masRight, viewRight);
    limits(h, mapHeight, top2center, masTop, viewTop, masBottom, viewBottom);
    layerMap->setSize(w, h);
}

// Each axis is corrected by one map length at most, so a caller may overshoot by no more than
// that. A negative position on a map that does not loop is kept, which is how a narrow map gets
// centred.
void Map::setPos(int x, int y) {
    viewX = x;
    if (viewX >= viewWidth)
        viewX -= viewWidth;
    else if (loop && viewX < 0)
        viewX += viewWidth;
    viewY = y;
    if (viewY >= viewHeight)
        viewY -= viewHeight;
    else if (loop && viewY < 0)
        viewY += viewHeight;
    // floorDiv rounds down, so a view at -40 starts in tile -3. Plain division would give -2 and
    // leave the first strip of the view unpainted.
    mapX = floorDiv(viewX, MAS_SIZE);
    mapY = floorDiv(viewY, MAS_SIZE);
}

void Map::setPosCenterMas(int masX, int masY) {
    int x;
    // A map no wider than the view is centred instead of following masX: 160 pixels in a view of
    // 240 give x = -40, and paintMas fills the columns outside with black.
    if (mapWidth <= mapW) {
        x = (viewWidth - viewW) >> 1;
    } else {
        x = getCenter2Px(masX);
        // getLimitPx returns the right limit for anything not left of the left one, so it is
        // correct only after isOuterPx has said yes. Looping maps are never held back here.
        if (isOuterPx(x)) x = getLimitPx(x);
    }
    int y = getCenter2Py(masY);
    if (isOuterPy(y)) y = getLimitPy(y);
    setPos(x, y);
}

void Map::setViewPos(int x, int y) {
    layerMap->setPos(x, y);
}

// During a scroll viewX is already the destination, and adding ofsX gives the position on screen
// at this moment.
int Map::getScrPxFromMapPos(int px) const {
    const int r = px - (viewX + ofsX);
    if (!loop) return r;
    // The view runs over the seam and the point lies beyond it. On a map 320 wide with viewX 240
    // and viewW 160, px 16 gives -224 and then 96.
    if (r < 0 && viewX + viewW >= viewWidth) return r + viewWidth;
    // Covers a scroll to the right across the seam: viewX is 0 and ofsX -16, so px 310 gives 326
    // and then 6.
    if (r >= viewWidth) return r - viewWidth;
    return r;
}

int Map::getScrPyFromMapPos(int py) const {
    const int r = py - (viewY + ofsY);
    if (!loop) return r;
    if (r < 0 && viewY + viewH >= viewHeight) return r + viewHeight;
    if (r >= viewHeight) return r - viewHeight;
    return r;
}

// ---- Picture layer ---------------------------------------------------------------------------

void Map::addChild(Layer* spr, int prio) {
    layerMap->addChild(spr, prio);
}

void Map::repaint() {
    layerMap->repaint();
}

void Map::setVisible(bool val) {
    if (val) {
        if (!layerMap->isAlive()) layerMap->start();
        layerMap->setRepeat(true);
        layerMap->repaint();
    } else {
        layerMap->del();
    }
}

void Map::traceSprs() {
    layerMap->traceChilds("Map#traceSprs");
    repaint();
}

// ---- Drawing ---------------------------------------------------------------------------------

void Map::initPaintAll() {
    // Records the top-left tile and its offset from the view, 0 to -15 pixels: viewX 40 gives
    // column 2 at -8. Scrolling moves by whole tiles, so the offset stays valid until the next
    // paintAll.
    masPx0 = mapX;
    zurePx0 = masPx0 * MAS_SIZE - viewX;
    masPy0 = mapY;
    zurePy0 = masPy0 * MAS_SIZE - viewY;
}

// Repaints the shown buffer in place and records the painted tile range, which startScroll and
// paintNew build on. Call it after the view has been placed by any way other than a scroll step.
void Map::paintAll() {
    initPaintAll();
    JGraphics& g = *grp[noOff];
    int row = masPy0, col = masPx0, y = zurePy0, x = zurePx0;
    for (; y < MAS_SIZE + viewH; y += MAS_SIZE) {
        col = masPx0;
        for (x = zurePx0; x < MAS_SIZE + viewW; x += MAS_SIZE) {
            paintMas(g, col, row, x, y);
            ++col;
            if (loop && col == mapWidth) col = 0;
        }
        ++row;
        if (loop && row == mapHeight) row = 0;
    }
    // One tile less than was painted, since x has run past the last column. For viewX 32 and viewW
    // 240, 16 columns are painted and drawW is 240; the spare last column is masPx1.
    drawW = x - zurePx0 - MAS_SIZE;
    drawH = y - zurePy0 - MAS_SIZE;
    // On a looping map col may just have wrapped to 0, which makes this -1; paintNew wraps it
    // again before use.
    masPx1 = col - 1;
    masPy1 = row - 1;
    repaint();
}

void Map::paintMas(JGraphics& g, int mx, int my, int x, int y) {
    if (outMap(mx, my)) {
        g.setColor(JGraphics::BLACK);
        g.fillRect(x + MAS_SIZE, y + MAS_SIZE, MAS_SIZE, MAS_SIZE);
        return;
    }
    // View coordinates become buffer coordinates by adding the one-tile margin. The mark value -1
    // matches no tile value, so the field is drawn without the overview's symbols.
    paintMasSub(g, mx, my, x + MAS_SIZE, y + MAS_SIZE, -1);
}

// Draws one tile at buffer coordinates, lower layer first and upper layer over it. A lower tile
// equal to marked becomes a framed grey square and nothing else is drawn for it.
void Map::paintMasSub(JGraphics& g, int mx, int my, int x, int y, int marked) {
    const int v = getSou(0, mx, my);
    if (v == marked) {
        g.setColor(JGraphics::GRAY);
        g.fillRect(x, y, MAS_SIZE, MAS_SIZE);
        g.setColor(JGraphics::WHITE);
        g.drawRect(x + 1, y + 1, 14, 14);
        return;
    }
    if (v == 255) {
        g.setColor(JGraphics::BLACK);
        g.fillRect(x, y, MAS_SIZE, MAS_SIZE);
    } else if (v < 16 || v >= 224) {
        paintRoad(g, v, mx, my, x, y, getMasImgSx(0, v));
    } else {
        g.drawImageRange(mapImg[1], x, y, getMasImgSx(0, v), getMasImgSy(0, v), MAS_SIZE, MAS_SIZE);
    }
    const int u = getSou(1, mx, my);
    const int code = getPass(0, v);
    // Upper value 255 means no tile, and a lower tile with passability code 2 or 3 hides the upper
    // one completely.
    if (u != 255 && code != 2 && code != 3)
        g.drawImageRange(mapImg[2], x, y, getMasImgSx(1, u), getMasImgSy(1, u), MAS_SIZE, MAS_SIZE);
    // Only the overview passes a mark of 0 or more, so the symbols below never appear on the
    // walking field.
    if (marked < 0) return;
    if (u == 217) {
        g.setColor(JGraphics::BLACK);
        g.fillRect(x, y, MAS_SIZE, MAS_SIZE);
        g.setColor(JGraphics::WHITE);
        g.fillRect(x, y + 12, 16, 4);
        g.fillRect(x + 4, y, 8, 12);
    } else if (u == 233) {
        g.setColor(JGraphics::BLACK);
        g.fillRect(x, y, MAS_SIZE, MAS_SIZE);
        g.setColor(JGraphics::YELLOW);
        g.fillRect(x, y, 16, 4);
        g.fillRect(x + 4, y + 4, 8, 12);
    }
}

// Lower values from 240 up lie in the right half of the autotile picture: 242 gives 2 * 16 + 256 =
// 288.
int Map::getMasImgSx(int sou, int v) const {
    int sx = MAS_SIZE * (v % 16);
    if (sou == 0 && v >= 240) sx += 256;
    return sx;
}

int Map::getMasImgSy(int sou, int v) const {
    if (sou == 0 && v >= 224) return 0;
    int sy = MAS_SIZE * (v / 16);
    // The lower layer's plain tiles start at value 16, so its picture has no row for 0 to 15.
    // Value 35 reads y 16 on the lower layer but y 32 on the upper one.
    if (sou == 0 && sy > 0) sy -= MAS_SIZE;
    return sy;
}

// Each quarter picks one of five 16-pixel rows: 0 with no equal neighbour, 16 vertical only, 32
// horizontal only, 48 both, 64 both and the diagonal. If only the right, lower and lower-right
// tiles match, quarters 0 to 3 get 0, 32, 64 and 16. The result passes to paintRoadSub through
// sumi.
void Map::paintRoad(JGraphics& g, int v, int mx, int my, int x, int y, int sx) {
    for (int i = 0; i < 4; ++i) {
        const auto& dv = Game::DIR[SUMI4_Y[i]];
        const auto& dh = Game::DIR[SUMI4_X[i]];
        int c = 0;
        if (getSou(0, mx + dv[0], my + dv[1]) == v) c += 16;
        if (getSou(0, mx + dh[0], my + dh[1]) == v) c += 32;
        if (c == 48 && getSou(0, mx + dh[0], my + dv[1]) == v) c = 64;
        sumi[i] = c;
    }
    paintRoadSub(g, x, y, sx);
}

// Equal neighbouring quarters are drawn as one piece, so a tile takes one to four draws with the
// same result as four separate quarters.
void Map::paintRoadSub(JGraphics& g, int x, int y, int sx) {
    const plat::Bitmap* img = mapImg[0];
    const auto& s = sumi;
    if (s[0] == s[1] && s[1] == s[2] && s[2] == s[3]) {
        g.drawImageRange(img, x, y, sx, s[0], MAS_SIZE, MAS_SIZE);
        return;
    }
    auto quarter = [&](int i) {
        g.drawImageRange(img, x + SUMI4_OFSX[i], y + SUMI4_OFSY[i], sx + SUMI4_OFSX[i], s[i] + SUMI4_OFSY[i],
                         MAS_SIZE2, MAS_SIZE2);
    };
    // Halves where two quarters share a cell: top (0, 1), bottom (3, 2), left (0, 3), right (1, 2).
    if (s[0] == s[1] || s[2] == s[3]) {
        if (s[0] == s[1])
            g.drawImageRange(img, x, y, sx, s[0], MAS_SIZE, MAS_SIZE2);
        else
            quarter(0), quarter(1);
        if (s[2] == s[3])
            g.drawImageRange(img, x, y + MAS_SIZE2, sx, s[3] + MAS_SIZE2, MAS_SIZE, MAS_SIZE2);
        else
            quarter(2), quarter(3);
        return;
    }
    if (s[0] == s[3] || s[1] == s[2]) {
        if (s[0] == s[3])
            g.drawImageRange(img, x, y, sx, s[0], MAS_SIZE2, MAS_SIZE);
        else
            quarter(0), quarter(3);
        if (s[1] == s[2])
            g.drawImageRange(img, x + MAS_SIZE2, y, sx + MAS_SIZE2, s[1], MAS_SIZE2, MAS_SIZE);
        else
            quarter(1), quarter(2);
        return;
    }
    for (int i = 0; i < 4; ++i) quarter(i);
}

// ---- Scrolling -------------------------------------------------------------------------------

bool Map::startScroll(int dir, int suu) {
    if (dir < 0 || dir > 3 || !isOkScrollView(dir)) return false;
    // A step of no frames lands at once instead of leaving the picture a tile behind.
    if (suu < 1) suu = 1;
    const auto& d = Game::DIR[dir];
    scrDir = dir;
    scrSuu = suu;
    // Whole pixels per frame; the last frame covers any remainder. With suu 3 the speed is 5, so
    // the offset goes -16, -11, -6 and then 0.
    const int speed = MAS_SIZE / suu;
    scrX = d[0] * speed;
    scrY = d[1] * speed;
    ofsX = -MAS_SIZE * d[0];
    ofsY = -MAS_SIZE * d[1];
    JGraphics& old = *grp[noOff];
    std::swap(noOff, noOffNext);
    JGraphics& g = *grp[noOff];
    layerMap->setImgSrc(&g.getBitmapData());
    const int mx = d[0] * MAS_SIZE, my = d[1] * MAS_SIZE;
    setPos(viewX + mx, viewY + my);
    // The old picture is copied shifted by one tile against the direction, so only one row or
    // column has to be painted. The two buffers must differ, and zurePx0 and drawW still describe
    // the old picture.
    g.drawImageRange(&old.getBitmapData(), MAS_SIZE + zurePx0 - mx, MAS_SIZE + zurePy0 - my,
                     MAS_SIZE + zurePx0, MAS_SIZE + zurePy0, drawW, drawH);
    // Must come before the range is stepped, because paintNew works from the tile range of the old
    // picture.
    paintNew(dir);
    auto step = [&](int& v, int by, int n) {
        v += by;
        if (loop) v = wrapMod(v, n);
    };
    step(masPx0, d[0], mapWidth);
    step(masPx1, d[0], mapWidth);
    step(masPy0, d[1], mapHeight);
    step(masPy1, d[1], mapHeight);
    // The layer starts on the shifted old picture, so nothing jumps on the first frame; to the
    // right, its source x runs from 0 to 16.
    layerMap->setPosSrc(MAS_SIZE - mx, MAS_SIZE - my);
    layerMap->repaint();
    return true;
}

// Paints the strip uncovered by the step. Up and left need the tile before the range; right and
// down take the spare last tile that the copy left out.
void Map::paintNew(int dir) {
    JGraphics& g = *grp[noOff];
    auto rowAt = [&](int row, int y) {
        int col = masPx0;
        for (int x = zurePx0; x < MAS_SIZE + viewW; x += MAS_SIZE) {
            paintMas(g, col, row, x, y);
            ++col;
            if (loop && col == mapWidth) col = 0;
        }
    };
    auto columnAt = [&](int col, int x) {
        int row = masPy0;
        for (int y = zurePy0; y < MAS_SIZE + viewH; y += MAS_SIZE) {
            paintMas(g, col, row, x, y);
            ++row;
            if (loop && row == mapHeight) row = 0;
        }
    };
    switch (dir) {
        case 0:
            rowAt(getRoundMapYByLoop(masPy0 - 1), zurePy0);
            break;
        case 1:
            // With columns 2 to 17 recorded at offset 0 and drawW 240, column 17 goes to x 224,
            // directly after the 240 copied pixels once the margin is added.
            columnAt(getRoundMapXByLoop(masPx1), zurePx0 - MAS_SIZE + drawW);
            break;
        case 2:
            rowAt(getRoundMapYByLoop(masPy1), zurePy0 - MAS_SIZE + drawH);
            break;
        default:
            columnAt(getRoundMapXByLoop(masPx0 - 1), zurePx0);
            break;
    }
}

// Advances one frame and returns true when no step is running or this one has just ended, so a
// caller can wait on the result.
bool Map::updateScroll() {
    if (scrSuu <= 0) return true;
    layerMap->repaint();
    --scrSuu;
    if (scrSuu <= 0) {
        stopScroll();
        return true;
    }
    layerMap->setPosSrc(layerMap->getPosSrcX() + scrX, layerMap->getPosSrcY() + scrY);
    ofsX += scrX;
    ofsY += scrY;
    return false;
}

// Puts the source back at the margin. Since viewX and viewY already hold the destination, stopping
// halfway jumps to the end of the step instead of going back.
void Map::stopScroll() {
    layerMap->setPosSrc(MAS_SIZE, MAS_SIZE);
    scrSuu = 0;
    ofsX = ofsY = 0;
}

bool Map::isOkScrollView(int dir) const {
    if (loop) return true;
    switch (dir) {
        case 0:
            return mapY > 0;
        case 1:
            return mapX < mapWidth - mapW;
        case 2:
            return mapY < mapHeight - mapH;
        case 3:
            return mapX > 0;
        default:
            return false;
    }
}

// The bounds fit the tile being entered, not the one left: with limits 7 and 12, a step right
// scrolls when it enters 8 to 12, and a step left when it enters 7 to 11.
bool Map::isOkScroll(int masX, int masY, int dir) const {
    if (loop) return true;
    switch (dir) {
        case 0:
            return masTop <= masY && masY < masBottom;
        case 1:
            return masLeft < masX && masX <= masRight;
        case 2:
            return masTop < masY && masY <= masBottom;
        case 3:
            return masLeft <= masX && masX < masRight;
        default:
            return false;
    }
}

// ---- Overlap sprites -------------------------------------------------------------------------

void Map::initKasane() {
    sprKasane.clear();
    for (int i = 0; i < kasW * kasH; ++i) {
        auto s = std::make_unique<LayerImg>();
        s->init(0, 0, MAS_SIZE, MAS_SIZE);
        s->setRepeat(true);
        sprKasane.push_back(std::move(s));
    }
}

void Map::clearKasane() {
    for (auto& s : sprKasane)
        if (s->isChild()) s->delChild();
}

void Map::update() {
    // Sprites must be detached first, because addKasane takes an attached one as already used in
    // this pass. That also keeps two characters on the same tile to a single sprite.
    clearKasane();
    for (int i = 0; i < suuChr; ++i) {
        const TaskChar& c = *chrs[static_cast<size_t>(i)];
        if (!c.isAlive()) continue;
        for (int my = c.getOnMasTop(); my <= c.getOnMasBottom(); ++my)
            for (int mx = c.getOnMasLeft(); mx <= c.getOnMasRight(); ++mx) addKasane(mx, my);
    }
}

// Puts a copy of the tile over the characters when its lower or upper value has a passability code
// above 1. Tiles outside the sprite grid are skipped.
void Map::addKasane(int mx, int my) {
    int x = mx - mapX, y = my - mapY;
    // On a looping map with 20 columns and mapX 18, column 1 gives -17 and then 3, the fourth
    // column of the view.
    if (loop) {
        if (x < 0)
            x += mapWidth;
        else if (x >= mapWidth)
            x -= mapWidth;
        if (y < 0)
            y += mapHeight;
        else if (y >= mapHeight)
            y -= mapHeight;
    }
    // The view's offset within its first tile: viewLeft and viewTop give it only when the view
    // keeps to its centring limits, not on a map narrower than the view.
    const int dx = MAS_SIZE * (x + mapX) - viewX - ofsX, dy = MAS_SIZE * (y + mapY) - viewY - ofsY;
    int gx = x, gy = y;
    // mapX is already the destination, so on a map that does not loop the column being left to the
    // right has x = -1. The shift gives it slot 0 while it is still visible; downward steps do the
    // same with rows.
    if (scrSuu > 0) {
        if (scrDir == 1) ++gx;
        if (scrDir == 2) ++gy;
    }
    if (gx < 0 || gy < 0 || gx >= kasW || gy >= kasH) return;
    LayerImg* s = sprKasane[static_cast<size_t>(gy) * kasW + gx].get();
    if (s->isChild()) return;
    if (getPass(0, getSou(0, mx, my)) > 1) {
        s->setPos(dx, dy);
        s->setImgSrc(&grp[noOff]->getBitmapData());
        // The lower tile is cut from the painted buffer, so autotile shapes come along. The buffer
        // is laid out for the destination view, hence ofsX is added back before the margin.
        s->setPosSrc(dx + ofsX + MAS_SIZE, dy + ofsY + MAS_SIZE);
        layerMap->addChild(s, PRIO_KASANE);
        return;
    }
    const int u = getSou(1, mx, my);
    if (getPass(1, u) > 1) {
        s->setPos(dx, dy);
        s->setImgSrc(mapImg[2]);
        s->setPosSrc(getMasImgSx(1, u), getMasImgSy(1, u));
        layerMap->addChild(s, PRIO_KASANE);
    }
}

// ---- Dungeon overview ------------------------------------------------------------------------

void Map::paintDungMap(int bx, int by) {
    JGraphics& g = *grp[0];
    const int bw = maxW / MAS_SIZE, bh = maxH / MAS_SIZE;
    for (int r = 0; r < bh && by + r < mapHeight; ++r)
        for (int c = 0; c < bw && bx + c < mapWidth; ++c)
            paintMasSub(g, bx + c, by + r, MAS_SIZE * c, MAS_SIZE * r, 49);
}

// Composes the overview block by block: each is painted full size in buffer 0, then drawn shrunk
// into buffer 1. Both scroll buffers are overwritten, so paintAll is needed before the field is
// shown again.
double Map::makeDungMap() {
    const int bw = maxW / MAS_SIZE, bh = maxH / MAS_SIZE;
    if (mapWidth <= 0 || mapHeight <= 0) return 1;
    // The longer side decides. With 15 by 15 tiles to a block, a map of 30 by 20 gives 0.5, and
    // its blocks land 120 pixels apart for a maxW of 240. Small maps are never enlarged.
    double zoom = mapWidth > mapHeight ? double(bw) / mapWidth : double(bh) / mapHeight;
    if (zoom > 1) zoom = 1;
    JGraphics& g0 = *grp[0];
    JGraphics& g1 = *grp[1];
    if (mapWidth != mapHeight) {
        g1.setColor(JGraphics::BLACK);
        g1.fillRect(0, 0, maxW + MAS_SIZE_2, maxH + MAS_SIZE_2);
    }
    double y = 0;
    for (int j = 0; j < mapHeight; j += bh) {
        double x = 0;
        for (int i = 0; i < mapWidth; i += bw) {
            // The last blocks of a row or column may be partial, and clearing keeps the previous
            // block's tiles from showing in the rest.
            if (mapWidth != mapHeight) {
                g0.setColor(JGraphics::BLACK);
                g0.fillRect(0, 0, maxW + MAS_SIZE_2, maxH + MAS_SIZE_2);
            }
            paintDungMap(i, j);
            g1.drawImageEx0(&g0.getBitmapData(), x, y, 0, 0, 0, 0, zoom, zoom, 0);
            x += maxW * zoom;
        }
        y += maxH * zoom;
    }
    return zoom;
}

// This is one of the two scroll buffers, so the overview lasts only until paintAll or a scroll
// step draws into it.
const plat::Bitmap* Map::getDungMapSrc() const {
    return &grp[1]->getBitmapData();
}

}  // namespace orv
