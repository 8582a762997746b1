// Monster pictures. The looks table gives each picture group its body plan, the details of its
// species and its hue (tools/MonsterLooks.h, which the data builder holds the lineages to); the code's
// number picks the size and proportions, the whole code with its "r" suffix the trimmings. Bodies
// are drawn on the left half and mirrored, so every monster is exactly symmetric.
#include <algorithm>
#include <cmath>
#include <string>

#include "../MonsterLooks.h"
#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

using Kind = looks::Plan;
using looks::BEAST, looks::BIRD, looks::BUG, looks::DRAGON, looks::EYE, looks::GHOST, looks::GOLEM,
    looks::IMP, looks::PLANT, looks::SERPENT, looks::SHROOM, looks::SLIME;

// Everything a body function needs to paint one monster. drawMonster fills it and hands it on by
// reference, and the body function keeps drawing from its generators. Where a species insists on
// certain eyes or a mouth, the function changes a copy and leaves the plan as it was.
struct Plan {
    Kind kind;
    int style;  // the species' details (MonsterLooks.h)
    // Size of the drawing area. It begins as the bitmap's size and loses 2 each way once the pen
    // with its one-pixel margin exists, so the body functions measure in pen coordinates.
    int w, h;
    // Each draw moves the generator on, so adding, removing or reordering a draw changes the
    // results of those after it and alters existing monsters of that plan. Put a new draw after
    // the old ones to keep their proportions.
    Rng shape;  // proportions, from the number
    Rng trim;   // colours and trimmings, from the whole code
    Ramp body, belly, accent, eye;
    int eyeStyle;  // 0 round, 1 fierce, 2 glowing, 3 big and bright
    int mouth;     // 0 smile, 1 fangs, 2 flat, 3 none
};

// The list must not be empty: the upper bound would be -1. std::initializer_list has no index
// operator, hence the step from begin().
Color pick(Rng& r, std::initializer_list<Color> cs) {
    int i = r.range(0, int(cs.size()) - 1);
    return *(cs.begin() + i);
}

// Paints onto pixels that are already part of the figure.
void spotOn(Pen& p, double cx, double cy, double r, Color c) {
    // The box is one pixel wider than the circle on each side, to make up for the truncation to
    // int, and the distance test on pixel centres decides. With cy = 10 and r = 2, rows 7 to 13
    // are visited and only 8 to 11 can pass. The alpha test stops a spot from spilling past the
    // body's edge.
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r && alphaOf(p.get(x, y)) > 0) p.set(x, y, c);
}

// Draws the left eye at (x, y) with r as its scale. Pupil offsets toward larger x point to the
// middle line, so after mirroring both eyes look inward. The parts are layered from the white up
// to the glint and must keep that order.
void eye(Pen& p, const Plan& s, double x, double y, double r) {
    const Color ink = rgb(24, 16, 32), white = rgb(250, 250, 246);
    switch (s.eyeStyle) {
        case 0:
            p.ellipse(x, y, r, r * 1.1, white);
            p.ellipse(x + r * 0.25, y + r * 0.1, r * 0.55, r * 0.7, ink);
            p.set(int(x), int(y - r * 0.3), white);
            break;
        case 1:
            p.ellipse(x, y, r * 1.1, r * 0.8, s.eye[4]);
            p.ellipse(x + r * 0.2, y + r * 0.1, r * 0.4, r * 0.6, ink);
            // Brow slanting down toward the middle.
            p.triangle(x - r * 1.4, y - r * 1.3, x + r * 1.5, y - r * 0.1, x + r * 1.5, y - r * 1.3, CLEAR);
            p.line(int(x - r * 1.2), int(y - r * 1.0), int(x + r * 1.3), int(y - r * 0.2), ink);
            break;
        case 2:
            p.ellipse(x, y, r, r * 0.9, s.eye[3]);
            p.ellipse(x, y, r * 0.55, r * 0.5, s.eye[4]);
            p.set(int(x), int(y), rgb(255, 255, 255));
            break;
        default:
            p.ellipse(x, y, r * 1.1, r * 1.3, ink);
            p.ellipse(x + r * 0.1, y + r * 0.2, r * 0.7, r * 0.8, s.eye[2]);
            p.disc(x - r * 0.3, y - r * 0.45, std::max(0.8, r * 0.38), white);
            break;
    }
}

// Only the left eye is painted, gap pixels left of cx. The right one appears when drawMonster
// mirrors the left half; anything painted on the right here would be overwritten.
void eyes(Pen& p, const Plan& s, double cx, double y, double gap, double r) {
    eye(p, s, cx - gap, y, r);
}

// w is half the mouth's width, and y is the line the shape starts from. As elsewhere, only the
// left half matters.
void mouth(Pen& p, const Plan& s, double cx, double y, double w) {
    const Color ink = rgb(40, 16, 30);
    switch (s.mouth) {
        case 0:
            // A parabola that is lowest at the middle. With cx = 20 and w = 4, the corner pixel x
            // = 16 has t = -0.875 and drops by 0.33, so it stays on row y; x = 19 has t = -0.125
            // and drops by 1.38, one row lower.
            for (int x = int(cx - w); x < int(cx); ++x) {
                double t = (x + 0.5 - cx) / w;
                p.set(x, int(y + (1 - t * t) * w * 0.35), ink);
            }
            break;
        case 1:
            p.ellipse(cx, y + w * 0.2, w, w * 0.45, rgb(90, 20, 40));
            p.triangle(cx - w * 0.8, y, cx - w * 0.3, y, cx - w * 0.55, y + w * 0.55, rgb(250, 250, 240));
            break;
        case 2:
            // The extra pixel of width makes up for truncation, so the bar reaches the middle
            // line. With cx = 20 and w = 4 it starts at 17 and is 3 wide, ending at 19, the last
            // column of the left half.
            p.rect(int(cx - w * 0.7), int(y), int(w * 0.7) + 1, 1, ink);
            break;
        default:
            break;
    }
}

// Draws one horn or ear, rooted spread pixels left of cx at height top and reaching roughly len
// upward. beast, imp and dragon call it before the head so that the head covers the root; slime,
// ghost, eyeMon and golem add it on top afterwards.
void horns(Pen& p, const Plan& s, double cx, double top, double spread, double len, int style) {
    switch (style) {
        case 0:
            p.spike(cx - spread - 2, top + 2, cx - spread + 2, top + 2, cx - spread - len * 0.5, top - len,
                    s.accent);
            break;
        case 1:
            // The horn bends: the first piece leans out and the second back in. Both meet at the
            // same point with the same radius of 1.4, so the joint shows no step. With spread 5
            // and len 10 it goes from cx - 5 out to cx - 11, then back to cx - 8.
            p.limb(cx - spread, top + 1, cx - spread - len * 0.6, top - len * 0.5, 2, 1.4, s.accent);
            p.limb(cx - spread - len * 0.6, top - len * 0.5, cx - spread - len * 0.3, top - len, 1.4, 0.7,
                   s.accent);
            break;
        case 2:  // round ears
            p.ball(cx - spread, top, len * 0.45, len * 0.5, s.body);
            p.ball(cx - spread, top + 1, len * 0.25, len * 0.3, s.belly);
            break;
        case 3:  // antenna with a bulb
            p.line(int(cx - spread * 0.5), int(top + 2), int(cx - spread), int(top - len), s.accent[1]);
            p.ball(cx - spread, top - len, 2, 2, s.accent, 0.2);
            break;
        default:  // pointed ears
            p.spike(cx - spread - 1, top + 3, cx - spread + 4, top + 1, cx - spread - len * 0.4,
                    top - len * 0.8, s.body);
            break;
    }
}

