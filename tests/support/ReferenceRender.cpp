// The display tree's first compositor, kept as the reference that the fast paths are checked
// against: every pixel by the general affine mapping and blended in double precision.
#include "support/ReferenceRender.h"

#include <algorithm>
#include <cmath>

namespace orv::test {
namespace {

using plat::Affine;
using plat::Bitmap;
using plat::Container;

void drawRectRef(Bitmap& out, const Affine& m, int w, int h, uint32_t argb, double opacity);
void drawBitmapRef(Bitmap& out, const Affine& m, const Bitmap& src, double opacity);

// The fill is painted first, so a node that has both shows its bitmap on top of the fill.
void paintRef(const Container& c, Bitmap& out, const Affine& m, double a) {
    if (c.hasFill()) drawRectRef(out, m, c.rectWidth(), c.rectHeight(), c.fill(), a);
    if (c.bitmap()) drawBitmapRef(out, m, *c.bitmap(), a);
}

// Draws a node before its children, and the children in list order, so later siblings cover
// earlier ones. A hidden or fully transparent node returns before the loop, which drops its whole
// subtree.
void renderNode(const Container& c, const Affine& parent, double parentAlpha, Bitmap& out) {
    if (!c.visible) return;
    Affine m = parent * c.localMatrix();
    // Opacity multiplies down the tree: a node of alpha 0.5 under a parent of 0.5 paints at 0.25.
    // Each fill or bitmap is blended straight into the output with that product, so overlapping
    // children of a half-transparent parent show through one another.
    double a = parentAlpha * std::clamp(c.alpha, 0.0, 1.0);
    if (a <= 0) return;
    paintRef(c, out, m, a);
    for (const Container* k : c.children()) renderNode(*k, m, a, out);
}

// Source-over for one ARGB pixel, with the source alpha scaled by opacity. The colour channels are
// weighted by sa alone; the destination's alpha enters only outA. For example 0x80FFFFFF over
// opaque black at opacity 1 has sa = 128/255, so each channel becomes 128 and the result is
// 0xFF808080.
uint32_t blend(uint32_t dst, uint32_t src, double opacity) {
    double sa = ((src >> 24) & 0xFF) / 255.0 * opacity;
    if (sa >= 1) return src | 0xFF000000u;
    if (sa <= 0) return dst;
    auto mix = [&](int shift) {
        double s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return static_cast<uint32_t>(std::lround(s * sa + d * (1 - sa))) << shift;
    };
    double da = ((dst >> 24) & 0xFF) / 255.0;
    uint32_t outA = static_cast<uint32_t>(std::lround((sa + da * (1 - sa)) * 255));
    return (outA << 24) | mix(16) | mix(8) | mix(0);
}

// Calls f(dx, dy, lx, ly) for every output pixel whose centre maps into the local w x h rectangle.
template <class F>
void forEachPixel(Bitmap& out, const Affine& m, int w, int h, F f) {
    Affine inv;
    // An empty rectangle, or a matrix without an inverse, covers no pixels and draws nothing.
    if (w <= 0 || h <= 0 || !m.invert(inv)) return;
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(w, 0, xs[1], ys[1]);
    m.apply(0, h, xs[2], ys[2]);
    m.apply(w, h, xs[3], ys[3]);
    // The mapped corners give a bounding box, rounded outwards and clipped to the output. Under
    // rotation it is larger than the shape; the centre test in the loop makes the real choice.
    int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
    int x1 = std::min(out.width(), static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
    int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
    int y1 = std::min(out.height(), static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            double lx, ly;
            inv.apply(dx + 0.5, dy + 0.5, lx, ly);
            // The bounds are tested before the cast, because truncation would turn -0.5 into 0 and
            // let an outside pixel in. With lx below w and ly below h the indices stay inside a
            // source bitmap of that size.
            if (lx < 0 || ly < 0 || lx >= w || ly >= h) continue;
            f(dx, dy, static_cast<int>(lx), static_cast<int>(ly));
        }
    }
}

void drawRectRef(Bitmap& out, const Affine& m, int w, int h, uint32_t argb, double opacity) {
    uint32_t* px = out.data();
    int ow = out.width();
    if (m.b == 0 && m.c == 0) {
        // Axis-aligned: the pixels whose centres fall inside, row by row.
        double xa = m.tx, xb = m.tx + m.a * w, ya = m.ty, yb = m.ty + m.d * h;
        // A pixel dx belongs when its centre dx + 0.5 is at or past the left edge and before the
        // right one, hence ceil(edge - 0.5). A span from 1.5 to 3.5 gives x0 = 1 and x1 = 3, so
        // pixels 1 and 2. Taking min and max keeps the span in order when the scale is negative.
        int x0 = std::max(0, static_cast<int>(std::ceil(std::min(xa, xb) - 0.5)));
        int x1 = std::min(ow, static_cast<int>(std::ceil(std::max(xa, xb) - 0.5)));
        int y0 = std::max(0, static_cast<int>(std::ceil(std::min(ya, yb) - 0.5)));
        int y1 = std::min(out.height(), static_cast<int>(std::ceil(std::max(ya, yb) - 0.5)));
        bool opaque = (argb >> 24) == 0xFF && opacity >= 1;
        for (int dy = y0; dy < y1; ++dy) {
            uint32_t* d = px + size_t(dy) * ow;
            for (int dx = x0; dx < x1; ++dx) d[dx] = opaque ? argb : blend(d[dx], argb, opacity);
        }
        return;
    }
    forEachPixel(out, m, w, h, [&](int dx, int dy, int, int) {
        uint32_t& d = px[size_t(dy) * ow + dx];
        d = blend(d, argb, opacity);
    });
}

void drawBitmapRef(Bitmap& out, const Affine& m, const Bitmap& src, double opacity) {
    uint32_t* px = out.data();
    int ow = out.width();
    const uint32_t* sp = src.data();
    int sw = src.width();
    // Unscaled, unrotated and whole-pixel placed (the game screen): straight row copies.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
        m.ty == std::floor(m.ty)) {
        int ox = static_cast<int>(m.tx), oy = static_cast<int>(m.ty);
        // Clips the copy to both bitmaps. With ox = -3 and sw = 10, columns 0 to 6 of a wide
        // enough output are drawn, from source columns 3 to 9.
        int x0 = std::max(0, ox), x1 = std::min(ow, ox + sw);
        int y0 = std::max(0, oy), y1 = std::min(out.height(), oy + src.height());
        for (int dy = y0; dy < y1; ++dy) {
            uint32_t* d = px + size_t(dy) * ow;
            const uint32_t* s = sp + size_t(dy - oy) * sw - ox;
            for (int dx = x0; dx < x1; ++dx)
                d[dx] = (s[dx] >> 24) == 0xFF && opacity >= 1 ? s[dx] : blend(d[dx], s[dx], opacity);
        }
        return;
    }
    // Takes the one source pixel that the centre falls in, with no filtering between neighbours.
    forEachPixel(out, m, src.width(), src.height(), [&](int dx, int dy, int lx, int ly) {
        uint32_t& d = px[size_t(dy) * ow + dx];
        d = blend(d, sp[size_t(ly) * sw + lx], opacity);
    });
}

}  // namespace

// Starts from the identity matrix and full opacity. The output is not cleared first, so the tree
// blends over whatever it already holds.
void renderTreeReference(const plat::Container& root, plat::Bitmap& out) {
    renderNode(root, Affine{}, 1.0, out);
}

}  // namespace orv::test
