// Character sheets: 8 characters in two rows of four blocks of 72 x 128; a block is 3 walk frames
// of 24 x 32 across (left step, standing, right step) by 4 facings down (up, right, down, left).
// animal.png uses the same blocks: 0 ship, 1 dog, 2 boat, 3 great bird, 4 cat, 5 horse, 6 hen,
// 7 sheep. obj.png: blocks 0-3 in the top row are a chest, a save crystal, a door and a flame (the
// rows are their animation steps); 16 x 16 objects lie along y 224: closed box at (0, 224), open box
// at (16, 224), pot at (32, 224), crate at (48, 224), orb at (64, 224).
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

// Draws the sheets of walking people, the animals and vehicles, the map objects and the speaker's
// portrait, and appends each finished picture to the caller's list. Sprites are painted through a
// Pen covering just their own cell, so coordinates are local and a shape that reaches too far is
// cut instead of spilling into its neighbour. A person is described by a Look, picked from a
// random stream seeded by sheet and slot, and then drawn once for each facing and step. Shapes go
// down from back to front, and the outline pass follows once the silhouette is complete; what is
// added after it gets no outline.
constexpr int CW = 24, CH = 32;

// lookFor turns a random number from 0 to 7 into a Hat by its position here, so reordering the
// list changes who wears what, and a new entry needs a wider range there.
enum Hat { NONE, CAP, WIZARD, HELM, HOOD, CROWN, BANDANA, HORNS };
// Picked by position as well, from 0 to 4.
enum Hair { SHORT, LONG, SPIKY, BUN, BALD };

// The colours are base tones that person() spreads into ramps. They have no defaults, so whoever
// makes a Look must set all five; the style fields may be left alone. accent colours the belt, the
// cape and most hats.
struct Look {
    Color skin, hair, tunic, pants, accent;
    Hair hairStyle = SHORT;
    Hat hat = NONE;
    bool cape = false, skirt = false, beard = false;
};

