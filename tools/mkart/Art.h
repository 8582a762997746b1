#pragma once
// Small drawing vocabulary for the generated pixel art: colours and ramps, a seeded random stream
// that gives the same numbers on every machine, and shaded shapes drawn into a plat::Bitmap.
#include <array>
#include <cstdint>
#include <string_view>

#include <cstddef>  // Bitmap.h uses size_t

#include "Bitmap.h"

namespace orv::mkart {

using Color = uint32_t;  // 0xAARRGGBB

constexpr Color CLEAR = 0x00000000;
constexpr Color rgb(int r, int g, int b) {
    return 0xFF000000u | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
}
// The outline colour every picture shares.
constexpr Color INK = rgb(20, 16, 36);
constexpr Color rgba(int r, int g, int b, int a) {
    return (uint32_t(a & 255) << 24) | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) |
           uint32_t(b & 255);
}
inline int alphaOf(Color c) {
    return int(c >> 24);
}
inline int redOf(Color c) {
    return int((c >> 16) & 255);
}
inline int greenOf(Color c) {
    return int((c >> 8) & 255);
}
inline int blueOf(Color c) {
    return int(c & 255);
}

// Linear mix of two colours, t in [0, 1] (alpha mixed as well).
Color mix(Color a, Color b, double t);
// Hue in degrees, saturation and value in [0, 1].
Color hsv(double h, double s, double v);
Color withAlpha(Color c, int a);

// Five shades of one colour, dark to light; shadows lean cool, highlights warm.
struct Ramp {
    std::array<Color, 5> c{};
    Color operator[](int i) const { return c[i < 0 ? 0 : (i > 4 ? 4 : i)]; }
};
Ramp makeRamp(double hue, double sat, double val);
Ramp rampOf(Color base);

// splitmix64: the same stream for the same seed on every platform and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next();
    int range(int lo, int hi);  // lo..hi inclusive
    double unit();              // [0, 1)
    bool chance(double p) { return unit() < p; }

private:
    uint64_t s_;
};
uint64_t hashOf(std::string_view text);

// Draws into a rectangle of a bitmap in local coordinates, clipped to that rectangle.
class Pen {
public:
    Pen(plat::Bitmap& bmp, int x0, int y0, int w, int h) : b_(bmp), x0_(x0), y0_(y0), w_(w), h_(h) {}
    explicit Pen(plat::Bitmap& bmp) : Pen(bmp, 0, 0, bmp.width(), bmp.height()) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Color get(int x, int y) const { return inside(x, y) ? b_.getPixel(x0_ + x, y0_ + y) : 0; }
    void set(int x, int y, Color c) {
        if (inside(x, y)) b_.setPixel(x0_ + x, y0_ + y, c);
    }
    void blend(int x, int y, Color c);  // source-over
    void rect(int x, int y, int w, int h, Color c);
    void blendRect(int x, int y, int w, int h, Color c);
    void frame(int x, int y, int w, int h, Color c);
    void line(int x0, int y0, int x1, int y1, Color c);
    void disc(double cx, double cy, double r, Color c);
    void ellipse(double cx, double cy, double rx, double ry, Color c);
    void ring(double cx, double cy, double r0, double r1, Color c);
    void triangle(double ax, double ay, double bx, double by, double cx, double cy, Color c);
    void clear(Color c = CLEAR) { rect(0, 0, w_, h_, c); }
    // Copies the left half onto the right half, mirrored.
    void mirrorLeft();
    // Every clear pixel that touches a coloured one (4 ways) gets colour c.
    void outline(Color c);
    // Same, but each outline pixel takes a darkened shade of the neighbour it borders.
    void outlineDark(double amount);
    Pen sub(int x, int y, int w, int h) const { return Pen(b_, x0_ + x, y0_ + y, w, h); }

    // Shaded shapes lit from above and in front: the ramp shade follows the surface of a ball.
    void ball(double cx, double cy, double rx, double ry, const Ramp& r, double lift = 0);
    // A limb from (x0, y0) to (x1, y1), radius tapering from r0 to r1.
    void limb(double x0, double y0, double x1, double y1, double r0, double r1, const Ramp& r);
    // Flat spike with a lit left face.
    void spike(double ax, double ay, double bx, double by, double tx, double ty, const Ramp& r);

    // 5 x 7 capital letters, digits and a few signs; scale enlarges each dot.
    void text(int x, int y, std::string_view s, Color c, int scale = 1);
    static int textWidth(std::string_view s, int scale = 1);

private:
    plat::Bitmap& b_;
    int x0_, y0_, w_, h_;
};

// Copies a w x h block of src at (sx, sy) to (dx, dy) of dst, clear source pixels included.
void blit(plat::Bitmap& dst, int dx, int dy, const plat::Bitmap& src, int sx, int sy, int w, int h);
// Same, drawn over what is there.
void blitOver(plat::Bitmap& dst, int dx, int dy, const plat::Bitmap& src, int sx, int sy, int w, int h);

}  // namespace orv::mkart
