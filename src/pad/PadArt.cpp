/*
 * Rasterises the pad's pictures from shape predicates: roundRect, triangle and stroke return
 * functions that tell whether a point lies inside, and fill samples such a function and blends a
 * colour into a bitmap. Later fills lie over earlier ones, so the order of calls is the order of
 * layers. The getters draw on their first call into a function-local static and return that same
 * bitmap from then on, which lets the buttons keep its address.
 */
#include "pad/PadArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace orv::pad {
namespace {

using Shape = std::function<bool(double, double)>;

constexpr uint32_t BODY = 0xFF2B3345u;
constexpr uint32_t EDGE = 0xFF9AA6BCu;
constexpr uint32_t MARK = 0xFFEEF1F6u;
constexpr uint32_t ENTER_BODY = 0xFF2C5A86u;
// About half opaque, so the key under the overlay stays visible while it is pressed.
constexpr uint32_t PRESSED = 0x80FFD060u;

// Blends colour argb over b wherever the shape holds, 4 x 4 samples a pixel.
void fill(plat::Bitmap& b, const Shape& in, uint32_t argb) {
    double sa0 = (argb >> 24) / 255.0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // Counts the samples inside, taken at offsets 0.125, 0.375, 0.625 and 0.875 each way;
            // n / 16 is the covered share of the pixel and scales the colour's alpha.
            int n = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) n += in(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
            // Also keeps the division by oa below valid: with no coverage on a transparent pixel,
            // oa would be 0.
            if (!n) continue;
            uint32_t dst = b.getPixel(x, y);
            double sa = sa0 * n / 16, da = (dst >> 24) / 255.0;
            // Source-over with colours not multiplied by alpha, hence the division by oa in ch.
            // Half covering an empty pixel with PRESSED gives n = 8 and an alpha of 128 / 2 = 64,
            // while the colour stays exactly that of PRESSED.
            double oa = sa + da * (1 - sa);
            auto ch = [&](int sh) {
                double s = (argb >> sh) & 0xFF, t = (dst >> sh) & 0xFF;
                return static_cast<uint32_t>(std::lround((s * sa + t * da * (1 - sa)) / oa)) << sh;
            };
            b.setPixel(x, y, (static_cast<uint32_t>(std::lround(oa * 255)) << 24) | ch(16) | ch(8) | ch(0));
        }
}

Shape roundRect(double x0, double y0, double x1, double y1, double r) {
    return [=](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

Shape triangle(double ax, double ay, double bx, double by, double cx, double cy) {
    return [=](double x, double y) {
        auto side = [](double px, double py, double qx, double qy, double x, double y) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        // Each value tells the side of one edge the point is on. Inside, all three agree in sign,
        // so the corners may be given in either turning order; points on an edge count as inside.
        double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
               d3 = side(cx, cy, ax, ay, x, y);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
}

// A stroke of width t from (ax, ay) to (bx, by) with round ends.
Shape stroke(double ax, double ay, double bx, double by, double t) {
    return [=](double x, double y) {
        double vx = bx - ax, vy = by - ay, l2 = vx * vx + vy * vy;
        // The nearest point of the segment, 0 at its start and 1 at its end. The clamp makes the
        // round ends, and a segment of no length becomes a dot instead of dividing by zero.
        double u = l2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / l2, 0.0, 1.0) : 0;
        double dx = x - (ax + u * vx), dy = y - (ay + u * vy);
        return dx * dx + dy * dy <= t * t / 4;
    };
}

// A framed key: a light rim around the body, and a faint highlight along the top for keys that
// are never turned.
plat::Bitmap key(int w, int h, double r, uint32_t body, bool sheen = true) {
    plat::Bitmap b(w, h, 0);
    fill(b, roundRect(0, 0, w, h, r), EDGE);
    // Inset and radius shrink by the same 2.5, so the rim keeps one width around the corners too.
    fill(b, roundRect(2.5, 2.5, w - 2.5, h - 2.5, r - 2.5), body);
    if (sheen) fill(b, roundRect(5, 4, w - 5, h * 0.42, std::max(1.0, r - 5)), 0x18FFFFFFu);
    return b;
}

plat::Bitmap pressed(int w, int h, double r) {
    plat::Bitmap b(w, h, 0);
    fill(b, roundRect(0, 0, w, h, r), PRESSED);
    return b;
}

}  // namespace

const plat::Bitmap& dirArm() {
    static const plat::Bitmap b = [] {
        plat::Bitmap k = key(ARM_W, ARM_H, 10, BODY, false);
        double cx = ARM_W / 2.0;
        // The tip is at y 13, towards the outer end of the arm, and the base runs from x 11 to 41
        // around the middle at 26.
        fill(k, triangle(cx, 13, cx + 15, 36, cx - 15, 36), MARK);
        return k;
    }();
    return b;
}

const plat::Bitmap& dirArmDown() {
    static const plat::Bitmap b = pressed(ARM_W, ARM_H, 10);
    return b;
}

const plat::Bitmap& softKey() {
    static const plat::Bitmap b = key(SOFT_W, SOFT_H, 12, BODY);
    return b;
}

const plat::Bitmap& softKeyDown() {
    static const plat::Bitmap b = pressed(SOFT_W, SOFT_H, 12);
    return b;
}

const plat::Bitmap& enterKey() {
    static const plat::Bitmap b = key(ENTER_W, ENTER_H, 30, ENTER_BODY);
    return b;
}

const plat::Bitmap& enterKeyDown() {
    static const plat::Bitmap b = pressed(ENTER_W, ENTER_H, 30);
    return b;
}

const plat::Bitmap& enterGlyph() {
    static const plat::Bitmap b = [] {
        plat::Bitmap g(GLYPH_W, GLYPH_H, 0);
        // Down from the top right, then left to an arrow head.
        fill(g, stroke(40, 5, 40, 24, 7), MARK);
        // Starts where the first stroke ends, so their round ends close the corner; it stops at
        // 17, under the head, whose base is at 19.
        fill(g, stroke(40, 24, 17, 24, 7), MARK);
        fill(g, triangle(4, 24, 19, 12, 19, 36), MARK);
        return g;
    }();
    return b;
}

}  // namespace orv::pad