// One person facing `dir` (0 up, 1 right, 2 down, 3 left) in walk frame `step` (0 left, 1 stand, 2 right).
void person(Pen p, const Look& lk, int dir, int step) {
    const Ramp skin = rampOf(lk.skin), hair = rampOf(lk.hair), tunic = rampOf(lk.tunic),
               pants = rampOf(lk.pants), acc = rampOf(lk.accent);
    // -1, 0 or 1: the one number that moves legs and arms, so the two step frames are opposites
    // around the standing one.
    const int swing = step == 1 ? 0 : (step == 0 ? -1 : 1);
    const bool side = dir == 1 || dir == 3;
    // Added to the body and head rows but not to the legs, so the feet stay on the ground while
    // the rest sinks by a pixel.
    const int bob = step == 1 ? 0 : 1;  // the body dips on a step
    // The copy draws into the same cell of the same bitmap, so the outline made through p at the
    // end sees everything drawn through q.
    Pen q = p;

    // Legs.
    if (!lk.skirt) {
        if (side) {
            // Seen from the side the legs slide in opposite directions: they start at columns 8
            // and 13 for swing -1, 10 and 11 when standing, 12 and 9 for swing 1. The second leg
            // is a shade darker to keep the pair apart where they overlap.
            q.rect(10 + swing * 2, 24, 3, 6, pants[2]);
            q.rect(11 - swing * 2, 24, 3, 6, pants[1]);
            q.rect(10 + swing * 2, 29, 4, 2, rgb(70, 44, 30));
            q.rect(11 - swing * 2, 29, 4, 2, rgb(60, 36, 26));
        } else {
            int l = swing < 0 ? 2 : 0, r = swing > 0 ? 2 : 0;  // the stepping foot is lifted
            // A lifted leg is two rows shorter and its shoe moves up with it: rows 27-28 instead
            // of 29-30.
            q.rect(8, 24, 3, 6 - l, pants[2]);
            q.rect(13, 24, 3, 6 - r, pants[2]);
            q.rect(8, 30 - l - 1, 3, 2, rgb(70, 44, 30));
            q.rect(13, 30 - r - 1, 3, 2, rgb(70, 44, 30));
        }
    }
    // Cape behind the body.
    if (lk.cape && dir != 2) q.rect(6, 15 + bob, 12, 12, acc[1]);
    // Body.
    int by = 15 + bob;
    if (lk.skirt) {
        q.triangle(5, 30, 19, 30, 12, by, tunic[2]);
        q.rect(7, by, 10, 8, tunic[2]);
        q.rect(6, 28, 12, 2, tunic[1]);
    } else {
        // The tunic reaches row 24 or lower, so it covers the top of the legs, which start there.
        q.rect(7, by, 10, 10, tunic[2]);
        q.rect(7, by + 8, 10, 2, tunic[1]);
    }
    // The lit strip comes before the belt, which has to run across it unbroken.
    q.rect(7, by, 2, 8, tunic[3]);
    q.rect(7, by + 6, 10, 1, acc[2]);  // belt
    // Arms.
    if (side) {
        // Only the near arm is drawn from the side, over the body, and it shifts by one pixel with
        // the step.
        int ax = dir == 1 ? 11 : 10;
        q.rect(ax + swing, by + 1, 3, 7, tunic[1]);
        q.rect(ax + swing, by + 8, 3, 2, skin[2]);
    } else {
        // The arms move against each other by two rows. For swing -1 the left foot is up, the left
        // arm hangs at by + 3 and the right one rises to by - 1.
        q.rect(5, by + 1 - 2 * swing, 2, 7, tunic[1]);
        q.rect(17, by + 1 + 2 * swing, 2, 7, tunic[1]);
        q.rect(5, by + 8 - 2 * swing, 2, 2, skin[2]);
        q.rect(17, by + 8 + 2 * swing, 2, 2, skin[2]);
    }
    if (lk.cape && dir == 2) q.rect(6, by, 2, 10, acc[1]), q.rect(16, by, 2, 10, acc[1]);

    // Head.
    const double hx = 12, hy = 9 + bob;
    // From behind the whole head is a ball of hair, so the hair cap below and the face are left
    // out for that facing.
    q.ball(hx, hy, 6.5, 6.5, dir == 0 ? hair : skin, 0.1);
    if (dir != 0 && lk.hairStyle != BALD) {
        // Hair over the top and back of the head.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < CW; ++x) {
                // The radius 6.8 is slightly more than the skull's 6.5, so the hair covers its
                // rim. The 0.5 measures from the pixel centre. Standing, with hy = 9, rows up to 6
                // count as top and rows up to 3 take the lighter shade.
                double nx = (x + 0.5 - hx) / 6.8, ny = (y + 0.5 - hy) / 6.8;
                if (nx * nx + ny * ny > 1) continue;
                bool top = ny < -0.25;
                // A side view adds the back of the head, which lies opposite to the way the person
                // faces; the front view adds thin strips at the temples.
                if (dir == 1) top = top || nx < -0.35;
                if (dir == 3) top = top || nx > 0.35;
                if (dir == 2) top = top || (std::fabs(nx) > 0.8 && ny < 0.3);
                if (top) q.set(x, y, hair[ny < -0.7 ? 3 : 2]);
            }
    }
    if (lk.hairStyle == LONG && dir == 0) q.rect(6, int(hy), 12, 8, hair[1]);
    // Long hair hangs over the rear half only and is drawn before the face, so the eye and beard
    // stay on top.
    if (lk.hairStyle == LONG && dir == 1) q.rect(6, int(hy), 6, 8, hair[1]);
    if (lk.hairStyle == LONG && dir == 3) q.rect(12, int(hy), 6, 8, hair[1]);
    if (lk.hairStyle == LONG && dir == 2)
        q.rect(5, int(hy), 2, 8, hair[1]), q.rect(17, int(hy), 2, 8, hair[1]);
    if (lk.hairStyle == SPIKY)
        for (int k = 0; k < 4; ++k) q.spike(6 + k * 3, hy - 4, 9 + k * 3, hy - 4, 7 + k * 3.3, hy - 9, hair);
    if (lk.hairStyle == BUN) q.ball(hx, hy - 7, 2.5, 2.5, hair);
    // Face.
    const Color eye = rgb(30, 24, 40);
    if (dir == 2) {
        q.rect(9, int(hy) + 1, 1, 2, eye);
        q.rect(14, int(hy) + 1, 1, 2, eye);
        // Whitens the upper pixel of each eye just drawn, leaving the lower one dark as the pupil.
        q.set(9, int(hy) + 1, rgb(255, 255, 255));
        q.set(14, int(hy) + 1, rgb(255, 255, 255));
        q.set(8, int(hy) + 3, mix(skin[2], rgb(255, 120, 120), 0.4));
        q.set(15, int(hy) + 3, mix(skin[2], rgb(255, 120, 120), 0.4));
        if (lk.beard) q.rect(9, int(hy) + 3, 6, 4, hair[3]);
    } else if (dir == 1) {
        q.rect(15, int(hy) + 1, 1, 2, eye);
        if (lk.beard) q.rect(13, int(hy) + 3, 5, 4, hair[3]);
    } else if (dir == 3) {
        q.rect(8, int(hy) + 1, 1, 2, eye);
        if (lk.beard) q.rect(6, int(hy) + 3, 5, 4, hair[3]);
    }
    // Hats.
    int top = int(hy) - 6;
    // top follows hy, so hats bob with the head. They come after the hair and face and cover
    // whatever lies beneath them.
    switch (lk.hat) {
        case CAP:
            q.rect(6, top, 12, 4, acc[2]);
            q.rect(6, top, 12, 1, acc[3]);
            if (dir == 2) q.rect(7, top + 4, 10, 1, acc[1]);
            if (dir == 1) q.rect(15, top + 3, 4, 2, acc[1]);
            if (dir == 3) q.rect(5, top + 3, 4, 2, acc[1]);
            break;
        case WIZARD:
            // The tip leans three pixels towards the facing side. It lies at row -5 when standing,
            // above the cell, so the pen cuts the cone off at the cell's edge.
            q.spike(4, top + 3, 20, top + 3, 12 + (dir == 1 ? 3 : dir == 3 ? -3 : 0), top - 8, acc);
            q.rect(4, top + 3, 16, 2, acc[1]);
            break;
        case HELM:
            for (int y = top - 1; y < top + 5; ++y)
                for (int x = 5; x < 19; ++x) {
                    // The ellipse is centred on the row just below the loop, which leaves its
                    // upper half: a dome 14 wide whose top two rows catch the light.
                    double nx = (x + 0.5 - 12) / 7, ny = (y + 0.5 - (top + 5)) / 6;
                    if (nx * nx + ny * ny <= 1) q.set(x, y, ny < -0.6 ? acc[4] : acc[2]);
                }
            q.rect(11, top - 3, 2, 3, rgb(200, 50, 50));
            break;
        case HOOD:
            for (int y = top - 1; y < int(hy) + 6; ++y)
                for (int x = 4; x < 20; ++x) {
                    double nx = (x + 0.5 - hx) / 7.6, ny = (y + 0.5 - hy) / 7.6;
                    double d = nx * nx + ny * ny;
                    bool face = dir == 2 && std::fabs(nx) < 0.6 && ny > -0.5;
                    if (dir == 1) face = nx > 0.1 && ny > -0.4;
                    if (dir == 3) face = nx < -0.1 && ny > -0.4;
                    // A pixel stays open only when it is in the face area and also inside d =
                    // 0.72, so a rim of cloth remains around the face. From behind, face is false
                    // and the hood is solid.
                    if (d <= 1 && (d > 0.72 || !face) && !(face && d <= 0.72))
                        q.set(x, y, acc[ny < -0.5 ? 3 : 2]);
                }
            break;
        case CROWN:
            q.rect(7, top - 1, 10, 3, rgb(240, 200, 60));
            // The points start at columns 7, 11 and 15, two wide each, so the outer ones end flush
            // with the band (7-16).
            for (int k = 0; k < 3; ++k) q.rect(7 + k * 4, top - 3, 2, 2, rgb(250, 220, 90));
            q.set(12, top, rgb(220, 40, 60));
            break;
        case BANDANA:
            q.rect(6, top + 2, 12, 2, acc[2]);
            // The knot goes behind the head, so it is on the left when facing right. The front and
            // back views show the band alone.
            if (dir == 1) q.rect(4, top + 3, 3, 2, acc[1]);
            if (dir == 3) q.rect(17, top + 3, 3, 2, acc[1]);
            break;
        case HORNS:
            q.spike(6, top + 2, 8, top + 2, 5, top - 3, rampOf(rgb(230, 220, 200)));
            q.spike(16, top + 2, 18, top + 2, 19, top - 3, rampOf(rgb(230, 220, 200)));
            break;
        case NONE:
            break;
    }
    // Has to follow the hat and hair, which change the silhouette. Where a shape touches the
    // cell's edge there is no room for an outline.
    p.outlineDark(0.75);
}

