#include "layer/LayerImg.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <string_view>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Num.h"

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
    if (cd != 0 || std::string_view(className()) != "LayerImg") return false;
    for (int v : {x, y, width, height, getPrio(), sx, sy, colR, colG, colB, colA}) mix(h, uint32_t(v));
    for (double v : {zoomX, zoomY, angle}) mix(h, std::bit_cast<uint64_t>(v));
    mix(h, reinterpret_cast<uintptr_t>(img));
    if (img) {
        mix(h, img->stamp().id);
        mix(h, img->stamp().edits);
    }
    return true;
}

void LayerImg::paintOfs(JGraphics* grp, int x0, int y0) {
    if (!img) return;
    if (!isTransformed()) {
        grp->drawImageRange(img, x0, y0, sx, sy, width, height);
        return;
    }
    const int left = std::max(x0, 0), top = std::max(y0, 0);
    const int rgt = std::min(num::add(x0, width), Game::SCR_W),
              btm = std::min(num::add(y0, height), Game::SCR_H);
    // Drawn whole or not at all: a transformed copy is never cut, so it must not reach past the clip.
    if (grp->outOfClip(left, top, rgt, btm)) return;
    x0 = num::add(x0, num::shr(num::add(width, -getZoomW()), 1));
    y0 = num::add(y0, num::shr(num::add(height, -getZoomH()), 1));
    grp->drawImageEx(img, x0, y0, sx, sy, width, height, zoomX, zoomY, angle, colR, colG, colB, colA);
}

}  // namespace orv
