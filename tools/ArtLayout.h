#pragma once
// The layout of the generated pictures that the game data cuts: each effect sheet's size and cell
// grid, which run of cells shows what, what each battle animation shows, and the order of the ailment
// icons. The art generator draws by it, the data builder validates the animation and ailment rows
// against it and the tests hold the built files to it.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace orv::artlayout {

// A sheet of equal cells, numbered left to right, then down (logical pixels).
struct SheetGrid {
    int slot;  // picture registry slot
    int width, height;
    int cellW, cellH;
    constexpr int perRow() const { return width / cellW; }
    constexpr int cells() const { return perRow() * (height / cellH); }
};

inline constexpr SheetGrid SHEET_GRIDS[] = {
    {12, 240, 96, 48, 48},   // hits
    {13, 240, 96, 48, 48},   // fire
    {14, 240, 48, 48, 48},   // arrows
    {15, 12, 72, 12, 12},    // item icons
    {18, 240, 96, 48, 48},   // healing
    {19, 240, 144, 48, 48},  // power, guard, wind
    {22, 240, 96, 48, 48},   // slashes
    {23, 240, 288, 48, 48},  // weakening, target cursor, light, dark, poison, drain
    {27, 240, 144, 48, 48},  // rocks, thunder, ice
    {30, 24, 512, 24, 32},   // ailment icons
};

constexpr const SheetGrid* gridOf(int slot) {
    for (const auto& g : SHEET_GRIDS)
        if (g.slot == slot) return &g;
    return nullptr;
}

// A run of cells of one sheet that shows one thing, frame by frame.
struct CellRun {
    std::string_view look;
    int slot;
    int first, count;
};

inline constexpr CellRun CELL_RUNS[] = {
    {"hit", 12, 0, 5},    {"critical", 12, 5, 5}, {"fire", 13, 0, 10},   {"arrow", 14, 0, 5},
    {"heal", 18, 0, 10},  {"power", 19, 0, 5},    {"guard", 19, 5, 5},   {"wind", 19, 10, 5},
    {"slash", 22, 0, 5},  {"cross", 22, 5, 5},    {"weaken", 23, 0, 5},  {"cursor", 23, 5, 4},
    {"light", 23, 10, 5}, {"dark", 23, 15, 5},    {"poison", 23, 20, 5}, {"drain", 23, 25, 5},
    {"rocks", 27, 0, 5},  {"thunder", 27, 5, 5},  {"ice", 27, 10, 5},
};

constexpr const CellRun* runOf(std::string_view look) {
    for (const auto& r : CELL_RUNS)
        if (r.look == look) return &r;
    return nullptr;
}

// What each battle animation shows: every sprite of animation n cuts cells of the run ANIM_LOOKS[n].
// Animation 8 is the battle's target cursor; 0, 9, 10 and 11 are the weapon codes 0-3.
inline constexpr std::array<std::string_view, 20> ANIM_LOOKS{
    "hit",   "fire",  "arrow", "heal",    "wind", "slash",  "light", "ice",   "cursor", "critical",
    "cross", "arrow", "rocks", "thunder", "dark", "weaken", "power", "guard", "drain",  "poison"};
inline constexpr int ANIM_CURSOR = 8;

// The look a damaging magic of element e (0 fire ... 5 dark) must show.
inline constexpr std::array<std::array<std::string_view, 2>, 6> ELEMENT_LOOKS{{{"fire", "fire"},
                                                                               {"ice", "ice"},
                                                                               {"wind", "wind"},
                                                                               {"rocks", "rocks"},
                                                                               {"light", "thunder"},
                                                                               {"dark", "drain"}}};

// The ailment icons of sick.png, from its top: icon k shows ailment k + 1 while ailment rows last;
// the data's ailment rows name their icon by these words. Icons past the rows are spare states.
inline constexpr std::array<std::string_view, 16> SICK_ICONS{
    "poison", "sleep", "numb",  "silence", "confusion", "mirror", "blind", "frenzy",
    "venom",  "slow",  "power", "guard",   "speed",     "magic",  "regen", "barrier"};
// The ailments the battle tests by number, with the icon each must have (0 has none).
inline constexpr std::pair<int, std::string_view> FIXED_AILMENTS[] = {
    {5, "confusion"}, {6, "mirror"}, {8, "frenzy"}};

constexpr std::optional<int> iconOf(std::string_view look) {
    for (size_t k = 0; k < SICK_ICONS.size(); ++k)
        if (SICK_ICONS[k] == look) return int(k);
    return std::nullopt;
}

}  // namespace orv::artlayout
