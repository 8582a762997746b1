// Tile sheets of the maps, drawn from the tile legend (tools/TileLegend.h): every entry is drawn by
// its look at the place the map drawing reads its value from, and nothing else is drawn.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "../TileLegend.h"
#include "Art.h"
#include "AssetNames.h"
#include "Game.h"
#include "Sheets.h"
#include "scene/SceneField.h"

namespace orv::mkart {

namespace {

// Repeatable noise on a 16-pixel period.
double noise(int x, int y, uint32_t seed) {
    // The double modulo also folds negative coordinates into 0 to 15, so -1 reads the same value
    // as 15 and a texture repeats without a seam from one tile to the next.
    uint64_t h = (uint64_t((x % 16 + 16) % 16) * 73856093u) ^ (uint64_t((y % 16 + 16) % 16) * 19349663u) ^
                 (uint64_t(seed) * 83492791u);
    // A fresh generator per pixel makes the value depend on position and seed alone, so the order
    // in which pixels are drawn does not change the picture.
    Rng r(h);
    return r.unit();
}

using Tex = std::function<Color(int x, int y)>;

Tex speckle(Color base, Color dark, Color light, uint32_t seed, double pd = 0.12, double pl = 0.1) {
    // Captures by value because the returned function outlives these parameters. One noise value
    // decides both cases: with the defaults, below 0.12 is dark, above 0.9 is light, and the rest
    // is base.
    return [=](int x, int y) {
        double n = noise(x, y, seed);
        return n < pd ? dark : n > 1 - pl ? light : base;
    };
}

// The texture receives coordinates local to the pen, starting at 0, 0, wherever the pen sits on
// the sheet.
void fillTex(Pen p, const Tex& t) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.set(x, y, t(x, y));
}

// Plain tiles -------------------------------------------------------------------------------------

struct Plain {
    // Sixteen columns by thirteen rows, with the row of values 0 to 15 left out. Hence the minus
    // one in at(): value 16 lands at 0, 0 and value 223 at 240, 192. Values outside 16 to 223 have
    // no cell on this bitmap.
    plat::Bitmap bmp{256, 208};
    Pen at(int v) { return Pen(bmp, 16 * (v % 16), 16 * (v / 16 - 1), 16, 16); }
};

// Base speckle first, then the joints over it. In the drawing functions here r[2] serves as the
// body colour, lower ramp indices as shade and higher ones as light.
void stoneFloor(Pen p, Color base, uint32_t seed, bool cracked = false) {
    Ramp r = rampOf(base);
    fillTex(p, speckle(r[2], r[1], r[3], seed, 0.1, 0.08));
    // Flag stones: a joint every 8 pixels, offset on odd rows.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Rows 0 to 7 get upright joints at x 7 and 15, rows 8 to 15 at x 3 and 11, so the
            // stones are staggered by half their width.
            int off = (y / 8) % 2 ? 4 : 0;
            if (y % 8 == 7 || (x + off) % 8 == 7) p.set(x, y, r[1]);
            // Leaves out the joint columns, so the lit upper edge of a stone does not run across
            // the dark joint beside it.
            if (y % 8 == 0 && (x + off) % 8 != 7) p.set(x, y, r[3]);
        }
    if (cracked) {
        p.line(3, 2, 7, 6, r[0]);
        p.line(7, 6, 6, 11, r[0]);
        p.line(7, 6, 12, 8, r[0]);
    }
}

// Speckled ground with three small pebbles, each a dark pixel with shade to its right and light
// above it. Starting the ranges at 1 and ending them at 13 keeps those neighbours inside the tile.
void earthFloor(Pen p, Color base, uint32_t seed) {
    Ramp r = rampOf(base);
    fillTex(p, speckle(r[2], r[1], r[3], seed, 0.1, 0.07));
    Rng g(seed);
    for (int k = 0; k < 3; ++k) {
        int x = g.range(1, 13), y = g.range(1, 13);
        p.set(x, y, r[0]);
        p.set(x + 1, y, r[1]);
        p.set(x, y - 1, r[3]);
    }
}

// One half of a cave or dungeon wall face two tiles high (half 0 the upper, 1 the lower tile); the
// ends are shaded at their outer edge.
void wallHalf(Pen p, int half, tiles::Edge edge, Color base, bool bricks, uint32_t seed) {
    // The seed is shifted by half so that the two tiles of a face do not show the same speckle one
    // above the other.
    Ramp r = rampOf(base);
    fillTex(p, speckle(r[2], r[1], r[3], seed + half, 0.15, 0.08));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Row within the whole 32-pixel face. Courses and strata are counted from it, so they
            // run on across the seam: the brick joint at row 14 of the upper tile is followed by
            // one at face row 19, which is row 3 of the lower tile.
            int gy = y + 16 * half;
            if (bricks) {
                // Courses are 5 rows high here, and every second one is shifted by 4 pixels.
                int off = (gy / 5) % 2 ? 4 : 0;
                if (gy % 5 == 4 || (x + off) % 8 == 7)
                    p.set(x, y, r[1]);
                else if (gy % 5 == 0)
                    p.set(x, y, r[3]);
            } else {
                // Rock strata.
                double n = noise(x, gy, seed + 7);
                // The noise moves each layer up by 0 to 2 rows per pixel. Around face row 7 the
                // dark pixel sits on row 7 for noise below a third, on row 6 up to two thirds, and
                // on row 5 above that, which gives a ragged line.
                if ((gy + int(n * 3)) % 7 == 0) p.set(x, y, r[1]);
            }
            // Lit top edge, shadow at the foot.
            if (half == 0 && y < 2) p.set(x, y, r[4]);
            // Blends what is already there towards black, by 0.2, 0.4 and 0.6 on rows 13, 14 and
            // 15. It must come after the bricks or strata, or they would be drawn unshaded over
            // the shadow.
            if (half == 1 && y > 12) p.set(x, y, mix(p.get(x, y), rgb(0, 0, 0), (y - 12) * 0.2));
        }
    // The wide strip goes first and the narrow one over it, leaving the outermost column darkest.
    // Both run the full height and so also cover the lit top and the foot shadow.
    if (edge == tiles::Edge::Left) p.rect(0, 0, 2, 16, r[1]), p.rect(0, 0, 1, 16, r[0]);
    if (edge == tiles::Edge::Right) p.rect(14, 0, 2, 16, r[1]), p.rect(15, 0, 1, 16, r[0]);
}

