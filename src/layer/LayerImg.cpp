/*
 * Draws a picture by one of two routes and answers questions about that drawing: what it touches,
 * what it surely covers, and what its look depends on. An untransformed picture is a plain range
 * copy; any zoom, angle or tint sends it through placeEx and drawImageEx. paintOfs, paintBox and
 * opaqueBox must take the same branch with the same placing, or the boxes would no longer match
 * the pixels. A new field that alters the drawing belongs in mixImg too.
 */
#include "layer/LayerImg.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <string_view>

#include "Game.h"
#include "JGraphics.h"
#include "List.h"
#include "Main.h"
#include "Num.h"
#include "gfx/Raster.h"

namespace orv {

void LayerImg::clear() {
    zoomX = zoomY = 1;
    angle = 0;
    colR = colG = colB = colA = 0;
}

void LayerImg::setImgSrc(const plat::Bitmap* val) {
    img = val;
    if (!img) Main::addLog("<LayerImg#setImgSrc> null");
}

int LayerImg::getZoomX() const {
    return num::toInt(zoomX * 100);
}

int LayerImg::getZoomY() const {
    return num::toInt(zoomY * 100);
}

int LayerImg::getZoomW() const {
    return num::toInt(std::floor(width * zoomX));
}

int LayerImg::getZoomH() const {
    return num::toInt(std::floor(height * zoomY));
}

void LayerImg::setAngle(int val) {
    angle = val * std::numbers::pi / 180;
}

bool LayerImg::isTransformed() const {
    return zoomX != 1 || zoomY != 1 || angle != 0 || colR != 0 || colG != 0 || colB != 0 || colA != 0;
}

bool LayerImg::mixLook(uint64_t& h) const {
    // A derived class may draw more than these fields describe, so a layer under another class
    // name gets false and leaves h untouched.
    if (cd != 0 || std::string_view(className()) != "LayerImg") return false;
    mixImg(h);
    return true;
}

void LayerImg::mixImg(uint64_t& h) const {
    for (int v : {x, y, width, height, getPrio(), sx, sy, colR, colG, colB, colA}) mix(h, uint32_t(v));
    for (double v : {zoomX, zoomY, angle}) mix(h, std::bit_cast<uint64_t>(v));
    mix(h, reinterpret_cast<uintptr_t>(img));
    if (img) {
        // The address alone would not show that the picture's content had changed, so its stamp is
        // mixed in as well.
        mix(h, img->stamp().id);
        mix(h, img->stamp().edits);
    }
}

bool LayerImg::isBackdrop() const {
    if (cd != 0 || std::string_view(className()) != "LayerImg" || !needRepeat || !img || isTransformed())
        return false;
    if ((list && list->getRoot()) || (needCopy && sprFix)) return false;
    if (x < 0 || y < 0 || right > Game::SCR_W || bottom > Game::SCR_H || width <= 0 || height <= 0)
        return false;
    // The copy reads only inside the picture.
    constexpr long long Z = JGraphics::ZOOM;
    // The source rectangle is in logical pixels and the bitmap in its own, hence the factor; 64
    // bits keep the sum and product from overflowing.
    if (sx < 0 || sy < 0 || (static_cast<long long>(sx) + width) * Z > img->width() ||
        (static_cast<long long>(sy) + height) * Z > img->height())
        return false;
    return plat::gfx::wholeOpaque(*img);
}

bool LayerImg::placeEx(const JGraphics& grp, int& x0, int& y0) const {
    // The test uses the unzoomed rectangle, trimmed to the screen, and runs before x0 and y0 are
    // moved.
    const int left = std::max(x0, 0), top = std::max(y0, 0);
    const int rgt = std::min(num::add(x0, width), Game::SCR_W),
              btm = std::min(num::add(y0, height), Game::SCR_H);
    // Drawn whole or not at all: a transformed copy is never cut, so it must not reach past the clip.
    if (grp.outOfClip(left, top, rgt, btm)) return false;
    // Half the size difference keeps the picture centred: width 100 at 150 percent moves left by
    // 25. Mirrored at -100 percent the zoomed width is -100, so the origin moves right by 100, to
    // the far edge.
    x0 = num::add(x0, num::shr(num::add(width, -getZoomW()), 1));
    y0 = num::add(y0, num::shr(num::add(height, -getZoomH()), 1));
    return true;
}

void LayerImg::paintOfs(JGraphics* grp, int x0, int y0) {
    if (!img) return;
    if (!isTransformed()) {
        grp->drawImageRange(img, x0, y0, sx, sy, width, height);
        return;
    }
    if (!placeEx(*grp, x0, y0)) return;
    grp->drawImageEx(img, x0, y0, sx, sy, width, height, zoomX, zoomY, angle, colR, colG, colB, colA);
}

bool LayerImg::paintBox(const JGraphics& grp, int x0, int y0, Rect& r) const {
    r = {0, 0, 0, 0};
    if (!img) return true;
    plat::gfx::Box b;
    if (!isTransformed())
        b = grp.imageRangeBox(x0, y0, width, height);
    else if (placeEx(grp, x0, y0))
        b = grp.imageExBox(img, x0, y0, zoomX, zoomY, angle);
    // Bitmap pixels to the logical pixels holding them.
    if (!b.empty())
        r = {b.x0 / JGraphics::ZOOM, b.y0 / JGraphics::ZOOM, (b.x1 + JGraphics::ZOOM - 1) / JGraphics::ZOOM,
             (b.y1 + JGraphics::ZOOM - 1) / JGraphics::ZOOM};
    return true;
}

Layer::Rect LayerImg::opaqueBox(const JGraphics& grp, int x0, int y0) const {
    if (!img) return {0, 0, 0, 0};
    plat::gfx::Box b;
    if (!isTransformed())
        b = grp.imageRangeOpaque(img, x0, y0, sx, sy, width, height);
    else if (placeEx(grp, x0, y0))
        b = grp.imageExOpaque(img, x0, y0, zoomX, zoomY, angle, colR, colG, colB, colA);
    if (b.empty()) return {0, 0, 0, 0};
    // The logical pixels wholly inside.
    constexpr int Z = JGraphics::ZOOM;
    // Rounds inwards, where paintBox rounds outwards, so a half-covered pixel is never reported as
    // opaque. If ZOOM were 2, bitmap columns 3 to 9 would give 2 to 4 here and 1 to 5 there.
    return {(b.x0 + Z - 1) / Z, (b.y0 + Z - 1) / Z, b.x1 / Z, b.y1 / Z};
}

}  // namespace orv
