#include "gfx/Raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace plat::gfx {
namespace {

inline uint32_t div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Source-over of a non-premultiplied colour with alpha a onto d. Red and blue share one multiply,
// each channel rounded as v / 255.
inline uint32_t over(uint32_t d, uint32_t rgb, uint32_t a) {
    if (a >= 255) return 0xFF000000u | (rgb & 0xFFFFFF);
    if (a == 0) return d;
    const uint32_t na = 255 - a;
    uint32_t rb = (rgb & 0xFF00FF) * a + (d & 0xFF00FF) * na + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = ((rgb >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    const uint32_t da = d >> 24;
    const uint32_t oa = da == 255 ? 255 : a + div255(da * na);
    return (oa << 24) | rb | (g << 8);
}

inline uint32_t overArgb(uint32_t d, uint32_t s) {
    return over(d, s, s >> 24);
}

// Four pixels at a time in 16-bit lanes: over() for each pixel, rounded the same way, without its
// branches (weight 0 leaves the pixel, 255 gives the colour, as over() does). s's alpha lane is not
// read; a holds each pixel's weight 0-255.
using u32x4 = uint32_t __attribute__((vector_size(16)));
using u16x8 = uint16_t __attribute__((vector_size(16)));

inline u32x4 load4(const uint32_t* p) {
    u32x4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(uint32_t* p, u32x4 v) {
    std::memcpy(p, &v, sizeof v);
}

inline u32x4 over4(u32x4 d, u32x4 s, u32x4 a) {
    const u16x8 a16 = reinterpret_cast<u16x8>(a | (a << 16));
    const u16x8 na16 = 255 - a16;
    // Blue and red in one vector, green and alpha (a source alpha of 255) in the other.
    const u16x8 srb = reinterpret_cast<u16x8>(s & 0xFF00FFu);
    const u16x8 sga = reinterpret_cast<u16x8>(((s >> 8) & 0xFFu) | 0xFF0000u);
    const u16x8 drb = reinterpret_cast<u16x8>(d & 0xFF00FFu);
    const u16x8 dga = reinterpret_cast<u16x8>((d >> 8) & 0xFF00FFu);
    u16x8 rb = srb * a16 + drb * na16 + 128;
    rb = (rb + (rb >> 8)) >> 8;
    u16x8 ga = sga * a16 + dga * na16 + 128;
    ga = (ga + (ga >> 8)) >> 8;
    return reinterpret_cast<u32x4>(rb) | (reinterpret_cast<u32x4>(ga) << 8);
}

// The alpha bytes of four pixels: all 255, or all 0.
inline bool fourOpaque(const uint32_t* s) {
    uint64_t p[2];
    std::memcpy(p, s, sizeof p);
    const uint64_t b = p[0] & p[1];
    return ((b & (b >> 32)) & 0xFF000000u) == 0xFF000000u;
}

inline bool fourClear(const uint32_t* s) {
    uint64_t p[2];
    std::memcpy(p, s, sizeof p);
    return ((p[0] | p[1]) & 0xFF000000FF000000ull) == 0;
}

// n source pixels blended over d by their own alpha: opaque rows and runs of four copied, clear runs
// of four skipped.
void overRow(uint32_t* d, const uint32_t* s, int n) {
    if (allOpaque(s, n)) {
        std::copy(s, s + n, d);
        return;
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        if (fourOpaque(s + i)) {
            std::memcpy(d + i, s + i, 16);
        } else if (!fourClear(s + i)) {
            const u32x4 v = load4(s + i);
            store4(d + i, over4(load4(d + i), v, v >> 24));
        }
    }
    for (; i < n; ++i) d[i] = overArgb(d[i], s[i]);
}

// n pixels of d under colour rgb with the weights of cov (0-255 each); zero runs of eight skipped.
void maskRow(uint32_t* d, const uint8_t* cov, int n, uint32_t rgb) {
    const u32x4 col = {rgb, rgb, rgb, rgb};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, cov + i, sizeof eight);
        if (!eight) continue;
        for (int h = i; h < i + 8; h += 4) {
            const u32x4 a = {cov[h], cov[h + 1], cov[h + 2], cov[h + 3]};
            store4(d + h, over4(load4(d + h), col, a));
        }
    }
    for (; i < n; ++i)
        if (cov[i]) d[i] = over(d[i], rgb, cov[i]);
}

// Cuts a w x h rectangle at (x, y) to the bitmap and the clip; false when nothing is left.
bool cut(const Bitmap& b, int& x, int& y, int& w, int& h, const Box* clip = nullptr) {
    if (w <= 0 || h <= 0) return false;
    long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
    long long x1 = std::min<long long>(static_cast<long long>(x) + w, b.width());
    long long y1 = std::min<long long>(static_cast<long long>(y) + h, b.height());
    if (clip) {
        x0 = std::max<long long>(x0, clip->x0);
        y0 = std::max<long long>(y0, clip->y0);
        x1 = std::min<long long>(x1, clip->x1);
        y1 = std::min<long long>(y1, clip->y1);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    x = static_cast<int>(x0);
    y = static_cast<int>(y0);
    w = static_cast<int>(x1 - x0);
    h = static_cast<int>(y1 - y0);
    return true;
}

// Cuts a copy to both bitmaps, moving the source origin with the target's.
bool cutCopy(const Bitmap& dst, int& dx, int& dy, const Bitmap& src, int& sx, int& sy, int& w, int& h) {
    if (w <= 0 || h <= 0) return false;
    long long ldx = dx, ldy = dy, lsx = sx, lsy = sy, lw = w, lh = h;
    auto trim = [](long long& d, long long& s, long long& len, long long dmax, long long smax) {
        if (d < 0) {
            s -= d;
            len += d;
            d = 0;
        }
        if (s < 0) {
            d -= s;
            len += s;
            s = 0;
        }
        len = std::min(len, dmax - d);
        len = std::min(len, smax - s);
    };
    trim(ldx, lsx, lw, dst.width(), src.width());
    trim(ldy, lsy, lh, dst.height(), src.height());
    if (lw <= 0 || lh <= 0) return false;
    dx = static_cast<int>(ldx);
    dy = static_cast<int>(ldy);
    sx = static_cast<int>(lsx);
    sy = static_cast<int>(lsy);
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

bool allOpaque(const uint32_t* px, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        uint32_t all = 0xFF000000u;
        for (int k = 0; k < 16; ++k) all &= px[i + k];
        if (all != 0xFF000000u) return false;
    }
    uint32_t all = 0xFF000000u;
    for (; i < n; ++i) all &= px[i];
    return all == 0xFF000000u;
}

Affine& Affine::scale(double sx, double sy) {
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
    return *this;
}

Affine& Affine::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
    return *this;
}

Affine& Affine::rotate(double rad) {
    double cs = std::cos(rad), sn = std::sin(rad);
    Affine r = *this;
    a = r.a * cs - r.b * sn;
    b = r.a * sn + r.b * cs;
    c = r.c * cs - r.d * sn;
    d = r.c * sn + r.d * cs;
    tx = r.tx * cs - r.ty * sn;
    ty = r.tx * sn + r.ty * cs;
    return *this;
}

void fillRect(Bitmap& dst, int x, int y, int w, int h, uint32_t rgb, const Box* clip) {
    if (!cut(dst, x, y, w, h, clip)) return;
    uint32_t c = 0xFF000000u | (rgb & 0xFFFFFF);
    uint32_t* first = dst.dataIn(x, y, x + w, y + h) + static_cast<size_t>(y) * dst.width() + x;
    std::fill(first, first + w, c);
    // The later rows are copies of the first, which stays at hand; a copy moves wider words than a fill.
    for (int j = 1; j < h; ++j)
        std::memcpy(first + static_cast<size_t>(j) * dst.width(), first, size_t(w) * 4);
}

void fillRectBlend(Bitmap& dst, int x, int y, int w, int h, uint32_t rgb, int alpha, const Box* clip) {
    if (alpha <= 0) return;
    if (alpha >= 255) return fillRect(dst, x, y, w, h, rgb, clip);
    if (!cut(dst, x, y, w, h, clip)) return;
    const uint32_t a = static_cast<uint32_t>(alpha);
    const u32x4 col = {rgb, rgb, rgb, rgb}, av = {a, a, a, a};
    uint32_t* px = dst.dataIn(x, y, x + w, y + h);
    for (int j = 0; j < h; ++j) {
        uint32_t* row = px + static_cast<size_t>(y + j) * dst.width() + x;
        int i = 0;
        for (; i + 4 <= w; i += 4) store4(row + i, over4(load4(row + i), col, av));
        for (; i < w; ++i) row[i] = over(row[i], rgb, a);
    }
}

void blendPixel(Bitmap& dst, int x, int y, uint32_t rgb, int alpha) {
    if (alpha <= 0 || !dst.contains(x, y)) return;
    uint32_t& p = dst.dataIn(x, y, x + 1, y + 1)[static_cast<size_t>(y) * dst.width() + x];
    p = over(p, rgb, static_cast<uint32_t>(std::min(alpha, 255)));
}

void drawLine(Bitmap& dst, int x0, int y0, int x1, int y1, uint32_t rgb, int alpha, const Box* clip) {
    // Far end points are first cut to a margin around the bitmap, so the walk stays short.
    constexpr long long NEAR = 1 << 16;
    auto far = [](long long v) { return v < -NEAR || v > NEAR; };
    if (far(x0) || far(y0) || far(x1) || far(y1)) {
        const double lo = -2, hx = dst.width() + 1.0, hy = dst.height() + 1.0;
        double t0 = 0, t1 = 1, dx = double(x1) - x0, dy = double(y1) - y0;
        auto clipT = [&](double p, double q) {
            if (p == 0) return q >= 0;
            double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        if (!clipT(-dx, x0 - lo) || !clipT(dx, hx - x0) || !clipT(-dy, y0 - lo) || !clipT(dy, hy - y0))
            return;
        int nx0 = static_cast<int>(std::lround(x0 + t0 * dx)),
            ny0 = static_cast<int>(std::lround(y0 + t0 * dy));
        int nx1 = static_cast<int>(std::lround(x0 + t1 * dx)),
            ny1 = static_cast<int>(std::lround(y0 + t1 * dy));
        x0 = nx0;
        y0 = ny0;
        x1 = nx1;
        y1 = ny1;
    }
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int stx = x0 < x1 ? 1 : -1, sty = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int x = x0, y = y0;;) {
        if (!clip || (x >= clip->x0 && x < clip->x1 && y >= clip->y0 && y < clip->y1))
            blendPixel(dst, x, y, rgb, alpha);
        if (x == x1 && y == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sty;
        }
    }
}

void drawOutline(Bitmap& dst, int x0, int y0, int x1, int y1, uint32_t rgb, int alpha, const Box* clip) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    long long w = static_cast<long long>(x1) - x0 + 1, h = static_cast<long long>(y1) - y0 + 1;
    if (w > (1LL << 30) || h > (1LL << 30)) return;
    int iw = static_cast<int>(w), ih = static_cast<int>(h);
    fillRectBlend(dst, x0, y0, iw, 1, rgb, alpha, clip);
    if (ih > 1) fillRectBlend(dst, x0, y1, iw, 1, rgb, alpha, clip);
    if (ih > 2) {
        fillRectBlend(dst, x0, y0 + 1, 1, ih - 2, rgb, alpha, clip);
        if (iw > 1) fillRectBlend(dst, x1, y0 + 1, 1, ih - 2, rgb, alpha, clip);
    }
}

// A backdrop drawn again every frame is copied without looking at its rows.
bool wholeOpaque(const Bitmap& b) {
    struct Seen {
        const Bitmap* b;
        Bitmap::Stamp stamp;
        bool opaque;
    };
    thread_local Seen seen[8]{};
    thread_local unsigned next = 0;
    for (const Seen& e : seen)
        if (e.b == &b && e.stamp == b.stamp()) return e.opaque;
    const bool opaque = allOpaque(b.data(), b.width() * b.height());
    seen[next++ % 8] = Seen{&b, b.stamp(), opaque};
    return opaque;
}

void copyBlend(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h) {
    if (!cutCopy(dst, dx, dy, src, sx, sy, w, h)) return;
    if (wholeOpaque(src)) return copyRaw(dst, dx, dy, src, sx, sy, w, h);
    const uint32_t* sp = src.data();
    uint32_t* dp = dst.dataIn(dx, dy, dx + w, dy + h);
    for (int j = 0; j < h; ++j)
        overRow(dp + static_cast<size_t>(dy + j) * dst.width() + dx,
                sp + static_cast<size_t>(sy + j) * src.width() + sx, w);
}

void copyRaw(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h) {
    if (!cutCopy(dst, dx, dy, src, sx, sy, w, h)) return;
    const uint32_t* sp = src.data();
    uint32_t* dp = dst.dataIn(dx, dy, dx + w, dy + h);
    for (int j = 0; j < h; ++j) {
        const uint32_t* s = sp + static_cast<size_t>(sy + j) * src.width() + sx;
        std::copy(s, s + w, dp + static_cast<size_t>(dy + j) * dst.width() + dx);
    }
}

namespace {

// A slot for a new entry of a small cache: a fresh one while there is room, else the one unused
// longest.
template <class E>
E& freeSlot(std::vector<E>& cache, size_t keep) {
    if (cache.size() < keep) return cache.emplace_back();
    E* e = &cache.front();
    for (E& o : cache)
        if (o.used < e->used) e = &o;
    return *e;
}

// Same bits, so every step of a draw works out the same.
template <class T>
bool sameBits(const T& p, const T& q) {
    return std::memcmp(&p, &q, sizeof(T)) == 0;
}

// A picture as one transformed draw puts it on a target of that size: for each row the span of
// steps the draw visits and the source pixel of each (colour transform applied, 0 where none lands).
// While the picture, the transform and the colour transform stay, the same draw is taken from here.
struct Warped {
    const Bitmap* src = nullptr;
    Bitmap::Stamp stamp{};
    Affine m;
    ColorTransform ct;
    bool hasCt = false;
    int dstW = 0, dstH = 0;
    bool empty = true;
    int x0 = 0, y0 = 0;
    // Where every pixel the draw writes is opaque: the longest run of opaque rows, over the steps
    // they all share.
    Box solid;
    struct Row {
        int lo, hi;
        size_t at;
        bool opaque = false;  // every step lands an opaque pixel: the row is copied
    };
    std::vector<Row> rows;
    std::vector<uint32_t> px;
    uint64_t used = 0;
    // All of the above that tells one draw from another, mixed: most entries differ in it.
    uint64_t key = 0;
};

// The key of a draw: the picture and its version, the target's size and the bits of both transforms.
uint64_t drawKey(const Bitmap& dst, const Bitmap& src, const Affine& m, const ColorTransform* ct) {
    uint64_t h = 0xCBF29CE484222325ull;
    const auto mix = [&h](uint64_t v) {
        h = (h ^ v) * 0x100000001B3ull;
        h ^= h >> 29;
    };
    mix(reinterpret_cast<uintptr_t>(&src));
    mix(src.stamp().id);
    mix(src.stamp().edits);
    mix(uint64_t(uint32_t(dst.width())) << 32 | uint32_t(dst.height()));
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mix(std::bit_cast<uint64_t>(v));
    if (ct) {
        for (double v : {ct->mulR, ct->mulG, ct->mulB, ct->mulA}) mix(std::bit_cast<uint64_t>(v));
        for (int v : {ct->ofsR, ct->ofsG, ct->ofsB, ct->ofsA}) mix(uint32_t(v));
    }
    return h;
}

// The colour transform as one table per channel; a transform that only adds (the dimmed and the
// fading sprites) in whole numbers, which give the same bytes.
void colorTables(const ColorTransform& ct, uint8_t (&lut)[4][256]) {
    if (ct.mulA == 1 && ct.mulR == 1 && ct.mulG == 1 && ct.mulB == 1) {
        const int ofs[4] = {ct.ofsA, ct.ofsR, ct.ofsG, ct.ofsB};
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 256; ++v)
                lut[k][v] =
                    static_cast<uint8_t>(std::clamp<long long>(static_cast<long long>(v) + ofs[k], 0, 255));
        return;
    }
    for (uint32_t v = 0; v < 256; ++v) {
        uint32_t t = ct.apply(v * 0x01010101u);
        lut[0][v] = static_cast<uint8_t>(t >> 24);
        lut[1][v] = static_cast<uint8_t>(t >> 16);
        lut[2][v] = static_cast<uint8_t>(t >> 8);
        lut[3][v] = static_cast<uint8_t>(t);
    }
}

// The bounding box of a W x H source mapped through m, cut to a dstW x dstH target; empty when the
// map is degenerate.
Box mappedBox(int dstW, int dstH, int W, int H, const Affine& m) {
    if (W <= 0 || H <= 0) return {};
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !std::isfinite(m.tx) || !std::isfinite(m.ty))
        return {};
    double xs[4] = {0, double(W), 0, double(W)}, ys[4] = {0, 0, double(H), double(H)};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int k = 0; k < 4; ++k) {
        double X = m.a * xs[k] + m.c * ys[k] + m.tx, Y = m.b * xs[k] + m.d * ys[k] + m.ty;
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    Box b;
    b.x0 = static_cast<int>(std::max(0.0, std::floor(minX)));
    b.y0 = static_cast<int>(std::max(0.0, std::floor(minY)));
    b.x1 = static_cast<int>(std::min<double>(dstW, std::ceil(maxX)));
    b.y1 = static_cast<int>(std::min<double>(dstH, std::ceil(maxY)));
    if (b.empty()) return {};
    return b;
}