// The default base is the same green that grassTex and the rim of Look::Grass use. Change all
// three together, or plain meadow and autotile grass will no longer match.
void grass(Pen p, uint32_t seed, Color base = rgb(86, 160, 72)) {
    Ramp r = rampOf(base);
    // Capturing by reference is fine here because fillTex uses the function at once, while r and
    // seed are still alive.
    fillTex(p, [&](int x, int y) {
        double n = noise(x, y, seed);
        if (n < 0.05) return r[1];
        if (n > 0.96) return r[3];
        return r[2];
    });
    // A few blades.
    Rng g(seed);
    for (int k = 0; k < 5; ++k) {
        int x = g.range(1, 14), y = g.range(2, 14);
        p.set(x, y, r[3]);
        p.set(x, y - 1, r[4]);
    }
}

// Draws blossoms only and no ground, so it works over grass in the plain sheet and alone on the
// upper sheet. The range 2 to 13 leaves room for the petals around each centre.
void flowers(Pen p, uint32_t seed) {
    Rng g(seed);
    const Color cols[] = {rgb(250, 230, 90), rgb(250, 120, 150), rgb(255, 255, 255), rgb(150, 140, 250)};
    for (int k = 0; k < 5; ++k) {
        int x = g.range(2, 13), y = g.range(2, 13);
        Color c = cols[g.range(0, 3)];
        p.set(x, y - 1, c), p.set(x - 1, y, c), p.set(x + 1, y, c), p.set(x, y + 1, c);
        p.set(x, y, rgb(250, 200, 60));
    }
}

// The loop covers 16 x 16 pixels even when the pen is smaller, as with the 8 x 13 door leaf, so
// whatever falls past the pen's edge is left to Pen::set.
void planks(Pen p, Color base, bool vertical, uint32_t seed) {
    Ramp r = rampOf(base);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // a runs across the boards and b along them; swapping the two is all that tells
            // upright boards from lying ones.
            int a = vertical ? x : y, b = vertical ? y : x;
            Color c = noise(x, y, seed) < 0.1 ? r[1] : r[2];
            if (a % 4 == 3) c = r[0];
            if (a % 4 == 0) c = r[3];
            // Butt joint of each board, moved by 5 pixels from board to board: boards 0, 1, 2 and
            // 3 have it at b 0, 11, 6 and 1. It comes last and so also replaces the gap and edge
            // colours there.
            if ((b + (a / 4) * 5) % 16 == 0) c = r[1];
            p.set(x, y, c);
        }
}

// Courses are 4 rows high with bricks 8 wide. The mortar test comes first, so mortar wins over the
// lit edge where they cross.
void bricksTile(Pen p, Color base, uint32_t seed) {
    Ramp r = rampOf(base);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int off = (y / 4) % 2 ? 4 : 0;
            Color c = noise(x, y, seed) < 0.1 ? r[1] : r[2];
            if (y % 4 == 3 || (x + off) % 8 == 7)
                c = r[0];
            else if (y % 4 == 0)
                c = r[3];
            p.set(x, y, c);
        }
}

// Shingles of 4 x 4 pixels, every second course shifted by half a shingle. The dark lower edge
// takes precedence over the side seam, and the seam over the lit top.
void roof(Pen p, Color base) {
    Ramp r = rampOf(base);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int off = (y / 4) % 2 ? 2 : 0;
            Color c = r[2];
            if (y % 4 == 3)
                c = r[0];
            else if ((x + off) % 4 == 0)
                c = r[1];
            else if (y % 4 == 0)
                c = r[3];
            p.set(x, y, c);
        }
}

// Materials used by more than one look. VOID fills the void tile and also the bands and notches of
// its rim tiles, so the two run together without a visible border.
const Color CAVE_BROWN = mix(rgb(140, 100, 66), rgb(60, 40, 30), 0.25),
            CAVE_GREY = mix(rgb(128, 124, 132), rgb(40, 40, 60), 0.2), DUNGEON = rgb(84, 90, 124),
            TOWER = rgb(178, 170, 150), ICE = rgb(150, 200, 230), BRICK = rgb(180, 120, 90),
            VOID_FLOOR = rgb(150, 144, 184), VOID = rgb(14, 10, 30);

