// Effect-animation sheets. Their sizes, cell grids and which run of cells shows what are the shared
// layout table (tools/ArtLayout.h); every painter draws a frame into the cell the table names.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "../ArtLayout.h"
#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

// A blank sheet of the size the layout gives the slot.
plat::Bitmap sheet(int slot) {
    const artlayout::SheetGrid* g = artlayout::gridOf(slot);
    // A slot missing from the layout table stops the run here instead of yielding a sheet of the
    // wrong size.
    if (!g) throw std::logic_error("no grid for picture slot " + std::to_string(slot));
    return plat::Bitmap(g->width, g->height);
}

// Frame f of the run of cells that shows look.
Pen cell(plat::Bitmap& b, std::string_view look, int f) {
    // The run is found by name alone, so the caller must pass the sheet that belongs to that run's
    // slot; nothing here compares the two.
    const artlayout::CellRun* r = artlayout::runOf(look);
    if (!r || f < 0 || f >= r->count)
        throw std::logic_error("no cell " + std::to_string(f) + " of " + std::string(look));
    const artlayout::SheetGrid& g = *artlayout::gridOf(r->slot);
    // Cells count left to right, then down, so a run may continue on the next row. With 5 cells
    // per row, first 8 and f 3 give n = 11: column 1, row 2.
    const int n = r->first + f;
    return Pen(b, (n % g.perRow()) * g.cellW, (n / g.perRow()) * g.cellH, g.cellW, g.cellH);
}

// A soft glowing disc: strong core, fading rim.
void glow(Pen& p, double cx, double cy, double r, Color c, double strength = 1.0) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            // Distance is taken from the pixel's centre and scaled so that 1 is the rim.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d > 1) continue;
            double a = (1 - d * d) * strength;
            // Quantised alpha keeps the pixel-art look.
            int q = int(a * 4 + 0.5);
            if (q <= 0) continue;
            // Four alpha steps: 64, 128, 192 and 255, the cap being needed because 4 * 64 is 256.
            // Only the top step is mixed towards white, and it needs a of at least 0.875, so a
            // glow with lower strength keeps its plain colour throughout.
            p.blend(x, y, withAlpha(mix(c, rgb(255, 255, 255), q >= 4 ? 0.6 : 0.0), std::min(255, q * 64)));
        }
}

// The centre pixel is white whatever c is, so fading c fades the arms but not the middle.
void star(Pen& p, double cx, double cy, double r, Color c) {
    p.line(int(cx - r), int(cy), int(cx + r), int(cy), c);
    p.line(int(cx), int(cy - r), int(cx), int(cy + r), c);
    p.set(int(cx), int(cy), rgb(255, 255, 255));
}

// Expects f from 0 to 4, which takes t from 0 to 1. The radius grows from 6 to 22 times scale
// while the rays' alpha falls from 255 to about 102. The centre is fixed at 24, 24, not derived
// from the cell size.
void burst(Pen& p, int f, Color c, double scale) {
    double t = f / 4.0, r = (6 + t * 16) * scale;
    int rays = 8;
    for (int k = 0; k < rays; ++k) {
        double a = k * 2 * M_PI / rays + 0.2;
        // Each ray is a triangle standing on a circle at 0.4 r. Even rays reach 1.1 r and odd ones
        // 0.8 r, which gives the uneven star outline.
        double r0 = r * 0.4, r1 = r * (k % 2 ? 0.8 : 1.1);
        p.triangle(24 + std::cos(a - 0.18) * r0, 24 + std::sin(a - 0.18) * r0, 24 + std::cos(a + 0.18) * r0,
                   24 + std::sin(a + 0.18) * r0, 24 + std::cos(a) * r1, 24 + std::sin(a) * r1,
                   withAlpha(c, int(255 * (1 - t * 0.6))));
    }
    glow(p, 24, 24, r * 0.6 * (1 - t * 0.5), c);
}

void drawHits(Pictures& out) {
    plat::Bitmap b = sheet(12);
    for (int f = 0; f < 5; ++f) {
        Pen p = cell(b, "hit", f);
        burst(p, f, rgb(255, 230, 120), 0.8);
        Pen q = cell(b, "critical", f);
        burst(q, f, rgb(255, 120, 60), 1.15);
        // A small spark moves across the first three critical frames: (10, 12), (16, 15), (22,
        // 18).
        if (f < 3) star(q, 10 + f * 6, 12 + f * 3, 3, rgb(255, 255, 200));
    }
    // The slot number that chose the grid also chooses the file name, so the two literals in a
    // painter must stay equal. The bitmap is moved out, so no pen on it may be used afterwards.
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[12]), std::move(b)});
}