// Body plans --------------------------------------------------------------------------------------

void slime(Pen& p, Plan& s) {
    // g is the ground line, and the body is hung from it: cy = g - ry puts the lowest point on the
    // ground. For w = h = 38 and both draws at 0.5, rx = 14.4, ry = 12.9, g = 36 and cy = 23.1.
    double cx = s.w / 2.0, g = s.h - 2, rx = s.w * (0.34 + s.shape.unit() * 0.08),
           ry = s.h * (0.3 + s.shape.unit() * 0.08);
    double cy = g - ry;
    // 0 gives a pointed peak, 1 a second, smaller ball on top and 2 a plain dome. The peak is
    // painted before the body so that the body hides its base.
    int top = s.shape.range(0, 2);
    if (top == 0)
        p.spike(cx - rx * 0.5, cy - ry * 0.6, cx + rx * 0.5, cy - ry * 0.6, cx, cy - ry * 1.6, s.body);
    p.ball(cx, cy, rx, ry, s.body);
    if (top == 1) p.ball(cx, cy - ry * 0.9, rx * 0.45, ry * 0.45, s.body);
    p.ball(cx - rx * 0.45, cy - ry * 0.45, rx * 0.18, ry * 0.14, s.belly, 0.6);
    if (s.trim.chance(0.4)) {
        // Crown or horn stub on top.
        if (s.trim.chance(0.5)) {
            Ramp gold = rampOf(rgb(240, 200, 60));
            // The small ball of top 1 reaches up to cy - 1.35 * ry, against cy - ry for the plain
            // body, so the crown is raised by 0.3 * ry to sit on it.
            double ty = cy - ry - (top == 1 ? ry * 0.3 : 0);
            p.rect(int(cx - rx * 0.35), int(ty - 3), int(rx * 0.35) + 1, 4, gold[3]);
            p.spike(cx - rx * 0.35, ty - 2, cx - rx * 0.1, ty - 2, cx - rx * 0.3, ty - 7, gold);
        } else {
            horns(p, s, cx, cy - ry * 0.8, rx * 0.45, ry * 0.5, 0);
        }
    }
    eyes(p, s, cx, cy - ry * 0.05, rx * 0.36, std::max(1.5, rx * 0.16));
    mouth(p, s, cx, cy + ry * 0.35, rx * 0.3);
}

// Builds a four-legged body from back to front: tail, hind leg, trunk, front leg, shell, ears,
// head, face. Later parts cover the joints of earlier ones, so the order is part of the drawing.
// The tail's chance is drawn for style 0 alone, which therefore uses one more shape draw before
// the ears than the others.
void beast(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    double br = s.w * (0.26 + s.shape.unit() * 0.08), hr = s.w * (0.18 + s.shape.unit() * 0.06);
    if (s.style == 1 || s.style == 2) hr *= 0.85;  // the ears take the height
    // The trunk is placed from the ground and the head from the trunk. With w = h = 54 and both
    // draws at 0.5, br = 16.2 and g = 52, so by = 33.6 and hy = 21.5. hy is taken before the
    // shifts below, so those are added to each separately.
    double by = g - br * 0.95 - 3, hy = by - br * 0.75;
    if (s.style == 1) by += 2, hy += 6;
    const bool shell = s.style == 4;
    // With a shell the head moves down to about the middle of the trunk, in front of the dome, and
    // shrinks a little.
    if (shell) hy = by - br * 0.1, hr *= 0.9;
    // Tail behind, curling up on the left: a puff for the long-eared, none under a shell.
    if (s.style == 1)
        p.ball(cx - br * 1.0, by + br * 0.3, br * 0.3, br * 0.3, s.belly);
    else if (!shell && (s.style != 0 || s.shape.chance(0.7)))
        p.limb(cx - br * 0.6, by + br * 0.2, cx - br * 1.45, by - br * 0.7, 2.5, 1.5, s.body);
    // Hind legs, then body, then front legs.
    p.limb(cx - br * 0.8, by + br * 0.1, cx - br * 0.95, g - 2, br * 0.32, br * 0.26, s.body);
    p.ball(cx, by, br, br * 0.85, s.body);
    p.ball(cx, by + br * 0.25, br * 0.55, br * 0.5, s.belly);
    p.limb(cx - br * 0.38, by + br * 0.3, cx - br * 0.42, g - 2, br * 0.26, br * 0.24, s.body);
    for (int k = 0; k < 3; ++k) p.set(int(cx - br * 0.55 + k * 2), int(g - 1), s.accent[4]);  // claws
    if (shell) {
        // A domed shell over the back, plated, with moss on its crown.
        Ramp rim = rampOf(rgb(120, 90, 50));
        // The rim is larger than the plate laid over it and sits lower, so it shows mostly below.
        // With br = 20 it spans by - 20 to by + 14 and the plate by - 19 to by + 9, leaving 1
        // pixel of rim above and 5 below.
        p.ball(cx, by - br * 0.15, br * 1.15, br * 0.85, rim);
        p.ball(cx, by - br * 0.25, br * 1.0, br * 0.7, s.accent);
        // The plates step outward at 0.15, 0.5 and 0.85 of br and sink by 0.12 of br each time,
        // which follows the curve of the dome.
        for (int k = 0; k < 3; ++k)
            spotOn(p, cx - br * (0.15 + k * 0.35), by - br * (0.45 - k * 0.12), br * 0.16, s.accent[1]);
        p.ball(cx - br * 0.2, by - br * 0.8, br * 0.45, br * 0.2, s.body, 0.3);
    }
    // Ears and horns come before the head ball on purpose, so their roots disappear behind it.
    switch (s.style) {
        case 1:  // long upright ears
            p.limb(cx - hr * 0.5, hy - hr * 0.6, cx - hr * 0.8, hy - hr * 2.6, hr * 0.28, hr * 0.2, s.body);
            p.limb(cx - hr * 0.5, hy - hr * 0.8, cx - hr * 0.8, hy - hr * 2.3, hr * 0.12, hr * 0.08,
                   rampOf(rgb(240, 170, 180)));
            break;
        case 2:  // great pointed ears
            p.spike(cx - hr * 1.05, hy - hr * 0.2, cx - hr * 0.2, hy - hr * 0.75, cx - hr * 1.5,
                    hy - hr * 2.3, s.body);
            p.spike(cx - hr * 0.9, hy - hr * 0.45, cx - hr * 0.45, hy - hr * 0.75, cx - hr * 1.3,
                    hy - hr * 1.9, rampOf(rgb(240, 200, 190)));
            break;
        case 3:  // bristles, no horns
            for (int k = 0; k < 3; ++k)
                p.spike(cx - hr * 0.2 - k * 2, hy - hr * 0.5 + k * 2, cx - k * 2 + 1, hy - hr * 0.6 + k * 2,
                        cx - hr * 0.3 - k * 3, hy - hr * 1.3 + k * 2, s.body[1] == 0 ? s.body : s.accent);
            break;
        case 4:  // a turtle's bare head
            break;
        case 5:  // floppy hound ears
            p.ball(cx - hr * 0.95, hy + hr * 0.1, hr * 0.35, hr * 0.7, s.accent);
            break;
        case 6:  // small round ears
            horns(p, s, cx, hy - hr * 0.6, hr * 0.75, hr * 0.8, 2);
            break;
        default:
            // The two draws in this call use different generators, so it makes no difference which
            // argument the compiler evaluates first. Two draws from the same generator in one
            // argument list would not have a fixed order.
            horns(p, s, cx, hy - hr * 0.6, hr * 0.7, hr * (0.9 + s.shape.unit() * 0.6), s.trim.range(0, 4));
            break;
    }
    p.ball(cx, hy, hr, hr * 0.9, s.body);
    // The ears were already drawn behind the head; this second, slightly smaller pair lies in
    // front of it, so they appear to hang down over the cheeks.
    if (s.style == 5) p.ball(cx - hr * 0.95, hy + hr * 0.2, hr * 0.32, hr * 0.65, s.accent);
    if (s.style == 6) {
        // A dark mask with a pale stripe from the crown to the nose.
        for (int y = int(hy - hr * 0.9); y < int(hy + hr * 0.5); ++y)
            for (int x = int(cx - hr); x < int(cx); ++x) {
                // Recolours the head by distance from the middle line and skips empty pixels. With
                // hr = 10 the stripe covers distances below 2.2 and the dark mask those below 6;
                // farther out the fur stays as it is. It runs before the snout and eyes, which
                // must lie on top.
                if (!alphaOf(p.get(x, y))) continue;
                const double d = cx - x - 0.5;
                if (d < hr * 0.22)
                    p.set(x, y, rgb(240, 236, 226));
                else if (d < hr * 0.6)
                    p.set(x, y, rgb(50, 44, 44));
            }
    }
    // Snout.
    const double snout = s.style == 3 ? 0.65 : 0.5;
    p.ball(cx, hy + hr * 0.45, hr * snout, hr * 0.35, s.belly);
    p.ellipse(cx, hy + hr * 0.25, hr * 0.18, hr * 0.12, rgb(30, 20, 30));
    if (s.style == 3)  // tusks
        p.spike(cx - hr * 0.55, hy + hr * 0.65, cx - hr * 0.35, hy + hr * 0.7, cx - hr * 0.7, hy + hr * 0.15,
                rampOf(rgb(250, 246, 230)));
    if (!shell && s.trim.chance(0.5))
        for (int k = 0; k < 3; ++k)
            spotOn(p, cx - br * (0.3 + k * 0.2), by - br * 0.4 + k * 3, br * 0.09, s.body[1]);
    eyes(p, s, cx, hy - hr * 0.15, hr * 0.45, std::max(1.5, hr * 0.2));
    mouth(p, s, cx, hy + hr * 0.7, hr * 0.3);
}

