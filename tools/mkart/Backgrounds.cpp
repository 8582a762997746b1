// Battle backgrounds, 240 x 160: the battle shows the picture from its top-left corner above the
// message window. The monsters stand with their feet between y 60 and 155, so the ground fills most
// of the lower part.
#include <cmath>

#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

// Paints six battle scenes and hands each to the caller as a named picture. Each scene function
// makes its own bitmap and works from back to front: sky or wall, distant shapes, ground, then
// details. Later shapes cover the loose lower edges of earlier ones, so the order of calls
// matters. Random detail comes from streams with fixed seeds, started afresh inside each helper or
// scene, so changing one scene leaves the others as they are.
constexpr int W = 240, H = 160;

// Vertical gradient in a few flat bands, the way pixel art skies are painted.
void bands(Pen& p, int y0, int y1, Color top, Color bottom, int steps) {
    for (int y = y0; y < y1; ++y) {
        double t = double(y - y0) / std::max(1, y1 - y0 - 1);
        // t reaches 1 only on the last row, where q would pass 1, hence the min below. With rows
        // 0-69 and 6 steps, rows 0-11 give q = 0, row 12 starts the next band at 0.2, and row 69
        // gives 6 / 5, held to 1.
        double q = std::floor(t * steps) / std::max(1, steps - 1);
        p.rect(0, y, W, 1, mix(top, bottom, std::min(1.0, q)));
    }
}

// A ridge line from a sum of sines, filled below.
void ridge(Pen& p, double base, double amp, double f1, double f2, double phase, Color c, int yEnd = H) {
    for (int x = 0; x < W; ++x) {
        // The weights 0.6 and 0.4 add up to 1, so the crest stays within amp of base: base 62 with
        // amp 10 keeps it between rows 52 and 72. yEnd has to lie below that range, or the column
        // height turns negative.
        double y = base - amp * (0.6 * std::sin(x * f1 + phase) + 0.4 * std::sin(x * f2 + phase * 1.7));
        p.rect(x, int(y), 1, yEnd - int(y), c);
    }
}

void dither(Pen& p, int y0, int y1, Color a, Color b, uint64_t seed, double share) {
    Rng g(seed);
    // One number is drawn per pixel whether or not it is set, so raising share adds dots without
    // moving the ones already there.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < W; ++x)
            if (g.unit() < share) p.set(x, y, ((x + y) % 2) ? a : b);
}

void clouds(Pen& p, uint64_t seed, int n, Color c) {
    Rng g(seed);
    for (int k = 0; k < n; ++k) {
        double x = g.range(0, W), y = g.range(8, 40), s = 6 + g.range(0, 8);
        p.ellipse(x, y, s * 2.2, s * 0.7, c);
        p.ellipse(x - s * 0.8, y - s * 0.4, s, s * 0.7, c);
        p.ellipse(x + s * 0.6, y - s * 0.5, s * 1.1, s * 0.8, c);
    }
}

plat::Bitmap field() {
    plat::Bitmap b(W, H);
    Pen p(b);
    bands(p, 0, 70, rgb(90, 150, 230), rgb(190, 225, 250), 6);
    clouds(p, 1, 5, rgb(250, 252, 255));
    // Both ridges are filled to the bottom edge; the nearer one hides the foot of the farther, and
    // the grass from row 74 hides both.
    ridge(p, 62, 10, 0.02, 0.05, 0.5, rgb(120, 150, 190));
    ridge(p, 70, 8, 0.03, 0.07, 2.0, rgb(90, 150, 90));
    bands(p, 74, H, rgb(110, 180, 80), rgb(70, 140, 60), 5);
    dither(p, 74, H, rgb(90, 160, 70), rgb(130, 190, 90), 2, 0.08);
    // Path of trodden earth in the middle.
    for (int y = 78; y < H; ++y) {
        // The path widens towards the viewer: 16 pixels at row 78, 113 at row 159.
        double half = 8 + (y - 78) * 0.6;
        p.rect(int(120 - half), y, int(half * 2), 1, (y % 6 < 3) ? rgb(196, 160, 110) : rgb(180, 146, 100));
    }
    return b;
}