// Paints rows from the tip down to base. h must be above zero because it divides the height; the
// fade applies to the whole flame evenly.
void flame(Pen& p, double cx, double base, double h, double w, double fade) {
    int a = int(255 * (1 - fade));
    for (int y = int(base - h); y < int(base); ++y) {
        double t = (base - y) / h;  // 0 bottom, 1 tip
        // The sine stays at 1 up to t = 0.375 and then closes to 0 at the tip, while the last
        // factor narrows the flame steadily. At t = 0.5 the half width is about 0.76 w.
        double half = w * std::sin(std::min(1.0, (1 - t) * 1.6) * M_PI / 2) * (1 - t * 0.4);
        for (int x = int(cx - half); x <= int(cx + half); ++x) {
            // The floor of 0.5 avoids dividing by zero where the flame narrows to a point.
            double d = std::fabs(x + 0.5 - cx) / std::max(0.5, half);
            Color c = d < 0.35 && t < 0.6 ? rgb(255, 244, 170)
                      : d < 0.7           ? rgb(255, 170, 50)
                                          : rgb(232, 84, 32);
            // The top quarter overrides the colours chosen above with darker ones, so the bright
            // core never reaches the tip.
            if (t > 0.75) c = d < 0.5 ? rgb(250, 120, 40) : rgb(200, 50, 30);
            p.blend(x, y, withAlpha(c, a));
        }
    }
}

void drawFire(Pictures& out) {
    plat::Bitmap b = sheet(13);
    for (int f = 0; f < 10; ++f) {
        Pen p = cell(b, "fire", f);
        // Growth goes 0.25, 0.5, 0.75 and is full from frame 3. Fading starts at frame 7 and
        // reaches 0.75 in frame 9, so the last frame is faint but not empty.
        double grow = std::min(1.0, (f + 1) / 4.0), fade = f > 6 ? (f - 6) / 4.0 : 0;
        flame(p, 24, 44, 34 * grow, 10 * grow, fade);
        // Sine and cosine of the frame number make the two side flames flicker out of step with
        // each other.
        flame(p, 13, 44, 20 * grow * (0.8 + 0.2 * std::sin(f)), 6 * grow, fade);
        flame(p, 35, 44, 22 * grow * (0.8 + 0.2 * std::cos(f)), 6 * grow, fade);
        if (f > 2) glow(p, 24, 40 - f * 2, 3, rgb(255, 200, 80), 1 - fade);
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[13]), std::move(b)});
}

void drawArrow(Pictures& out) {
    plat::Bitmap b = sheet(14);
    for (int f = 0; f < 5; ++f) {
        Pen p = cell(b, "arrow", f);
        if (f < 3) {
            // The arrow flies down the diagonal, 9 pixels a frame; x and y are the tail end of the
            // shaft.
            double x = 4 + f * 9, y = 4 + f * 9;
            Ramp wood = rampOf(rgb(170, 120, 70));
            p.line(int(x), int(y), int(x + 16), int(y + 16), wood[3]);
            p.line(int(x + 1), int(y), int(x + 17), int(y + 16), wood[1]);
            p.triangle(x + 14, y + 20, x + 20, y + 14, x + 22, y + 22, rgb(220, 220, 230));
            p.line(int(x - 2), int(y + 2), int(x + 2), int(y + 2), rgb(240, 240, 240));
            p.line(int(x + 2), int(y - 2), int(x + 2), int(y + 2), rgb(240, 240, 240));
        } else {
            // Frames 3 and 4 show the impact using burst steps 1 and 2, skipping its smallest step
            // and ending before it spreads wide.
            burst(p, f - 2, rgb(255, 240, 180), 0.6);
        }
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[14]), std::move(b)});
}