// Fills e with what the draw of src through m on a dstW x dstH target visits.
void warp(Warped& e, const Bitmap& src, const Affine& m, const ColorTransform* ct) {
    e.empty = true;
    e.rows.clear();
    e.px.clear();
    const int W = src.width(), H = src.height();
    const Box box = mappedBox(e.dstW, e.dstH, W, H, m);
    if (box.empty()) return;
    const int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    const double det = m.a * m.d - m.b * m.c;
    const double ia = m.d / det, ic = -m.c / det, ib = -m.b / det, id = m.a / det;
    // The colour transform as one table per channel.
    uint8_t lut[4][256];
    if (ct) colorTables(*ct, lut);
    const int span = x1 - x0;
    // The steps k of a row for which lo <= u0 + du k < hi, widened by one for rounding; the exact test
    // stays in the loop.
    auto range = [span](double u0, double du, double lo, double hi, int& kLo, int& kHi) {
        if (du == 0) {
            if (!(u0 >= lo && u0 < hi)) kHi = kLo;
            return;
        }
        double a = (lo - u0) / du, b = (hi - u0) / du;
        if (a > b) std::swap(a, b);
        if (a > span) a = span;
        if (b < 0) b = -1;
        kLo = std::max(kLo, static_cast<int>(std::floor(std::max(a, -1.0))) - 1);
        kHi = std::min(kHi, static_cast<int>(std::ceil(std::min(b, double(span)))) + 1);
    };
    // Source positions step in 32.32 fixed point along a row.
    constexpr double ONE = 4294967296.0;
    const long long dU = std::llround(ia * ONE), dV = std::llround(ib * ONE);
    const long long limU = static_cast<long long>(W) << 32, limV = static_cast<long long>(H) << 32;
    const uint32_t* sp = src.data();
    e.x0 = x0;
    e.y0 = y0;
    e.rows.resize(static_cast<size_t>(y1 - y0));
    const auto tinted = [&](uint32_t p) {
        return ct ? (uint32_t(lut[0][p >> 24]) << 24) | (uint32_t(lut[1][(p >> 16) & 0xFF]) << 16) |
                        (uint32_t(lut[2][(p >> 8) & 0xFF]) << 8) | lut[3][p & 0xFF]
                  : p;
    };
    // Unturned: every row steps through the same source columns (the same fixed-point sums), so
    // they are worked out once, for the first row that has any.
    const bool unturned = ib == 0 && dV == 0;
    std::vector<int> cols;
    int colsLo = -1;
    long long colsU = 0;
    for (int py = y0; py < y1; ++py) {
        Warped::Row& r = e.rows[static_cast<size_t>(py - y0)];
        const double Y = py + 0.5 - m.ty;
        const double X = x0 + 0.5 - m.tx;
        const double u0 = ia * X + ic * Y, v0 = ib * X + id * Y;
        int kLo = 0, kHi = span;
        range(u0, ia, 0, W, kLo, kHi);
        range(v0, ib, 0, H, kLo, kHi);
        kLo = std::max(kLo, 0);
        kHi = std::min(kHi, span);
        r = {kLo, std::max(kLo, kHi), e.px.size(), false};
        if (kHi <= kLo) continue;
        long long U = std::llround((u0 + ia * kLo) * ONE), V = std::llround((v0 + ib * kLo) * ONE);
        const size_t at = e.px.size();
        e.px.resize(at + static_cast<size_t>(kHi - kLo), 0u);
        uint32_t* o = e.px.data() + at;
        if (unturned && (colsLo != kLo || colsU != U || static_cast<int>(cols.size()) < kHi - kLo)) {
            colsLo = kLo;
            colsU = U;
            cols.resize(static_cast<size_t>(span - kLo));
            long long u = U;
            for (size_t i = 0; i < cols.size(); ++i, u += dU)
                cols[i] = u < 0 || u >= limU ? -1 : static_cast<int>(u >> 32);
        }
        if (unturned) {
            if (V < 0 || V >= limV) continue;
            const uint32_t* srow = sp + static_cast<size_t>(V >> 32) * W;
            for (int k = 0; k < kHi - kLo; ++k)
                if (cols[static_cast<size_t>(k)] >= 0) o[k] = tinted(srow[cols[static_cast<size_t>(k)]]);
            continue;
        }
        for (int k = kLo; k < kHi; ++k, U += dU, V += dV)
            if (!(U < 0 || V < 0 || U >= limU || V >= limV))
                o[k - kLo] = tinted(sp[static_cast<size_t>(V >> 32) * W + static_cast<size_t>(U >> 32)]);
    }
    e.empty = e.px.empty();
    // Each row's opaque middle, the steps that land no pixel at its ends left out; a row opaque
    // throughout is copied. The longest run of rows with a middle, over the steps they share, is
    // where the draw covers the target.
    e.solid = {};
    const auto area = [](const Box& q) { return q.empty() ? 0LL : 1LL * (q.x1 - q.x0) * (q.y1 - q.y0); };
    Box run;
    for (size_t j = 0; j <= e.rows.size(); ++j) {
        int lo = 0, hi = 0;
        if (j < e.rows.size()) {
            Warped::Row& r = e.rows[j];
            const uint32_t* p = e.px.data() + r.at;
            lo = r.lo;
            hi = r.hi;
            while (lo < hi && p[lo - r.lo] >> 24 != 255) ++lo;
            while (hi > lo && p[hi - 1 - r.lo] >> 24 != 255) --hi;
            if (!allOpaque(p + (lo - r.lo), hi - lo)) hi = lo;
            r.opaque = hi > lo && lo == r.lo && hi == r.hi;
        }
        const Box next{x0 + std::max(lo, run.x0 - x0), run.y0, x0 + std::min(hi, run.x1 - x0),
                       y0 + static_cast<int>(j) + 1};
        if (!run.empty() && hi > lo && next.x1 > next.x0) {
            run = next;
            continue;
        }
        if (area(run) > area(e.solid)) e.solid = run;
        run = hi > lo ? Box{x0 + lo, y0 + static_cast<int>(j), x0 + hi, y0 + static_cast<int>(j) + 1} : Box{};
    }
}

