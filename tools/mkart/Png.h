#pragma once
// PNG writing with fixed settings, so the same picture always gives the same bytes.
#include <cstdint>
#include <vector>

#include <cstddef>  // Bitmap.h uses size_t

#include "Bitmap.h"

namespace orv::mkart {

// 8-bit RGBA, no interlace, one IDAT chunk, no time or text chunks.
std::vector<uint8_t> encodePng(const plat::Bitmap& bmp);

}  // namespace orv::mkart