void drawPersonBlock(plat::Bitmap& sheet, int index, const Look& lk) {
    // index runs from 0 to 7. Index 5 starts at (72, 128), and its standing frame facing down is
    // the cell at (96, 192).
    int bx = (index % 4) * 72, by = index < 4 ? 0 : 128;
    for (int dir = 0; dir < 4; ++dir)
        for (int step = 0; step < 3; ++step)
            person(Pen(sheet, bx + step * CW, by + dir * CH, CW, CH), lk, dir, step);
}

Look lookFor(int sheet, int index) {
    // The seed depends on sheet and index alone, so adding a sheet leaves the other looks as they
    // were. index * 7 is at most 49, below 131, so no two people share a seed. Each draw below
    // moves the stream on: a new one belongs at the end, or the fields after it change for
    // everyone.
    Rng g(hashOf("chara") + uint64_t(sheet) * 131 + uint64_t(index) * 7);
    static const Color skins[] = {rgb(250, 214, 180), rgb(236, 190, 150), rgb(200, 150, 110),
                                  rgb(150, 100, 70), rgb(255, 226, 200)};
    static const Color hairs[] = {rgb(80, 50, 30),  rgb(40, 30, 30),    rgb(230, 200, 110),
                                  rgb(200, 80, 40), rgb(220, 220, 230), rgb(80, 110, 200),
                                  rgb(60, 150, 90), rgb(170, 80, 170)};
    Look lk;
    lk.skin = skins[g.range(0, 4)];
    lk.hair = hairs[g.range(0, 7)];
    // Tunic hues lie on twelve steps of 30 degrees, moved by 7 degrees per sheet number: sheet 3
    // gives 21, 51, 81 and so on. That gives each sheet its own set of tints.
    lk.tunic = hsv(g.range(0, 11) * 30 + sheet * 7, 0.55 + g.unit() * 0.3, 0.6 + g.unit() * 0.3);
    lk.pants = hsv(g.range(0, 11) * 30, 0.3 + g.unit() * 0.3, 0.35 + g.unit() * 0.25);
    lk.accent = hsv(g.range(0, 11) * 30 + 15, 0.6, 0.8);
    lk.hairStyle = Hair(g.range(0, 4));
    lk.hat = Hat(g.range(0, 7));
    // Drops the hat just drawn in 55% of cases. As one draw in eight is NONE already, about 39%
    // keep a hat (0.45 x 7 / 8) before the rule for bald heads below.
    if (g.chance(0.55)) lk.hat = NONE;
    lk.cape = g.chance(0.25);
    lk.skirt = g.chance(0.3);
    // With a skirt the chance is not drawn at all; being the last draw, it shifts nothing else.
    lk.beard = !lk.skirt && g.chance(0.15);
    // A bald head without a hat gets a bandana, so no one from this function goes bareheaded and
    // bald.
    if (lk.hairStyle == BALD && lk.hat == NONE) lk.hat = BANDANA;
    return lk;
}

