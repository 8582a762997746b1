/*
 * Copies the screen under the rectangle at init; a paint puts the copy back and then calls del().
 */
#include "layer/LayerFix.h"

#include "Game.h"

namespace orv {

void LayerFix::init(int ax, int ay, int w, int h) {
    Layer::init(ax, ay, w, h);
    Game::copyHc(hcIx, ax, ay, w, h);
    ari = true;
}

void LayerFix::start() {
    if (ari) startPrio(0);
}

void LayerFix::lastStart() {
    // Must come before ari is cleared, or start() would do nothing.
    start();
    ari = false;
}

void LayerFix::paintOfs(JGraphics*, int ax, int ay) {
    Game::fixHc(hcIx, ax, ay, width, height);
    del();
}

}  // namespace orv