void drawPlainLook(Pen p, const tiles::Tile& t) {
    using tiles::Look;
    // Seeding with the tile value gives tiles of the same look different grain, while each tile
    // comes out the same on every run.
    const uint32_t seed = uint32_t(t.value);
    switch (t.look) {
        case Look::BrownFloor:
            earthFloor(p, rgb(172, 132, 92), seed);
            break;
        case Look::BrownFloor2:
            earthFloor(p, rgb(160, 122, 84), seed);
            // The first element is spelled out as a pair so that the type of the whole list can be
            // deduced; the others may then stay plain braces.
            for (auto [x, y] : {std::pair{4, 5}, {11, 3}, {8, 11}}) p.disc(x, y, 1, rgb(120, 92, 66));
            break;
        case Look::BrownWallTop:
        case Look::BrownWallFoot:
            // The comparison yields 0 for the top and 1 for the foot, which is the half that
            // wallHalf expects. The seed is fixed instead of taken from the tile, so left, middle
            // and right pieces share one grain and their strata meet.
            wallHalf(p, t.look == Look::BrownWallFoot, t.edge, CAVE_BROWN, false, 18);
            break;
        case Look::GreyWallTop:
        case Look::GreyWallFoot:
            wallHalf(p, t.look == Look::GreyWallFoot, t.edge, CAVE_GREY, false, 50);
            break;
        case Look::DungeonWallTop:
        case Look::DungeonWallFoot:
            wallHalf(p, t.look == Look::DungeonWallFoot, t.edge, DUNGEON, true, 82);
            break;
        case Look::TowerWallTop:
        case Look::TowerWallFoot:
            wallHalf(p, t.look == Look::TowerWallFoot, t.edge, mix(TOWER, rgb(70, 60, 80), 0.4), true, 114);
            break;
        case Look::IceWallTop:
        case Look::IceWallFoot:
            wallHalf(p, t.look == Look::IceWallFoot, t.edge, mix(ICE, rgb(60, 100, 160), 0.3), false, 119);
            break;
        case Look::IceFloor:
            stoneFloor(p, ICE, seed);
            break;
        case Look::Paving:
            stoneFloor(p, rgb(170, 166, 156), seed);
            break;
        case Look::WoodFloor:
            planks(p, rgb(214, 176, 120), false, seed);
            break;
        case Look::Carpet: {
            Ramp r = rampOf(rgb(176, 44, 52));
            fillTex(p, speckle(r[2], r[1], r[3], seed, 0.05, 0.05));
            p.frame(1, 1, 14, 14, rgb(220, 180, 70));
            break;
        }
        case Look::GreyFloor:
            earthFloor(p, rgb(150, 138, 124), seed);
            break;
        case Look::GreyFloor2:
            stoneFloor(p, rgb(150, 140, 128), seed);
            break;
        case Look::MeadowGrass:
            grass(p, seed);
            break;
        case Look::Flowers:
            grass(p, seed);
            // The offset keeps the flowers off the random sequence that grass() has just used for
            // its blades; with the same seed both would draw their positions from the same
            // numbers.
            flowers(p, seed + 100);
            break;
        case Look::Sand:
            earthFloor(p, rgb(226, 206, 140), seed);
            break;
        case Look::BridgeEW:
            // Upright boards lie across an east-west way. The rails come afterwards and cover the
            // board ends on the top and bottom two rows.
            planks(p, rgb(160, 110, 60), true, seed);
            p.rect(0, 0, 16, 2, rgb(90, 60, 40));
            p.rect(0, 14, 16, 2, rgb(90, 60, 40));
            break;
        case Look::StoneFloor:
            stoneFloor(p, rgb(150, 146, 140), seed);
            break;
        case Look::BoxFloor:
            stoneFloor(p, rgb(150, 146, 140), seed);
            p.frame(1, 1, 14, 14, rgb(200, 170, 80));
            break;
        case Look::BrickWallTop:
            bricksTile(p, BRICK, seed);
            p.rect(0, 0, 16, 3, rgb(220, 210, 190));
            p.rect(0, 3, 16, 1, rgb(120, 90, 70));
            break;
        case Look::BrickWall:
            bricksTile(p, mix(BRICK, rgb(60, 40, 40), 0.35), seed);
            break;
        case Look::WoodWall:
            planks(p, rgb(160, 110, 70), true, seed);
            break;
        case Look::WindowWall:
            bricksTile(p, BRICK, seed);
            p.rect(3, 3, 10, 9, rgb(60, 40, 30));
            p.rect(4, 4, 8, 7, rgb(130, 190, 230));
            p.rect(7, 4, 1, 7, rgb(60, 40, 30));
            p.rect(4, 7, 8, 1, rgb(60, 40, 30));
            p.rect(4, 4, 3, 1, rgb(230, 250, 255));
            break;
        case Look::Door:
            bricksTile(p, BRICK, seed);
            p.rect(3, 2, 10, 14, rgb(70, 44, 30));
            // The leaf is drawn through a sub-pen, which leaves a one-pixel frame at the sides and
            // top. The knob after it is placed in coordinates of the whole tile.
            planks(p.sub(4, 3, 8, 13), rgb(150, 96, 56), true, seed);
            p.set(10, 9, rgb(240, 210, 90));
            break;
        case Look::Fence: {
            grass(p, seed);
            Ramp r = rampOf(rgb(200, 170, 120));
            p.rect(0, 5, 16, 2, r[3]);
            p.rect(0, 10, 16, 2, r[2]);
            // The posts go over the rails. Each is 3 pixels wide, with its left column lit and its
            // right column shaded.
            for (int x : {2, 9})
                p.rect(x, 2, 3, 13, r[2]), p.rect(x, 2, 1, 13, r[4]), p.rect(x + 2, 2, 1, 13, r[1]);
            break;
        }
        case Look::ShopCounter:
            planks(p, rgb(150, 100, 60), false, seed);
            p.rect(0, 0, 16, 3, rgb(200, 150, 90));
            p.rect(0, 3, 16, 1, rgb(90, 60, 40));
            break;
        case Look::WorldEntrance: {
            // A walled village on the grass: two roofs and a gate.
            grass(p, seed);
            Ramp w = rampOf(rgb(200, 190, 160));
            p.rect(2, 8, 12, 7, w[2]);
            p.rect(2, 8, 12, 1, w[4]);
            p.triangle(1, 8, 8, 2, 15, 8, rgb(190, 70, 60));
            p.rect(6, 10, 4, 5, rgb(60, 40, 30));
            p.outlineDark(0.5);
            break;
        }
        case Look::WorldPeaks: {
            // Bare rock peaks with snow, on hill ground.
            fillTex(p, speckle(rgb(176, 160, 130), rgb(150, 134, 108), rgb(196, 182, 150), seed, 0.15, 0.1));
            Ramp r = rampOf(rgb(160, 140, 120));
            // The whole first peak is laid down in shade, then its left half is painted over in
            // light. The second peak overlaps its right flank, and the snow tips must follow both.
            p.triangle(0, 15, 6, 2, 12, 15, r[1]);
            p.triangle(1, 15, 6, 2, 6, 15, r[3]);
            p.triangle(6, 15, 11, 5, 16, 15, r[2]);
            p.triangle(5, 5, 6, 2, 7, 5, rgb(250, 252, 255));
            p.triangle(10, 7, 11, 5, 12, 7, rgb(250, 252, 255));
            break;
        }
        case Look::TowerFloor:
            stoneFloor(p, TOWER, seed);
            break;
        case Look::TowerFloor2:
            stoneFloor(p, TOWER, seed);
            p.frame(3, 3, 10, 10, rampOf(TOWER)[1]);
            break;
        case Look::VoidFloor:
            stoneFloor(p, VOID_FLOOR, seed);
            break;
        // A plain legend entry whose look has no case stops the run here instead of leaving an
        // empty cell, so a new look needs its case above.
        default:
            throw std::logic_error("tile " + std::to_string(t.value) + " has no plain look");
    }
}