// One body with three sets of parts: bat, owl and plain bird. The proportions are drawn before the
// styles part, so the style does not change how many shape draws are made. The bat and the owl
// finish their own faces and return early; only the plain bird reaches the last beak.
void birdMon(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    const bool bat = s.style == 1, owl = s.style == 2;
    double br = s.w * (0.2 + s.shape.unit() * 0.06), by = g - br - 6, hr = br * (0.6 + s.shape.unit() * 0.2);
    if (owl) hr = br * 0.85, by += 2;
    double hy = by - br * (owl ? 0.75 : 0.9);
    double wx = cx - br * 0.6, wy = by - br * 0.2, tipX = 2 + s.shape.range(0, 3),
           tipY = by - br * (1.3 + s.shape.unit());
    if (bat) {
        // Membrane wings on long fingers, scalloped below.
        for (int k = 0; k < 3; ++k) {
            // Successive triangles share the shoulder and the wing tip, and only the third corner
            // moves inward and down. Shades 1, 2, 1 alternate so that neighbouring panels stay
            // distinct.
            double fx = tipX + 2 + k * br * 0.45, fy = wy + br * (0.9 + k * 0.25);
            p.triangle(wx, wy, tipX, tipY, fx, fy, s.accent[1 + (k % 2)]);
            p.limb(wx, wy, fx, fy, 1, 0.7, s.body);
        }
        p.limb(wx, wy, tipX, tipY, 1.8, 1.1, s.body);
    } else if (owl) {
        // Wings folded at the sides.
        p.ball(cx - br * 0.85, by + br * 0.1, br * 0.45, br * 0.85, s.accent);
    } else {
        // Wings spread out and up.
        p.triangle(wx, wy - br * 0.4, wx, wy + br * 0.8, tipX, tipY, s.body[1]);
        for (int k = 0; k < 4; ++k) {
            // t runs 0, 1/3, 2/3, 1. The feather ends move from the wing tip 30 percent of the way
            // back to the shoulder and drop from 0.2 to 1.8 times br below the tip, which fans
            // them out.
            double t = k / 3.0;
            p.limb(wx, wy + br * 0.2, tipX + (wx - tipX) * t * 0.3, tipY + br * (0.2 + t * 1.6), 2.2, 1.2,
                   s.body);
        }
        p.limb(wx, wy, tipX, tipY, 2.4, 1.4, s.accent);
        p.spike(cx - br * 0.5, by + br * 0.6, cx, by + br * 0.6, cx - br * 0.45, g - 1, s.accent);  // tail
    }
    // Legs.
    p.limb(cx - br * 0.35, by + br * 0.7, cx - br * 0.4, g - 1, 1.2, 1,
           bat ? s.body : rampOf(rgb(230, 170, 60)));
    // Painted after wings and legs so that the trunk covers where they join.
    p.ball(cx, by, br, br * 1.05, s.body);
    p.ball(cx, by + br * 0.25, br * 0.6, br * 0.65, s.belly);
    if (owl)  // breast speckles
        for (int k = 0; k < 4; ++k)
            spotOn(p, cx - br * (0.15 + (k % 2) * 0.3), by + br * (k * 0.2), 0.9, s.body[1]);
    if (bat)  // pointed ears
        p.spike(cx - hr * 0.95, hy - hr * 0.2, cx - hr * 0.3, hy - hr * 0.7, cx - hr * 1.1, hy - hr * 1.8,
                s.body);
    else if (owl)  // ear tufts
        p.spike(cx - hr * 0.95, hy - hr * 0.4, cx - hr * 0.45, hy - hr * 0.8, cx - hr * 1.2, hy - hr * 1.5,
                s.accent);
    else if (s.trim.chance(0.6))  // crest
        for (int k = 0; k < 3; ++k)
            p.limb(cx - 1, hy - hr * 0.6, cx - 2 - k * 2.5, hy - hr * (1.4 + k * 0.2), 1.4, 0.6, s.accent);
    p.ball(cx, hy, hr, hr, s.body);
    if (owl) {
        // A pale face disc with great round eyes and a small hooked beak.
        p.ball(cx - hr * 0.42, hy, hr * 0.45, hr * 0.5, s.belly);
        // Works on a copy to force the large eyes whatever eyeStyle was drawn. The owl keeps its
        // beak and ignores the mouth setting.
        Plan e = s;
        e.eyeStyle = 3;
        eyes(p, e, cx, hy, hr * 0.42, std::max(1.6, hr * 0.28));
        Ramp beak = rampOf(rgb(230, 170, 60));
        p.spike(cx - hr * 0.15, hy + hr * 0.3, cx + 0.01, hy + hr * 0.3, cx, hy + hr * 0.7, beak);
        return;
    }
    eyes(p, s, cx, hy - hr * 0.1, hr * 0.45, std::max(1.4, hr * 0.24));
    if (bat) {
        p.ball(cx, hy + hr * 0.45, hr * 0.4, hr * 0.28, s.belly);
        // The bat bares fangs whatever mouth was drawn for it; the copy leaves the plan itself
        // alone.
        Plan m = s;
        m.mouth = 1;
        mouth(p, m, cx, hy + hr * 0.45, hr * 0.3);
        return;
    }
    Ramp beak = rampOf(rgb(240, 180, 60));
    // The base ends a hair past the middle line and the tip lies on it, so this half and its
    // mirror image join into one beak.
    p.spike(cx - hr * 0.35, hy + hr * 0.25, cx + 0.01, hy + hr * 0.25, cx, hy + hr * 0.95, beak);
}