plat::Bitmap ocean() {
    plat::Bitmap b(W, H);
    Pen p(b);
    bands(p, 0, 64, rgb(70, 130, 220), rgb(200, 230, 250), 6);
    clouds(p, 3, 4, rgb(250, 252, 255));
    bands(p, 64, H, rgb(70, 140, 210), rgb(20, 60, 140), 7);
    Rng g(4);
    for (int k = 0; k < 90; ++k) {
        // Streaks grow with nearness, from 3 pixels at row 66 to 11 at row 158. Those that start
        // near the right edge are cut by the pen.
        int y = g.range(66, H - 2), x = g.range(0, W), len = 3 + (y - 60) / 12;
        p.rect(x, y, len, 1, rgb(220, 240, 255));
    }
    p.ellipse(120, 64, 30, 1.5, rgb(250, 250, 220));
    return b;
}

plat::Bitmap forest() {
    plat::Bitmap b(W, H);
    Pen p(b);
    bands(p, 0, 90, rgb(120, 170, 150), rgb(200, 230, 200), 5);
    for (int layer = 0; layer < 3; ++layer) {
        Ramp r = makeRamp(120 + layer * 8, 0.55, 0.45 + layer * 0.12);
        Rng g(10 + layer);
        for (int k = 0; k < 14; ++k) {
            // top is at least 10, so a trunk, which ends at top + 80, reaches row 90 or lower and
            // the ground from row 80 covers its cut end. Later layers start lower and lighter, and
            // overlap the earlier ones.
            double x = k * 19 + g.range(-6, 6), top = 10 + layer * 14 + g.range(0, 12), w = 12 + layer * 3;
            p.rect(int(x - 2), int(top + 20), 4, 60, rampOf(rgb(90, 64, 44))[1 + layer]);
            p.spike(x - w, top + 34, x + w, top + 34, x, top, r);
            p.spike(x - w * 0.8, top + 22, x + w * 0.8, top + 22, x, top - 8, r);
        }
    }
    bands(p, 80, H, rgb(80, 130, 60), rgb(50, 90, 44), 5);
    dither(p, 80, H, rgb(70, 120, 60), rgb(100, 150, 70), 12, 0.1);
    return b;
}

plat::Bitmap desert() {
    plat::Bitmap b(W, H);
    Pen p(b);
    bands(p, 0, 90, rgb(250, 180, 110), rgb(255, 236, 180), 6);
    p.disc(180, 30, 14, rgb(255, 250, 220));
    ridge(p, 66, 6, 0.025, 0.06, 1.0, rgb(220, 170, 110));
    ridge(p, 78, 8, 0.018, 0.045, 3.0, rgb(236, 196, 130));
    for (int y = 84; y < H; ++y) {
        double t = (y - 84.0) / (H - 84);
        p.rect(0, y, W, 1, mix(rgb(240, 206, 140), rgb(214, 170, 100), t));
    }
    for (int k = 0; k < 6; ++k) {
        int y = 96 + k * 11;
        // The wave is plotted only where it falls on an even row, which breaks it into dashes. For
        // k = 0, x = 0 gives row 96 and is drawn, x = 10 gives 97 and is skipped, x = 20 gives 98
        // and is drawn.
        for (int x = 0; x < W; ++x)
            if (int(std::sin(x * 0.05 + k) * 3 + y) % 2 == 0)
                p.set(x, int(y + std::sin(x * 0.05 + k) * 3), rgb(200, 156, 90));
    }
    // A cactus on each side, away from the monsters' feet.
    Ramp c = rampOf(rgb(90, 150, 80));
    for (int side = 0; side < 2; ++side) {
        double x = side ? 226 : 12;
        p.rect(int(x - 3), 60, 7, 30, c[2]);
        p.rect(int(x - 3), 60, 2, 30, c[3]);
        p.rect(int(x - 9), 70, 6, 4, c[2]);
        p.rect(int(x - 9), 62, 3, 10, c[2]);
    }
    return b;
}

