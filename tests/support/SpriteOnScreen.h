#pragma once
// Whether a sprite's current cell shows on the doubled screen as it is on its sheet.
#include <cstdint>
#include <utility>

#include "Bitmap.h"
#include "layer/LayerImg.h"

namespace orv::test {

// Opaque pixels of s's current cell that the screen shows otherwise, and how many were compared.
inline std::pair<int, int> cellDiff(const LayerImg& s, const plat::Bitmap& screen) {
    const plat::Bitmap& sheet = *s.getImgSrc();
    int diff = 0, n = 0;
    for (int j = 0; j < 2 * s.getHeight(); ++j)
        for (int i = 0; i < 2 * s.getWidth(); ++i) {
            const uint32_t p = sheet.getPixel(2 * s.getPosSrcX() + i, 2 * s.getPosSrcY() + j);
            if ((p >> 24) != 0xFF) continue;
            ++n;
            diff += screen.getPixel(2 * s.getX() + i, 2 * s.getY() + j) != p;
        }
    return {diff, n};
}

}  // namespace orv::test