// Stacks the figure from the ground up: legs, trunk, head. With w = h = 54 and the draws at 0.5, g
// = 52, legH = 11.9 and th = 13.2 put the trunk's centre at ty = 33.5, and hr = 9.5 puts the head
// at hy = 19.8, overlapping the trunk slightly.
void imp(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    double tw = s.w * (0.16 + s.shape.unit() * 0.06), th = s.h * (0.22 + s.shape.unit() * 0.05);
    double hr = s.w * (0.15 + s.shape.unit() * 0.05), legH = s.h * 0.22;
    double ty = g - legH - th * 0.5, hy = ty - th * 0.5 - hr * 0.75;
    // Wings come from the shape generator and the cape from the trim one. Two imps whose codes
    // have the same digits therefore agree on wings but may differ in the cape.
    bool cape = s.trim.chance(0.35), winged = s.shape.chance(0.4);
    if (winged) {
        double wy = ty - th * 0.3;
        p.triangle(cx - tw * 0.6, wy, cx - tw * 2.6, wy - th * 0.9, cx - tw * 2.2, wy + th * 0.5,
                   s.accent[1]);
        p.limb(cx - tw * 0.6, wy, cx - tw * 2.6, wy - th * 0.9, 1.4, 1, s.accent);
    }
    if (cape) p.triangle(cx - tw * 1.2, ty - th * 0.4, cx, ty - th * 0.4, cx - tw * 1.6, g - 2, s.accent[1]);
    p.limb(cx - tw * 0.45, ty + th * 0.3, cx - tw * 0.6, g - 2, tw * 0.32, tw * 0.28, s.belly);
    p.rect(int(cx - tw * 0.6 - tw * 0.35), int(g - 3), int(tw * 0.8), 2, s.accent[1]);
    p.ball(cx, ty, tw, th * 0.55, s.body);
    p.limb(cx - tw * 0.9, ty - th * 0.3, cx - tw * 1.4, ty + th * 0.45, tw * 0.28, tw * 0.22, s.body);
    p.ball(cx - tw * 1.45, ty + th * 0.5, tw * 0.25, tw * 0.25, s.belly);
    p.rect(int(cx - tw), int(ty + th * 0.15), int(tw), 2, s.accent[2]);  // belt
    horns(p, s, cx, hy - hr * 0.7, hr * 0.6, hr * (0.8 + s.shape.unit() * 0.7), s.trim.range(0, 4));
    p.ball(cx, hy, hr, hr * 0.95, s.body);
    if (s.trim.chance(0.3)) {  // helmet
        // The helmet is a recolouring of the head's upper part, so it fits any head size. With hy
        // = 20 and hr = 10 it covers rows 10 to 17, the first three in the light shade. Horn
        // pixels inside the box are recoloured too.
        for (int y = int(hy - hr); y < int(hy - hr * 0.15); ++y)
            for (int x = int(cx - hr - 1); x < int(cx + 1); ++x)
                if (alphaOf(p.get(x, y))) p.set(x, y, y < hy - hr * 0.7 ? s.accent[4] : s.accent[2]);
    }
    eyes(p, s, cx, hy + hr * 0.05, hr * 0.42, std::max(1.4, hr * 0.22));
    mouth(p, s, cx, hy + hr * 0.5, hr * 0.35);
}

// Three body balls are chained upward from the ground: abdomen, thorax, head. The crab has a plan
// of its own built on sr and returns before the rest; the other two styles go on together.
void bug(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    const bool crab = s.style == 1, flier = s.style == 2;
    double ar = s.w * (0.2 + s.shape.unit() * 0.06), tr = ar * 0.6, hr = ar * (0.5 + s.shape.unit() * 0.15);
    double ay = g - ar * 1.1 - 2, ty = ay - ar * 0.9 - tr * 0.4, hy = ty - tr - hr * 0.6;
    if (crab) {
        // A wide shell low on its legs, claws raised, eyes on stalks.
        double sr = s.w * 0.3, sy = g - sr * 0.55 - 3;
        for (int k = 0; k < 3; ++k) {
            double kx = cx - sr * (0.7 + k * 0.12), ky = sy - 1 + k * 2;
            p.limb(cx - sr * 0.5, sy + k * 2, kx - 3, ky, 1.3, 1.1, s.body);
            p.limb(kx - 3, ky, kx - 5 - k, g - 1, 1.1, 0.7, s.body);
        }
        p.limb(cx - sr * 0.6, sy - sr * 0.2, cx - sr * 1.1, sy - sr * 0.9, 1.8, 1.4, s.body);
        p.ball(cx - sr * 1.15, sy - sr * 1.1, sr * 0.32, sr * 0.26, s.body);
        // Cuts the wedge between the pincers by erasing, so it can only come after the claw's
        // ball.
        p.triangle(cx - sr * 1.1, sy - sr * 1.15, cx - sr * 0.8, sy - sr * 1.45, cx - sr * 0.95,
                   sy - sr * 1.05,
                   CLEAR);  // the claw's notch
        p.ball(cx, sy, sr, sr * 0.55, s.body);
        p.ball(cx, sy + sr * 0.2, sr * 0.6, sr * 0.25, s.belly);
        // The stalk stops just short of the eye's centre, and the eye drawn at its end covers the
        // tip. eye is called directly because the position is already that of the left eye.
        p.line(int(cx - sr * 0.3), int(sy - sr * 0.4), int(cx - sr * 0.35), int(sy - sr * 0.85), s.body[1]);
        Plan e = s;
        e.eyeStyle = 0;
        eye(p, e, cx - sr * 0.35, sy - sr * 0.9, std::max(1.5, sr * 0.12));
        Plan m = s;
        m.mouth = 0;
        mouth(p, m, cx, sy - sr * 0.05, sr * 0.2);
        return;
    }
    // The chance is drawn only when the style is not the flier, which has its wings in any case.
    // They go down first so that legs and trunk cover their roots.
    if (flier || s.shape.chance(0.5)) {
        Color wc = withAlpha(mix(s.accent[4], rgb(255, 255, 255), 0.5), 200);
        p.ellipse(cx - ar * 0.9, ty - ar * 0.2, ar * 0.7, ar * 1.0, wc);
        p.ellipse(cx - ar * 0.9, ty - ar * 0.2, ar * 0.45, ar * 0.75, withAlpha(s.accent[3], 170));
    }
    // Three pairs of legs, bent.
    for (int k = 0; k < 3; ++k) {
        // k - 1 spreads the pairs above, at and below the thorax's centre. Each leg goes out to a
        // knee at (kx, ky) and then down; the min with g - 1 keeps a long lower leg from passing
        // the ground line.
        double ly = ty + (k - 1) * tr * 0.6, kx = cx - tr - ar * (0.6 + 0.15 * k), ky = ly - ar * 0.3 + k * 2;
        p.limb(cx - tr * 0.6, ly, kx, ky, 1.4, 1.2, s.accent);
        p.limb(kx, ky, kx - 2 + k, std::min(g - 1, ky + ar * 0.9), 1.2, 0.8, s.accent);
    }
    p.ball(cx, ay, ar, ar * 1.1, s.body);
    const Color band = flier ? rgb(40, 30, 30) : s.belly[1];
    for (int k = 0; k < 3; ++k)
        for (int x = int(cx - ar); x < int(cx); ++x)
            for (int t = 0; t < (flier ? 2 : 1); ++t) {
                // Three bands, 0.45 * ar apart. With ay = 30 and ar = 12 they fall on rows 26, 31
                // and 37, and the flier's are two rows thick. The alpha test trims them to what is
                // already painted instead of leaving bars across the empty corners.
                int y = int(ay - ar * 0.3 + k * ar * 0.45) + t;
                if (alphaOf(p.get(x, y))) p.set(x, y, band);
            }
    if (flier)  // sting
        p.spike(cx - 1.5, ay + ar * 1.0, cx + 0.01, ay + ar * 1.0, cx, g, rampOf(rgb(60, 50, 50)));
    p.ball(cx, ty, tr, tr * 0.85, s.belly);
    p.line(int(cx - hr * 0.4), int(hy - hr * 0.6), int(cx - hr * 1.4), int(hy - hr * 2.0), s.accent[1]);
    // The bulb sits on the antenna's end point. If one of the two lines changes, the other must
    // change with it.
    p.ball(cx - hr * 1.4, hy - hr * 2.0, 1.5, 1.5, s.accent, 0.3);
    p.ball(cx, hy, hr, hr * 0.85, s.body);
    // Mandibles.
    p.spike(cx - hr * 0.5, hy + hr * 0.5, cx - hr * 0.1, hy + hr * 0.6, cx - hr * 0.15, hy + hr * 1.3,
            s.accent);
    eyes(p, s, cx, hy - hr * 0.1, hr * 0.5, std::max(1.3, hr * 0.3));
}

