// Panel 9000: the world picture of the map view, the world minimap at two pixels a tile.
#include "Bitmap.h"
#include "JGraphics.h"
#include "Main.h"

namespace orv {

namespace {

void paintWorld(JGraphics* grp, int x, int y, int, int) {
    if (!Main::bdMap) return;
    // The minimap holds one source pixel a tile; the screen holds ZOOM pixels a logical one.
    constexpr double zoom = 2.0 * JGraphics::ZOOM;
    grp->drawImageEx0(Main::bdMap.get(), x, y, 0, 0, 0, 0, zoom, zoom, 0);
}

}  // namespace

void Main::registerMapPanels() {
    painters[9000] = paintWorld;
}

}  // namespace orv
