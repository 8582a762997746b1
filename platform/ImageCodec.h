#pragma once
// Pictures in and out of files, behind a plain interface.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Bitmap.h"

namespace plat {

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // The picture of a PNG file as ARGB; nothing when it is missing, not a sound PNG, or cannot be read.
    virtual std::optional<Bitmap> load(const std::string& path) = 0;
    // The same for a file held in memory.
    virtual std::optional<Bitmap> decode(std::span<const uint8_t> bytes) = 0;
    // Writes the bitmap as a PNG with its alpha; false when the file cannot be written.
    virtual bool savePng(const Bitmap& bmp, const std::string& path) = 0;
};

}  // namespace plat
