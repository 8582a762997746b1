// Tile sheets of the maps.
//
// tipUnder.png, plain lower tiles: tile value v (16-223) at (16 (v mod 16), 16 (v div 16 - 1)).
//   16 17 brown cave floor      18 19 20 21 brown cave wall (upper row: left, middle, middle, right)
//   24 ice floor                25 paving  26 brick road  27 wood floor  28 red carpet  29 mat
//   30 sand path                31 flower meadow
//   32 33 grey cave floor       34-37 brown cave wall, lower row
//   38 grass  39 grass with flowers  40 tall grass  41 dirt road  42 sand  43 snow  44 swamp
//   45 bridge (east-west)  46 bridge (north-south)  47 field stairs down
//   48 stone floor  49 stone floor under a treasure box  50-53 grey cave wall, upper row
//   54 brick wall top  55 brick wall  56 wood wall  57 stone wall  58 window wall  59 door
//   60 red roof  61 blue roof  62 fence  63 shop counter
//   66-69 grey cave wall, lower row   70 dark pit  71 lava floor  72 poison floor  73 shallows
//   82-85 dungeon brick wall, upper row   98-101 the same, lower row
//   86 dungeon floor  87 dungeon floor cracked
//   114-116 tower wall, upper row   119-121 ice wall, upper row
//   130-132 tower wall, lower row   135-137 ice wall, lower row
//   211 212 tower floor (two patterns)
// tipAuto.png, autotiles: value v below 16 in column 16 v, values 240-254 in column 256 + 16 (v - 240),
//   five 16 x 16 cells down each column (alone, vertical run, horizontal run, inner corners, inside).
//   0 sea  1 deep sea  2 river  3 forest  4 mountains  5 hills  6 dunes  7 poison marsh  8 lava
//   9 grey rock  10 shallows  11 snowfield  12 brown rock  13 dungeon ceiling  14 tower ceiling
//   15 ice rock  240 hedge  241 flower bed  242 pond  243 stone wall  244 dirt path  245 wood floor
//   246 carpet  247 cobbles  248-254 repeat 240-246 with other colours.
// tipOver.png, upper tiles: tile value v (0-254) at (16 (v mod 16), 16 (v div 16)); 255 is empty.
//   0 tree  1 pine  2 bush  3 rock  4 flowers  5 sign  6 well  7 pot  8 barrel  9 crate
//   10 bed (top)  26 bed (foot)  11 table  12 chair  13 shelf (top)  29 shelf (foot)  14 fence
//   15 lamp post  16 house roof left  17 roof middle  18 roof right  32 wall left  33 door
//   34 wall right  19 inn sign  20 shop sign  21 church cross  22 statue (top)  38 statue (foot)
//   23 grave  24 torch  25 crystal  27 chest (closed)  28 chest (open)  30 pillar (top)
//   46 pillar (foot)  31 tower window  35 window  36 stall awning  37 flag
//   217 stairs up (way back)  233 stairs down (way on)
#include <cmath>
#include <functional>

#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

// Repeatable noise on a 16-pixel period.
double noise(int x, int y, uint32_t seed) {
    uint64_t h = (uint64_t((x % 16 + 16) % 16) * 73856093u) ^ (uint64_t((y % 16 + 16) % 16) * 19349663u) ^
                 (uint64_t(seed) * 83492791u);
    Rng r(h);
    return r.unit();
}

using Tex = std::function<Color(int x, int y)>;

Tex speckle(Color base, Color dark, Color light, uint32_t seed, double pd = 0.12, double pl = 0.1) {
    return [=](int x, int y) {
        double n = noise(x, y, seed);
        return n < pd ? dark : n > 1 - pl ? light : base;
    };
}

void fillTex(Pen p, const Tex& t) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.set(x, y, t(x, y));
}

// Plain tiles -------------------------------------------------------------------------------------

struct Plain {
    plat::Bitmap bmp{256, 208};
    Pen at(int v) { return Pen(bmp, 16 * (v % 16), 16 * (v / 16 - 1), 16, 16); }
};

void stoneFloor(Pen p, Color base, uint32_t seed, bool cracked = false) {
    Ramp r = rampOf(base);
    fillTex(p, speckle(r[2], r[1], r[3], seed, 0.1, 0.08));
    // Flag stones: a joint every 8 pixels, offset on odd rows.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int off = (y / 8) % 2 ? 4 : 0;
            if (y % 8 == 7 || (x + off) % 8 == 7) p.set(x, y, r[1]);
            if (y % 8 == 0 && (x + off) % 8 != 7) p.set(x, y, r[3]);
        }
    if (cracked) {
        p.line(3, 2, 7, 6, r[0]);
        p.line(7, 6, 6, 11, r[0]);
        p.line(7, 6, 12, 8, r[0]);
    }
}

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

