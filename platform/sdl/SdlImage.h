#pragma once
// Pictures through SDL2_image; needs no video device.
#include "ImageCodec.h"

namespace plat::sdl {

class SdlImage : public ImageCodec {
public:
    std::optional<Bitmap> load(const std::string& path) override;
    std::optional<Bitmap> decode(std::span<const uint8_t> bytes) override;
    bool savePng(const Bitmap& bmp, const std::string& path) override;
};

}  // namespace plat::sdl