void drawPlain(Pictures& out) {
    Plain pl;
    // Autotiles of layer 0 are left to drawAuto; their values lie outside the rows this bitmap has
    // room for.
    for (const tiles::Tile& t : tiles::LEGEND)
        if (t.layer == 0 && !tiles::isAutotile(0, t.value)) drawPlainLook(pl.at(t.value), t);
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[0]), std::move(pl.bmp)});
}

// Autotiles ----------------------------------------------------------------------------------------

struct AutoStyle {
    // autoStyleOf fills these fields by position, so their order must not change without changing
    // every style there.
    Tex inside;   // the area's own look
    Tex outside;  // what shows round its edge
    // Drawn one pixel wide, where the depth inside the shape is from 0 up to 1.
    Color rim;
    double inset = 2.5;  // width of the outside band
    // Rounds the corners of cell kind 0 only. Inset plus radius may be at most 8, or the bounds of
    // the clamp in insideBy would cross.
    double radius = 5;
    Tex band;  // optional look just inside the rim (a beach, a shadow)
};

// How far pixel (x, y) of a 16 x 16 cell lies inside the shape of cell kind `cell` (0-4); < 0 outside.
double insideBy(int cell, double px, double py, double inset, double rad) {
    // Kind 0 has an edge on all four sides, kind 1 on the left and right, kind 2 at the top and
    // bottom; kinds 3 and 4 have none.
    const bool openT = cell == 0 || cell == 2, openB = openT, openL = cell == 0 || cell == 1, openR = openL;
    // Stands in for the distance to a side without an edge. It is larger than any distance in the
    // cell, so it never wins the minimum, and kind 4 comes out as inside everywhere.
    const double big = 99;
    double dl = openL ? px - inset : big, dr = openR ? 16 - inset - px : big;
    double dt = openT ? py - inset : big, db = openB ? 16 - inset - py : big;
    double d = std::min({dl, dr, dt, db});
    if (cell == 0) {
        // Rounded corners.
        double cx = std::clamp(px, inset + rad, 16 - inset - rad),
               cy = std::clamp(py, inset + rad, 16 - inset - rad);
        // Along a straight side this equals the distance already found, so only the corners
        // change. With inset 2.5 and radius 5, the pixel centre 0.5, 0.5 is 9.9 from the arc
        // centre 7.5, 7.5, giving -4.9, well outside.
        double e = std::hypot(px - cx, py - cy);
        if (e > 0) d = std::min(d, rad - e);
    }
    // The notch radius grows with the inset: 2.5 gives 3.25 pixels. An inset of 0 leaves no notch
    // at all, since no distance is then negative.
    if (cell == 3) {
        // Notches at the corners, where only the diagonal neighbour differs.
        for (double cx : {0.0, 16.0})
            for (double cy : {0.0, 16.0}) d = std::min(d, std::hypot(px - cx, py - cy) - inset * 1.3);
    }
    return d;
}

// Stacks the five cell kinds downwards from the top of the sheet, 80 pixels in all, in the order
// that insideBy numbers them.
void drawAutoColumn(plat::Bitmap& bmp, int sx, const AutoStyle& st) {
    for (int cell = 0; cell < 5; ++cell) {
        Pen p(bmp, sx, cell * 16, 16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Measuring from pixel centres keeps the shape symmetric: columns 0 and 15 are
                // both half a pixel from their side.
                double d = insideBy(cell, x + 0.5, y + 0.5, st.inset, st.radius);
                Color c;
                // With inset 2.5, a row of kind 1 reads from the left: columns 0 and 1 outside, 2
                // rim, 3 and 4 band, 5 onwards inside. Without a band, columns 3 and 4 show the
                // inside too.
                if (d < 0)
                    c = st.outside(x, y);
                else if (d < 1)
                    c = st.rim;
                else if (d < 3 && st.band)
                    c = st.band(x, y);
                else
                    c = st.inside(x, y);
                p.set(x, y, c);
            }
    }
}

Tex grassTex(uint32_t seed) {
    Ramp r = rampOf(rgb(86, 160, 72));
    return speckle(r[2], r[1], r[3], seed, 0.05, 0.04);
}

// Deep water with short wave crests. The brightest glints are limited to rows 3 and 11, which
// keeps them in lines.
Tex waterTex(Color base, uint32_t seed) {
    Ramp r = rampOf(base);
    return [=](int x, int y) {
        // The sine alone reaches at most 1, so passing 1.1 further down takes noise as well: a
        // sine of 0.9 with noise 0.5 gives 1.2 and a light pixel. This breaks the crests up.
        double w = std::sin((x * 0.8 + (y % 8) * 1.7)) + noise(x, y, seed) * 0.6;
        if (y % 8 == 3 && w > 0.9) return r[4];
        if (w > 1.1) return r[3];
        return noise(x, y, seed + 1) < 0.1 ? r[1] : r[2];
    };
}

Tex canopyTex(Color base, uint32_t seed) {
    Ramp r = rampOf(base);
    return [=](int x, int y) {
        // Round tree crowns on an 8-pixel grid.
        int gx = ((x % 8) + 8) % 8, gy = ((y + (x / 8) * 4) % 8 + 8) % 8;
        double d = std::hypot(gx - 3.5, gy - 3.5);
        // The crown circle is slightly larger than half its 8-pixel cell, so only the corners
        // between crowns stay dark.
        if (d > 4.2) return r[0];
        // Brightness falls from about 1 at the centre to 0 at the rim and is tilted towards the
        // upper left. At equal distance from the centre, pixel 1, 2 gets 0.50 and r[3], while
        // pixel 6, 5 gets 0.11 and r[1].
        double l = (4.2 - d) / 4.2 - (gy - 3.5) * 0.08 - (gx - 3.5) * 0.03;
        Color c = l > 0.65 ? r[4] : l > 0.4 ? r[3] : l > 0.15 ? r[2] : r[1];
        return noise(x, y, seed) < 0.06 ? r[1] : c;
    };
}