void plant(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    // The leaf green comes from the trim generator, a hue between 90 and 150, so codes with the
    // same digits can still differ in their leaves.
    Ramp leaf = rampOf(hsv(90 + s.trim.range(0, 60), 0.6, 0.7)), stem = rampOf(rgb(90, 140, 60));
    if (s.style == 2) stem = rampOf(rgb(110, 90, 60));
    double fr = s.w * (0.2 + s.shape.unit() * 0.06), fy = g - s.h * (0.55 + s.shape.unit() * 0.1);
    // Replaces the height drawn above, since this style has no stem to stand on. The draw itself
    // still takes place, so the later shape draws are the same for each style.
    if (s.style == 1) fy = g - fr * 1.1;  // a sprout is a seed head on the ground
    // Roots and stem.
    for (int k = 0; k < 3; ++k)
        p.limb(cx - 1, g - 5, cx - 3 - k * 4, g - 1, 1.6, 1, rampOf(rgb(130, 90, 60)));
    if (s.style != 1) p.limb(cx, g - 4, cx, fy, 2.2, 2.8, stem);
    // Thorns climb in steps of 5 and stop below the head. With g = 52, fy = 20 and fr = 12 they
    // sit at y = 44, 39 and 34; the next, 29, is above the limit of 32.
    if (s.style == 2)  // thorns along the stem
        for (double y = g - 8; y > fy + fr; y -= 5)
            p.spike(cx - 2, y, cx - 2, y + 2, cx - 5, y - 1, rampOf(rgb(230, 220, 180)));
    // Leaves.
    int nl = s.shape.range(1, 2);
    for (int k = 0; k < nl && s.style != 1; ++k) {
        double ly = g - 8 - k * s.h * 0.16;
        p.ball(cx - fr * 1.0 - k * 2, ly, fr * 0.75, fr * 0.32, leaf);
        p.line(int(cx - 2), int(ly), int(cx - fr * 1.6 - k * 2), int(ly), leaf[1]);
    }
    if (s.style == 1) {
        // Two broad leaves from the crown of the seed.
        p.limb(cx, fy - fr * 0.7, cx, fy - fr * 1.2, 1.2, 1, stem);
        p.ball(cx - fr * 0.75, fy - fr * 1.45, fr * 0.8, fr * 0.42, s.body);
        p.line(int(cx - 1), int(fy - fr * 1.3), int(cx - fr * 1.3), int(fy - fr * 1.6), s.body[1]);
        p.ball(cx, fy, fr * 1.0, fr * 0.9, s.belly);
    } else if (s.style == 2) {
        // A knot of spiky leaves round the face.
        for (int k = 0; k < 7; ++k) {
            // Half a turn in seven steps. y grows downward, so k = 0 points straight down, k = 3
            // to the left and k = 6 straight up. The right half comes from mirroring.
            double a = M_PI * (0.5 + k / 6.0);
            p.spike(cx + std::cos(a) * fr * 0.6 - 2, fy + std::sin(a) * fr * 0.6,
                    cx + std::cos(a) * fr * 0.6 + 2, fy + std::sin(a) * fr * 0.6 + 1,
                    cx + std::cos(a) * fr * 1.6, fy + std::sin(a) * fr * 1.6, s.body);
        }
        p.ball(cx, fy, fr * 0.85, fr * 0.85, s.belly);
    } else {
        // Petals round the face.
        int np = s.shape.range(5, 8);
        // np is half the number of petals, since the step is pi / np: np = 6 gives 12 petals 30
        // degrees apart. The circle is drawn whole, the mirror later replaces its right side, and
        // the face then covers the petals' inner ends.
        for (int k = 0; k < np * 2; ++k) {
            double a = k * M_PI / np;
            p.ball(cx + std::cos(a) * fr * 1.05, fy + std::sin(a) * fr * 1.05, fr * 0.5, fr * 0.5, s.body);
        }
        p.ball(cx, fy, fr * 0.85, fr * 0.85, s.belly);
    }
    eyes(p, s, cx, fy - fr * 0.1, fr * 0.38, std::max(1.3, fr * 0.18));
    mouth(p, s, cx, fy + fr * 0.35, fr * 0.28);
}

// A living flame: a teardrop licking upward, lighter at its heart.
void flame(Pen& p, Plan& s) {
    // Outer tongues and ball in the body colours first, then a smaller tongue and ball in the
    // belly colours on top, which makes the lighter heart. drawMonster sets a pale belly ramp for
    // this style.
    double cx = s.w / 2.0, g = s.h - 2, r = s.w * (0.24 + s.shape.unit() * 0.06), cy = g - r - 3;
    p.spike(cx - r * 0.9, cy - r * 0.2, cx + 0.01, cy - r * 0.2, cx - r * 0.25, cy - r * 2.6, s.body);
    p.spike(cx - r * 0.95, cy, cx - r * 0.5, cy - r * 0.2, cx - r * 1.2, cy - r * 1.6, s.body);
    p.ball(cx, cy, r, r, s.body);
    p.spike(cx - r * 0.5, cy - r * 0.2, cx + 0.01, cy - r * 0.2, cx - r * 0.1, cy - r * 1.6, s.belly);
    p.ball(cx, cy + r * 0.1, r * 0.65, r * 0.65, s.belly, 0.2);
    for (int k = 0; k < 3; ++k) p.disc(cx - r * (0.6 + k * 0.35), g - 1 - k * 2.5, 1.0, s.body[4]);  // sparks
    Plan e = s;
    // Fire always gets the glowing eyes, through a copy; the mouth remains the one that was drawn.
    e.eyeStyle = 2;
    eyes(p, e, cx, cy - r * 0.05, r * 0.36, std::max(1.4, r * 0.2));
    mouth(p, s, cx, cy + r * 0.4, r * 0.25);
}

