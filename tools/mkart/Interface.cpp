// Interface pictures loaded from files (the system picture and the logo are built in: Builtin.cpp).
//
// icon.png, 12 x 72: a column of 12 x 12 item icons: weapon, shield, helmet, armour, accessory, other.
// sick.png, 24 x 32 per ailment from ailment 1 down, in the order of the layout table
//   (tools/ArtLayout.h), which the ailment rows of the data follow.
// zoku/symbol*.png, 12 x 12: fire, water, wind, earth, light, dark (registry slots 32-37).
// touch/mas.png 16 x 16, touch/ok.png and touch/ng.png 24 x 24.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "../ArtLayout.h"
#include "Art.h"
#include "AssetNames.h"
#include "Sheets.h"

namespace orv::mkart {

namespace {

// Joins the picture directory and a registry name as they stand. No separator is put between them,
// so one has to be part of DIR_IMG or of the name. drawInterface sends each of its paths through
// here.
std::string img(std::string_view name) {
    return std::string(DIR_IMG) + std::string(name);
}

// The blade is two parallel strokes one pixel apart, steel[4] beside steel[2], which gives it a
// lit and a shaded edge. The cross-guard and grip come after the blade and lie over its lower end.
// The outline is last because it has to follow the finished shape.
void iconSword(Pen p) {
    Ramp steel = rampOf(rgb(200, 210, 230)), hilt = rampOf(rgb(190, 140, 60));
    p.line(3, 8, 9, 2, steel[4]);
    p.line(4, 8, 10, 2, steel[2]);
    p.line(2, 6, 5, 9, hilt[3]);
    p.line(1, 10, 3, 8, hilt[1]);
    p.outline(INK);
}

// One sheet, one pen per 12-pixel cell, so the coordinates in each block are local to that cell:
// the helmet's pen starts at y = 24, which is slot 2 times 12. The blocks must stay in slot order,
// since the position in the column is what identifies an icon.
plat::Bitmap icons() {
    plat::Bitmap b(12, 72);
    iconSword(Pen(b, 0, 0, 12, 12));
    {
        Pen p(b, 0, 12, 12, 12);
        Ramp s = rampOf(rgb(80, 120, 210));
        p.ball(6, 5, 4, 4, s);
        p.triangle(2, 5, 10, 5, 6, 10.5, s[2]);
        p.rect(5, 2, 2, 7, rampOf(rgb(230, 200, 90))[3]);
        p.outline(INK);
    }
    {
        Pen p(b, 0, 24, 12, 12);
        Ramp s = rampOf(rgb(190, 190, 200));
        p.ball(6, 7, 4.5, 4.5, s);
        p.rect(1, 7, 10, 2, s[1]);
        p.rect(5, 1, 2, 2, rgb(220, 60, 60));
        // Erases rows 9 and 10 of the ball so that the helmet ends flat under its brim. This has
        // to come before the outline, which would otherwise run round the full ball.
        p.rect(1, 9, 10, 2, CLEAR);
        p.outline(INK);
    }
    {
        Pen p(b, 0, 36, 12, 12);
        Ramp s = rampOf(rgb(170, 120, 80));
        p.rect(3, 2, 6, 8, s[2]);
        p.rect(1, 2, 3, 4, s[3]);
        p.rect(8, 2, 3, 4, s[1]);
        p.rect(3, 6, 6, 1, s[0]);
        p.outline(INK);
    }
    {
        Pen p(b, 0, 48, 12, 12);
        p.ring(6, 7, 2, 3.6, rgb(240, 200, 70));
        p.ball(6, 3.5, 1.8, 1.8, rampOf(rgb(80, 220, 230)), 0.3);
        p.outline(INK);
    }
    {
        Pen p(b, 0, 60, 12, 12);
        Ramp s = rampOf(rgb(220, 80, 110));
        p.ball(6, 7, 4, 3.6, s);
        p.rect(5, 1, 2, 3, rgb(200, 200, 220));
        p.rect(4, 1, 4, 1, rgb(150, 100, 60));
        p.outline(INK);
    }
    return b;
}

// Ailment badges: a round token with a sign on it.
void badge(Pen p, Color c) {
    p.ball(12, 12, 9, 9, rampOf(c), 0.1);
    p.ring(12, 12, 8.2, 9.3, rgba(20, 16, 36, 255));
}

// One ailment icon by the word the layout table gives it.
void ailmentIcon(Pen p, std::string_view look) {
    // The badge is painted first in each branch because it is an opaque token and would cover a
    // sign drawn before it. Signs stay near the centre (12, 12), inside the badge's rim at 8.2 to
    // 9.3.
    const Color w = rgb(255, 255, 255);
    if (look == "poison") {
        badge(p, rgb(150, 70, 190));
        p.ball(12, 11, 4, 3.5, rampOf(rgb(230, 230, 230)));
        p.rect(10, 10, 1, 2, INK), p.rect(13, 10, 1, 2, INK);
        p.rect(10, 14, 4, 2, rgb(230, 230, 230));
    } else if (look == "sleep") {
        badge(p, rgb(70, 110, 200));
        p.text(6, 6, "Z", w);
        p.text(13, 10, "Z", rgb(200, 220, 255));
    } else if (look == "numb") {
        badge(p, rgb(220, 190, 40));
        // A lightning bolt in three strokes. The next line repeats the two long strokes one pixel
        // to the right to thicken them, and leaves the short crossbar at y = 12 single.
        p.line(13, 4, 9, 12, w), p.line(9, 12, 15, 12, w), p.line(15, 12, 11, 20, w);
        p.line(14, 4, 10, 12, w), p.line(16, 12, 12, 20, w);
    } else if (look == "silence") {
        badge(p, rgb(120, 120, 140));
        p.rect(7, 11, 10, 3, w);
        p.line(6, 6, 18, 18, rgb(230, 60, 60)), p.line(7, 6, 19, 18, rgb(230, 60, 60));
    } else if (look == "confusion") {
        badge(p, rgb(230, 120, 180));
        // A spiral of 40 dots. The angle reaches 39 * 0.35 = 13.65 radians, a little over two
        // turns, and the radius 39 * 0.18 = 7.02, which keeps the last dot inside the badge's rim
        // at 8.2.
        for (int k = 0; k < 40; ++k) {
            double a = k * 0.35, r = k * 0.18;
            p.set(int(12 + std::cos(a) * r), int(12 + std::sin(a) * r), w);
        }
    } else if (look == "mirror") {
        // A hand mirror that throws a spell back: glass, handle and a bent arrow.
        badge(p, rgb(60, 170, 190));
        p.ellipse(12, 10, 5, 5.5, rgb(210, 245, 255));
        p.line(9, 8, 12, 5, w);
        p.rect(11, 15, 2, 5, rgb(200, 160, 80));
        p.line(4, 14, 8, 10, rgb(255, 240, 150)), p.line(4, 6, 8, 10, rgb(255, 240, 150));
    } else if (look == "blind") {
        badge(p, rgb(60, 50, 70));
        p.ellipse(12, 12, 6, 3.5, w);
        p.disc(12, 12, 2.2, INK);
        p.line(5, 17, 19, 7, rgb(200, 200, 210));
    } else if (look == "frenzy") {
        // An angry face: slanted brows and a flame above.
        badge(p, rgb(210, 60, 30));
        p.line(7, 9, 11, 11, INK), p.line(17, 9, 13, 11, INK);
        p.rect(9, 12, 2, 2, w), p.rect(14, 12, 2, 2, w);
        p.rect(9, 16, 7, 2, INK);
        p.triangle(9, 7, 15, 7, 12, 2, rgb(255, 200, 60));
    } else if (look == "venom") {
        // Two fangs dripping on a green token.
        badge(p, rgb(50, 150, 70));
        p.triangle(7, 6, 11, 6, 9, 14, w), p.triangle(13, 6, 17, 6, 15, 14, w);
        p.disc(9, 17, 1.6, rgb(180, 255, 120)), p.disc(15, 18, 1.6, rgb(180, 255, 120));
    } else if (look == "slow") {
        badge(p, rgb(110, 160, 170));
        p.ring(12, 12, 4.5, 6, w);
        p.line(12, 12, 12, 8, w), p.line(12, 12, 15, 13, w);
    } else {
        // Helpful states: an up arrow on a coloured token, or a cross, a shield.
        static constexpr std::string_view buffs[] = {"power", "guard", "speed", "magic", "regen", "barrier"};
        // Parallel to buffs: entry k colours the word at index k, so a new word needs a colour at
        // the same position and the limits 6 and 4 below need adjusting.
        static const Color c[] = {rgb(220, 70, 60),  rgb(60, 120, 220), rgb(60, 190, 120),
                                  rgb(170, 90, 220), rgb(90, 200, 90),  rgb(230, 200, 80)};
        // A word that is not found makes std::find return the end, so k becomes 6, the length of
        // the table. That has to be caught before c[k] is read. For example "regen" gives k = 4,
        // the cross; 0 to 3 share the arrow and 5 gets the shield.
        int k = int(std::find(std::begin(buffs), std::end(buffs), look) - std::begin(buffs));
        if (k == 6) throw std::logic_error("no ailment icon for " + std::string(look));
        badge(p, c[k]);
        if (k < 4) {
            p.triangle(6, 12, 18, 12, 12, 5, w);
            p.rect(10, 12, 5, 7, w);
        } else if (k == 4) {
            p.rect(10, 6, 4, 12, w), p.rect(6, 10, 12, 4, w);
        } else {
            p.ball(12, 11, 5, 5, rampOf(rgb(250, 250, 250)));
            p.triangle(7, 11, 17, 11, 12, 19, w);
        }
    }
}

plat::Bitmap ailments() {
    // The sheet's size comes from the same layout table as its cells. The result of gridOf is
    // dereferenced without a test, so slot 30 must have an entry there. Icon i starts at y = cellH
    // * i: with cells 32 high, icon 3 starts at y = 96.
    const artlayout::SheetGrid& g = *artlayout::gridOf(30);
    plat::Bitmap b(g.width, g.height);
    for (size_t i = 0; i < artlayout::SICK_ICONS.size(); ++i)
        ailmentIcon(Pen(b, 0, g.cellH * int(i), g.cellW, g.cellH), artlayout::SICK_ICONS[i]);
    return b;
}

// Draws the symbol for element e, counted from 0 in the order of the registry slots. Any value
// without a case of its own gets the crescent of the default branch. The outline is shared and
// runs after the switch, once the shape is complete.
plat::Bitmap element(int e) {
    plat::Bitmap b(12, 12);
    Pen p(b);
    switch (e) {
        case 0: {
            Ramp f = makeRamp(15, 0.9, 1);
            p.ball(6, 7.5, 3.8, 3.5, f, 0.2);
            p.spike(2.5, 7, 9.5, 7, 6, 0.5, f);
            p.ball(6, 8.5, 1.6, 1.6, rampOf(rgb(255, 240, 160)), 0.5);
            break;
        }
        case 1: {
            Ramp wv = makeRamp(210, 0.8, 1);
            p.ball(6, 7.5, 3.6, 3.6, wv);
            p.spike(2.6, 7, 9.4, 7, 6, 0.8, wv);
            p.set(4, 6, rgb(255, 255, 255));
            break;
        }
        case 2: {
            // Three gusts, each shorter than the one above and hooked up at its end. For k = 0 the
            // line runs from x = 1 to 8 at y = 3, with hook pixels at (9, 2) and (8, 1); for k = 2
            // it ends at x = 6.
            for (int k = 0; k < 3; ++k) {
                int y = 3 + k * 3;
                p.line(1, y, 8 - k, y, rgb(230, 250, 240));
                p.set(9 - k, y - 1, rgb(230, 250, 240));
                p.set(8 - k, y - 2, rgb(170, 230, 200));
            }
            break;
        }
        case 3: {
            Ramp r = rampOf(rgb(150, 100, 60));
            p.triangle(0.5, 10.5, 11.5, 10.5, 5, 2, r[2]);
            // The shaded face shares the edge from (5, 2) to (11.5, 10.5) with the lit one and
            // bulges out to (8, 4.5), so the rock gets a ridge instead of a plain triangle.
            p.triangle(5, 2, 11.5, 10.5, 8, 4.5, r[1]);
            p.line(5, 2, 3, 7, r[4]);
            break;
        }
        case 4: {
            Color y = rgb(255, 240, 90);
            p.triangle(6, 0.5, 4, 6, 8, 6, y);
            p.triangle(6, 11.5, 4, 6, 8, 6, y);
            p.triangle(0.5, 6, 6, 4, 6, 8, y);
            p.triangle(11.5, 6, 6, 4, 6, 8, y);
            p.disc(6, 6, 1.5, rgb(255, 255, 230));
            break;
        }
        default: {
            p.disc(6, 6, 4.5, rgb(150, 90, 210));
            // Bites a shifted disc out of the first one and leaves a crescent. The order matters:
            // the outline that follows must see the bite as empty to run along its inner edge.
            p.disc(8, 4.5, 3.8, CLEAR);
            break;
        }
    }
    p.outline(INK);
    return b;
}

plat::Bitmap touchCell() {
    plat::Bitmap b(16, 16);
    Pen p(b);
    p.rect(0, 0, 16, 16, rgba(255, 255, 255, 255));
    p.frame(0, 0, 16, 16, rgb(90, 160, 255));
    // The inner frame starts one pixel in and is two smaller each way (16 - 2 = 14), so it sits
    // directly inside the outer one.
    p.frame(1, 1, 14, 14, rgb(200, 230, 255));
    return b;
}

plat::Bitmap touchMark(bool ok) {
    plat::Bitmap b(24, 24);
    Pen p(b);
    Color c = ok ? rgb(90, 220, 120) : rgb(240, 70, 70);
    p.ring(12, 12, 8, 10.5, c);
    // Covers the inner edge of the coloured ring with a thin white line, so it must follow that
    // ring. Both start at radius 8; the colour remains visible from 8.8 to 10.5.
    p.ring(12, 12, 8, 8.8, rgb(255, 255, 255));
    if (ok) {
        // Four notches pointing in, which show the marker turning.
        p.triangle(12, 7, 9.5, 1, 14.5, 1, c);
        p.triangle(12, 17, 9.5, 23, 14.5, 23, c);
        p.triangle(7, 12, 1, 9.5, 1, 14.5, c);
        p.triangle(17, 12, 23, 9.5, 23, 14.5, c);
        p.disc(12, 12, 2, rgb(255, 255, 255));
    } else {
        // Each diagonal is drawn three times, shifted by -1, 0 and 1 pixels sideways, to make the
        // cross thick enough to read inside the ring.
        for (int k = -1; k <= 1; ++k) {
            p.line(7 + k, 7, 17 + k, 17, c);
            p.line(17 + k, 7, 7 + k, 17, c);
        }
    }
    p.outline(INK);
    return b;
}

}  // namespace

// Appends path and picture pairs to out and leaves what is already there. The numbers are registry
// slots: if the registry is reordered they must follow, or a picture is stored under another one's
// name. Element e goes to slot 32 + e, so the last, e = 5, takes 37.
void drawInterface(Pictures& out) {
    out.push_back({img(FNM_IMGS[15]), icons()});
    out.push_back({img(FNM_IMGS[30]), ailments()});
    for (int e = 0; e < 6; ++e) out.push_back({img(FNM_IMGS[size_t(32 + e)]), element(e)});
    out.push_back({img(FNM_IMGS[38]), touchCell()});
    out.push_back({img(FNM_IMGS[39]), touchMark(true)});
    out.push_back({img(FNM_IMGS[40]), touchMark(false)});
}

}  // namespace orv::mkart
