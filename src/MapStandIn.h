#pragma once
// Stand-in for the field's tile map until the map lands: two layers of tile values and the one
// look-up the encounter test makes. Outside the map the lower layer reads its nearest edge tile and
// the upper layer reads 255 (no tile).
#include <algorithm>
#include <array>
#include <vector>

namespace orv {

class MapStandIn {
public:
    MapStandIn(int w, int h) : w(w), h(h) {
        sous[0].assign(static_cast<size_t>(w) * h, 0);
        sous[1].assign(static_cast<size_t>(w) * h, 255);
    }
    int getWidth() const { return w; }
    int getHeight() const { return h; }
    int getSou(int sou, int x, int y) const {
        if (w <= 0 || h <= 0 || sou < 0 || sou > 1) return 255;
        if (x < 0 || y < 0 || x >= w || y >= h) {
            if (sou != 0) return 255;
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return sous[static_cast<size_t>(sou)][static_cast<size_t>(y) * w + x];
    }
    void setSou(int sou, int val, int x, int y) {
        if (sou < 0 || sou > 1 || x < 0 || y < 0 || x >= w || y >= h || val < 0 || val > 255) return;
        sous[static_cast<size_t>(sou)][static_cast<size_t>(y) * w + x] = val;
    }

private:
    int w, h;
    std::array<std::vector<int>, 2> sous;
};

}  // namespace orv