const Warped& warped(const Bitmap& dst, const Bitmap& src, const Affine& m, const ColorTransform* ct) {
    thread_local std::vector<Warped> cache;
    thread_local uint64_t clock = 0;
    ++clock;
    const uint64_t key = drawKey(dst, src, m, ct);
    for (Warped& e : cache)
        if (e.key == key && e.src == &src && e.stamp == src.stamp() && e.dstW == dst.width() &&
            e.dstH == dst.height() && sameBits(e.m, m) && e.hasCt == (ct != nullptr) &&
            (!ct || sameBits(e.ct, *ct))) {
            e.used = clock;
            return e;
        }
    // The draws of a busy battle (its monsters, an effect's sprites and a crowd) are kept, so a
    // sprite whose sway stays on a step for some frames is not worked out again.
    Warped* e = &freeSlot(cache, 64);
    e->src = &src;
    e->stamp = src.stamp();
    e->m = m;
    e->hasCt = ct != nullptr;
    e->ct = ct ? *ct : ColorTransform{};
    e->dstW = dst.width();
    e->dstH = dst.height();
    e->used = clock;
    e->key = key;
    warp(*e, src, m, ct);
    return *e;
}

}  // namespace

void drawTransformed(Bitmap& dst, const Bitmap& src, const Affine& m, const ColorTransform* ct,
                     const Box* clip) {
    if (src.width() <= 0 || src.height() <= 0) return;
    if (clip && clip->empty()) return;
    if (ct && ct->isIdentity()) ct = nullptr;
    const Warped& w = warped(dst, src, m, ct);
    if (w.empty) return;
    // Rows and steps of the warp inside the clip.
    const int n = static_cast<int>(w.rows.size());
    const int j0 = clip ? std::max(0, clip->y0 - w.y0) : 0;
    const int j1 = clip ? std::min(n, clip->y1 - w.y0) : n;
    const int k0 = clip ? clip->x0 - w.x0 : 0;
    const int k1 = clip ? clip->x1 - w.x0 : dst.width();
    uint32_t* px = dst.dataIn(w.x0 + std::max(k0, 0), w.y0 + j0, w.x0 + k1, w.y0 + j1);
    for (int j = j0; j < j1; ++j) {
        const Warped::Row& r = w.rows[static_cast<size_t>(j)];
        const int lo = std::max(r.lo, k0), hi = std::min(r.hi, k1);
        if (hi <= lo) continue;
        uint32_t* d = px + (static_cast<size_t>(w.y0) + static_cast<size_t>(j)) * dst.width() + w.x0 + lo;
        const uint32_t* from = w.px.data() + r.at + (lo - r.lo);
        if (r.opaque)
            std::copy(from, from + (hi - lo), d);
        else
            overRow(d, from, hi - lo);
    }
}

