/*
 * Draws small pixel art by code: colour arithmetic, five-step shading ramps, a repeatable random
 * source and a pen that paints shapes and text onto a bitmap. Colours flow from hsv through
 * makeRamp into a Ramp, whose index 0 is the darkest shade and 4 the lightest; ball picks from it
 * per pixel, and limb and spike build on ball and triangle. Most solid shapes overwrite pixels,
 * alpha included, while the blend family composites. The outline methods look for transparent
 * pixels beside opaque ones, so they belong after the shapes they surround.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace orv::mkart {

namespace {

// The limits are tested before rounding, so a large value never reaches the int conversion.
int clamp255(double v) {
    return v < 0 ? 0 : (v > 255 ? 255 : int(std::lround(v)));
}

// Glyphs of the small font, 7 rows of 5 bits, top row first.
struct Glyph {
    char ch;
    // Bit 0x10 is the leftmost column: 0x11 lights both edges of a row and 0x1F all five pixels.
    std::array<uint8_t, 7> rows;
};
constexpr Glyph FONT[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
};

// Lower case is folded to upper, as the table has capitals only. Returns null for a character
// without a glyph, which text shows as a gap.
const Glyph* glyphOf(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const auto& g : FONT)
        if (g.ch == c) return &g;
    return nullptr;
}

}  // namespace

// Interpolates alpha like the other channels. t is held to 0..1, so the result never leaves the
// range between a and b: 100 and 200 at 0.25 give 125.
Color mix(Color a, Color b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return clamp255(x + (y - x) * t); };
    return rgba(m(redOf(a), redOf(b)), m(greenOf(a), greenOf(b)), m(blueOf(a), blueOf(b)),
                m(alphaOf(a), alphaOf(b)));
}

// Any finite hue works: fmod keeps the sign, so -30 becomes 330 by adding a turn. c is the
// strongest channel above the floor m and x the middle one. Hue 30 at full saturation and value
// gives c = 1, x = 0.5, m = 0, that is 255, 128, 0.
Color hsv(double h, double s, double v) {
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    // A tiny negative hue can round to exactly 360 above and give sector 6; default takes it along
    // with sector 5, and x is then 0, so it still comes out red.
    int sector = int(h / 60.0);
    switch (sector) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return rgb(clamp255((r + m) * 255), clamp255((g + m) * 255), clamp255((b + m) * 255));
}

// Replaces the alpha and keeps the colour. Only the low 8 bits of a count, so 256 turns into 0.
Color withAlpha(Color c, int a) {
    return (c & 0x00FFFFFFu) | (uint32_t(a & 255) << 24);
}

Ramp makeRamp(double hue, double sat, double val) {
    Ramp r;
    // Shadows drift toward blue-violet, highlights toward yellow, the usual pixel-art shading.
    auto toward = [](double h, double target, double amount) {
        // Signed shortest way round the hue circle, from -180 up to 180. From 350 toward 55 it is
        // 65, not -295, so an amount of 0.1 gives 356.5. The sum may leave 0..360, which hsv
        // wraps.
        double d = std::fmod(target - h + 540.0, 360.0) - 180.0;
        return h + d * amount;
    };
    r.c[0] = hsv(toward(hue, 250, 0.25), std::min(1.0, sat * 1.05 + 0.1), val * 0.38);
    r.c[1] = hsv(toward(hue, 250, 0.12), std::min(1.0, sat + 0.05), val * 0.62);
    r.c[2] = hsv(hue, sat, val * 0.85);
    r.c[3] = hsv(toward(hue, 55, 0.10), sat * 0.8, std::min(1.0, val * 1.0 + 0.05));
    r.c[4] = hsv(toward(hue, 55, 0.2), sat * 0.45, std::min(1.0, val * 1.05 + 0.15));
    return r;
}

// Converts the colour back to hue, saturation and value; the alpha of base is not used. The value
// is divided by 0.85 because shade 2 multiplies it by 0.85, so that shade lands on base again.
// Above 0.85 the cap of 1 applies: a strongest channel of 255 comes back as 217 in shade 2.
Ramp rampOf(Color base) {
    double r = redOf(base) / 255.0, g = greenOf(base) / 255.0, b = blueOf(base) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn, h = 0;
    // A grey has d = 0 and keeps hue and saturation 0, which avoids the division. Its shadows
    // still get a slight tint, since makeRamp adds saturation to shades 0 and 1.
    if (d > 0) {
        if (mx == r)
            h = 60 * std::fmod((g - b) / d, 6.0);
        else if (mx == g)
            h = 60 * ((b - r) / d + 2);
        else
            h = 60 * ((r - g) / d + 4);
    }
    return makeRamp(h, mx > 0 ? d / mx : 0, mx / 0.85 > 1 ? 1 : mx / 0.85);
}

// One SplitMix64 step: the state moves on by a fixed odd constant and the rest only scrambles a
// copy of it. Equal states therefore give equal sequences; changing a constant changes everything
// drawn from them.
uint64_t Rng::next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included: range(3, 7) adds 0 to 4 to 3. An empty or single-value range returns lo
// without drawing a number, so the sequence does not advance.
int Rng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo + 1));
}

double Rng::unit() {
    // The top 53 bits, as many as a double holds exactly, divided by 2 to the 53rd: 0 is possible,
    // 1 is not.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

uint64_t hashOf(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    // unsigned char keeps bytes above 127 from being sign-extended, so the hash is the same
    // whether plain char is signed or not. Empty text returns the starting constant.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Source-over compositing with colours not premultiplied by alpha. Pixels outside are ignored,
// which lets callers such as blendRect loop without clipping.
void Pen::blend(int x, int y, Color c) {
    if (!inside(x, y)) return;
    int a = alphaOf(c);
    if (a == 255) return set(x, y, c);
    if (a == 0) return;
    Color d = get(x, y);
    int da = alphaOf(d);
    double sa = a / 255.0, oa = sa + da / 255.0 * (1 - sa);
    if (oa <= 0) return;
    // Dividing by the resulting alpha oa undoes the weighting. Over a transparent pixel da is 0,
    // so the source colour survives unchanged instead of darkening.
    auto ch = [&](int s, int t) { return clamp255((s * sa + t * (da / 255.0) * (1 - sa)) / oa); };
    set(x, y,
        rgba(ch(redOf(c), redOf(d)), ch(greenOf(c), greenOf(d)), ch(blueOf(c), blueOf(d)),
             clamp255(oa * 255)));
}

// Clips first, then overwrites. A zero or negative size draws nothing.
void Pen::rect(int x, int y, int w, int h, Color c) {
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) set(i, j, c);
}

void Pen::blendRect(int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blend(i, j, c);
}

// The corners are painted twice, which is harmless only because rect overwrites; with blendRect a
// translucent frame would get heavier corners.
void Pen::frame(int x, int y, int w, int h, Color c) {
    rect(x, y, w, 1, c);
    rect(x, y + h - 1, w, 1, c);
    rect(x, y, 1, h, c);
    rect(x + w - 1, y, 1, h, c);
}

// Bresenham's algorithm with dy held negative, so one error term serves all directions. Both end
// points are drawn: (0,0) to (3,1) sets (0,0), (1,0), (2,1), (3,1).
void Pen::line(int x0, int y0, int x1, int y1, Color c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Pen::disc(double cx, double cy, double r, Color c) {
    ellipse(cx, cy, r, r, c);
}

void Pen::ellipse(double cx, double cy, double rx, double ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            // Tests the pixel's centre, hence the 0.5. A disc of radius 1 around (1,1) covers the
            // four pixels from (0,0) to (1,1).
            double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) set(x, y, c);
        }
}

void Pen::ring(double cx, double cy, double r0, double r1, Color c) {
    for (int y = int(std::floor(cy - r1)); y <= int(std::ceil(cy + r1)); ++y)
        for (int x = int(std::floor(cx - r1)); x <= int(std::ceil(cx + r1)); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Each pixel is visited once, so a translucent ring blends evenly.
            if (d >= r0 && d <= r1) blend(x, y, c);
        }
}

void Pen::triangle(double ax, double ay, double bx, double by, double cx, double cy, Color c) {
    int x0 = int(std::floor(std::min({ax, bx, cx}))), x1 = int(std::ceil(std::max({ax, bx, cx})));
    int y0 = int(std::floor(std::min({ay, by, cy}))), y1 = int(std::ceil(std::max({ay, by, cy})));
    auto edge = [](double px, double py, double qx, double qy, double x, double y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    // The sign of the area tells the winding, and the test below accepts either, so corners may
    // come in any order. Three corners on one line give 0 and draw nothing.
    double area = edge(ax, ay, bx, by, cx, cy);
    if (area == 0) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                   e2 = edge(cx, cy, ax, ay, px, py);
            if ((area > 0 && e0 >= 0 && e1 >= 0 && e2 >= 0) || (area < 0 && e0 <= 0 && e1 <= 0 && e2 <= 0))
                set(x, y, c);
        }
}

// Copies the left half onto the right. With an odd width the middle column stays: at width 5,
// columns 0 and 1 go to 4 and 3.
void Pen::mirrorLeft() {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_ / 2; ++x) set(w_ - 1 - x, y, get(x, y));
}

void Pen::outline(Color c) {
    // Marks are gathered apart and painted afterwards. Painting at once would make a new outline
    // pixel count as a neighbour and spread the outline across the canvas.
    plat::Bitmap marks(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (alphaOf(get(x, y)) != 0) continue;
            bool near = alphaOf(get(x - 1, y)) > 128 || alphaOf(get(x + 1, y)) > 128 ||
                        alphaOf(get(x, y - 1)) > 128 || alphaOf(get(x, y + 1)) > 128;
            if (near) marks.setPixel(x, y, 1);
        }
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (marks.getPixel(x, y)) set(x, y, c);
}

void Pen::outlineDark(double amount) {
    plat::Bitmap marks(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (alphaOf(get(x, y)) != 0) continue;
            // Order of preference is below, left, right, above; the first neighbour that is opaque
            // enough supplies the colour to darken. The mark holds that colour, which is never 0,
            // so it also serves as the flag.
            const int dx[4] = {0, -1, 1, 0}, dy[4] = {1, 0, 0, -1};
            for (int k = 0; k < 4; ++k) {
                Color n = get(x + dx[k], y + dy[k]);
                if (alphaOf(n) > 128 && inside(x + dx[k], y + dy[k])) {
                    marks.setPixel(x, y, mix(n, rgb(16, 8, 24), amount));
                    break;
                }
            }
        }
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (marks.getPixel(x, y)) set(x, y, marks.getPixel(x, y));
}

void Pen::ball(double cx, double cy, double rx, double ry, const Ramp& r, double lift) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry, d = nx * nx + ny * ny;
            if (d > 1.0) continue;
            double nz = std::sqrt(1.0 - d);
            // Light from above and in front; a little from the left so round things read as round.
            double l = 0.55 * nz - 0.45 * ny - 0.12 * nx + lift;
            int shade = l > 0.78 ? 4 : l > 0.45 ? 3 : l > 0.12 ? 2 : l > -0.2 ? 1 : 0;
            // Darkens the rim by one step, but leaves shades 0 and 1 as they are.
            if (d > 0.86 && shade > 1) shade -= 1;
            set(x, y, r[shade]);
        }
}

// Strings balls about half a pixel apart while the radius runs from r0 to r1: a length of 10 takes
// 21 balls. Later balls cover earlier ones, so the second end lies on top. At least one step keeps
// the division valid when both ends coincide.
void Pen::limb(double x0, double y0, double x1, double y1, double r0, double r1, const Ramp& r) {
    double len = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(1, int(len * 2));
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        ball(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r0 + (r1 - r0) * t, r0 + (r1 - r0) * t, r);
    }
}

// Splits the base at its middle into a light half on the a side and a dark half on the b side;
// swapping a and b moves the light. Pixels centred on the shared line end up dark, as that half is
// drawn last.
void Pen::spike(double ax, double ay, double bx, double by, double tx, double ty, const Ramp& r) {
    double mx = (ax + bx) / 2, my = (ay + by) / 2;
    triangle(ax, ay, mx, my, tx, ty, r[3]);
    triangle(mx, my, bx, by, tx, ty, r[1]);
}

void Pen::text(int x, int y, std::string_view s, Color c, int scale) {
    for (char ch : s) {
        if (const Glyph* g = glyphOf(ch))
            for (int j = 0; j < 7; ++j)
                for (int i = 0; i < 5; ++i)
                    if (g->rows[j] & (0x10 >> i)) rect(x + i * scale, y + j * scale, scale, scale, c);
        // Five columns and one of spacing, also for characters without a glyph, so the layout
        // agrees with textWidth.
        x += 6 * scale;
    }
}

int Pen::textWidth(std::string_view s, int scale) {
    // Leaves out the spacing after the last character: three characters at scale 2 take 36 - 2 =
    // 34.
    return s.empty() ? 0 : int(s.size()) * 6 * scale - scale;
}

// Copies pixels as they are, so transparent source pixels erase what was there. Positions outside
// src are skipped and leave dst alone.
void blit(plat::Bitmap& dst, int dx, int dy, const plat::Bitmap& src, int sx, int sy, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (src.contains(sx + i, sy + j)) dst.setPixel(dx + i, dy + j, src.getPixel(sx + i, sy + j));
}

// Composites through Pen::blend instead, so transparent source pixels leave dst visible.
void blitOver(plat::Bitmap& dst, int dx, int dy, const plat::Bitmap& src, int sx, int sy, int w, int h) {
    Pen p(dst);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (src.contains(sx + i, sy + j)) p.blend(dx + i, dy + j, src.getPixel(sx + i, sy + j));
}

}  // namespace orv::mkart
