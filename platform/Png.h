#pragma once
#include <string>

#include "Bitmap.h"

namespace plat {

// Writes the bitmap as an 8-bit RGBA PNG; false when the file cannot be written.
bool writePng(const Bitmap& bmp, const std::string& path);

}  // namespace plat