void drawHeal(Pictures& out) {
    plat::Bitmap b = sheet(18);
    // A fixed seed, with the positions drawn once before the frame loop, keeps each sparkle in its
    // own column through the animation. Changing the order of these draws changes the picture.
    Rng g(hashOf("heal"));
    double xs[8], ys[8];
    for (int k = 0; k < 8; ++k) xs[k] = g.range(8, 40), ys[k] = g.range(24, 46);
    for (int f = 0; f < 10; ++f) {
        Pen p = cell(b, "heal", f);
        double fade = f > 6 ? (f - 6) / 4.0 : 0;
        // In frame 9 the strength is 0.125, which the alpha steps in glow round down to nothing,
        // leaving only the sparkles.
        glow(p, 24, 30, 14 + f, rgb(120, 255, 160), 0.5 * (1 - fade));
        for (int k = 0; k < 8; ++k) {
            // Sparkles rise 3.5 pixels a frame and are dropped near the cell's edges. One starting
            // at 30 with k = 0 is still drawn at 2 in frame 8 and is gone in frame 9.
            double y = ys[k] - f * 3.5 - k;
            if (y < 2 || y > 46) continue;
            star(p, xs[k], y, k % 3 == 0 ? 3 : 2, withAlpha(rgb(200, 255, 210), int(255 * (1 - fade))));
        }
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[18]), std::move(b)});
}

// cy is the flat base of the head, not the middle of the arrow. Up puts the tip at cy - 7 and the
// shaft below cy; down mirrors both.
void arrowUp(Pen& p, double cx, double cy, Color c, bool down) {
    double s = down ? -1 : 1;
    p.triangle(cx - 6, cy, cx + 6, cy, cx, cy - 7 * s, c);
    p.rect(int(cx - 2), int(down ? cy - 7 : cy), 5, 7, c);
}

void drawSub03(Pictures& out) {
    plat::Bitmap b = sheet(19);
    for (int f = 0; f < 5; ++f) {
        Pen p = cell(b, "power", f);
        int a = f == 4 ? 120 : 230;
        glow(p, 24, 30, 16, rgb(255, 120, 80), 0.4);
        for (int k = 0; k < 3; ++k)
            arrowUp(p, 10 + k * 14, 40 - f * 6 - (k % 2) * 6, withAlpha(rgb(255, 90, 70), a), false);
        Pen q = cell(b, "guard", f);
        // The shield ring widens from radius 8 to 22 as its alpha drops from 255 to 95, with a
        // second ring at half the radius.
        double r = 8 + f * 3.5;
        q.ring(24, 24, r - 2, r, withAlpha(rgb(120, 190, 255), 255 - f * 40));
        q.ring(24, 24, r * 0.5 - 1, r * 0.5, withAlpha(rgb(200, 230, 255), 255 - f * 40));
        for (int k = 0; k < 6; ++k) {
            double a2 = k * M_PI / 3 + f * 0.3;
            q.set(int(24 + std::cos(a2) * r), int(24 + std::sin(a2) * r), rgb(255, 255, 255));
        }
        Pen w = cell(b, "wind", f);
        for (int k = 0; k < 3; ++k) {
            double rr = 6 + k * 6;
            for (int s2 = 0; s2 < 24; ++s2) {
                // The 24 steps of 0.26 radians make almost a full turn, fading from alpha 220 to
                // 82 along the trail. The frame term spins it and k offsets the three trails.
                double a3 = s2 * 0.26 + f * 0.9 + k;
                // Flattening the height to 0.35 makes each loop look seen from the side. Wider
                // loops sit higher, at 30, 24 and 18, which forms a funnel.
                int x = int(24 + std::cos(a3) * rr * (1 + s2 * 0.02)),
                    y = int(30 - k * 6 + std::sin(a3) * rr * 0.35);
                w.blend(x, y, withAlpha(rgb(210, 250, 220), 220 - s2 * 6));
            }
        }
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[19]), std::move(b)});
}