void ghost(Pen& p, Plan& s) {
    if (s.style == 1) return flame(p, s);
    double cx = s.w / 2.0, g = s.h - 2;
    double r = s.w * (0.24 + s.shape.unit() * 0.08), cy = g - s.h * 0.52;
    double hem = g - 2, scallop = r * 0.55;
    // A sheet: round head, sides widening to a scalloped hem.
    for (int y = int(cy); y <= int(hem); ++y) {
        // t goes from 0 at the head's centre to 1 at the hem, and the half-width grows from r to
        // 1.25 * r. hem lies well below cy for each size in the table, so the division never meets
        // zero.
        double t = (y - cy) / (hem - cy), half = r * (1 + t * 0.25);
        for (int x = int(cx - half); x < int(cx + 1); ++x) {
            double u = (cx - x - 0.5) / scallop;
            // The hem hangs lowest at the middle and rises by 3 pixels one scallop's width away.
            // With scallop = 6 the cut is at the hem for distance 0, 3 rows higher at 6 and back
            // at the hem at 12.
            double cut = hem - 3 * std::fabs(std::sin(u * M_PI / 2));
            if (y > cut) continue;
            double nx = (x + 0.5 - cx) / half;
            // Darker toward the outer edge, and the last two rows above the cut lose one more
            // step. The max keeps the shade from falling to 0.
            int shade = nx < -0.8 ? 1 : nx < -0.45 ? 2 : 3;
            if (y > cut - 2) shade = std::max(1, shade - 1);
            p.set(x, y, s.body[shade]);
        }
    }
    p.ball(cx, cy, r, r, s.body, 0.1);
    // Arms raised as wisps.
    p.limb(cx - r * 0.9, cy + r * 0.5, cx - r * 1.6, cy - r * 0.1, r * 0.22, r * 0.12, s.body);
    if (s.trim.chance(0.5)) p.ball(cx - r * 1.65, cy - r * 0.35, 2.5, 3.2, s.accent, 0.4);  // held flame
    if (s.trim.chance(0.4)) horns(p, s, cx, cy - r * 0.8, r * 0.5, r * 0.6, 0);
    // Hollow eyes.
    Plan e = s;
    // The eyes drawn in drawMonster are replaced by one of the two styles that suit a ghost,
    // chosen by the trim generator.
    e.eyeStyle = s.trim.chance(0.5) ? 2 : 3;
    eyes(p, e, cx, cy - r * 0.05, r * 0.38, std::max(1.5, r * 0.2));
    mouth(p, s, cx, cy + r * 0.4, r * 0.25);
}

// Painted from the back: wings, tail, leg, trunk, neck, horns, head. Each joint lies under the
// part that follows, so moving a line may expose it.
void dragon(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    double br = s.w * (0.2 + s.shape.unit() * 0.04), by = g - br - 4, hr = br * 0.62,
           hy = by - br * 1.05 - hr * 0.5;
    // Bat wings.
    double sx = cx - br * 0.5, sy = by - br * 0.6, tipX = 1.5, tipY = sy - br * (0.9 + s.shape.unit() * 0.5);
    for (int k = 0; k < 3; ++k) {
        // The panels hang from the fixed tip near the left edge, and here the fingers start at
        // that tip, where the bat's start at its shoulder.
        double fy = sy + br * (0.6 + k * 0.45), fx = tipX + 3 + k * br * 0.35;
        p.triangle(sx, sy, tipX, tipY, fx, fy, s.accent[1 + (k % 2)]);
        p.limb(tipX, tipY, fx, fy, 1, 0.8, s.accent);
    }
    p.limb(sx, sy, tipX, tipY, 1.8, 1.2, s.body);
    // Tail curling round the feet.
    p.limb(cx - br * 0.6, by + br * 0.5, cx - br * 1.5, g - 2, br * 0.3, br * 0.12, s.body);
    p.spike(cx - br * 1.55, g - 5, cx - br * 1.2, g - 1, cx - br * 1.95, g - 6, s.accent);
    p.limb(cx - br * 0.6, by + br * 0.3, cx - br * 0.7, g - 2, br * 0.3, br * 0.26, s.body);
    p.ball(cx, by, br, br * 1.05, s.body);
    // The plates are 0.32 * br apart and 0.16 * br in half-height, so each just meets the next.
    for (int k = 0; k < 4; ++k)  // plated belly
        p.ball(cx, by - br * 0.45 + k * br * 0.32, br * 0.42, br * 0.16, s.belly);
    // The neck ends inside the head's ball, which is painted later and hides its round end.
    p.limb(cx - br * 0.3, by - br * 0.7, cx - br * 0.2, hy + hr * 0.3, br * 0.35, br * 0.3, s.body);  // neck
    horns(p, s, cx, hy - hr * 0.5, hr * 0.55, hr * (1.1 + s.shape.unit() * 0.6), s.trim.chance(0.5) ? 0 : 1);
    p.ball(cx, hy, hr, hr * 0.85, s.body);
    p.ball(cx, hy + hr * 0.55, hr * 0.55, hr * 0.35, s.belly);
    p.set(int(cx - hr * 0.25), int(hy + hr * 0.45), rgb(30, 20, 30));
    eyes(p, s, cx, hy - hr * 0.15, hr * 0.5, std::max(1.3, hr * 0.22));
    Plan m = s;
    m.mouth = 1;
    mouth(p, m, cx, hy + hr * 0.78, hr * 0.3);
}

void eyeMon(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2, r = s.w * (0.27 + s.shape.unit() * 0.06), cy = s.h * 0.45;
    // The mode comes from the shape generator, so codes with the same digits share tentacles,
    // wings or spikes. These are drawn before the ball, which covers their roots. This plan uses
    // the eye colours but neither eyeStyle nor mouth.
    int mode = s.shape.range(0, 2);
    if (mode == 0)  // tentacles
        for (int k = 0; k < 3; ++k) {
            double x0 = cx - r * (0.2 + k * 0.3);
            p.limb(x0, cy + r * 0.6, x0 - k * 2 - 1, g - 1 - k * 2, r * 0.16, r * 0.07, s.belly);
        }
    else if (mode == 1) {  // bat wings
        p.triangle(cx - r * 0.7, cy - r * 0.2, 1, cy - r * 1.0, 3, cy + r * 0.8, s.accent[1]);
        p.limb(cx - r * 0.7, cy - r * 0.2, 1, cy - r * 1.0, 1.3, 0.9, s.accent);
    } else {  // spikes all round
        for (int k = 0; k < 5; ++k) {
            // Five spikes in steps of 45 degrees, from straight down through the left to straight
            // up. They start at 0.8 * r, inside the ball, and end at 1.45 * r.
            double a = M_PI * (0.5 + k * 0.25);
            p.spike(cx + std::cos(a) * r * 0.8 - 2, cy + std::sin(a) * r * 0.8,
                    cx + std::cos(a) * r * 0.8 + 2, cy + std::sin(a) * r * 0.8, cx + std::cos(a) * r * 1.45,
                    cy + std::sin(a) * r * 1.45, s.accent);
        }
    }
    p.ball(cx, cy, r, r, s.body);
    // The one great eye straddles the middle, so it is drawn whole on the left half and mirrored.
    p.ellipse(cx, cy, r * 0.7, r * 0.6, rgb(250, 248, 240));
    p.ellipse(cx, cy, r * 0.36, r * 0.42, s.eye[2]);
    p.ellipse(cx, cy, r * 0.14, r * 0.3, rgb(20, 10, 24));
    p.disc(cx - r * 0.2, cy - r * 0.22, std::max(1.0, r * 0.09), rgb(255, 255, 255));
    for (int x = int(cx - r * 0.72); x < int(cx); ++x) p.set(x, int(cy - r * 0.6), s.body[0]);  // lid line
    if (s.trim.chance(0.5)) horns(p, s, cx, cy - r * 0.85, r * 0.5, r * 0.5, s.trim.range(0, 1));
}