// A cave or dungeon wall face two tiles high: upper and lower rows, with ends on the left or right.
void wallFace(Plain& pl, int top, int kind, Color base, bool bricks, uint32_t seed) {
    Ramp r = rampOf(base);
    for (int half = 0; half < 2; ++half) {
        Pen p = pl.at(top + 16 * half);
        fillTex(p, speckle(r[2], r[1], r[3], seed + half, 0.15, 0.08));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                int gy = y + 16 * half;
                if (bricks) {
                    int off = (gy / 5) % 2 ? 4 : 0;
                    if (gy % 5 == 4 || (x + off) % 8 == 7)
                        p.set(x, y, r[1]);
                    else if (gy % 5 == 0)
                        p.set(x, y, r[3]);
                } else {
                    // Rock strata.
                    double n = noise(x, gy, seed + 7);
                    if ((gy + int(n * 3)) % 7 == 0) p.set(x, y, r[1]);
                }
                // Lit top edge, shadow at the foot.
                if (half == 0 && y < 2) p.set(x, y, r[4]);
                if (half == 1 && y > 12) p.set(x, y, mix(p.get(x, y), rgb(0, 0, 0), (y - 12) * 0.2));
            }
        if (kind == 0) p.rect(0, 0, 2, 16, r[1]), p.rect(0, 0, 1, 16, r[0]);
        if (kind == 2) p.rect(14, 0, 2, 16, r[1]), p.rect(15, 0, 1, 16, r[0]);
    }
}

void wallSet(Plain& pl, int left, int mid, int right, Color base, bool bricks, uint32_t seed) {
    wallFace(pl, left, 0, base, bricks, seed);
    wallFace(pl, mid, 1, base, bricks, seed);
    wallFace(pl, right, 2, base, bricks, seed);
}

void grass(Pen p, uint32_t seed, Color base = rgb(86, 160, 72)) {
    Ramp r = rampOf(base);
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

void planks(Pen p, Color base, bool vertical, uint32_t seed) {
    Ramp r = rampOf(base);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int a = vertical ? x : y, b = vertical ? y : x;
            Color c = noise(x, y, seed) < 0.1 ? r[1] : r[2];
            if (a % 4 == 3) c = r[0];
            if (a % 4 == 0) c = r[3];
            if ((b + (a / 4) * 5) % 16 == 0) c = r[1];
            p.set(x, y, c);
        }
}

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