Tex peaksTex(Color base, uint32_t seed, bool snowCap) {
    Ramp r = rampOf(base);
    return [=](int x, int y) {
        // One peak per tile, lit on its left face, on darker ground.
        int gx = ((x % 16) + 16) % 16, gy = ((y % 16) + 16) % 16;
        if (snowCap) {
            // Half the width of the peak on this row, growing from 0 at row 1 to 8 at row 15.
            // Below, d is the signed distance from the middle column line.
            double half = (gy - 1) * 8.0 / 14.0;
            double d = gx + 0.5 - 8;
            if (gy < 1 || std::fabs(d) > half) return noise(x, y, seed) < 0.2 ? r[1] : r[0];
            // Tested before the dark outline, so the snow on the upper rows reaches right to the
            // slope.
            if (gy < 6 && std::fabs(d) < half) return d < 0 ? rgb(250, 252, 255) : rgb(196, 206, 226);
            if (std::fabs(d) > half - 1) return r[0];
            // On row 8 the half width is 4: columns 4 and 11 are outline, 5 and 6 lit face, 7 and
            // 8 ridge, 9 and 10 shaded face.
            return d < -1  ? (noise(x, y, seed) < 0.12 ? r[3] : r[4])
                   : d < 1 ? r[3]
                           : (noise(x, y, seed) < 0.15 ? r[1] : r[2]);
        }
        // Hills: a round mound per tile.
        double nx = (gx + 0.5 - 8) / 7.5, ny = (gy + 0.5 - 12) / 9.5;
        // The ellipse is centred at 8, 12, so a mound covers rows 3 to 14. Row 15 is always
        // ground, which keeps a mound apart from the one below it.
        if (nx * nx + ny * ny > 1 || gy > 14) return noise(x, y, seed) < 0.1 ? r[1] : r[2];
        // Light from the upper left: near the top, at column 7 and row 3, this gives about 0.57
        // and the brightest shade.
        double l = -ny * 0.6 - nx * 0.5;
        return l > 0.45 ? r[4] : l > 0.1 ? r[3] : r[2];
    };
}

Tex flatTex(Color base, uint32_t seed, double pd = 0.12, double pl = 0.08) {
    Ramp r = rampOf(base);
    return speckle(r[2], r[1], r[3], seed, pd, pl);
}

// Same courses as bricksTile but without grain, and as a texture, so that an autotile can cut its
// shape out of it.
Tex brickTex(Color base) {
    Ramp r = rampOf(base);
    return [=](int x, int y) {
        int off = (y / 4) % 2 ? 4 : 0;
        if (y % 4 == 3 || (x + off) % 8 == 7) return r[0];
        return y % 4 == 0 ? r[3] : r[2];
    };
}

// Gives the fill, surroundings and edge of one autotile look. Looks that lie in open country take
// grass as their outside, town looks take paving, and rock or ceilings take near black.
AutoStyle autoStyleOf(tiles::Look look) {
    using tiles::Look;
    const Tex black = [](int, int) { return rgb(8, 6, 14); };
    const Tex sand = flatTex(rgb(226, 206, 140), 900);
    const Tex paving = flatTex(rgb(170, 166, 156), 30);
    switch (look) {
        case Look::Sea:
            // The sand fills the band just inside the rim, making a beach two pixels wide.
            return {waterTex(rgb(40, 90, 220), 1), grassTex(2), rgb(30, 60, 130), 2.5, 5, sand};
        case Look::River:
            // A null band becomes an empty function, which drawAutoColumn tests for before it
            // calls it.
            return {waterTex(rgb(70, 130, 230), 5), grassTex(6), rgb(50, 90, 130), 3, 4, nullptr};
        // Inside and outside share one seed so that their speckle is identical. The rim is still
        // drawn, but in the body colour of the grass, so it does not show as a line.
        case Look::Grass:
            // Open land has no rim of its own: the neighbours draw theirs.
            return {grassTex(3), grassTex(3), rampOf(rgb(86, 160, 72))[2], 0, 5, nullptr};
        case Look::Hills:
            return {peaksTex(rgb(170, 130, 80), 11, false), grassTex(12), rgb(90, 66, 40), 2, 5, nullptr};
        case Look::Woods:
            return {canopyTex(rgb(40, 170, 100), 7), grassTex(8), rgb(20, 80, 50), 2, 4, nullptr};
        case Look::Forest:
            return {canopyTex(rgb(30, 110, 30), 9), grassTex(10), rgb(14, 50, 14), 2, 4, nullptr};
        case Look::GreyRock:
            return {flatTex(rgb(62, 60, 74), 18, 0.2, 0.1),
                    black,
                    rgb(30, 28, 40),
                    1.5,
                    3,
                    flatTex(rgb(86, 82, 98), 19)};
        case Look::BrownRock:
            // As with the other rocks, the band is lighter than the body, so the rock gets a lit
            // lip between its dark rim and its dull middle.
            return {flatTex(rgb(78, 56, 40), 23, 0.2, 0.1), black, rgb(40, 26, 18), 1.5, 3,
                    flatTex(rgb(104, 76, 54), 24)};
        case Look::DungeonCeiling:
            return {brickTex(rgb(60, 64, 96)), black, rgb(26, 28, 44), 1.5, 2, nullptr};
        case Look::TowerCeiling:
            return {brickTex(rgb(140, 132, 116)), black, rgb(70, 64, 56), 1.5, 2, nullptr};
        case Look::IceRock:
            return {flatTex(rgb(80, 120, 164), 25, 0.15, 0.15),
                    black,
                    rgb(40, 60, 100),
                    1.5,
                    3,
                    flatTex(rgb(116, 160, 204), 26)};
        case Look::VoidFloor2:
            // Joins with every neighbour: worn slabs with no rim of their own.
            return {flatTex(VOID_FLOOR, 210, 0.25, 0.05),
                    flatTex(VOID_FLOOR, 210, 0.25, 0.05),
                    rampOf(VOID_FLOOR)[2],
                    0,
                    5,
                    nullptr};
        case Look::Hedge:
            return {canopyTex(rgb(60, 140, 70), 40), paving, rgb(30, 70, 36), 2, 4, nullptr};
        case Look::Pond:
            return {waterTex(rgb(80, 150, 220), 60), paving, rgb(90, 90, 100), 2.5, 5, nullptr};
        case Look::DirtPath:
            return {flatTex(rgb(176, 136, 90), 80), grassTex(81), rgb(130, 100, 60), 2.5, 5, nullptr};
        case Look::Cobbles:
            return {brickTex(rgb(160, 156, 150)), grassTex(70), rgb(80, 76, 70), 1.5, 2, nullptr};
        default:
            throw std::logic_error("a look that is no autotile");
    }
}