plat::Bitmap tower() {
    plat::Bitmap b(W, H);
    Pen p(b);
    Ramp s = rampOf(rgb(150, 140, 130));
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < W; ++x) {
            int off = (y / 8) % 2 ? 8 : 0;
            Color c = s[2];
            if (y % 8 == 7 || (x + off) % 16 == 15)
                c = s[1];
            else if (y % 8 == 0)
                c = s[3];
            // The wall is darkest at the top: the share of dark is 0.55 at row 0 and falls to
            // about 0.25 at row 95.
            p.set(x, y, mix(c, rgb(20, 16, 30), 0.25 + 0.3 * (1 - y / 96.0)));
        }
    // Pillars and tall windows.
    for (int k = 0; k < 4; ++k) {
        int x = 20 + k * 64;
        p.rect(x, 0, 16, 100, s[3]);
        p.rect(x, 0, 4, 100, s[4]);
        p.rect(x + 13, 0, 3, 100, s[1]);
        if (k < 3) {
            // The gap between two pillars starts at x + 16 and is 48 wide, so a 12 pixel window at
            // x + 34 sits in its middle.
            int wx = x + 34;
            p.rect(wx, 20, 12, 40, rgb(30, 30, 60));
            p.disc(wx + 6, 20, 6, rgb(30, 30, 60));
            p.rect(wx + 2, 22, 8, 36, rgb(110, 140, 210));
            p.rect(wx + 5, 22, 2, 36, rgb(30, 30, 60));
        }
    }
    // Chequered floor in perspective.
    for (int y = 96; y < H; ++y) {
        // Tiles widen from about 12.6 pixels at row 96 to 39.6 at row 159, spreading from column
        // 120. The floor also covers the last four rows of the pillars.
        double z = (y - 90.0) / 70.0, scale = 10 + z * 30;
        for (int x = 0; x < W; ++x) {
            int u = int(std::floor((x - 120) / scale + 100)), v = int(std::floor(z * 8));
            p.set(x, y, (u + v) % 2 ? rgb(170, 160, 150) : rgb(120, 110, 110));
        }
    }
    p.rect(0, 96, W, 2, rgb(60, 50, 60));
    return b;
}

plat::Bitmap dungeon() {
    plat::Bitmap b(W, H);
    Pen p(b);
    bands(p, 0, H, rgb(20, 16, 30), rgb(50, 44, 60), 6);
    Ramp rock = rampOf(rgb(90, 84, 100));
    ridge(p, 30, 14, 0.04, 0.09, 0.3, rock[1], 60);
    for (int x = 0; x < W; ++x) {
        // Repeats the formula of the ridge above (0.51 is 0.3 x 1.7), so the dark ceiling follows
        // its crest ten rows higher. Change the two together.
        double y = 30 - 14 * (0.6 * std::sin(x * 0.04 + 0.3) + 0.4 * std::sin(x * 0.09 + 0.51));
        p.rect(x, 0, 1, int(y) - 10, rock[0]);
    }
    // Stalactites.
    Rng g(21);
    for (int k = 0; k < 16; ++k) {
        double x = g.range(0, W), len = g.range(8, 22);
        p.spike(x - 4, 0, x + 4, 0, x, len, rock);
    }
    ridge(p, 96, 6, 0.05, 0.11, 1.0, rgb(70, 64, 80));
    for (int y = 100; y < H; ++y) p.rect(0, y, W, 1, mix(rgb(80, 74, 90), rgb(50, 46, 60), (y - 100) / 60.0));
    dither(p, 100, H, rgb(60, 56, 70), rgb(96, 90, 104), 22, 0.06);
    // Torches.
    for (int side = 0; side < 2; ++side) {
        int x = side ? 210 : 30;
        p.rect(x - 1, 56, 3, 14, rgb(110, 70, 40));
        p.ball(x, 52, 3, 5, rampOf(rgb(250, 150, 40)), 0.3);
    }
    return b;
}

}  // namespace

void drawBackgrounds(Pictures& out) {
    auto put = [&](int slot, plat::Bitmap b) {
        // The slot must be one that names a file; an empty entry would leave just the folder as
        // the path.
        out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[size_t(slot)]), std::move(b)});
    };
    put(16, field());
    put(17, ocean());
    put(20, forest());
    put(21, desert());
    put(25, tower());
    put(26, dungeon());
}

}  // namespace orv::mkart
