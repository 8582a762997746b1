// Screen-copy slots and the colour transform of the game view.
#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Main.h"
#include "Num.h"
#include "gfx/Raster.h"

namespace orv {
namespace {

constexpr int ZM = JGraphics::ZOOM;

// Throws for a negative index, one past the table, or a place in it that still holds no bitmap, so
// callers can use the reference unchecked.
plat::Bitmap& slot(int ix) {
    if (ix < 0 || ix >= static_cast<int>(Game::imgHc.size()) || !Game::imgHc[static_cast<size_t>(ix)])
        throw GameError("screen-copy slot not made: " + std::to_string(ix));
    return *Game::imgHc[static_cast<size_t>(ix)];
}

plat::Bitmap& screen() {
    if (!Main::game || !Main::game->getGrp()) throw GameError("no game screen for a screen copy");
    return Main::game->getGrp()->getBitmapData();
}

// Widened before the product and held to 2^29 either way, so the sum of two results still fits an
// int.
int zm(int v) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) * ZM, -(1LL << 29), 1LL << 29));
}

}  // namespace

void Game::makeHc(int ix, int w, int h) {
    // The table gets its full size on first use; the index is checked against that same size.
    if (imgHc.empty()) imgHc.resize(SUU_HC);
    if (ix < 0 || ix >= SUU_HC) throw GameError("screen-copy slot out of range: " + std::to_string(ix));
    // Replaces and frees the slot's former bitmap, so a reference taken from slot() before this
    // call is dead. Negative sizes become 0.
    imgHc[static_cast<size_t>(ix)] =
        std::make_unique<plat::Bitmap>(zm(std::max(w, 0)), zm(std::max(h, 0)), 0xFF000000u);
}

void Game::copyHc(int ix, int x, int y, int w, int h) {
    plat::Bitmap& s = slot(ix);
    plat::gfx::copyRaw(s, 0, 0, screen(), zm(x), zm(y), zm(w), zm(h));
}

void Game::fixHc(int ix, int x, int y, int w, int h) {
    plat::Bitmap& s = slot(ix);
    // The reverse of copyHc: the slot's top left corner lands at (x, y) on the screen.
    plat::gfx::copyRaw(screen(), zm(x), zm(y), s, 0, 0, zm(w), zm(h));
}

void Game::setColTran(double mulR, double mulG, double mulB, double mulA, double ofsR, double ofsG,
                      double ofsB, double ofsA) {
    colorTransform = plat::gfx::ColorTransform{
        mulR, mulG, mulB, mulA, num::toInt(ofsR), num::toInt(ofsG), num::toInt(ofsB), num::toInt(ofsA)};
}

void Game::presentView(plat::Bitmap& out) const {
    // Whatever out held is dropped; the view is rendered over opaque black.
    out = plat::Bitmap(rectWidth(), rectHeight(), 0xFF000000u);
    plat::renderContent(*this, out);
}

}  // namespace orv