void drawAuto(Pictures& out) {
    // Sixteen columns of autotiles plus fifteen more to the right, 496 pixels wide and five cells
    // high.
    plat::Bitmap bmp(256 + 16 * 15, 80);
    for (const tiles::Tile& t : tiles::LEGEND) {
        if (!tiles::isAutotile(t.layer, t.value)) continue;
        int v = t.value;
        // Values 0 to 15 and 224 to 239 map onto the first sixteen columns, so 3 and 227 both give
        // x 48. Values from 240 go to the extra columns, 241 for example to x 272; 254 is the last
        // that fits.
        int sx = v < 16 ? 16 * v : v < 240 ? 16 * (v - 224) : 256 + 16 * (v - 240);
        drawAutoColumn(bmp, sx, autoStyleOf(t.look));
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[1]), std::move(bmp)});
}

// Upper tiles ---------------------------------------------------------------------------------------

void tree(Pen p, Color leaf, bool pine) {
    Ramp bark = rampOf(rgb(120, 80, 50)), l = rampOf(leaf);
    p.rect(7, 10, 2, 6, bark[2]);
    p.rect(7, 10, 1, 6, bark[3]);
    if (pine) {
        // Three tiers from the bottom up, with bases on rows 12, 8 and 4 that narrow from 12 to 8
        // pixels.
        for (int k = 0; k < 3; ++k)
            p.spike(2 + k, 12 - k * 4, 14 - k, 12 - k * 4, 8, 3 - k * 1.5 + k * 0.0, l);
        // Repaints the lower and then the middle tier on top, so that the lower edge of each tier
        // lies over the one beneath it.
        p.spike(3, 12, 13, 12, 8, 2, l);
        p.spike(4, 8, 12, 8, 8, 0, l);
    } else {
        p.ball(8, 7, 6.5, 6, l);
        p.ball(5, 8, 3, 3, l, 0.1);
    }
    // Runs after all shapes are in place, here and in the other objects, so that it works on the
    // finished silhouette and not on each part.
    p.outlineDark(0.6);
}

void rock(Pen p) {
    p.ball(8, 10, 6, 4.5, rampOf(rgb(140, 136, 130)));
    p.outlineDark(0.6);
}

// Only the frame and the coloured board; the caller puts the emblem on it afterwards.
void signBoard(Pen p, Color c) {
    p.rect(1, 3, 14, 10, rgb(90, 60, 40));
    p.rect(2, 4, 12, 8, c);
}

