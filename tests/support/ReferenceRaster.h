#pragma once
#include <cstdint>

#include "gfx/Raster.h"

namespace orv::test {

// The rasteriser's blends, copies, transformed draws and masks the slow, plain way.
void fillRectBlendRef(plat::Bitmap& dst, int x, int y, int w, int h, uint32_t rgb, int alpha);
void copyBlendRef(plat::Bitmap& dst, int dx, int dy, const plat::Bitmap& src, int sx, int sy, int w, int h);
void drawTransformedRef(plat::Bitmap& dst, const plat::Bitmap& src, const plat::gfx::Affine& m,
                        const plat::gfx::ColorTransform* ct = nullptr);
void drawMaskRef(plat::Bitmap& dst, const uint8_t* cov, int mw, int mh, int dx, int dy, double scaleX,
                 uint32_t rgb);

}  // namespace orv::test
