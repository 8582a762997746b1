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

// Source-over of a non-premultiplied colour with alpha a onto d.
inline uint32_t over(uint32_t d, uint32_t rgb, uint32_t a) {
    if (a >= 255) return 0xFF000000u | (rgb & 0xFFFFFF);
    if (a == 0) return d;
    uint32_t na = 255 - a;
    uint32_t r = div255(((rgb >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * na);
    uint32_t g = div255(((rgb >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na);
    uint32_t b = div255((rgb & 0xFF) * a + (d & 0xFF) * na);
    uint32_t da = d >> 24;
    uint32_t oa = a + div255(da * na);
    return (oa << 24) | (r << 16) | (g << 8) | b;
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
    long long dx = std::llabs(static_cast<long long>(x1) - x0),
              dy = -std::llabs(static_cast<long long>(y1) - y0);
    int stx = x0 < x1 ? 1 : -1, sty = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    long long x = x0, y = y0;
    // Far-off end points are walked only while the line can still reach the bitmap.
    const long long lim = 4LL * (dst.width() + dst.height()) + 8;
    for (long long n = 0; n <= dx - dy && n < (1LL << 31); ++n) {
        if (x >= 0 && y >= 0 && x < dst.width() && y < dst.height())
            blendPixel(dst, static_cast<int>(x), static_cast<int>(y), rgb, alpha);
        else if ((x < -lim && stx < 0) || (x > lim && stx > 0) || (y < -lim && sty < 0) ||
                 (y > lim && sty > 0))
            break;
        if (x == x1 && y == y1) break;
        long long e2 = 2 * err;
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
    for (int j = 0; j < h; ++j) {
        const uint32_t* s = src.data() + static_cast<size_t>(sy + j) * src.width() + sx;
        uint32_t* d = dst.data() + static_cast<size_t>(dy + j) * dst.width() + dx;
        for (int i = 0; i < w; ++i) {
            uint32_t p = s[i];
            uint32_t a = p >> 24;
            if (a == 255)
                d[i] = p;
            else if (a)
                d[i] = overArgb(d[i], p);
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
    for (int py = y0; py < y1; ++py) {
        double Y = py + 0.5 - m.ty;
        double X = x0 + 0.5 - m.tx;
        double u = ia * X + ic * Y, v = ib * X + id * Y;
        uint32_t* row = dst.data() + static_cast<size_t>(py) * dst.width();
        for (int px = x0; px < x1; ++px, u += ia, v += ib) {
            if (u < 0 || v < 0 || u >= W || v >= H) continue;
            int sx = static_cast<int>(u), sy = static_cast<int>(v);
            uint32_t p = src.data()[static_cast<size_t>(sy) * W + sx];
            if (ct) p = ct->apply(p);
            uint32_t a = p >> 24;
            if (a == 255)
                row[px] = p;
            else if (a)
                row[px] = overArgb(row[px], p);
        }
    }
}

void drawMask(Bitmap& dst, const uint8_t* cov, int mw, int mh, int dx, int dy, double scaleX, uint32_t rgb) {
    if (!cov || mw <= 0 || mh <= 0 || !(scaleX > 0)) return;
    if (scaleX > 1) scaleX = 1;
    const int ow = scaleX >= 1 ? mw : std::max(1, static_cast<int>(std::ceil(mw * scaleX - 1e-9)));
    const double step = 1.0 / scaleX;
    std::vector<uint32_t> pre(scaleX >= 1 ? 0 : static_cast<size_t>(mw) + 1);
    for (int j = 0; j < mh; ++j) {
        int y = dy + j;
        if (y < 0 || y >= dst.height()) continue;
        const uint8_t* c = cov + static_cast<size_t>(j) * mw;
        uint32_t* row = dst.data() + static_cast<size_t>(y) * dst.width();
        if (scaleX >= 1) {
            for (int i = 0; i < mw; ++i) {
                long long x = static_cast<long long>(dx) + i;
                if (c[i] && x >= 0 && x < dst.width()) row[x] = over(row[x], rgb, c[i]);
            }
            continue;
        }
        pre[0] = 0;
        for (int i = 0; i < mw; ++i) pre[i + 1] = pre[i] + c[i];
        // Integral of the coverage from 0 to t source pixels.
        auto F = [&](double t) {
            if (t <= 0) return 0.0;
            if (t >= mw) return static_cast<double>(pre[mw]);
            int k = static_cast<int>(t);
            return pre[k] + (t - k) * c[k];
        };
        for (int i = 0; i < ow; ++i) {
            long long x = static_cast<long long>(dx) + i;
            if (x < 0 || x >= dst.width()) continue;
            double a = i * step, b = std::min<double>(mw, (i + 1) * step);
            if (b <= a) continue;
            int v = static_cast<int>((F(b) - F(a)) / (b - a) + 0.5);
            if (v > 0) row[x] = over(row[x], rgb, static_cast<uint32_t>(std::min(v, 255)));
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
