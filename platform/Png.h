#pragma once
#include <string>

#include "Bitmap.h"
#include "Container.h"

namespace plat {

// Writes the bitmap as an 8-bit RGBA PNG; false when the file cannot be written.
bool writePng(const Bitmap& bmp, const std::string& path);
// Writes the bitmap of the first container of that name under root; false when there is none.
bool writeNamedBitmapPng(Container& root, const std::string& name, const std::string& path);

}  // namespace plat