void drawPlain(Pictures& out) {
    Plain pl;
    const Color caveBrown = rgb(140, 100, 66), caveGrey = rgb(128, 124, 132), dungeon = rgb(84, 90, 124),
                tower = rgb(178, 170, 150), ice = rgb(150, 200, 230);
    earthFloor(pl.at(16), rgb(172, 132, 92), 16);
    earthFloor(pl.at(17), rgb(160, 122, 84), 17);
    wallSet(pl, 18, 19, 21, mix(caveBrown, rgb(60, 40, 30), 0.25), false, 18);
    wallFace(pl, 20, 1, mix(caveBrown, rgb(60, 40, 30), 0.3), false, 20);
    stoneFloor(pl.at(24), ice, 24);
    stoneFloor(pl.at(25), rgb(170, 166, 156), 25);
    bricksTile(pl.at(26), rgb(170, 100, 80), 26);
    planks(pl.at(27), rgb(170, 120, 70), false, 27);
    {
        Pen p = pl.at(28);
        Ramp r = rampOf(rgb(176, 44, 52));
        fillTex(p, speckle(r[2], r[1], r[3], 28, 0.05, 0.05));
        p.frame(1, 1, 14, 14, rgb(220, 180, 70));
    }
    {
        Pen p = pl.at(29);
        Ramp r = rampOf(rgb(196, 186, 120));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) p.set(x, y, (x % 3 == 0) ? r[1] : (y % 8 == 0 ? r[1] : r[2]));
        p.frame(0, 0, 16, 16, rgb(60, 90, 50));
    }
    earthFloor(pl.at(30), rgb(214, 190, 130), 30);
    grass(pl.at(31), 31, rgb(96, 170, 80));
    flowers(pl.at(31), 131);

    earthFloor(pl.at(32), rgb(150, 138, 124), 32);
    stoneFloor(pl.at(33), rgb(150, 140, 128), 33);
    grass(pl.at(38), 38);
    grass(pl.at(39), 39);
    flowers(pl.at(39), 139);
    {
        Pen p = pl.at(40);
        grass(p, 40, rgb(70, 140, 60));
        Ramp r = rampOf(rgb(70, 150, 60));
        for (int k = 0; k < 16; k += 3)
            for (int j = 0; j < 2; ++j) {
                int x = k + j, y = 4 + (k * 5 + j * 7) % 8;
                p.line(x, y + 5, x + 1, y, r[3]);
                p.set(x + 1, y, r[4]);
            }
    }
    earthFloor(pl.at(41), rgb(176, 136, 90), 41);
    earthFloor(pl.at(42), rgb(226, 206, 140), 42);
    earthFloor(pl.at(43), rgb(236, 240, 250), 43);
    {
        Pen p = pl.at(44);
        earthFloor(p, rgb(90, 110, 70), 44);
        p.ellipse(5, 6, 3, 2, rgb(70, 96, 90));
        p.ellipse(11, 11, 3, 2, rgb(70, 96, 90));
    }
    {
        Pen p = pl.at(45);
        planks(p, rgb(160, 110, 60), true, 45);
        p.rect(0, 0, 16, 2, rgb(90, 60, 40));
        p.rect(0, 14, 16, 2, rgb(90, 60, 40));
    }
    {
        Pen p = pl.at(46);
        planks(p, rgb(160, 110, 60), false, 46);
        p.rect(0, 0, 2, 16, rgb(90, 60, 40));
        p.rect(14, 0, 2, 16, rgb(90, 60, 40));
    }
    {
        Pen p = pl.at(47);
        grass(p, 47);
        for (int k = 0; k < 4; ++k) {
            Color c = mix(rgb(150, 140, 130), rgb(20, 16, 24), k * 0.25);
            p.rect(2 + k, 2 + k * 3, 12 - 2 * k, 3, c);
        }
    }
    stoneFloor(pl.at(48), rgb(150, 146, 140), 48);
    {
        Pen p = pl.at(49);
        stoneFloor(p, rgb(150, 146, 140), 49);
        p.frame(1, 1, 14, 14, rgb(200, 170, 80));
    }
    wallSet(pl, 50, 51, 53, mix(caveGrey, rgb(40, 40, 60), 0.2), false, 50);
    wallFace(pl, 52, 1, mix(caveGrey, rgb(40, 40, 60), 0.3), false, 52);
    {
        Pen p = pl.at(54);
        bricksTile(p, rgb(180, 120, 90), 54);
        p.rect(0, 0, 16, 3, rgb(220, 210, 190));
        p.rect(0, 3, 16, 1, rgb(120, 90, 70));
    }
    bricksTile(pl.at(55), rgb(180, 120, 90), 55);
    planks(pl.at(56), rgb(160, 110, 70), true, 56);
    stoneFloor(pl.at(57), rgb(160, 160, 170), 57);
    {
        Pen p = pl.at(58);
        bricksTile(p, rgb(180, 120, 90), 58);
        p.rect(3, 3, 10, 9, rgb(60, 40, 30));
        p.rect(4, 4, 8, 7, rgb(130, 190, 230));
        p.rect(7, 4, 1, 7, rgb(60, 40, 30));
        p.rect(4, 7, 8, 1, rgb(60, 40, 30));
        p.rect(4, 4, 3, 1, rgb(230, 250, 255));
    }
    {
        Pen p = pl.at(59);
        bricksTile(p, rgb(180, 120, 90), 59);
        p.rect(3, 2, 10, 14, rgb(70, 44, 30));
        planks(p.sub(4, 3, 8, 13), rgb(150, 96, 56), true, 59);
        p.set(10, 9, rgb(240, 210, 90));
    }
    roof(pl.at(60), rgb(190, 70, 60));
    roof(pl.at(61), rgb(70, 100, 170));
    {
        Pen p = pl.at(62);
        grass(p, 62);
        Ramp r = rampOf(rgb(200, 170, 120));
        p.rect(0, 5, 16, 2, r[3]);
        p.rect(0, 10, 16, 2, r[2]);
        for (int x : {2, 9})
            p.rect(x, 2, 3, 13, r[2]), p.rect(x, 2, 1, 13, r[4]), p.rect(x + 2, 2, 1, 13, r[1]);
    }
    {
        Pen p = pl.at(63);
        planks(p, rgb(150, 100, 60), false, 63);
        p.rect(0, 0, 16, 3, rgb(200, 150, 90));
        p.rect(0, 3, 16, 1, rgb(90, 60, 40));
    }
    {
        Pen p = pl.at(70);
        p.clear(rgb(10, 8, 16));
        p.rect(0, 0, 16, 2, rgb(40, 36, 50));
    }
    {
        Pen p = pl.at(71);
        fillTex(p, [](int x, int y) {
            double n = std::sin((x + y * 0.7) * 0.8) + noise(x, y, 71) * 0.8;
            return n > 1.0 ? rgb(255, 220, 90) : n > 0.2 ? rgb(240, 120, 40) : rgb(170, 40, 30);
        });
    }
    earthFloor(pl.at(72), rgb(120, 70, 140), 72);
    {
        Pen p = pl.at(73);
        fillTex(p, speckle(rgb(110, 180, 210), rgb(90, 160, 200), rgb(200, 240, 250), 73, 0.1, 0.06));
    }
    wallSet(pl, 82, 83, 85, dungeon, true, 82);
    wallFace(pl, 84, 1, mix(dungeon, rgb(30, 30, 50), 0.2), true, 84);
    stoneFloor(pl.at(86), mix(dungeon, rgb(120, 120, 120), 0.4), 86);
    stoneFloor(pl.at(87), mix(dungeon, rgb(120, 120, 120), 0.4), 87, true);
    wallSet(pl, 114, 115, 116, tower, true, 114);
    wallSet(pl, 119, 120, 121, mix(ice, rgb(60, 100, 160), 0.3), false, 119);
    stoneFloor(pl.at(211), tower, 211);
    {
        Pen p = pl.at(212);
        stoneFloor(p, tower, 212);
        p.frame(3, 3, 10, 10, rampOf(tower)[1]);
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[0]), std::move(pl.bmp)});
}