// Animals and vehicles ------------------------------------------------------------------------------

void ship(Pen p, int dir, int step, bool small) {
    Ramp wood = rampOf(rgb(150, 96, 56)), sail = rampOf(rgb(240, 236, 220)),
         water = rampOf(rgb(90, 160, 230));
    // The vessel sits one pixel lower on both step frames, which makes it rock as the frames
    // alternate.
    int b = step == 1 ? 0 : 1;
    if (dir == 1 || dir == 3) {
        // s mirrors the bow and the sail; the hull and mast are symmetrical enough to be shared.
        int s = dir == 1 ? 1 : -1;
        p.rect(2, 22 + b, 20, 5, wood[2]);
        p.rect(2, 22 + b, 20, 1, wood[4]);
        p.triangle(s > 0 ? 22 : 2, 22 + b, s > 0 ? 22 : 2, 27 + b, s > 0 ? 24 : 0, 20 + b, wood[2]);
        if (!small) {
            p.rect(11, 6 + b, 2, 16, wood[1]);
            p.triangle(12, 7 + b, 12, 20 + b, 12 + s * 9, 19 + b, sail[3]);
        } else {
            p.rect(8, 18 + b, 8, 4, wood[3]);
        }
    } else {
        p.ball(12, 23 + b, 8, 6, wood);
        if (!small) {
            p.rect(11, 4 + b, 2, 18, wood[1]);
            p.rect(5, 8 + b, 14, 10, sail[dir == 0 ? 2 : 3]);
            p.rect(5, 8 + b, 14, 1, sail[4]);
            if (dir == 2) p.rect(10, 11 + b, 4, 4, rgb(200, 60, 60));
        } else {
            p.rect(10, 18 + b, 4, 4, wood[3]);
            // Bow lantern seen from the front, rudder from behind.
            if (dir == 2) p.ball(12, 24 + b, 1.8, 1.8, rampOf(rgb(250, 210, 90)), 0.3);
            if (dir == 0) p.rect(11, 27 + b, 2, 3, wood[0]);
        }
    }
    p.outlineDark(0.7);
    // Drawn after the outline so that the specks of foam get no dark rim. They move one pixel to
    // the right in the standing frame.
    for (int x = 1; x < 23; x += 3) p.set(x + (step % 2), 30, water[4]);
}

