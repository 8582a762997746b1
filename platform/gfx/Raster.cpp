#include "gfx/Raster.h"

#include <algorithm>
#include <cmath>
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

// Cuts a w x h rectangle at (x, y) to the bitmap; false when nothing is left.
bool cut(const Bitmap& b, int& x, int& y, int& w, int& h) {
    if (w <= 0 || h <= 0) return false;
    long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
    long long x1 = std::min<long long>(static_cast<long long>(x) + w, b.width());
    long long y1 = std::min<long long>(static_cast<long long>(y) + h, b.height());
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

void fillRect(Bitmap& dst, int x, int y, int w, int h, uint32_t rgb) {
    if (!cut(dst, x, y, w, h)) return;
    uint32_t c = 0xFF000000u | (rgb & 0xFFFFFF);
    for (int j = 0; j < h; ++j) {
        uint32_t* row = dst.data() + static_cast<size_t>(y + j) * dst.width() + x;
        std::fill(row, row + w, c);
    }
}

void fillRectBlend(Bitmap& dst, int x, int y, int w, int h, uint32_t rgb, int alpha) {
    if (alpha <= 0) return;
    if (alpha >= 255) return fillRect(dst, x, y, w, h, rgb);
    if (!cut(dst, x, y, w, h)) return;
    for (int j = 0; j < h; ++j) {
        uint32_t* row = dst.data() + static_cast<size_t>(y + j) * dst.width() + x;
        for (int i = 0; i < w; ++i) row[i] = over(row[i], rgb, static_cast<uint32_t>(alpha));
    }
}

void blendPixel(Bitmap& dst, int x, int y, uint32_t rgb, int alpha) {
    if (alpha <= 0 || !dst.contains(x, y)) return;
    uint32_t& p = dst.data()[static_cast<size_t>(y) * dst.width() + x];
    p = over(p, rgb, static_cast<uint32_t>(std::min(alpha, 255)));
}

void drawLine(Bitmap& dst, int x0, int y0, int x1, int y1, uint32_t rgb, int alpha) {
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

void drawOutline(Bitmap& dst, int x0, int y0, int x1, int y1, uint32_t rgb, int alpha) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    long long w = static_cast<long long>(x1) - x0 + 1, h = static_cast<long long>(y1) - y0 + 1;
    if (w > (1LL << 30) || h > (1LL << 30)) return;
    int iw = static_cast<int>(w), ih = static_cast<int>(h);
    fillRectBlend(dst, x0, y0, iw, 1, rgb, alpha);
    if (ih > 1) fillRectBlend(dst, x0, y1, iw, 1, rgb, alpha);
    if (ih > 2) {
        fillRectBlend(dst, x0, y0 + 1, 1, ih - 2, rgb, alpha);
        if (iw > 1) fillRectBlend(dst, x1, y0 + 1, 1, ih - 2, rgb, alpha);
    }
}

void copyBlend(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h) {
    if (!cutCopy(dst, dx, dy, src, sx, sy, w, h)) return;
    const uint32_t* sp = src.data();
    uint32_t* dp = dst.data();
    for (int j = 0; j < h; ++j) {
        const uint32_t* s = sp + static_cast<size_t>(sy + j) * src.width() + sx;
        uint32_t* d = dp + static_cast<size_t>(dy + j) * dst.width() + dx;
        // Rows of opaque pixels (most of a picture) are copied whole; the rest go by runs.
        uint32_t all = 0xFF000000u;
        for (int i = 0; i < w; ++i) all &= s[i];
        if (all == 0xFF000000u) {
            std::copy(s, s + w, d);
            continue;
        }
        for (int i = 0; i < w;) {
            const uint32_t a = s[i] >> 24;
            int e = i + 1;
            if (a == 255) {
                while (e < w && (s[e] >> 24) == 255) ++e;
                std::copy(s + i, s + e, d + i);
            } else if (a == 0) {
                while (e < w && (s[e] >> 24) == 0) ++e;
            } else {
                d[i] = overArgb(d[i], s[i]);
            }
            i = e;
        }
    }
}

void copyRaw(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h) {
    if (!cutCopy(dst, dx, dy, src, sx, sy, w, h)) return;
    for (int j = 0; j < h; ++j) {
        const uint32_t* s = src.data() + static_cast<size_t>(sy + j) * src.width() + sx;
        std::copy(s, s + w, dst.data() + static_cast<size_t>(dy + j) * dst.width() + dx);
    }
}

void drawTransformed(Bitmap& dst, const Bitmap& src, const Affine& m, const ColorTransform* ct) {
    const int W = src.width(), H = src.height();
    if (W <= 0 || H <= 0) return;
    double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return;
    if (ct && ct->isIdentity()) ct = nullptr;
    // Bounding box of the mapped source.
    double xs[4] = {0, double(W), 0, double(W)}, ys[4] = {0, 0, double(H), double(H)};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int k = 0; k < 4; ++k) {
        double X = m.a * xs[k] + m.c * ys[k] + m.tx, Y = m.b * xs[k] + m.d * ys[k] + m.ty;
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    int x0 = static_cast<int>(std::max(0.0, std::floor(minX)));
    int y0 = static_cast<int>(std::max(0.0, std::floor(minY)));
    int x1 = static_cast<int>(std::min<double>(dst.width(), std::ceil(maxX)));
    int y1 = static_cast<int>(std::min<double>(dst.height(), std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return;
    const double ia = m.d / det, ic = -m.c / det, ib = -m.b / det, id = m.a / det;
    // The colour transform as one table per channel.
    uint8_t lut[4][256];
    if (ct)
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t t = ct->apply(v * 0x01010101u);
            lut[0][v] = static_cast<uint8_t>(t >> 24);
            lut[1][v] = static_cast<uint8_t>(t >> 16);
            lut[2][v] = static_cast<uint8_t>(t >> 8);
            lut[3][v] = static_cast<uint8_t>(t);
        }
    // A small picture is put through the colour transform once, rather than each pixel it covers.
    thread_local Bitmap tinted;
    const Bitmap* from = &src;
    if (ct && static_cast<double>(W) * H < static_cast<double>(x1 - x0) * (y1 - y0)) {
        if (tinted.width() != W || tinted.height() != H) tinted = Bitmap(W, H);
        const uint32_t* s = src.data();
        uint32_t* t = tinted.data();
        for (size_t i = 0, n = size_t(W) * H; i < n; ++i) {
            const uint32_t p = s[i];
            t[i] = (uint32_t(lut[0][p >> 24]) << 24) | (uint32_t(lut[1][(p >> 16) & 0xFF]) << 16) |
                   (uint32_t(lut[2][(p >> 8) & 0xFF]) << 8) | lut[3][p & 0xFF];
        }
        from = &tinted;
        ct = nullptr;
    }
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
    const uint32_t* sp = from->data();
    for (int py = y0; py < y1; ++py) {
        const double Y = py + 0.5 - m.ty;
        const double X = x0 + 0.5 - m.tx;
        const double u0 = ia * X + ic * Y, v0 = ib * X + id * Y;
        int kLo = 0, kHi = span;
        range(u0, ia, 0, W, kLo, kHi);
        range(v0, ib, 0, H, kLo, kHi);
        kLo = std::max(kLo, 0);
        kHi = std::min(kHi, span);
        if (kHi <= kLo) continue;
        uint32_t* row = dst.data() + static_cast<size_t>(py) * dst.width() + x0;
        long long U = std::llround((u0 + ia * kLo) * ONE), V = std::llround((v0 + ib * kLo) * ONE);
        for (int k = kLo; k < kHi; ++k, U += dU, V += dV) {
            if (U < 0 || V < 0 || U >= limU || V >= limV) continue;
            uint32_t p = sp[static_cast<size_t>(V >> 32) * W + static_cast<size_t>(U >> 32)];
            if (ct)
                p = (uint32_t(lut[0][p >> 24]) << 24) | (uint32_t(lut[1][(p >> 16) & 0xFF]) << 16) |
                    (uint32_t(lut[2][(p >> 8) & 0xFF]) << 8) | lut[3][p & 0xFF];
            const uint32_t a = p >> 24;
            if (a == 255)
                row[k] = p;
            else if (a)
                row[k] = overArgb(row[k], p);
        }
    }
}

void drawMask(Bitmap& dst, const uint8_t* cov, int mw, int mh, int dx, int dy, double scaleX, uint32_t rgb) {
    if (!cov || mw <= 0 || mh <= 0 || !(scaleX > 0)) return;
    if (scaleX > 1) scaleX = 1;
    const bool squeeze = scaleX < 1;
    const int ow = squeeze ? std::max(1, static_cast<int>(std::ceil(mw * scaleX - 1e-9))) : mw;
    // Columns of the mask that land on the bitmap.
    const int c0 = static_cast<int>(std::clamp<long long>(-static_cast<long long>(dx), 0, ow));
    const int c1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(dst.width()) - dx, 0, ow));
    if (c1 <= c0) return;
    // Squeezed: each column averages the source span it covers, with 16-bit fixed-point weights.
    struct Tap {
        int from;
        int n;
    };
    std::vector<Tap> taps;
    std::vector<uint32_t> wts;
    if (squeeze) {
        const double step = 1.0 / scaleX;
        taps.resize(static_cast<size_t>(ow));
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
    }
    std::vector<size_t> wOfs(taps.size());
    for (size_t i = 1; i < taps.size(); ++i) wOfs[i] = wOfs[i - 1] + static_cast<size_t>(taps[i - 1].n);
    for (int j = 0; j < mh; ++j) {
        const long long y = static_cast<long long>(dy) + j;
        if (y < 0 || y >= dst.height()) continue;
        const uint8_t* c = cov + static_cast<size_t>(j) * mw;
        uint32_t* row = dst.data() + static_cast<size_t>(y) * dst.width();
        for (int i = c0; i < c1; ++i) {
            uint32_t v;
            if (!squeeze) {
                v = c[i];
            } else {
                const Tap& t = taps[static_cast<size_t>(i)];
                const uint32_t* w = wts.data() + wOfs[static_cast<size_t>(i)];
                uint32_t sum = 0;
                for (int k = 0; k < t.n; ++k) sum += c[t.from + k] * w[k];
                v = std::min<uint32_t>(255, (sum + 32768) >> 16);
            }
            if (v) row[dx + i] = over(row[dx + i], rgb, v);
        }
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
