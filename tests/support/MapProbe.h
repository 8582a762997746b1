#pragma once
// A look inside the map for tests and benchmarks: the overlap sprites and the paint bookkeeping.
#include "JGraphics.h"
#include "Map.h"
#include "layer/LayerImg.h"

namespace orv {

class MapProbe {
public:
    static void addKasane(Map& m, int mx, int my) { m.addKasane(mx, my); }
    static void clearKasane(Map& m) { m.clearKasane(); }
    static LayerImg* kasane(Map& m, int gx, int gy) {
        return m.sprKasane[static_cast<size_t>(gy) * m.kasW + gx].get();
    }
    static int kasW(const Map& m) { return m.kasW; }
    static int kasH(const Map& m) { return m.kasH; }
    static int drawW(const Map& m) { return m.drawW; }
    static int drawH(const Map& m) { return m.drawH; }
    static int masPx1(const Map& m) { return m.masPx1; }
    static int masPy1(const Map& m) { return m.masPy1; }
    static JGraphics& grp(Map& m, int ix) { return *m.grp[ix]; }
    // Runs the map task's frame step.
    static void update(Map& m) { m.update(); }
};

}  // namespace orv