// Draws a four-legged animal from limbs and balls scaled by size. fluffy swaps the body for white
// wool and the head for a dark one, longNeck lifts the head, and belly colours only the muzzle in
// the front view. The body centre is measured up from the ground row, so the feet end at row 29 at
// each size, while the body sits at row 21 for size 1.0 and 22.8 for 0.8. Legs come first, so that
// the body hides their upper ends.
void quadruped(Pen p, int dir, int step, Color body, Color belly, bool longNeck, bool fluffy, double size) {
    Ramp b = rampOf(body), c = rampOf(belly);
    int sw = step == 1 ? 0 : (step == 0 ? -1 : 1);
    double base = 30 - 0.0;
    if (dir == 1 || dir == 3) {
        int s = dir == 1 ? 1 : -1;
        double cx = 12, cy = base - 9 * size;
        for (int k = 0; k < 2; ++k) {
            double lx = cx + (k ? 5 : -5) * size;
            // The feet move opposite ways: apart when sw is 1, together when it is -1.
            p.limb(lx + sw * k, cy + 2, lx + sw * (k ? 1 : -1), base - 1, 1.6 * size, 1.3 * size, b);
        }
        if (fluffy)
            p.ball(cx, cy, 8 * size, 6 * size, rampOf(rgb(240, 240, 235)));
        else
            p.ball(cx, cy, 7.5 * size, 5 * size, b);
        // The head goes towards s and the tail away from it, so one set of offsets serves both
        // side views.
        double hx = cx + s * 7 * size, hy = cy - (longNeck ? 8 : 4) * size;
        if (longNeck) p.limb(cx + s * 4 * size, cy - 1, hx, hy, 2.5 * size, 2 * size, b);
        p.ball(hx, hy, 3.8 * size, 3.3 * size, fluffy ? rampOf(rgb(60, 50, 50)) : b);
        p.set(int(hx + s * 1.5), int(hy - 1), rgb(20, 16, 24));
        p.limb(cx - s * 7 * size, cy - 2, cx - s * 10 * size, cy - 5 - sw, 1.2, 0.8, b);  // tail
        p.ball(hx - s * 1.5, hy - 3.5 * size, 1.3, 2.2, b);                               // ear
    } else {
        double cx = 12, cy = base - 9 * size;
        for (int k = 0; k < 2; ++k)
            p.limb(cx + (k ? 4 : -4) * size, cy, cx + (k ? 4 : -4) * size, base - 1 - (sw * (k ? 1 : -1) > 0),
                   1.7 * size, 1.4 * size, b);
        if (fluffy)
            p.ball(cx, cy, 7 * size, 6.5 * size, rampOf(rgb(240, 240, 235)));
        else
            p.ball(cx, cy, 6 * size, 6 * size, b);
        double hy = cy - (longNeck ? 9 : 5) * size;
        p.ball(cx, hy, 4.5 * size, 4 * size, fluffy ? rampOf(rgb(60, 50, 50)) : b);
        p.ball(cx - 4 * size, hy - 3 * size, 1.5, 2.2, b);
        p.ball(cx + 4 * size, hy - 3 * size, 1.5, 2.2, b);
        // Only the front view gets eyes and a muzzle; from behind the plain head ball is left as
        // it is.
        if (dir == 2) {
            p.set(int(cx - 2), int(hy), rgb(20, 16, 24));
            p.set(int(cx + 2), int(hy), rgb(20, 16, 24));
            p.ball(cx, hy + 2, 2, 1.4, c);
        }
    }
    p.outlineDark(0.75);
}