Box opaqueBox(const Bitmap& dst, const Bitmap& src, const Affine& m, const ColorTransform* ct) {
    if (src.width() <= 0 || src.height() <= 0) return {};
    if (ct && ct->isIdentity()) ct = nullptr;
    const Warped& w = warped(dst, src, m, ct);
    return w.empty ? Box{} : w.solid;
}

Box transformedBox(const Bitmap& dst, const Bitmap& src, const Affine& m) {
    return mappedBox(dst.width(), dst.height(), src.width(), src.height(), m);
}

namespace {

// A mask squeezed to a narrower width: each column the weighted average of the source span it
// covers, with 16-bit fixed-point weights. The squeezed mask is kept with a copy of its source and
// used again while the source is the same.
struct Squeezed {
    const uint8_t* cov = nullptr;
    int mw = 0, mh = 0, ow = 0;
    double scaleX = 0;
    std::vector<uint8_t> from, out;
    uint64_t used = 0;
};

void squeezeMask(Squeezed& e, const uint8_t* cov) {
    const int mw = e.mw, mh = e.mh, ow = e.ow;
    struct Tap {
        int from;
        int n;
    };
    std::vector<Tap> taps(static_cast<size_t>(ow));
    std::vector<uint32_t> wts;
    const double step = 1.0 / e.scaleX;
    for (int i = 0; i < ow; ++i) {
        const double a = i * step, b = std::min<double>(mw, (i + 1) * step);
        const int s0 = static_cast<int>(a), s1 = std::min(mw, static_cast<int>(std::ceil(b)));
        taps[i] = {s0, 0};
        const double len = b - a;
        for (int k = s0; k < s1; ++k) {
            const double part = std::min<double>(k + 1, b) - std::max<double>(k, a);
            wts.push_back(len > 0 ? static_cast<uint32_t>(part / len * 65536 + 0.5) : 0);
            ++taps[i].n;
        }
    }
    e.out.assign(static_cast<size_t>(ow) * mh, 0);
    for (int j = 0; j < mh; ++j) {
        const uint8_t* c = cov + static_cast<size_t>(j) * mw;
        uint8_t* o = e.out.data() + static_cast<size_t>(j) * ow;
        const uint32_t* w = wts.data();
        for (int i = 0; i < ow; ++i) {
            const Tap& t = taps[static_cast<size_t>(i)];
            uint32_t sum = 0;
            for (int k = 0; k < t.n; ++k) sum += c[t.from + k] * w[k];
            w += t.n;
            o[i] = static_cast<uint8_t>(std::min<uint32_t>(255, (sum + 32768) >> 16));
        }
    }
}

const uint8_t* squeezed(const uint8_t* cov, int mw, int mh, int ow, double scaleX) {
    thread_local std::vector<Squeezed> cache;
    thread_local uint64_t clock = 0;
    ++clock;
    const size_t n = static_cast<size_t>(mw) * mh;
    for (Squeezed& e : cache)
        if (e.cov == cov && e.mw == mw && e.mh == mh && sameBits(e.scaleX, scaleX) &&
            std::memcmp(e.from.data(), cov, n) == 0) {
            e.used = clock;
            return e.out.data();
        }
    // The lines of a few screens.
    Squeezed* e = &freeSlot(cache, 64);
    e->cov = cov;
    e->mw = mw;
    e->mh = mh;
    e->ow = ow;
    e->scaleX = scaleX;
    e->used = clock;
    e->from.assign(cov, cov + n);
    squeezeMask(*e, cov);
    return e->out.data();
}

}  // namespace