// Objects paint just their own pixels and leave the rest of the cell untouched, since this sheet
// is laid over the ground tiles.
void drawUpperLook(Pen p, const tiles::Tile& t) {
    using tiles::Look;
    const uint32_t seed = uint32_t(t.value);
    switch (t.look) {
        case Look::Tree:
            tree(p, rgb(60, 150, 60), false);
            break;
        case Look::Pine:
            tree(p, rgb(40, 110, 70), true);
            break;
        case Look::Bush:
            p.ball(8, 11, 7, 4.5, rampOf(rgb(70, 150, 70)));
            p.outlineDark(0.6);
            break;
        case Look::Boulder:
            rock(p);
            break;
        case Look::FlowerPatch:
            // Two runs with different fixed seeds give ten flowers, and every patch looks the same
            // whatever its tile value.
            flowers(p, 4);
            flowers(p, 44);
            break;
        case Look::Signpost: {
            Ramp w = rampOf(rgb(180, 130, 80));
            p.rect(7, 8, 2, 8, w[1]);
            p.rect(2, 3, 12, 7, w[2]);
            p.rect(2, 3, 12, 1, w[4]);
            p.rect(4, 5, 8, 1, w[0]);
            p.rect(4, 7, 6, 1, w[0]);
            p.outlineDark(0.6);
            break;
        }
        case Look::Well: {
            Ramp s = rampOf(rgb(150, 150, 160));
            p.ball(8, 11, 6, 4, s);
            p.ellipse(8, 10, 4, 2, rgb(40, 70, 130));
            p.rect(3, 2, 1, 9, rgb(110, 70, 40));
            p.rect(12, 2, 1, 9, rgb(110, 70, 40));
            p.rect(2, 1, 12, 2, rgb(170, 60, 50));
            p.outlineDark(0.6);
            break;
        }
        case Look::Pot: {
            Ramp c = rampOf(rgb(190, 120, 80));
            p.ball(8, 10, 5.5, 5, c);
            p.rect(5, 3, 6, 3, c[1]);
            p.rect(5, 3, 6, 1, c[3]);
            p.outlineDark(0.6);
            break;
        }
        case Look::Barrel: {
            Ramp w = rampOf(rgb(160, 110, 60));
            p.ball(8, 9, 6, 6.5, w);
            p.rect(2, 5, 12, 1, rgb(80, 80, 90));
            p.rect(2, 12, 12, 1, rgb(80, 80, 90));
            p.outlineDark(0.6);
            break;
        }
        case Look::Crate:
            planks(p.sub(2, 3, 12, 12), rgb(190, 140, 80), false, seed);
            p.line(2, 3, 13, 14, rgb(120, 80, 40));
            p.outlineDark(0.7);
            break;
        case Look::BedTop:
            p.rect(2, 2, 12, 14, rgb(120, 80, 50));
            p.rect(3, 3, 10, 5, rgb(250, 250, 250));
            // The blanket runs on into the tile below, where BedFoot starts with the same blue on
            // row 0. Change the colour in both.
            p.rect(3, 8, 10, 8, rgb(80, 120, 200));
            p.outlineDark(0.6);
            break;
        case Look::BedFoot:
            p.rect(2, 0, 12, 12, rgb(80, 120, 200));
            p.rect(2, 12, 12, 3, rgb(120, 80, 50));
            p.rect(3, 0, 1, 12, rgb(110, 150, 230));
            p.outlineDark(0.6);
            break;
        case Look::Table: {
            Ramp w = rampOf(rgb(170, 120, 70));
            p.rect(1, 4, 14, 6, w[3]);
            p.rect(1, 10, 14, 2, w[1]);
            p.rect(2, 12, 2, 4, w[1]);
            p.rect(12, 12, 2, 4, w[1]);
            p.outlineDark(0.6);
            break;
        }
        case Look::Chair: {
            Ramp w = rampOf(rgb(170, 120, 70));
            p.rect(4, 2, 8, 7, w[2]);
            p.rect(3, 9, 10, 3, w[3]);
            p.rect(4, 12, 2, 4, w[1]);
            p.rect(10, 12, 2, 4, w[1]);
            p.outlineDark(0.6);
            break;
        }
        case Look::ShelfTop:
        case Look::ShelfFoot: {
            const bool top = t.look == Look::ShelfTop;
            Ramp w = rampOf(rgb(140, 96, 60));
            p.rect(1, top ? 2 : 0, 14, 14, w[1]);
            const Color books[] = {rgb(200, 60, 60), rgb(60, 120, 200), rgb(230, 200, 80), rgb(80, 160, 90)};
            // Six books of 2 pixels fill columns 2 to 13. The shifted colour index in the other
            // rows keeps equal colours from standing right above each other.
            for (int k = 0; k < 6; ++k) {
                if (top) {
                    p.rect(2 + k * 2, 4, 2, 5, books[k % 4]);
                    p.rect(2 + k * 2, 11, 2, 4, books[(k + 1) % 4]);
                } else {
                    p.rect(2 + k * 2, 2, 2, 5, books[(k + 2) % 4]);
                }
            }
            if (!top) p.rect(1, 9, 14, 5, w[2]);
            p.outlineDark(0.6);
            break;
        }
        case Look::LampPost:
            p.rect(7, 4, 2, 12, rgb(60, 60, 70));
            p.ball(8, 3, 3, 3, rampOf(rgb(250, 220, 120)), 0.3);
            p.outlineDark(0.6);
            break;
        case Look::RoofLeft:
        case Look::RoofMiddle:
        case Look::RoofRight:
            roof(p, rgb(190, 70, 60));
            // Cuts the slanted gable out of the finished roof: 4 pixels wide at the top, narrowing
            // downwards, but at least one column over the full height.
            if (t.look == Look::RoofLeft) p.triangle(0, 0, 0, 16, 4, 0, CLEAR), p.rect(0, 0, 1, 16, CLEAR);
            if (t.look == Look::RoofRight)
                p.triangle(16, 0, 16, 16, 12, 0, CLEAR), p.rect(15, 0, 1, 16, CLEAR);
            // Comes after the cuts, so the eave keeps the full tile width on the end pieces as
            // well.
            p.rect(0, 14, 16, 2, rgb(100, 40, 36));
            break;
        case Look::HouseWallLeft:
        case Look::HouseDoor:
        case Look::HouseWallRight:
        case Look::HouseWindow:
            // All four house pieces share this wall; the door, window or corner post is then
            // painted over it.
            bricksTile(p, rgb(226, 214, 190), seed);
            if (t.look == Look::HouseDoor) {
                p.rect(4, 3, 8, 13, rgb(70, 44, 30));
                planks(p.sub(5, 4, 6, 12), rgb(150, 96, 56), true, seed);
                p.set(9, 10, rgb(240, 210, 90));
            }
            if (t.look == Look::HouseWindow) {
                p.rect(3, 3, 10, 9, rgb(60, 40, 30));
                p.rect(4, 4, 8, 7, rgb(130, 190, 230));
                p.rect(7, 4, 1, 7, rgb(60, 40, 30));
                p.rect(4, 7, 8, 1, rgb(60, 40, 30));
            }
            if (t.look == Look::HouseWallLeft) p.rect(0, 0, 2, 16, rgb(120, 90, 70));
            if (t.look == Look::HouseWallRight) p.rect(14, 0, 2, 16, rgb(120, 90, 70));
            break;
        case Look::InnSign:
            signBoard(p, rgb(60, 90, 170));
            // Starting half the text width left of column 8 centres the letter on the board.
            p.text(8 - Pen::textWidth("I") / 2, 5, "I", rgb(255, 255, 255));
            break;
        case Look::ShopSign:
            signBoard(p, rgb(170, 90, 50));
            // A coin instead of a glyph the small font lacks.
            p.disc(8, 8, 3, rgb(240, 200, 60));
            p.set(8, 8, rgb(180, 130, 30));
            break;
        case Look::StatueTop:
        case Look::StatueFoot: {
            Ramp s = rampOf(rgb(180, 180, 190));
            if (t.look == Look::StatueTop) {
                p.ball(8, 9, 4, 4, s);
                p.rect(5, 13, 6, 3, s[2]);
            } else {
                p.rect(4, 0, 8, 9, s[2]);
                p.rect(4, 0, 2, 9, s[3]);
                p.rect(2, 9, 12, 5, s[1]);
            }
            p.outlineDark(0.6);
            break;
        }
        case Look::Grave: {
            Ramp s = rampOf(rgb(150, 150, 160));
            p.ball(8, 7, 5, 5, s);
            p.rect(3, 7, 10, 8, s[2]);
            p.rect(3, 7, 2, 8, s[3]);
            p.rect(6, 6, 4, 1, s[0]);
            p.rect(7, 5, 2, 5, s[0]);
            p.outlineDark(0.6);
            break;
        }
        case Look::Torch:
            p.rect(7, 6, 2, 9, rgb(110, 70, 40));
            p.ball(8, 4, 2.5, 3.5, rampOf(rgb(250, 150, 40)), 0.3);
            p.set(8, 2, rgb(255, 250, 200));
            p.outlineDark(0.5);
            break;
        case Look::Crystal: {
            Ramp c = rampOf(rgb(120, 200, 250));
            // The large middle crystal goes first, so the two smaller ones stand in front of its
            // foot.
            p.spike(4, 15, 12, 15, 8, 1, c);
            p.spike(1, 15, 6, 15, 3, 6, c);
            p.spike(10, 15, 15, 15, 13, 5, c);
            p.outlineDark(0.5);
            break;
        }
        case Look::PillarTop:
        case Look::PillarFoot: {
            Ramp s = rampOf(rgb(200, 196, 186));
            if (t.look == Look::PillarTop) {
                p.rect(3, 2, 10, 3, s[3]);
                p.rect(5, 5, 6, 11, s[2]);
                // The shaft keeps the same columns and the same lit strip in both halves, so top
                // and foot join into one pillar.
                p.rect(5, 5, 2, 11, s[4]);
            } else {
                p.rect(5, 0, 6, 12, s[2]);
                p.rect(5, 0, 2, 12, s[4]);
                p.rect(3, 12, 10, 3, s[1]);
            }
            p.outlineDark(0.6);
            break;
        }
        case Look::StairsUp:
        case Look::StairsDown: {
            const bool down = t.look == Look::StairsDown;
            Ramp s = rampOf(rgb(170, 160, 150));
            p.rect(1, 1, 14, 14, s[0]);
            for (int i = 0; i < 4; ++i) {
                // Going down, the four steps run from shade 1 at the top to 4 at the bottom; going
                // up, from 4 to 1. This gradient is the main difference between the two looks.
                int shade = down ? 1 + i : 4 - i;
                p.rect(2, 2 + i * 3, 12, 3, s[std::clamp(shade, 1, 4)]);
                p.rect(2, 4 + i * 3, 12, 1, s[0]);
            }
            // Goes over the lowest step, so it has to follow the loop.
            if (down) p.rect(4, 12, 8, 2, rgb(10, 8, 16));
            p.outlineDark(0.7);
            break;
        }
        case Look::Void: {
            p.rect(0, 0, 16, 16, VOID);
            for (auto [x, y] : {std::pair{3, 4}, {11, 2}, {7, 10}, {13, 13}})
                p.set(x, y, noise(x, y, seed) < 0.5 ? rgb(120, 110, 170) : rgb(70, 64, 110));
            break;
        }
        case Look::VoidRim: {
            // A dark band on each side where the void lies, a dark notch at a corner where it lies
            // only diagonally.
            for (const auto& e : SceneField::RND_MAP2_TIP1) {
                // The scene's own table tells which sides of this rim tile border the void, so the
                // picture follows the rule the map uses to place it.
                if (e.tip != t.value) continue;
                for (int k = 0; k < e.suu; ++k) {
                    const int d = e.dirs[size_t(k)];
                    // Relies on the order of DIR8: even indices are the four straight directions,
                    // odd ones the diagonals.
                    if (d % 2 == 0) {
                        // For a void to the right, dx 1 and dy 0, the lip is column 12 and the
                        // drop columns 13 to 15 over the full height. To the left they are column
                        // 3 and columns 0 to 2.
                        const int dx = Game::DIR8[size_t(d)][0], dy = Game::DIR8[size_t(d)][1];
                        // A lit lip along the floor's edge, then the drop into the void.
                        p.rect(dx > 0   ? 12
                               : dx < 0 ? 3
                                        : 0,
                               dy > 0   ? 12
                               : dy < 0 ? 3
                                        : 0,
                               dx == 0 ? 16 : 1, dy == 0 ? 16 : 1, rgb(196, 190, 226));
                        p.rect(dx > 0 ? 13 : 0, dy > 0 ? 13 : 0, dx == 0 ? 16 : 3, dy == 0 ? 16 : 3, VOID);
                    } else {
                        const int cx = Game::DIR8[size_t(d)][0] > 0 ? 16 : 0,
                                  cy = Game::DIR8[size_t(d)][1] > 0 ? 16 : 0;
                        // The disc is centred on the outer corner of the tile, so just a quarter
                        // of it belongs to this cell.
                        p.disc(cx, cy, 4, VOID);
                    }
                }
            }
            break;
        }
        case Look::Bridge:
            // Boards across the way, rails at the sides; the water shows beyond them.
            planks(p.sub(2, 0, 12, 16), rgb(170, 120, 70), false, seed);
            p.rect(1, 0, 1, 16, rgb(90, 60, 40));
            p.rect(14, 0, 1, 16, rgb(90, 60, 40));
            break;
        default:
            throw std::logic_error("tile " + std::to_string(t.value) + " has no upper look");
    }
}

void drawOver(Pictures& out) {
    // Has a row for values 0 to 15, unlike the plain sheet, so no row is subtracted: value 37 goes
    // to x 80, y 32.
    plat::Bitmap bmp(256, 256);
    for (const tiles::Tile& t : tiles::LEGEND)
        if (t.layer == 1) drawUpperLook(Pen(bmp, 16 * (t.value % 16), 16 * (t.value / 16), 16, 16), t);
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[2]), std::move(bmp)});
}

}  // namespace

// Appends the three sheets in the order of FNM_IMGS. If a legend entry has no matching look, the
// exception passes through here, and sheets finished before it are already in out.
void drawTiles(Pictures& out) {
    drawPlain(out);
    drawAuto(out);
    drawOver(out);
}

}  // namespace orv::mkart