void drawSword(Pictures& out) {
    plat::Bitmap b = sheet(22);
    auto arc = [](Pen& p, double a0, double a1, double r, double width, Color c) {
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                // The blade swings around a pivot at (4, 44), near the lower left. With y pointing
                // down, negative angles lie above the pivot, so -1.5 is almost straight up.
                double dx = x + 0.5 - 4, dy = y + 0.5 - 44, d = std::hypot(dx, dy), a = std::atan2(dy, dx);
                if (a < a0 || a > a1) continue;
                double t = (a - a0) / (a1 - a0);
                // The sine brings the thickness to zero at both ends of the arc. a1 must exceed
                // a0, since their difference divides t.
                double wdt = width * std::sin(t * M_PI);
                if (std::fabs(d - r) < wdt)
                    p.blend(x, y, withAlpha(std::fabs(d - r) < wdt * 0.4 ? rgb(255, 255, 255) : c, 230));
            }
    };
    for (int f = 0; f < 5; ++f) {
        Pen p = cell(b, "slash", f);
        // The sweep covers about 0.48, 0.97 and then 1.45 radians, holding there in frame 3 while
        // the stroke gets thinner.
        double span = std::min(1.0, (f + 1) / 3.0) * 1.45;
        if (f < 4) arc(p, -1.5, -1.5 + span, 34, 5.5 - f * 0.8, rgb(190, 220, 255));
        if (f >= 2) star(p, 26, 20, 3 + (f - 2), rgb(255, 255, 220));
        Pen q = cell(b, "cross", f);
        // The crossing strokes shorten by 2 pixels at each end per frame; frame 4 keeps only the
        // glow.
        if (f < 4) {
            q.line(4 + f * 2, 4 + f * 2, 44 - f * 2, 44 - f * 2, rgb(230, 240, 255));
            q.line(44 - f * 2, 4 + f * 2, 4 + f * 2, 44 - f * 2, rgb(230, 240, 255));
            q.line(5 + f * 2, 4 + f * 2, 45 - f * 2, 44 - f * 2, rgb(150, 190, 255));
            q.line(43 - f * 2, 4 + f * 2, 3 + f * 2, 44 - f * 2, rgb(150, 190, 255));
        }
        glow(q, 24, 24, 4 + f * 3, rgb(180, 210, 255), 0.7);
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[22]), std::move(b)});
}

void drawSub0(Pictures& out) {
    plat::Bitmap b = sheet(23);
    for (int f = 0; f < 5; ++f) {
        Pen p = cell(b, "weaken", f);
        glow(p, 24, 24, 16, rgb(150, 80, 200), 0.4);
        for (int k = 0; k < 3; ++k)
            arrowUp(p, 10 + k * 14, 10 + f * 6 + (k % 2) * 6, withAlpha(rgb(160, 100, 230), 230), true);
    }
    // Target cursor: a downward arrow bobbing over the target's head.
    for (int f = 0; f < 4; ++f) {
        Pen p = cell(b, "cursor", f);
        int dy = f == 1 ? 2 : f == 3 ? -1 : 0;
        Ramp y = rampOf(rgb(255, 220, 60));
        p.triangle(14, 8 + dy, 34, 8 + dy, 24, 22 + dy, y[3]);
        // Repaints the right half in another shade of the ramp to give the arrow a lit and a
        // shaded side, so it must follow the full triangle.
        p.triangle(24, 8 + dy, 34, 8 + dy, 24, 22 + dy, y[2]);
        p.outlineDark(0.7);
    }
    for (int f = 0; f < 5; ++f) {
        Pen p = cell(b, "light", f);
        // Strength falls from 1.0 to 0.4 as the radius grows from 6 to 22; only frame 0 is strong
        // enough for the whitened core.
        glow(p, 24, 24, 6 + f * 4, rgb(255, 250, 200), 1.0 - f * 0.15);
        for (int k = 0; k < 8; ++k) {
            double a = k * M_PI / 4;
            double r0 = 4 + f * 3, r1 = r0 + 8;
            p.line(int(24 + std::cos(a) * r0), int(24 + std::sin(a) * r0), int(24 + std::cos(a) * r1),
                   int(24 + std::sin(a) * r1), withAlpha(rgb(255, 255, 230), 220));
        }
        Pen d = cell(b, "dark", f);
        // The radius runs 6, 11, 16, 22, 19: it swells, then starts to shrink. The dark disc goes
        // on after the glow so that it covers the glow's centre.
        double r = 6 + (f < 3 ? f * 5 : 16 - (f - 3) * 3);
        glow(d, 24, 24, r + 6, rgb(120, 40, 160), 0.8);
        d.disc(24, 24, r * 0.6, rgba(30, 10, 40, 230));
        for (int k = 0; k < 5; ++k) {
            double a = k * 1.26 + f * 0.7;
            d.blend(int(24 + std::cos(a) * r), int(24 + std::sin(a) * r), rgb(220, 150, 255));
        }
        Pen q = cell(b, "poison", f);
        for (int k = 0; k < 6; ++k) {
            // Bubbles alternate between columns 7 and 24. They rise 7 pixels a frame, and the
            // remainder by 38 sends one that passes the top back to 44.
            double x = 7 + (k * 17) % 34, y = 44 - ((k * 11 + f * 7) % 38);
            q.ring(x, y, 1.5, 3 + (k % 2), rgba(170, 90, 220, 230));
            q.set(int(x - 1), int(y - 1), rgb(240, 210, 255));
        }
        Pen dr = cell(b, "drain", f);
        for (int k = 0; k < 10; ++k) {
            // Ten beads close in from radius 22 to 4 while the centre glow grows, so the energy
            // seems to gather there.
            double a = k * M_PI / 5, rr = 22 - f * 4.5;
            glow(dr, 24 + std::cos(a) * rr, 24 + std::sin(a) * rr, 3, rgb(255, 90, 120), 0.9);
        }
        glow(dr, 24, 24, 3 + f * 2, rgb(255, 150, 170), 0.8);
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[23]), std::move(b)});
}

