#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Container.h"

namespace plat {

// The bitmap as an 8-bit RGBA PNG with fixed settings (the same picture always gives the same
// bytes; no time or text chunks); empty for an empty bitmap.
std::vector<unsigned char> encodePng(const Bitmap& bmp);
// Writes the bitmap as an 8-bit RGBA PNG; false when the file cannot be written.
bool writePng(const Bitmap& bmp, const std::string& path);
// Writes the first container of that name under root with the view that holds it, as the view
// shows it (its colour transform and what lies on the bitmap); a bitmap straight on the root is
// written as it is. False when there is no such bitmap or the file cannot be written.
bool writeNamedViewPng(Container& root, const std::string& name, const std::string& path);

// True when the bytes are a PNG whose chunk list a decoder can walk safely: the signature, IHDR first
// with a width and height above 0, every chunk's length within the bytes left, IEND last. One pass,
// without reading the chunks' contents.
bool isPngWellFormed(const unsigned char* bytes, size_t size);

}  // namespace plat
