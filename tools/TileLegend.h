#pragma once
// The one list of tile values the sample maps use: what each looks like, its colour on the world
// minimap and its attributes. The art generator draws every entry at the place the map drawing
// reads it from; the data builder checks the maps and the attribute table against it.
//
// Where a value is drawn (logical pixels):
//   layer 0, values 0-15 and 224-239: autotile column 16 (v mod 16) of tipAuto.png, five cells down;
//   layer 0, values 240-254: autotile column 256 + 16 (v - 240);
//   layer 0, values 16-223: plain tile (16 (v mod 16), 16 (v div 16 - 1)) of tipUnder.png;
//   layer 1, values 0-254: upper tile (16 (v mod 16), 16 (v div 16)) of tipOver.png; 255 is empty.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "Main.h"
#include "scene/SceneField.h"

namespace orv::tiles {

// Terrain classes: matched against the terrain lists of ships and enemy groups; 254 a counter.
inline constexpr int T_PLAINS = 0, T_HILLS = 1, T_WATER = 2, T_FOREST = 3, T_SAND = 4, T_INDOORS = 5,
                     T_COUNTER = 254;
// Passability codes: 0 open, 1 blocked; 2 on layer 1 leaves walking to the tile below (on layer 0:
// open below an open tile), 3 open only at the top of a run of one value. Codes 2 and 3 draw the tile
// over the characters in it, and on layer 0 hide the upper tile of the cell.
inline constexpr int P_OPEN = 0, P_BLOCK = 1, P_UNDER = 2, P_TOP = 3;

// What a tile shows. The art generator has one drawing per look.
enum class Look : uint8_t {
    // Autotiles.
    Sea,
    River,
    Grass,
    Hills,
    Woods,
    Forest,
    GreyRock,
    BrownRock,
    DungeonCeiling,
    TowerCeiling,
    IceRock,
    VoidFloor2,
    Hedge,
    Pond,
    DirtPath,
    Cobbles,
    // Plain lower tiles.
    BrownFloor,
    BrownFloor2,
    BrownWallTop,
    BrownWallFoot,
    IceFloor,
    Paving,
    WoodFloor,
    Carpet,
    GreyFloor,
    GreyFloor2,
    MeadowGrass,
    Flowers,
    Sand,
    BridgeEW,
    StoneFloor,
    BoxFloor,
    GreyWallTop,
    GreyWallFoot,
    BrickWallTop,
    BrickWall,
    WoodWall,
    WindowWall,
    Door,
    Fence,
    ShopCounter,
    DungeonWallTop,
    DungeonWallFoot,
    TowerWallTop,
    TowerWallFoot,
    IceWallTop,
    IceWallFoot,
    WorldEntrance,
    WorldPeaks,
    TowerFloor,
    TowerFloor2,
    VoidFloor,
    // Upper tiles.
    Tree,
    Pine,
    Bush,
    Boulder,
    FlowerPatch,
    Signpost,
    Well,
    Pot,
    Barrel,
    Crate,
    BedTop,
    BedFoot,
    Table,
    Chair,
    ShelfTop,
    ShelfFoot,
    LampPost,
    RoofLeft,
    RoofMiddle,
    RoofRight,
    HouseWallLeft,
    HouseDoor,
    HouseWallRight,
    HouseWindow,
    InnSign,
    ShopSign,
    StatueTop,
    StatueFoot,
    Grave,
    Torch,
    Crystal,
    PillarTop,
    PillarFoot,
    StairsUp,
    StairsDown,
    Bridge,
    Void,
    VoidRim,
};

// Where a piece of a wall face sits: the ends are darker at their outer edge.
enum class Edge : uint8_t { None, Left, Middle, Right };

struct Tile {
    int layer;  // 0 lower, 1 upper
    int value;
    Look look;
    std::string_view name;
    int minimap;  // colour on the world minimap (0xRRGGBB); 0 black, as the minimap rule gives
    int terrain;
    int pass;
    Edge edge = Edge::None;
};

// The minimap colour of a layer-0 value by the world minimap's rule.
constexpr int minimapColour(int v) {
    if (v < 16) return Main::COL_MAP[v];
    if (v >= 224 && v <= 239) return Main::COL_MAP[v - 224];
    if (v >= 208 && v <= 211) return Main::COL_MAP[16 + v - 208];
    return 0;
}

// Autotile values: columns of tipAuto.png.
constexpr bool isAutotile(int layer, int v) {
    return layer == 0 && (v < 16 || v >= 224) && v != 255;
}

using L = Look;
using E = Edge;
// clang-format off
inline constexpr Tile LEGEND[] = {
    // Layer 0, autotiles. The world is drawn with these and 209/210: each shows on the minimap in its
    // own colour.
    {0, 1, L::Sea, "sea", 0x0000FF, T_WATER, P_BLOCK},
    {0, 2, L::River, "river", 0x0000FF, T_WATER, P_BLOCK},
    {0, 4, L::Grass, "grassland", 0xAABB66, T_PLAINS, P_OPEN},
    {0, 5, L::Hills, "hills", 0xAA8844, T_HILLS, P_OPEN},
    {0, 7, L::Woods, "light woods", 0x00AA66, T_FOREST, P_OPEN},
    {0, 8, L::Forest, "deep forest", 0x008800, T_FOREST, P_OPEN},
    // Rock of the generated caves, one per tile set, and of the stored caves.
    {0, 9, L::GreyRock, "grey rock", 0, T_INDOORS, P_BLOCK},
    {0, 12, L::BrownRock, "brown rock", 0, T_INDOORS, P_BLOCK},
    {0, 13, L::DungeonCeiling, "dungeon ceiling", 0, T_INDOORS, P_BLOCK},
    {0, 14, L::TowerCeiling, "tower ceiling", 0, T_INDOORS, P_BLOCK},
    {0, 15, L::IceRock, "ice rock", 0, T_INDOORS, P_BLOCK},
    // Sea water that joins only with itself: pools inside buildings.
    {0, 225, L::Sea, "sea pool", 0x0000FF, T_WATER, P_BLOCK},
    {0, 240, L::Hedge, "hedge", 0, T_PLAINS, P_BLOCK},
    {0, 242, L::Pond, "pond", 0, T_WATER, P_BLOCK},
    {0, 244, L::DirtPath, "dirt path", 0, T_PLAINS, P_OPEN},
    {0, 247, L::Cobbles, "cobbles", 0, T_PLAINS, P_OPEN},

    // Layer 0, plain tiles. Cave tile sets: floors, then wall faces two tiles high (the lower half of a
    // piece is its number + 16).
    {0, 16, L::BrownFloor, "brown cave floor", 0, T_INDOORS, P_OPEN},
    {0, 17, L::BrownFloor2, "brown cave floor, pebbles", 0, T_INDOORS, P_OPEN},
    {0, 18, L::BrownWallTop, "brown cave wall, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 19, L::BrownWallTop, "brown cave wall", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 21, L::BrownWallTop, "brown cave wall, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 34, L::BrownWallFoot, "brown cave wall foot, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 35, L::BrownWallFoot, "brown cave wall foot", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 37, L::BrownWallFoot, "brown cave wall foot, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 24, L::IceFloor, "ice floor", 0, T_INDOORS, P_OPEN},
    {0, 25, L::Paving, "paving", 0, T_PLAINS, P_OPEN},
    {0, 27, L::WoodFloor, "wooden floor", 0, T_INDOORS, P_OPEN},
    {0, 28, L::Carpet, "red carpet", 0, T_INDOORS, P_OPEN},
    {0, 32, L::GreyFloor, "grey cave floor", 0, T_INDOORS, P_OPEN},
    {0, 33, L::GreyFloor2, "grey flagstones", 0, T_INDOORS, P_OPEN},
    {0, 38, L::MeadowGrass, "meadow grass", 0, T_PLAINS, P_OPEN},
    {0, 39, L::Flowers, "grass with flowers", 0, T_PLAINS, P_OPEN},
    {0, 42, L::Sand, "sand", 0, T_SAND, P_OPEN},
    {0, 45, L::BridgeEW, "bridge", 0, T_PLAINS, P_OPEN},
    {0, 48, L::StoneFloor, "stone floor", 0, T_INDOORS, P_OPEN},
    // Generated floors put a treasure box on this tile.
    {0, 49, L::BoxFloor, "stone floor under a box", 0, T_INDOORS, P_OPEN},
    {0, 50, L::GreyWallTop, "grey cave wall, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 51, L::GreyWallTop, "grey cave wall", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 53, L::GreyWallTop, "grey cave wall, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 66, L::GreyWallFoot, "grey cave wall foot, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 67, L::GreyWallFoot, "grey cave wall foot", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 69, L::GreyWallFoot, "grey cave wall foot, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 54, L::BrickWallTop, "brick wall top", 0, T_INDOORS, P_BLOCK},
    {0, 55, L::BrickWall, "brick wall", 0, T_INDOORS, P_BLOCK},
    {0, 56, L::WoodWall, "timber wall", 0, T_INDOORS, P_BLOCK},
    {0, 58, L::WindowWall, "brick wall with a window", 0, T_INDOORS, P_BLOCK},
    {0, 59, L::Door, "door", 0, T_INDOORS, P_OPEN},
    {0, 62, L::Fence, "fence", 0, T_PLAINS, P_BLOCK},
    // The one counter: a character behind it can be talked to across it.
    {0, 63, L::ShopCounter, "shop counter", 0, T_COUNTER, P_BLOCK},
    {0, 82, L::DungeonWallTop, "dungeon wall, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 83, L::DungeonWallTop, "dungeon wall", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 85, L::DungeonWallTop, "dungeon wall, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 98, L::DungeonWallFoot, "dungeon wall foot, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 99, L::DungeonWallFoot, "dungeon wall foot", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 101, L::DungeonWallFoot, "dungeon wall foot, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 114, L::TowerWallTop, "tower wall, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 115, L::TowerWallTop, "tower wall", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 116, L::TowerWallTop, "tower wall, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 130, L::TowerWallFoot, "tower wall foot, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 131, L::TowerWallFoot, "tower wall foot", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 132, L::TowerWallFoot, "tower wall foot, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 119, L::IceWallTop, "ice wall, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 120, L::IceWallTop, "ice wall", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 121, L::IceWallTop, "ice wall, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    {0, 135, L::IceWallFoot, "ice wall foot, left end", 0, T_INDOORS, P_BLOCK, E::Left},
    {0, 136, L::IceWallFoot, "ice wall foot", 0, T_INDOORS, P_BLOCK, E::Middle},
    {0, 137, L::IceWallFoot, "ice wall foot, right end", 0, T_INDOORS, P_BLOCK, E::Right},
    // World map: a place to enter, and the mountain ridges.
    {0, 209, L::WorldEntrance, "entrance", 0x44AA66, T_PLAINS, P_OPEN},
    {0, 210, L::WorldPeaks, "mountain ridge", 0xBBAA88, T_HILLS, P_BLOCK},
    {0, 211, L::TowerFloor, "tower floor", 0, T_INDOORS, P_OPEN},
    {0, 212, L::TowerFloor2, "tower floor, inlaid", 0, T_INDOORS, P_OPEN},
    // Floors of the void rooms of the room mazes (10 is drawn as an autotile that joins everywhere).
    {0, 208, L::VoidFloor, "void-room floor", 0, T_INDOORS, P_OPEN},
    {0, 10, L::VoidFloor2, "void-room floor, worn", 0, T_INDOORS, P_OPEN},

    // Layer 1, upper tiles.
    {1, 0, L::Tree, "tree", 0, T_PLAINS, P_BLOCK},
    {1, 1, L::Pine, "pine", 0, T_PLAINS, P_BLOCK},
    {1, 2, L::Bush, "bush", 0, T_PLAINS, P_BLOCK},
    {1, 3, L::Boulder, "boulder", 0, T_PLAINS, P_BLOCK},
    {1, 4, L::FlowerPatch, "flower patch", 0, T_PLAINS, P_OPEN},
    {1, 5, L::Signpost, "signpost", 0, T_PLAINS, P_BLOCK},
    {1, 6, L::Well, "well", 0, T_PLAINS, P_BLOCK},
    {1, 7, L::Pot, "pot", 0, T_PLAINS, P_BLOCK},
    {1, 8, L::Barrel, "barrel", 0, T_PLAINS, P_BLOCK},
    {1, 9, L::Crate, "crate", 0, T_PLAINS, P_BLOCK},
    {1, 10, L::BedTop, "bed, head", 0, T_PLAINS, P_BLOCK},
    {1, 26, L::BedFoot, "bed, foot", 0, T_PLAINS, P_BLOCK},
    {1, 11, L::Table, "table", 0, T_PLAINS, P_BLOCK},
    {1, 12, L::Chair, "chair", 0, T_PLAINS, P_BLOCK},
    {1, 13, L::ShelfTop, "shelf, top", 0, T_PLAINS, P_BLOCK},
    {1, 29, L::ShelfFoot, "shelf, foot", 0, T_PLAINS, P_BLOCK},
    {1, 15, L::LampPost, "lamp post", 0, T_PLAINS, P_BLOCK},
    // Over water: walkers cross, boats cannot pass under.
    {1, 14, L::Bridge, "bridge over water", 0, T_PLAINS, P_OPEN},
    // Houses: walls block and only the door lets one in; one walks behind a roof, which hides him.
    {1, 16, L::RoofLeft, "roof, left", 0, T_PLAINS, P_UNDER},
    {1, 17, L::RoofMiddle, "roof", 0, T_PLAINS, P_UNDER},
    {1, 18, L::RoofRight, "roof, right", 0, T_PLAINS, P_UNDER},
    {1, 32, L::HouseWallLeft, "house wall, left", 0, T_PLAINS, P_BLOCK},
    {1, 33, L::HouseDoor, "house door", 0, T_PLAINS, P_OPEN},
    {1, 34, L::HouseWallRight, "house wall, right", 0, T_PLAINS, P_BLOCK},
    {1, 35, L::HouseWindow, "house wall with a window", 0, T_PLAINS, P_BLOCK},
    {1, 19, L::InnSign, "inn sign", 0, T_PLAINS, P_BLOCK},
    {1, 20, L::ShopSign, "shop sign", 0, T_PLAINS, P_BLOCK},
    {1, 22, L::StatueTop, "statue, head", 0, T_PLAINS, P_BLOCK},
    {1, 38, L::StatueFoot, "statue, plinth", 0, T_PLAINS, P_BLOCK},
    {1, 23, L::Grave, "gravestone", 0, T_PLAINS, P_BLOCK},
    {1, 24, L::Torch, "torch", 0, T_PLAINS, P_BLOCK},
    {1, 25, L::Crystal, "crystal", 0, T_PLAINS, P_BLOCK},
    {1, 30, L::PillarTop, "pillar, top", 0, T_PLAINS, P_BLOCK},
    {1, 46, L::PillarFoot, "pillar, foot", 0, T_PLAINS, P_BLOCK},
    // Stairs of generated floors, stepped on to leave the floor.
    {1, 217, L::StairsUp, "stairs up", 0, T_PLAINS, P_OPEN},
    {1, 233, L::StairsDown, "stairs down", 0, T_PLAINS, P_OPEN},
    // Void rooms: the void over empty ground blocks; the rims drawn over floor next to it are open.
    {1, 186, L::Void, "the void", 0, T_PLAINS, P_BLOCK},
    {1, 182, L::VoidRim, "void rim, below and right", 0, T_PLAINS, P_OPEN},
    {1, 183, L::VoidRim, "void rim, left and below", 0, T_PLAINS, P_OPEN},
    {1, 199, L::VoidRim, "void rim, above and left", 0, T_PLAINS, P_OPEN},
    {1, 198, L::VoidRim, "void rim, right and above", 0, T_PLAINS, P_OPEN},
    {1, 170, L::VoidRim, "void rim, below", 0, T_PLAINS, P_OPEN},
    {1, 187, L::VoidRim, "void rim, left", 0, T_PLAINS, P_OPEN},
    {1, 202, L::VoidRim, "void rim, above", 0, T_PLAINS, P_OPEN},
    {1, 185, L::VoidRim, "void rim, right", 0, T_PLAINS, P_OPEN},
    {1, 169, L::VoidRim, "void corner, below right", 0, T_PLAINS, P_OPEN},
    {1, 171, L::VoidRim, "void corner, below left", 0, T_PLAINS, P_OPEN},
    {1, 203, L::VoidRim, "void corner, above left", 0, T_PLAINS, P_OPEN},
    {1, 201, L::VoidRim, "void corner, above right", 0, T_PLAINS, P_OPEN},
};
// clang-format on

// The tile sets of the generated caves, by set number 0-5, as the cave builder draws them: rock, the
// two floor variants, the three wall pieces (left end, middle, right end; each piece's lower half is
// the piece + 16) and the stairs (way back, way on).
struct CaveSet {
    int ceil, floor, floor2;
    std::array<int, 3> wall;
    std::array<int, 2> worp;
};
inline constexpr std::array<CaveSet, 6> CAVE_SETS = [] {
    using F = SceneField;
    std::array<CaveSet, 6> sets{};
    for (size_t i = 0; i < sets.size(); ++i)
        sets[i] = {F::RND_CEIL[i],
                   F::RND_FLOOR[i],
                   F::RND_FLOOR2[i],
                   {F::RND_WALL[3 * i], F::RND_WALL[3 * i + 1], F::RND_WALL[3 * i + 2]},
                   {F::RND_WORP[2 * i], F::RND_WORP[2 * i + 1]}};
    return sets;
}();

// The index of a value's legend entry, or -1.
constexpr int indexOf(int layer, int value) {
    for (size_t i = 0; i < std::size(LEGEND); ++i)
        if (LEGEND[i].layer == layer && LEGEND[i].value == value) return int(i);
    return -1;
}

// The legend entry of a value, or null.
inline const Tile* find(int layer, int value) {
    int i = indexOf(layer, value);
    return i < 0 ? nullptr : &LEGEND[i];
}

namespace detail {
constexpr bool opens(int layer, int v) {
    int i = indexOf(layer, v);
    return i >= 0 && LEGEND[i].pass == P_OPEN;
}
constexpr bool blocks(int v) {
    int i = indexOf(0, v);
    return i >= 0 && LEGEND[i].pass == P_BLOCK;
}
constexpr bool autotileLook(Look l) {
    return l <= Look::Cobbles;
}
constexpr bool upperLook(Look l) {
    return l >= Look::Tree;
}
constexpr bool legendHolds() {
    for (size_t i = 0; i < std::size(LEGEND); ++i) {
        const Tile& t = LEGEND[i];
        if (t.layer < 0 || t.layer > 1 || t.value < 0 || t.value > 254) return false;
        if (t.pass < P_OPEN || t.pass > P_TOP) return false;
        // Autotile looks only where the drawing reads autotiles, upper looks only on layer 1.
        if (upperLook(t.look) != (t.layer == 1)) return false;
        if (t.layer == 0 && autotileLook(t.look) != isAutotile(0, t.value)) return false;
        // 224-239 look like value - 224 and join only with their own value.
        if (t.layer == 0 && t.value >= 224 && t.value <= 239) {
            int k = indexOf(0, t.value - 224);
            if (k >= 0 && LEGEND[k].look != t.look) return false;
        }
        if (t.layer == 0 && t.minimap != minimapColour(t.value)) return false;
        if (t.layer == 1 && t.minimap != 0) return false;
        if ((t.terrain == T_COUNTER) != (t.look == Look::ShopCounter)) return false;
        for (size_t k = 0; k < i; ++k)
            if (LEGEND[k].layer == t.layer && LEGEND[k].value == t.value) return false;
    }
    for (const CaveSet& s : CAVE_SETS) {
        if (!blocks(s.ceil) || !opens(0, s.floor) || !opens(0, s.floor2)) return false;
        for (int w : s.wall)
            if (!blocks(w) || !blocks(w + 16)) return false;
        for (int w : s.worp)
            if (!opens(1, w)) return false;
    }
    // The room mazes: floors and rims open, the void and the rock rooms' rock and walls block.
    for (int v : {208, 10, 211, 212})
        if (!opens(0, v)) return false;
    for (int v : {14, 114, 115, 116, 130, 131, 132})
        if (!blocks(v)) return false;
    for (const auto& e : SceneField::RND_MAP2_TIP1)
        if (!opens(1, e.tip)) return false;
    if (indexOf(1, 186) < 0 || opens(1, 186)) return false;
    return opens(0, 49);
}
}  // namespace detail

// Each value once; minimap colours as the minimap rule gives them; a counter only where a counter is
// drawn; the generated caves' rock and walls block and their floors and stairs are open.
static_assert(detail::legendHolds());

}  // namespace orv::tiles