// The big bird flies and the small one stands, so size, body row, legs and wings all depend on
// big. Small birds have no wing beat, which leaves their three walk frames alike.
void bird(Pen p, int dir, int step, Color body, bool big) {
    Ramp b = rampOf(body), beak = rampOf(rgb(240, 180, 60));
    double s = big ? 1.0 : 0.55, cy = big ? 16 : 24;
    int flap = step == 1 ? 0 : (step == 0 ? -3 : 3);
    if (big) {
        // Wings spread to both sides, beating with the walk frame.
        p.limb(12, cy, 1, cy - 6 + flap, 3, 1.5, b);
        p.limb(12, cy, 23, cy - 6 + flap, 3, 1.5, b);
    }
    p.ball(12, cy, 6 * s + 1, 5 * s + 1, b);
    double hx = 12 + (dir == 1 ? 4 : dir == 3 ? -4 : 0) * s, hy = cy - 6 * s;
    p.ball(hx, hy, 3.5 * s + 0.5, 3.5 * s + 0.5, b);
    if (dir != 0) {
        // The beak is two pixels wide and placed by its left column, hence -4 on the left against
        // 3 on the right.
        int bx = int(hx + (dir == 1 ? 3 : dir == 3 ? -4 : -1));
        p.rect(bx, int(hy), 2, 2, beak[3]);
        if (dir == 2)
            p.set(int(hx - 2), int(hy - 1), rgb(20, 16, 24)),
                p.set(int(hx + 2), int(hy - 1), rgb(20, 16, 24));
        else
            p.set(int(hx + (dir == 1 ? 1 : -1)), int(hy - 1), rgb(20, 16, 24));
    }
    if (!big) {
        p.rect(10, 28, 1, 3, beak[2]);
        p.rect(13, 28, 1, 3, beak[2]);
        p.rect(int(hx) - 1, int(hy - 4), 2, 2, rgb(220, 40, 40));
    } else {
        p.rect(9, int(cy + 5), 2, 4, beak[2]);
        p.rect(14, int(cy + 5), 2, 4, beak[2]);
    }
    p.outlineDark(0.75);
}

void drawAnimals(Pictures& out) {
    plat::Bitmap sheet(288, 256);
    for (int idx = 0; idx < 8; ++idx) {
        // The same block layout as for people, so the case number is the block number; default
        // stands for block 7.
        int bx = (idx % 4) * 72, by = idx < 4 ? 0 : 128;
        for (int dir = 0; dir < 4; ++dir)
            for (int step = 0; step < 3; ++step) {
                Pen p(sheet, bx + step * CW, by + dir * CH, CW, CH);
                switch (idx) {
                    case 0:
                        ship(p, dir, step, false);
                        break;
                    case 1:
                        quadruped(p, dir, step, rgb(190, 140, 90), rgb(240, 220, 190), false, false, 0.8);
                        break;
                    case 2:
                        ship(p, dir, step, true);
                        break;
                    case 3:
                        bird(p, dir, step, rgb(230, 120, 60), true);
                        break;
                    case 4:
                        quadruped(p, dir, step, rgb(120, 120, 130), rgb(230, 230, 230), false, false, 0.7);
                        break;
                    case 5:
                        quadruped(p, dir, step, rgb(150, 96, 60), rgb(220, 190, 150), true, false, 1.0);
                        break;
                    case 6:
                        bird(p, dir, step, rgb(245, 245, 240), false);
                        break;
                    default:
                        quadruped(p, dir, step, rgb(240, 240, 235), rgb(60, 50, 50), false, true, 0.9);
                        break;
                }
            }
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[6]), std::move(sheet)});
}

// Objects ---------------------------------------------------------------------------------------------

void chest(Pen p, int stage, int w, int h) {
    Ramp wood = rampOf(rgb(170, 100, 50)), gold = rampOf(rgb(240, 200, 70));
    // Centres the 14 pixel box and rests it on the cell's bottom edge: (5, 20) in a 24 x 32 cell,
    // (1, 4) in a 16 x 16 one. At stage 1 the raised lid then lies at row 0 of the small cell, the
    // highest that still fits.
    int x0 = (w - 14) / 2, y0 = h - 12;
    p.rect(x0, y0 + 4, 14, 8, wood[2]);
    p.rect(x0, y0 + 8, 14, 1, gold[2]);
    if (stage == 0) {
        p.rect(x0, y0, 14, 4, wood[3]);
        p.rect(x0, y0, 14, 1, wood[4]);
        p.rect(x0 + 6, y0 + 3, 2, 3, gold[3]);
    } else {
        p.rect(x0, y0 - 3 - stage, 14, 3, wood[1]);
        p.rect(x0 + 1, y0 + 4, 12, 2, rgb(30, 20, 16));
        if (stage >= 2) p.ball(x0 + 7, y0 + 3, 2, 2, gold, 0.3);
    }
    p.outlineDark(0.7);
}

