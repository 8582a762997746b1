#pragma once
// The pictures the program carries inside itself rather than loading: the system picture, the
// title logo and its lettering. They draw from nothing but the game's name, so the generator that
// embeds them needs neither the game library nor the other sheets.
#include <string>
#include <string_view>

#include <cstddef>  // Bitmap.h uses size_t

#include "Bitmap.h"

namespace orv::mkart {

// The system picture, 132 x 96 logical pixels.
plat::Bitmap systemPicture();
// The title logo, 192 x 96.
plat::Bitmap logoPicture();
// The lettering laid over the logo, of the same size: the Latin name in large capitals and, when the
// language writes the name in its own script, that name below it. Throws std::runtime_error for a
// character it has no glyph for, so a renamed game cannot ship with a wrong title.
plat::Bitmap letteringPicture(std::string_view latinName, std::string_view localName);

// The name a string table gives the game (its "app_name" row); throws when the file has none.
std::string appNameOf(const std::string& tablePath);

}  // namespace orv::mkart