// Autotiles ----------------------------------------------------------------------------------------

struct AutoStyle {
    Tex inside;   // the area's own look
    Tex outside;  // what shows round its edge
    Color rim;
    double inset = 2.5;  // width of the outside band
    double radius = 5;
    Tex band;  // optional look just inside the rim (a beach, a shadow)
};

// How far pixel (x, y) of a 16 x 16 cell lies inside the shape of cell kind `cell` (0-4); < 0 outside.
double insideBy(int cell, double px, double py, double inset, double rad) {
    const bool openT = cell == 0 || cell == 2, openB = openT, openL = cell == 0 || cell == 1, openR = openL;
    const double big = 99;
    double dl = openL ? px - inset : big, dr = openR ? 16 - inset - px : big;
    double dt = openT ? py - inset : big, db = openB ? 16 - inset - py : big;
    double d = std::min({dl, dr, dt, db});
    if (cell == 0) {
        // Rounded corners.
        double cx = std::clamp(px, inset + rad, 16 - inset - rad),
               cy = std::clamp(py, inset + rad, 16 - inset - rad);
        double e = std::hypot(px - cx, py - cy);
        if (e > 0) d = std::min(d, rad - e);
    }
    if (cell == 3) {
        // Notches at the corners, where only the diagonal neighbour differs.
        for (double cx : {0.0, 16.0})
            for (double cy : {0.0, 16.0}) d = std::min(d, std::hypot(px - cx, py - cy) - inset * 1.3);
    }
    return d;
}