// A door opening by `open` steps of 0-6 (drawn into the door frame of the object sheet).
void doorLeaf(Pen p, int open) {
    Ramp w = rampOf(rgb(150, 96, 56));
    // The leaf keeps its left edge at column 4 and narrows from the right: 16 pixels shut, 13 at
    // step 1, 1 at step 5. Step 6 would give -2 and is held at 0.
    int wdt = std::max(0, 16 - open * 3);
    for (int y = 6; y < 32; ++y)
        for (int x = 4; x < 4 + wdt; ++x) p.set(x, y, (x - 4) % 4 == 3 ? w[1] : w[2]);
    // The knob travels with the free edge and goes once the leaf is too narrow to carry it, from
    // step 5 on.
    if (wdt > 3) p.set(4 + wdt - 3, 19, rgb(240, 210, 90));
}

void drawObjects(Pictures& out) {
    plat::Bitmap sheet(288, 256);
    for (int dir = 0; dir < 4; ++dir)
        for (int step = 0; step < 3; ++step) {
            // dir * 3 + step numbers the twelve cells of a block in reading order. The crystal's
            // hue repeats every four of them.
            int k = (dir * 3 + step) % 4;
            // The row alone sets the stage, so the three cells of a row show the same chest.
            chest(Pen(sheet, step * CW, dir * CH, CW, CH), std::min(dir, 3), CW, CH);
            {
                Pen p(sheet, 72 + step * CW, dir * CH, CW, CH);
                Ramp c = rampOf(hsv(190 + k * 20, 0.6, 0.95));
                double b = std::sin((dir * 3 + step) * 0.8) * 1.5;
                p.ellipse(12, 29, 6, 2, rgb(40, 60, 80));
                // Two spikes share the base row, one pointing up and one down, and form the
                // crystal. b moves both by up to 1.5 pixels while the shadow stays put.
                p.spike(6, 20 + b, 18, 20 + b, 12, 4 + b, c);
                p.spike(6, 20 + b, 18, 20 + b, 12, 27 + b, c);
                p.outlineDark(0.6);
                p.set(10, 10 + int(b), rgb(255, 255, 255));
            }
            {
                Pen p(sheet, 144 + step * CW, dir * CH, CW, CH);
                // The door is fully open from the first cell of the third row on (2 x 3 + 0 = 6),
                // and the remaining cells hold that state.
                int open = std::min(dir * 3 + step, 6);
                p.rect(2, 4, 20, 28, rgb(90, 60, 40));
                // The dark opening has the size of a shut leaf, so what the leaf gives up shows as
                // the room behind.
                p.rect(4, 6, 16, 26, rgb(20, 14, 12));
                doorLeaf(p, open);
            }
            {
                Pen p(sheet, 216 + step * CW, dir * CH, CW, CH);
                double f = std::sin((dir * 3 + step) * 1.3);
                p.rect(10, 16, 4, 14, rgb(100, 70, 50));
                // f moves the flame by up to one row and changes its half-width between 3.5 and
                // 4.5. The pale core is drawn over it at a fixed place.
                p.ball(12, 11 + f, 4 + f * 0.5, 6, rampOf(rgb(250, 140, 40)), 0.3);
                p.ball(12, 13, 2, 3, rampOf(rgb(255, 240, 150)), 0.4);
                p.outlineDark(0.5);
            }
        }
    // 16 x 16 objects along the bottom.
    chest(Pen(sheet, 0, 224, 16, 16), 0, 16, 16);
    chest(Pen(sheet, 16, 224, 16, 16), 1, 16, 16);
    {
        Pen p(sheet, 32, 224, 16, 16);
        Ramp c = rampOf(rgb(190, 120, 80));
        p.ball(8, 10, 5.5, 5, c);
        p.rect(5, 3, 6, 3, c[1]);
        p.outlineDark(0.6);
    }
    {
        Pen p(sheet, 48, 224, 16, 16);
        Ramp w = rampOf(rgb(190, 140, 80));
        p.rect(2, 3, 12, 12, w[2]);
        p.rect(2, 3, 12, 1, w[4]);
        p.line(2, 3, 13, 14, w[0]);
        p.outlineDark(0.7);
    }
    {
        Pen p(sheet, 64, 224, 16, 16);
        p.ball(8, 8, 5.5, 5.5, rampOf(rgb(120, 90, 230)), 0.2);
        p.set(6, 5, rgb(255, 255, 255));
        p.outlineDark(0.6);
    }
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[11]), std::move(sheet)});
}

// The elder of Hearth Cottage walks as her portrait shows her: white hair in a bun, a purple shawl.
// She stands on a sheet no player look is taken from.
Look elderLook() {
    // Hat, beard and cape keep their defaults of none. The skirt hides the legs, so pants has no
    // visible effect here.
    Look lk;
    lk.skin = rgb(240, 200, 165);
    lk.hair = rgb(214, 214, 222);
    lk.tunic = rgb(110, 70, 130);
    lk.pants = rgb(90, 70, 60);
    lk.accent = rgb(240, 200, 80);
    lk.hairStyle = BUN;
    lk.skirt = true;
    return lk;
}

