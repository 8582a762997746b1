#pragma once
// The file names the game loads its pictures and sounds by, taken from the game's own lists.
// Everything in the generator that needs a name takes it from here.
#include <array>
#include <string_view>

#include "../AssetDirs.h"
#include "Main.h"

namespace orv::mkart {

// Folder prefixes under the asset root ("dirImg" and "dirSound" of the parameter file).
inline constexpr std::string_view DIR_IMG = assets::DIR_IMG;
inline constexpr std::string_view DIR_SOUND = assets::DIR_SOUND;

// The game's own lists: one entry per picture registry slot (empty where it is not a file), the
// monster pictures by picture group, the sound base names (music from BGM_NO on).
inline constexpr const auto& FNM_IMGS = Main::FNM_IMGS;
inline constexpr const auto& FNM_ENES = Main::FNM_ENES;
inline constexpr int BGM_NO = Main::BGM_NO;
inline constexpr const auto& SOUND_FILE = Main::SOUND_FILE;

// The languages with a lettering picture of their own over the built-in logo.
inline constexpr std::array<std::string_view, 5> LOGO_LANGS{"ja", "zh", "zht", "es", "en"};

}  // namespace orv::mkart