void drawAutoColumn(plat::Bitmap& bmp, int sx, const AutoStyle& st) {
    for (int cell = 0; cell < 5; ++cell) {
        Pen p(bmp, sx, cell * 16, 16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                double d = insideBy(cell, x + 0.5, y + 0.5, st.inset, st.radius);
                Color c;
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

Tex waterTex(Color base, uint32_t seed) {
    Ramp r = rampOf(base);
    return [=](int x, int y) {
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
        if (d > 4.2) return r[0];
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
            double half = (gy - 1) * 8.0 / 14.0;
            double d = gx + 0.5 - 8;
            if (gy < 1 || std::fabs(d) > half) return noise(x, y, seed) < 0.2 ? r[1] : r[0];
            if (gy < 6 && std::fabs(d) < half) return d < 0 ? rgb(250, 252, 255) : rgb(196, 206, 226);
            if (std::fabs(d) > half - 1) return r[0];
            return d < -1  ? (noise(x, y, seed) < 0.12 ? r[3] : r[4])
                   : d < 1 ? r[3]
                           : (noise(x, y, seed) < 0.15 ? r[1] : r[2]);
        }
        // Hills: a round mound per tile.
        double nx = (gx + 0.5 - 8) / 7.5, ny = (gy + 0.5 - 12) / 9.5;
        if (nx * nx + ny * ny > 1 || gy > 14) return noise(x, y, seed) < 0.1 ? r[1] : r[2];
        double l = -ny * 0.6 - nx * 0.5;
        return l > 0.45 ? r[4] : l > 0.1 ? r[3] : r[2];
    };
}

Tex flatTex(Color base, uint32_t seed, double pd = 0.12, double pl = 0.08) {
    Ramp r = rampOf(base);
    return speckle(r[2], r[1], r[3], seed, pd, pl);
}

Tex brickTex(Color base) {
    Ramp r = rampOf(base);
    return [=](int x, int y) {
        int off = (y / 4) % 2 ? 4 : 0;
        if (y % 4 == 3 || (x + off) % 8 == 7) return r[0];
        return y % 4 == 0 ? r[3] : r[2];
    };
}

void drawAuto(Pictures& out) {
    plat::Bitmap bmp(256 + 16 * 15, 80);
    const Tex black = [](int, int) { return rgb(8, 6, 14); };
    const Tex sand = flatTex(rgb(226, 206, 140), 900);
    auto col = [&](int v, const AutoStyle& s) {
        drawAutoColumn(bmp, v < 16 ? 16 * v : 256 + 16 * (v - 240), s);
    };

    col(0, {waterTex(rgb(60, 120, 210), 1), grassTex(2), rgb(40, 70, 120), 2.5, 5, sand});
    col(1,
        {waterTex(rgb(36, 70, 170), 3), waterTex(rgb(60, 120, 210), 1), rgb(30, 50, 120), 2.5, 5, nullptr});
    col(2, {waterTex(rgb(80, 150, 220), 5), grassTex(6), rgb(50, 90, 130), 3, 4, nullptr});
    col(3, {canopyTex(rgb(50, 130, 60), 7), grassTex(8), rgb(24, 60, 30), 2, 4, nullptr});
    col(4, {peaksTex(rgb(150, 120, 96), 9, true), grassTex(10), rgb(70, 56, 50), 2, 4, nullptr});
    col(5, {peaksTex(rgb(110, 150, 70), 11, false), grassTex(12), rgb(50, 80, 40), 2, 5, nullptr});
    col(6, {[](int x, int y) {
                double w = std::sin(x * 0.4 + y * 0.9);
                return w > 0.6 ? rgb(244, 226, 160) : w < -0.7 ? rgb(196, 166, 100) : rgb(226, 200, 130);
            },
            grassTex(13), rgb(170, 140, 80), 2, 5, nullptr});
    col(7, {flatTex(rgb(130, 70, 150), 14, 0.2, 0.15), grassTex(15), rgb(70, 40, 80), 2.5, 5, nullptr});
    col(8, {[](int x, int y) {
                double n = std::sin((x + y * 0.7) * 0.8) + noise(x, y, 16) * 0.8;
                return n > 1.0 ? rgb(255, 220, 90) : n > 0.2 ? rgb(240, 120, 40) : rgb(170, 40, 30);
            },
            flatTex(rgb(70, 60, 60), 17), rgb(60, 20, 20), 2.5, 4, nullptr});
    col(9, {flatTex(rgb(62, 60, 74), 18, 0.2, 0.1), black, rgb(30, 28, 40), 1.5, 3,
            flatTex(rgb(86, 82, 98), 19)});
    col(10, {waterTex(rgb(110, 180, 220), 20), sand, rgb(80, 130, 170), 2.5, 5, nullptr});
    col(11, {flatTex(rgb(236, 240, 250), 21, 0.06, 0.05), grassTex(22), rgb(150, 170, 190), 2.5, 5, nullptr});
    col(12, {flatTex(rgb(78, 56, 40), 23, 0.2, 0.1), black, rgb(40, 26, 18), 1.5, 3,
             flatTex(rgb(104, 76, 54), 24)});
    col(13, {brickTex(rgb(60, 64, 96)), black, rgb(26, 28, 44), 1.5, 2, nullptr});
    col(14, {brickTex(rgb(140, 132, 116)), black, rgb(70, 64, 56), 1.5, 2, nullptr});
    col(15, {flatTex(rgb(80, 120, 164), 25, 0.15, 0.15), black, rgb(40, 60, 100), 1.5, 3,
             flatTex(rgb(116, 160, 204), 26)});

    const Tex paving = flatTex(rgb(170, 166, 156), 30);
    for (int k = 0; k < 15; ++k) {
        int v = 240 + k, kind = k % 8;
        double shift = k >= 8 ? 120 : 0;
        auto tint = [&](Color c) {
            return k >= 8 ? hsv(std::fmod(shift + (redOf(c) + greenOf(c)) * 0.7, 360), 0.45, 0.7) : c;
        };
        switch (kind) {
            case 0:
                col(v, {canopyTex(tint(rgb(60, 140, 70)), 40 + k), paving, rgb(30, 70, 36), 2, 4, nullptr});
                break;
            case 1:
                col(v, {[=](int x, int y) {
                            Color g = rgb(80, 150, 70);
                            double n = noise(x, y, 50 + k);
                            const Color f[] = {rgb(250, 230, 90), rgb(250, 120, 150), rgb(255, 255, 255)};
                            return n > 0.8 ? f[int(n * 100) % 3] : g;
                        },
                        paving, rgb(120, 80, 50), 2, 3, nullptr});
                break;
            case 2:
                col(v,
                    {waterTex(tint(rgb(80, 150, 220)), 60 + k), paving, rgb(90, 90, 100), 2.5, 5, nullptr});
                break;
            case 3:
                col(v,
                    {brickTex(tint(rgb(160, 156, 150))), grassTex(70 + k), rgb(80, 76, 70), 1.5, 2, nullptr});
                break;
            case 4:
                col(v, {flatTex(tint(rgb(176, 136, 90)), 80 + k), grassTex(81 + k), rgb(130, 100, 60), 2.5, 5,
                        nullptr});
                break;
            case 5:
                col(v, {[](int, int y) { return y % 4 == 3 ? rgb(120, 80, 50) : rgb(176, 126, 76); }, paving,
                        rgb(90, 60, 40), 1.5, 2, nullptr});
                break;
            case 6:
                col(v, {flatTex(tint(rgb(176, 44, 52)), 90 + k, 0.05, 0.05), flatTex(rgb(170, 120, 70), 91),
                        rgb(220, 180, 70), 2, 2, nullptr});
                break;
            default:
                col(v, {flatTex(tint(rgb(150, 150, 150)), 100 + k, 0.25, 0.2), grassTex(101), rgb(90, 90, 90),
                        2, 4, nullptr});
                break;
        }
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[1]), std::move(bmp)});
}