void drawMask(Bitmap& dst, const uint8_t* cov, int mw, int mh, int dx, int dy, double scaleX, uint32_t rgb,
              const Box* clip) {
    if (!cov || mw <= 0 || mh <= 0 || !(scaleX > 0)) return;
    if (scaleX > 1) scaleX = 1;
    const bool squeeze = scaleX < 1;
    const int ow = squeeze ? std::max(1, static_cast<int>(std::ceil(mw * scaleX - 1e-9))) : mw;
    // Columns of the mask that land on the bitmap.
    const long long left = clip ? std::max(clip->x0, 0) : 0;
    const long long rgt = clip ? std::min(clip->x1, dst.width()) : dst.width();
    const long long top = clip ? std::max(clip->y0, 0) : 0;
    const long long btm = clip ? std::min(clip->y1, dst.height()) : dst.height();
    const int c0 = static_cast<int>(std::clamp<long long>(left - dx, 0, ow));
    const int c1 = static_cast<int>(std::clamp<long long>(rgt - dx, 0, ow));
    if (c1 <= c0) return;
    if (static_cast<long long>(dy) + mh <= top || dy >= btm) return;
    const uint8_t* m = squeeze ? squeezed(cov, mw, mh, ow, scaleX) : cov;
    const auto at = [](long long v) {
        return static_cast<int>(
            std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    uint32_t* px = dst.dataIn(at(static_cast<long long>(dx) + c0), at(dy),
                              at(static_cast<long long>(dx) + c1), at(static_cast<long long>(dy) + mh));
    for (int j = 0; j < mh; ++j) {
        const long long y = static_cast<long long>(dy) + j;
        if (y < top || y >= btm) continue;
        uint32_t* row = px + static_cast<size_t>(y) * dst.width() + (static_cast<long long>(dx) + c0);
        maskRow(row, m + static_cast<size_t>(j) * ow + c0, c1 - c0, rgb);
    }
}

void applyColorTransform(const Bitmap& src, Bitmap& dst, const ColorTransform& ct) {
    if (dst.width() != src.width() || dst.height() != src.height()) dst = Bitmap(src.width(), src.height());
    const size_t n = static_cast<size_t>(src.width()) * src.height();
    const uint32_t* s = src.data();
    uint32_t* d = dst.data();
    if (ct.isIdentity()) {
        std::copy(s, s + n, d);
        return;
    }
    for (size_t i = 0; i < n; ++i) d[i] = ct.apply(s[i]);
}

}  // namespace plat::gfx