void golem(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    double tw = s.w * (0.22 + s.shape.unit() * 0.05), th = s.h * (0.28 + s.shape.unit() * 0.06);
    double ty = g - s.h * 0.18 - th, hw = tw * 0.5;
    // Fills a rectangle with bevelled edges. The tests run in order, so the light top wins over
    // the left edge at their corner. For y = 10 and h = 20, rows 10 and 11 get shade 4, rows 28
    // and 29 shade 1, and the first two columns between them shade 3.
    auto block = [&](double x, double y, double w, double h, const Ramp& r) {
        for (int j = int(y); j < int(y + h); ++j)
            for (int i = int(x); i < int(x + w); ++i) {
                int shade = j < y + 2 ? 4 : (i < x + 2 ? 3 : (j > y + h - 3 ? 1 : 2));
                p.set(i, j, r[shade]);
            }
    };
    // Blocks overlap so that no gap opens between them: the leg runs 0.02 * s.h up behind the
    // torso, and the fist starts 2 pixels before the arm ends. Torso and head are one column wider
    // than their half, to reach past the middle line.
    block(cx - tw * 0.8, g - s.h * 0.2, tw * 0.55, s.h * 0.2, s.body);    // leg
    block(cx - tw, ty, tw + 1, th, s.body);                               // torso
    block(cx - tw * 1.65, ty + 2, tw * 0.6, th * 1.05, s.body);           // arm
    block(cx - tw * 1.75, ty + th * 1.05, tw * 0.75, th * 0.3, s.belly);  // fist
    block(cx - hw, ty - hw * 1.5, hw + 1, hw * 1.5, s.body);              // head
    // Cracks and a core gem.
    p.line(int(cx - tw * 0.8), int(ty + th * 0.3), int(cx - tw * 0.5), int(ty + th * 0.6), s.body[0]);
    p.ball(cx, ty + th * 0.45, tw * 0.25, tw * 0.25, s.accent, 0.3);
    Plan e = s;
    e.eyeStyle = 2;
    eyes(p, e, cx, ty - hw * 0.75, hw * 0.45, std::max(1.2, hw * 0.25));
    if (s.trim.chance(0.4)) horns(p, s, cx, ty - hw * 1.5, hw * 0.6, hw, 0);
}

void serpent(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2, r = s.w * (0.13 + s.shape.unit() * 0.04);
    // The head hangs from the top edge and the coils stand on the ground; the neck fills what lies
    // between. With w = h = 54 and the draw at 0.5, headR = 9.3, headY = 12.2 and coilTop = 36.9.
    double headR = r * 1.15, headY = 2 + headR * 1.1, coilTop = g - s.h * 0.28;
    // Hood and fins exclude each other. The shape generator is asked only when there is no hood.
    bool hood = s.trim.chance(0.5), fins = !hood && s.shape.chance(0.5);
    // Coils at the bottom, the upper one narrower.
    p.ball(cx, g - s.h * 0.09, s.w * 0.4, s.h * 0.1, s.body);
    p.ball(cx, g - s.h * 0.09, s.w * 0.22, s.h * 0.05, s.body[1] == 0 ? s.body : s.belly);
    p.ball(cx, coilTop + s.h * 0.07, s.w * 0.3, s.h * 0.08, s.body);
    if (hood) p.ball(cx, headY + headR * 1.5, headR * 1.5, headR * 1.6, s.accent);
    // The neck rises from the coils, banded on its front.
    for (double y = coilTop + s.h * 0.02; y > headY; y -= 1.5) {
        double t = (coilTop - y) / (coilTop - headY);
        p.ball(cx, y, r * (0.95 - t * 0.25), r * 0.5, s.body);
    }
    for (double y = coilTop; y > headY + headR * 0.6; y -= 3)
        for (int x = int(cx - r * 0.45); x < int(cx); ++x) p.set(x, int(y), s.belly[2]);
    if (fins)
        for (int k = 0; k < 3; ++k)
            p.spike(cx - headR * 0.6, headY - headR * 0.2 + k * 3, cx - headR * 0.6, headY + 2 + k * 3,
                    cx - headR * (1.5 + k * 0.2), headY - headR * 0.6 + k * 4, s.accent);
    if (s.style == 1) {
        // Two more necks rise to the sides, each with a head of its own.
        const double sx = cx - s.w * 0.3, sy = headY + headR * 1.6;
        for (double y = coilTop; y > sy; y -= 1.5) {
            double t = (coilTop - y) / (coilTop - sy);
            // The neck leans outward as it climbs, from 0.12 to 0.3 of the width left of the
            // middle, which is where the side head's centre sx lies.
            p.ball(cx - s.w * 0.12 - t * (s.w * 0.18), y, r * 0.7, r * 0.45, s.body);
        }
        p.ball(sx, sy, headR * 0.85, headR * 0.75, s.body);
        p.ball(sx, sy + headR * 0.4, headR * 0.45, headR * 0.25, s.belly);
        Plan e = s;
        e.eyeStyle = 1;
        eye(p, e, sx - headR * 0.1, sy - headR * 0.1, std::max(1.2, headR * 0.2));
    }
    p.ball(cx, headY, headR, headR * 0.9, s.body);
    p.ball(cx, headY + headR * 0.5, headR * 0.55, headR * 0.3, s.belly);
    // cx is a whole number because each width in the table is even, so this is the last column of
    // the left half; mirrored, the tongue becomes two pixels wide.
    p.rect(int(cx - 0.5), int(headY + headR * 0.85), 1, 4, rgb(220, 40, 60));  // tongue
    eyes(p, s, cx, headY - headR * 0.1, headR * 0.5, std::max(1.3, headR * 0.22));
}

// The cap is drawn after the stem, whose top it covers, and the face goes on the stem at 35 and 65
// percent of the way from the cap to the ground.
void shroom(Pen& p, Plan& s) {
    double cx = s.w / 2.0, g = s.h - 2;
    double cr = s.w * (0.36 + s.shape.unit() * 0.06), ch = s.h * (0.26 + s.shape.unit() * 0.06);
    double capY = g - s.h * 0.45, sw = cr * 0.45;
    // Feet and stem.
    p.ball(cx - sw * 0.7, g - 2, sw * 0.45, 2.5, s.belly);
    for (int y = int(capY); y < int(g - 2); ++y)
        for (int x = int(cx - sw); x < int(cx + 1); ++x) p.set(x, y, s.belly[x < cx - sw * 0.7 ? 1 : 3]);
    // Cap: the top half of a ball.
    for (int y = int(capY - ch); y < int(capY + 2); ++y)
        for (int x = int(cx - cr); x < int(cx + 1); ++x) {
            // nx and ny are the pixel's place in the cap's ellipse, with 1 at its edge. Light
            // comes from above and a little from the left: the crown has l = 0.7 and shade 4, the
            // far left at cap level l = 0.2 and shade 2.
            double nx = (x + 0.5 - cx) / cr, ny = (y + 0.5 - capY) / ch;
            if (nx * nx + ny * ny > 1) continue;
            double l = -ny * 0.7 - nx * 0.2;
            p.set(x, y, s.body[l > 0.6 ? 4 : l > 0.3 ? 3 : l > 0.05 ? 2 : 1]);
        }
    p.rect(int(cx - cr * 0.95), int(capY), int(cr * 0.95) + 1, 2, s.body[0]);
    int spots = s.trim.range(2, 4);
    // Spots move outward by 0.2 * cr at two alternating heights. spotOn trims them at the cap's
    // edge.
    for (int k = 0; k < spots; ++k)
        spotOn(p, cx - cr * (0.25 + 0.2 * k), capY - ch * (0.3 + 0.15 * (k % 2)), std::max(1.5, cr * 0.1),
               rgb(250, 246, 236));
    eyes(p, s, cx, capY + (g - capY) * 0.35, sw * 0.5, std::max(1.2, sw * 0.22));
    mouth(p, s, cx, capY + (g - capY) * 0.65, sw * 0.3);
}