// Upper tiles ---------------------------------------------------------------------------------------

void tree(Pen p, Color leaf, bool pine) {
    Ramp bark = rampOf(rgb(120, 80, 50)), l = rampOf(leaf);
    p.rect(7, 10, 2, 6, bark[2]);
    p.rect(7, 10, 1, 6, bark[3]);
    if (pine) {
        for (int k = 0; k < 3; ++k)
            p.spike(2 + k, 12 - k * 4, 14 - k, 12 - k * 4, 8, 3 - k * 1.5 + k * 0.0, l);
        p.spike(3, 12, 13, 12, 8, 2, l);
        p.spike(4, 8, 12, 8, 8, 0, l);
    } else {
        p.ball(8, 7, 6.5, 6, l);
        p.ball(5, 8, 3, 3, l, 0.1);
    }
    p.outlineDark(0.6);
}

void rock(Pen p) {
    p.ball(8, 10, 6, 4.5, rampOf(rgb(140, 136, 130)));
    p.outlineDark(0.6);
}

void drawOver(Pictures& out) {
    plat::Bitmap bmp(256, 256);
    auto at = [&](int v) { return Pen(bmp, 16 * (v % 16), 16 * (v / 16), 16, 16); };
    tree(at(0), rgb(60, 150, 60), false);
    tree(at(1), rgb(40, 110, 70), true);
    {
        Pen p = at(2);
        p.ball(8, 11, 7, 4.5, rampOf(rgb(70, 150, 70)));
        p.outlineDark(0.6);
    }
    rock(at(3));
    {
        Pen p = at(4);
        flowers(p, 4);
        flowers(p, 44);
    }
    {
        Pen p = at(5);
        Ramp w = rampOf(rgb(180, 130, 80));
        p.rect(7, 8, 2, 8, w[1]);
        p.rect(2, 3, 12, 7, w[2]);
        p.rect(2, 3, 12, 1, w[4]);
        p.rect(4, 5, 8, 1, w[0]);
        p.rect(4, 7, 6, 1, w[0]);
        p.outlineDark(0.6);
    }
    {
        Pen p = at(6);
        Ramp s = rampOf(rgb(150, 150, 160));
        p.ball(8, 11, 6, 4, s);
        p.ellipse(8, 10, 4, 2, rgb(40, 70, 130));
        p.rect(3, 2, 1, 9, rgb(110, 70, 40));
        p.rect(12, 2, 1, 9, rgb(110, 70, 40));
        p.rect(2, 1, 12, 2, rgb(170, 60, 50));
        p.outlineDark(0.6);
    }
    {
        Pen p = at(7);
        Ramp c = rampOf(rgb(190, 120, 80));
        p.ball(8, 10, 5.5, 5, c);
        p.rect(5, 3, 6, 3, c[1]);
        p.rect(5, 3, 6, 1, c[3]);
        p.outlineDark(0.6);
    }
    {
        Pen p = at(8);
        Ramp w = rampOf(rgb(160, 110, 60));
        p.ball(8, 9, 6, 6.5, w);
        p.rect(2, 5, 12, 1, rgb(80, 80, 90));
        p.rect(2, 12, 12, 1, rgb(80, 80, 90));
        p.outlineDark(0.6);
    }
    {
        Pen p = at(9);
        planks(p.sub(2, 3, 12, 12), rgb(190, 140, 80), false, 9);
        p.line(2, 3, 13, 14, rgb(120, 80, 40));
        p.outlineDark(0.7);
    }
    {
        Pen top = at(10), foot = at(26);
        top.rect(2, 2, 12, 14, rgb(120, 80, 50));
        top.rect(3, 3, 10, 5, rgb(250, 250, 250));
        top.rect(3, 8, 10, 8, rgb(80, 120, 200));
        foot.rect(2, 0, 12, 12, rgb(80, 120, 200));
        foot.rect(2, 12, 12, 3, rgb(120, 80, 50));
        foot.rect(3, 0, 1, 12, rgb(110, 150, 230));
        top.outlineDark(0.6);
        foot.outlineDark(0.6);
    }
    {
        Pen p = at(11);
        Ramp w = rampOf(rgb(170, 120, 70));
        p.rect(1, 4, 14, 6, w[3]);
        p.rect(1, 10, 14, 2, w[1]);
        p.rect(2, 12, 2, 4, w[1]);
        p.rect(12, 12, 2, 4, w[1]);
        p.outlineDark(0.6);
    }
    {
        Pen p = at(12);
        Ramp w = rampOf(rgb(170, 120, 70));
        p.rect(4, 2, 8, 7, w[2]);
        p.rect(3, 9, 10, 3, w[3]);
        p.rect(4, 12, 2, 4, w[1]);
        p.rect(10, 12, 2, 4, w[1]);
        p.outlineDark(0.6);
    }
    {
        Pen top = at(13), foot = at(29);
        Ramp w = rampOf(rgb(140, 96, 60));
        top.rect(1, 2, 14, 14, w[1]);
        foot.rect(1, 0, 14, 14, w[1]);
        const Color books[] = {rgb(200, 60, 60), rgb(60, 120, 200), rgb(230, 200, 80), rgb(80, 160, 90)};
        for (int k = 0; k < 6; ++k) {
            top.rect(2 + k * 2, 4, 2, 5, books[k % 4]);
            top.rect(2 + k * 2, 11, 2, 4, books[(k + 1) % 4]);
            foot.rect(2 + k * 2, 2, 2, 5, books[(k + 2) % 4]);
        }
        foot.rect(1, 9, 14, 5, w[2]);
        top.outlineDark(0.6);
        foot.outlineDark(0.6);
    }
    {
        Pen p = at(14);
        Ramp r = rampOf(rgb(200, 170, 120));
        p.rect(0, 5, 16, 2, r[3]);
        p.rect(0, 10, 16, 2, r[2]);
        for (int x : {2, 10}) p.rect(x, 2, 3, 13, r[2]), p.rect(x, 2, 1, 13, r[4]);
        p.outlineDark(0.6);
    }
    {
        Pen p = at(15);
        p.rect(7, 4, 2, 12, rgb(60, 60, 70));
        p.ball(8, 3, 3, 3, rampOf(rgb(250, 220, 120)), 0.3);
        p.outlineDark(0.6);
    }
    for (int k = 0; k < 3; ++k) {
        Pen p = at(16 + k);
        roof(p, rgb(190, 70, 60));
        if (k == 0) p.triangle(0, 0, 0, 16, 4, 0, CLEAR), p.rect(0, 0, 1, 16, CLEAR);
        if (k == 2) p.triangle(16, 0, 16, 16, 12, 0, CLEAR), p.rect(15, 0, 1, 16, CLEAR);
        p.rect(0, 14, 16, 2, rgb(100, 40, 36));
    }
    for (int k = 0; k < 3; ++k) {
        Pen p = at(32 + k);
        bricksTile(p, rgb(226, 214, 190), 32 + k);
        if (k == 1) {
            p.rect(4, 3, 8, 13, rgb(70, 44, 30));
            planks(p.sub(5, 4, 6, 12), rgb(150, 96, 56), true, 33);
            p.set(9, 10, rgb(240, 210, 90));
        }
        if (k == 0) p.rect(0, 0, 2, 16, rgb(120, 90, 70));
        if (k == 2) p.rect(14, 0, 2, 16, rgb(120, 90, 70));
    }
    auto signBoard = [&](int v, Color c, const char* t) {
        Pen p = at(v);
        p.rect(1, 3, 14, 10, rgb(90, 60, 40));
        p.rect(2, 4, 12, 8, c);
        p.text(8 - Pen::textWidth(t) / 2, 5, t, rgb(255, 255, 255));
    };
    signBoard(19, rgb(60, 90, 170), "I");
    signBoard(20, rgb(170, 90, 50), "$");
    {
        Pen p = at(20);
        // A coin instead of a glyph the small font lacks.
        p.disc(8, 8, 3, rgb(240, 200, 60));
        p.set(8, 8, rgb(180, 130, 30));
    }
    {
        Pen p = at(21);
        p.rect(7, 1, 3, 14, rgb(240, 220, 150));
        p.rect(3, 4, 11, 3, rgb(240, 220, 150));
        p.outlineDark(0.7);
    }
    {
        Pen top = at(22), foot = at(38);
        Ramp s = rampOf(rgb(180, 180, 190));
        top.ball(8, 9, 4, 4, s);
        top.rect(5, 13, 6, 3, s[2]);
        foot.rect(4, 0, 8, 9, s[2]);
        foot.rect(4, 0, 2, 9, s[3]);
        foot.rect(2, 9, 12, 5, s[1]);
        top.outlineDark(0.6);
        foot.outlineDark(0.6);
    }
    {
        Pen p = at(23);
        Ramp s = rampOf(rgb(150, 150, 160));
        p.ball(8, 7, 5, 5, s);
        p.rect(3, 7, 10, 8, s[2]);
        p.rect(3, 7, 2, 8, s[3]);
        p.rect(6, 6, 4, 1, s[0]);
        p.rect(7, 5, 2, 5, s[0]);
        p.outlineDark(0.6);
    }
    {
        Pen p = at(24);
        p.rect(7, 6, 2, 9, rgb(110, 70, 40));
        p.ball(8, 4, 2.5, 3.5, rampOf(rgb(250, 150, 40)), 0.3);
        p.set(8, 2, rgb(255, 250, 200));
        p.outlineDark(0.5);
    }
    {
        Pen p = at(25);
        Ramp c = rampOf(rgb(120, 200, 250));
        p.spike(4, 15, 12, 15, 8, 1, c);
        p.spike(1, 15, 6, 15, 3, 6, c);
        p.spike(10, 15, 15, 15, 13, 5, c);
        p.outlineDark(0.5);
    }
    for (int open = 0; open < 2; ++open) {
        Pen p = at(27 + open);
        Ramp w = rampOf(rgb(170, 100, 50)), gold = rampOf(rgb(240, 200, 70));
        p.rect(2, 7, 12, 8, w[2]);
        p.rect(2, 11, 12, 1, gold[2]);
        if (!open) {
            p.rect(2, 3, 12, 4, w[3]);
            p.rect(2, 3, 12, 1, w[4]);
            p.rect(7, 6, 2, 3, gold[3]);
        } else {
            p.rect(2, 1, 12, 3, w[1]);
            p.rect(3, 7, 10, 2, rgb(30, 20, 16));
            p.set(6, 8, gold[4]);
        }
        p.outlineDark(0.7);
    }
    {
        Pen top = at(30), foot = at(46);
        Ramp s = rampOf(rgb(200, 196, 186));
        top.rect(3, 2, 10, 3, s[3]);
        top.rect(5, 5, 6, 11, s[2]);
        top.rect(5, 5, 2, 11, s[4]);
        foot.rect(5, 0, 6, 12, s[2]);
        foot.rect(5, 0, 2, 12, s[4]);
        foot.rect(3, 12, 10, 3, s[1]);
        top.outlineDark(0.6);
        foot.outlineDark(0.6);
    }
    {
        Pen p = at(31);
        p.rect(5, 2, 6, 12, rgb(30, 30, 50));
        p.disc(8, 5, 3, rgb(30, 30, 50));
        p.rect(6, 4, 4, 9, rgb(250, 220, 120));
    }
    {
        Pen p = at(35);
        p.rect(3, 3, 10, 9, rgb(60, 40, 30));
        p.rect(4, 4, 8, 7, rgb(130, 190, 230));
        p.rect(7, 4, 1, 7, rgb(60, 40, 30));
        p.rect(4, 7, 8, 1, rgb(60, 40, 30));
    }
    {
        Pen p = at(36);
        for (int x = 0; x < 16; ++x)
            p.rect(x, 2, 1, 6 + (x % 4 == 0), (x / 4) % 2 ? rgb(250, 250, 240) : rgb(200, 60, 60));
        p.rect(1, 8, 1, 8, rgb(110, 70, 40));
        p.rect(14, 8, 1, 8, rgb(110, 70, 40));
    }
    {
        Pen p = at(37);
        p.rect(4, 1, 1, 15, rgb(110, 90, 70));
        p.rect(5, 2, 8, 6, rgb(60, 110, 210));
        p.rect(5, 4, 8, 1, rgb(250, 230, 90));
        p.outlineDark(0.6);
    }
    // Stairs of generated floors: up (the way back) and down (the way on).
    for (int k = 0; k < 2; ++k) {
        Pen p = at(k == 0 ? 217 : 233);
        Ramp s = rampOf(rgb(170, 160, 150));
        p.rect(1, 1, 14, 14, s[0]);
        for (int i = 0; i < 4; ++i) {
            int shade = k == 0 ? 4 - i : 1 + i;
            p.rect(2, 2 + i * 3, 12, 3, s[std::clamp(shade, 1, 4)]);
            p.rect(2, 4 + i * 3, 12, 1, s[0]);
        }
        if (k == 1) p.rect(4, 12, 8, 2, rgb(10, 8, 16));
        p.outlineDark(0.7);
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[2]), std::move(bmp)});
}

}  // namespace

void drawTiles(Pictures& out) {
    drawPlain(out);
    drawAuto(out);
    drawOver(out);
}

}  // namespace orv::mkart