// A random walk down the cell, repeatable for a given seed. Every step goes down, so the loop
// ends; the last segment may run past 44.
void bolt(Pen& p, int seed, Color c) {
    Rng g(uint64_t(seed) * 977);
    double x = 24 + g.range(-6, 6), y = 0;
    while (y < 44) {
        double nx = x + g.range(-6, 6), ny = y + g.range(5, 9);
        p.line(int(x), int(y), int(nx), int(ny), c);
        // The white line lies between two coloured ones, making a bright core three pixels wide in
        // total.
        p.line(int(x) + 1, int(y), int(nx) + 1, int(ny), rgb(255, 255, 255));
        p.line(int(x) + 2, int(y), int(nx) + 2, int(ny), c);
        // Clamping sets where the next segment starts, after this one is drawn, and keeps the walk
        // from drifting out of the cell.
        x = std::clamp(nx, 6.0, 42.0), y = ny;
    }
}

void drawElements(Pictures& out) {
    plat::Bitmap b = sheet(27);
    for (int f = 0; f < 5; ++f) {
        Pen p = cell(b, "rocks", f);
        Ramp rock = rampOf(rgb(150, 110, 70));
        for (int k = 0; k < 4; ++k) {
            // Rocks fall 14 pixels a frame, odd ones 6 lower, and stop at 42. Frame 4 replaces
            // this with a resting height of 40 or 37.
            double x = 8 + k * 10, y = std::min(42.0, -6.0 + f * 14 + (k % 2) * 6);
            if (f == 4) y = 40 - (k % 2) * 3;
            p.ball(x, y, 4 + (k % 2), 3.5, rock);
        }
        if (f >= 3) {
            for (int k = 0; k < 6; ++k) p.blend(6 + k * 7, 44 - (k % 3), rgba(200, 170, 120, 200));
        }
        p.outlineDark(0.7);
        Pen t = cell(b, "thunder", f);
        if (f < 4) {
            // Seeds depend on the frame, so the bolt takes a new shape each time; odd frames add a
            // second one. Frame 4 has only the weaker glow at the ground.
            bolt(t, f * 3 + 1, rgb(255, 240, 90));
            if (f % 2) bolt(t, f * 5 + 2, rgb(255, 255, 180));
        }
        glow(t, 24, 42, 8.0 + f * 2, rgb(255, 250, 150), f < 4 ? 0.8 : 0.4);
        Pen i = cell(b, "ice", f);
        Ramp ice = rampOf(rgb(150, 220, 255));
        double grow = std::min(1.0, (f + 1) / 3.0);
        for (int k = 0; k < 3; ++k) {
            // Spikes stand on y = 46 and reach full height in frame 2: the middle one grows 12,
            // 24, 36 and the outer ones 8, 16, 24.
            double x = 12 + k * 12, h = (k == 1 ? 36 : 24) * grow;
            i.spike(x - 5, 46, x + 5, 46, x, 46 - h, ice);
        }
        if (f == 4) glow(i, 24, 30, 20, rgb(220, 250, 255), 0.6);
        star(i, 14, 14 + f, 2, rgb(255, 255, 255));
        i.outlineDark(0.5);
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[27]), std::move(b)});
}

}  // namespace

// Each painter adds one sheet, so this order is the order in the list. Their random generators are
// local, so reordering the calls leaves the pixels unchanged.
void drawEffects(Pictures& out) {
    drawHits(out);
    drawFire(out);
    drawArrow(out);
    drawHeal(out);
    drawSub03(out);
    drawSword(out);
    drawSub0(out);
    drawElements(out);
}

}  // namespace orv::mkart