// The face beside the message window: the elder of Hearth Cottage, the one who speaks with a face
// (every face shows this picture). Drawn on the left half and mirrored.
plat::Bitmap elderFace() {
    // Columns 0-23 are what counts: balls centred on 24 spill into the right half, but mirrorLeft
    // overwrites it. Anything meant to be lopsided has to be drawn after that call.
    plat::Bitmap bmp(48, 48);
    Pen p(bmp);
    const Ramp back = rampOf(rgb(200, 170, 120)), shawl = rampOf(rgb(110, 70, 130)),
               skin = rampOf(rgb(240, 200, 165)), hair = rampOf(rgb(214, 214, 222));
    const Color ink = rgb(50, 36, 40);
    // A warm panel, lit from the top.
    for (int y = 2; y < 46; ++y)
        for (int x = 2; x < 24; ++x) p.set(x, y, back[y < 16 ? 3 : y < 34 ? 2 : 1]);
    p.rect(2, 2, 22, 1, back[4]);
    // Shoulders in a shawl, a brooch at the throat.
    p.ball(24, 50, 21, 14, shawl);
    p.triangle(14, 38, 24, 38, 24, 47, shawl[3]);
    p.ball(24, 41, 2.2, 2.2, rampOf(rgb(240, 200, 80)), 0.3);
    p.rect(20, 32, 4, 6, skin[2]);  // neck
    // Hair behind the head, the head, the hair over its crown and a bun on top.
    p.ball(24, 23, 13, 13, hair);
    p.ball(24, 24, 10.5, 11.5, skin, 0.1);
    for (int y = 11; y < 20; ++y)
        for (int x = 13; x < 24; ++x) {
            double nx = (x + 0.5 - 24) / 11.5, ny = (y + 0.5 - 20) / 9.0;
            // The hairline rises slightly towards the temple: the hair reaches row 16 beside the
            // middle and row 15 at column 13.
            if (nx * nx + ny * ny <= 1 && y < 17 - (24 - x) * 0.15) p.set(x, y, hair[y < 14 ? 4 : 3]);
        }
    p.line(17, 17, 23, 13, hair[1]);  // parting
    p.ball(24, 9, 5, 4.5, hair);
    // Brows, kind half-closed eyes with a crease at the corner, rosy cheeks, a small smile.
    p.line(16, 20, 20, 19, hair[1]);
    p.rect(17, 23, 4, 1, ink);
    p.set(16, 22, ink);
    p.set(17, 24, skin[0]);
    p.set(14, 23, skin[1]);
    p.set(14, 25, skin[1]);
    p.ball(17, 27, 2.2, 1.4, rampOf(rgb(240, 150, 140)), 0.2);
    p.rect(23, 26, 1, 3, skin[1]);  // nose
    p.rect(21, 31, 3, 1, rgb(150, 70, 70));
    p.set(20, 30, rgb(150, 70, 70));
    // Round spectacles.
    p.ring(18.5, 23.5, 3, 3.8, rgb(150, 120, 60));
    // The bridge runs up to the middle, so its mirror image meets it and joins the two lenses.
    p.line(22, 23, 24, 23, rgb(150, 120, 60));
    p.mirrorLeft();
    p.outlineDark(0.8);
    // Drawn last, so that the border covers whatever the outline and the shawl left on that ring
    // of pixels.
    p.frame(1, 1, 46, 46, rgb(60, 44, 34));
    return bmp;
}

}  // namespace

void drawCharacters(Pictures& out) {
    // Each number is both the registry slot that names the file and the sheet part of the seed, so
    // moving a sheet to another slot also changes its people.
    const int sheets[] = {3, 8, 5, 7, 10, 28, 24};
    out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[29]), elderFace()});
    for (int s : sheets) {
        plat::Bitmap sheet(288, 256);
        // Block 0 of sheet 24 skips lookFor; as each person has a separate seed, the other seven
        // on that sheet are not affected.
        for (int i = 0; i < 8; ++i)
            drawPersonBlock(sheet, i, s == 24 && i == 0 ? elderLook() : lookFor(s, i));
        out.push_back({std::string(DIR_IMG) + std::string(FNM_IMGS[s]), std::move(sheet)});
    }
    drawAnimals(out);
    drawObjects(out);
}

}  // namespace orv::mkart
