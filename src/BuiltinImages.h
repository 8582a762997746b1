#pragma once
// The pictures built into the program (the system picture, the title logo and the lettering of each
// language), as PNG bytes. The build generates their definition from the art generator.
#include <cstdint>
#include <span>
#include <string_view>

namespace orv {

// The PNG bytes of the built-in picture of that name ("ImageSys", "ImageLogo", "ImageLogo_ja",
// "ImageLogo_zh", "ImageLogo_zht", "ImageLogo_es", "ImageLogo_en"); empty for any other name.
std::span<const std::uint8_t> builtinPng(std::string_view name);

}  // namespace orv