// Keeps the digits as text, leading zeros included, because the result is hashed and not used as a
// number: "012r" gives "012".
std::string numberOf(std::string_view code) {
    std::string n;
    for (char c : code)
        if (c >= '0' && c <= '9') n += c;
    return n;
}

// Turns one look and code into a finished picture: size, then colours, then body, mirror and
// outline. group indexes the looks table and must lie within it.
plat::Bitmap drawMonster(int group, std::string_view code) {
    const std::string num = numberOf(code);
    const looks::Look& look = looks::LOOKS[size_t(group)];
    const Kind kind = look.plan;
    // Separate seeds keep the two streams apart. shape sees only the digits, so "012" and "012r"
    // share size and proportions, while trim sees the whole code and differs between them.
    Rng shape(hashOf("shape" + num)), trim(hashOf(std::string("trim") + std::string(code)));
    // Size: some kinds run large.
    int size = shape.range(0, 2);
    // Large kinds land on 1 to 4, which is 48 to 88 pixels wide; slimes and mushrooms on 0 or 1,
    // and the rest on 0 to 2. The clamp below keeps the table index in range if these sums change.
    if (kind == DRAGON || kind == GOLEM || kind == SERPENT) size += 1 + shape.range(0, 1);
    if (kind == SLIME || kind == SHROOM) size = std::max(0, size - 1);
    static const int W[] = {40, 48, 56, 72, 88}, H[] = {40, 48, 56, 72, 80};
    size = std::clamp(size, 0, 4);
    // The plan receives copies of both generators here, shape after the size draws and trim before
    // the colour draws. From this point the colours use the local trim and the body functions use
    // s.trim.
    Plan s{kind, look.style, W[size], H[size], shape, trim, {}, {}, {}, {}, 0, 0};
    // Without a hue of its own, a recolour turns the base's hue well round the wheel, so the two
    // never read as one monster.
    const int variant = code.find("r2") != std::string_view::npos  ? 2
                        : code.find('r') != std::string_view::npos ? 1
                                                                   : 0;
    Rng colour(hashOf("colour" + num));
    // A hue of 0 or more in the looks table is taken as it is, and the variant then has no effect.
    // Otherwise each variant step adds 125 degrees, so the value may pass 360: 288 with one step
    // gives 413.
    double hue = look.hue >= 0 ? look.hue : colour.unit() * 360 + variant * 125,
           sat = 0.45 + trim.unit() * 0.4, val = 0.7 + trim.unit() * 0.25;
    s.body = makeRamp(hue, sat, val);
    // The second colour is either a neighbour, 30 to 70 degrees away, or near the opposite side,
    // 150 to 210 degrees away.
    double h2 = hue + (trim.chance(0.5) ? 30 + trim.unit() * 40 : 150 + trim.unit() * 60);
    s.belly = trim.chance(0.35) ? makeRamp(hue + 15, sat * 0.3, std::min(1.0, val + 0.15))
                                : makeRamp(h2, sat * 0.7, val);
    s.accent = trim.chance(0.4) ? rampOf(pick(trim, {rgb(236, 226, 200), rgb(220, 190, 90), rgb(90, 80, 90)}))
                                : makeRamp(hue + 180, 0.6, 0.85);
    s.eye = makeRamp(trim.chance(0.5) ? 0 + trim.unit() * 60 : 180 + trim.unit() * 100, 0.8, 0.95);
    s.eyeStyle = trim.range(0, 3);
    s.mouth = trim.range(0, 3);
    // Overrides for the ghosts come after the random choices, so they leave the sequence of draws
    // alone. The sheet becomes pale, and the flame's heart a lighter, slightly turned hue.
    if (kind == GHOST && look.style == 0) s.body = makeRamp(hue, sat * 0.35, 0.95);
    if (kind == GHOST && look.style == 1) s.belly = makeRamp(hue + 25, 0.35, 1.0);

    plat::Bitmap bmp(s.w, s.h);
    Pen p(bmp, 1, 1, s.w - 2, s.h - 2);  // keep a clear pixel all round for the outline
    // Bitmap and pen need the full size, so the reduction has to wait until both exist. A 56-pixel
    // picture gives the body functions 54.
    s.w -= 2, s.h -= 2;
    switch (kind) {
        case SLIME:
            slime(p, s);
            break;
        case BEAST:
            beast(p, s);
            break;
        case BIRD:
            birdMon(p, s);
            break;
        case IMP:
            imp(p, s);
            break;
        case BUG:
            bug(p, s);
            break;
        case PLANT:
            plant(p, s);
            break;
        case GHOST:
            ghost(p, s);
            break;
        case DRAGON:
            dragon(p, s);
            break;
        case EYE:
            eyeMon(p, s);
            break;
        case GOLEM:
            golem(p, s);
            break;
        case SERPENT:
            serpent(p, s);
            break;
        // Mushrooms come here, and so would a new body plan that has no case yet.
        default:
            shroom(p, s);
            break;
    }
    // The right half has to be filled in before the outline is traced. The outline needs a pen
    // over the whole bitmap, because it spreads into the margin that p leaves free.
    p.mirrorLeft();
    Pen whole(bmp);
    whole.outlineDark(0.8);
    whole.mirrorLeft();  // the outline picks its shade from the first neighbour it finds
    return bmp;
}

}  // namespace

// Gives the path for a picture group, using the same index as the looks table. An unused group has
// an empty name and would yield just the directory, which is why drawMonsters skips those first.
std::string monsterPath(int group) {
    return std::string(DIR_IMG) + std::string(FNM_ENES[size_t(group)]);
}

void drawMonsters(Pictures& out) {
    // The name table is one entry longer than the looks. The loop below is bounded by the looks,
    // so that last entry is not drawn here.
    static_assert(looks::LOOKS.size() + 1 == FNM_ENES.size(), "a look for every picture group");
    for (int g = 0; g < int(looks::LOOKS.size()); ++g) {
        std::string_view name = FNM_ENES[size_t(g)];
        // An empty name marks a group without a picture, and substr(8) on it would throw. For the
        // others, 8 is the length of the prefix and 4 that of the extension: "ene/mon_012r.png"
        // has 16 characters and leaves "012r".
        if (name.empty()) continue;
        // "ene/mon_" + code + ".png"
        std::string_view code = name.substr(8, name.size() - 8 - 4);
        out.push_back({monsterPath(g), drawMonster(g, code)});
    }
}

}  // namespace orv::mkart
