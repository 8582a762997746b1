#include "Container.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "gfx/Raster.h"

namespace plat {

Affine Affine::operator*(const Affine& r) const {
    Affine o;
    o.a = a * r.a + c * r.b;
    o.b = b * r.a + d * r.b;
    o.c = a * r.c + c * r.d;
    o.d = b * r.c + d * r.d;
    o.tx = a * r.tx + c * r.ty + tx;
    o.ty = b * r.tx + d * r.ty + ty;
    return o;
}

bool Affine::invert(Affine& out) const {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Container::~Container() {
    if (parent_) parent_->removeChild(this);
    for (Container* c : children_) c->parent_ = nullptr;
}

void Container::addChild(Container* c) {
    if (!c || c == this) return;
    // A container cannot become a child of its own descendant.
    for (Container* p = this; p; p = p->parent_)
        if (p == c) return;
    if (c->parent_) c->parent_->removeChild(c);
    c->parent_ = this;
    children_.push_back(c);
}

void Container::removeChild(Container* c) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it == children_.end()) return;
    root()->subtreeLeaving(c);
    children_.erase(it);
    c->parent_ = nullptr;
}

bool Container::contains(const Container* c) const {
    for (; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

Container* Container::getChildByName(const std::string& n) const {
    for (Container* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

Container* Container::findByName(const std::string& n) {
    if (name_ == n) return this;
    for (Container* c : children_)
        if (Container* f = c->findByName(n)) return f;
    return nullptr;
}

Container* Container::root() {
    Container* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

void Container::setRect(int w, int h, uint32_t argb) {
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    fill_ = argb;
    hasFill_ = true;
}

int Container::contentWidth() const {
    return std::max(w_, bitmap_ ? bitmap_->width() : 0);
}

int Container::contentHeight() const {
    return std::max(h_, bitmap_ ? bitmap_->height() : 0);
}

Affine Container::localMatrix() const {
    double r = rotation * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // Quarter turns are exact, so a turned picture keeps whole-pixel rows and columns.
    if (std::isfinite(rotation) && std::fmod(rotation, 90) == 0) {
        static constexpr double COS[4] = {1, 0, -1, 0}, SIN[4] = {0, 1, 0, -1};
        long long q = static_cast<long long>(std::fmod(rotation / 90, 4));
        if (q < 0) q += 4;
        cs = COS[q];
        sn = SIN[q];
    }
    Affine m;
    m.a = cs * scaleX;
    m.b = sn * scaleX;
    m.c = -sn * scaleY;
    m.d = cs * scaleY;
    m.tx = x;
    m.ty = y;
    return m;
}

Affine Container::globalMatrix() const {
    Affine m = localMatrix();
    for (const Container* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Container* Container::hitTest(double sx, double sy) {
    if (!visible || !hitEnabled) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (Container* h = (*it)->hitTest(sx, sy)) return h;
    int w = contentWidth(), h = contentHeight();
    if (w <= 0 || h <= 0) return nullptr;
    Affine inv;
    if (!globalMatrix().invert(inv)) return nullptr;
    double lx, ly;
    inv.apply(sx, sy, lx, ly);
    return lx >= 0 && ly >= 0 && lx < w && ly < h ? this : nullptr;
}

int Container::addTouchListener(TouchListener f) {
    int id = nextListener_++;
    touchListeners_.push_back(TouchEntry{id, std::move(f)});
    return id;
}

int Container::addKeyListener(KeyListener f) {
    int id = nextListener_++;
    keyListeners_.push_back(KeyEntry{id, std::move(f)});
    return id;
}

void Container::removeListener(int id) {
    std::erase_if(touchListeners_, [id](const TouchEntry& e) { return e.id == id; });
    std::erase_if(keyListeners_, [id](const KeyEntry& e) { return e.id == id; });
}

void Container::fireTouch(const TouchEvent& e) {
    auto copy = touchListeners_;  // a listener may remove listeners
    for (auto& l : copy) l.f(e);
}

void Container::fireKey(KeyEvent& e) {
    auto copy = keyListeners_;
    for (auto& l : copy) l.f(e);
}

namespace {

// A fill whose first child is an unscaled picture covering it (the game screen on the view's
// black) is laid in the same pass as that picture, and only under its rows that are not wholly
// opaque.
struct Underlay {
    const Bitmap* src = nullptr;
    int w = 0, h = 0;
    uint32_t fill = 0;
    Affine m;
};
thread_local Underlay underlay;
thread_local bool fillLeft = false;

// The output rectangle a render may write, [x0, x1) x [y0, y1); everything when off.
struct OutClip {
    bool on = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
thread_local OutClip outClip;

// Cuts the pixel rows [y0, y1) and columns [x0, x1) to the render's clip; false when none is left.
bool clipped(int& x0, int& y0, int& x1, int& y1) {
    if (outClip.on) {
        x0 = std::max(x0, outClip.x0);
        y0 = std::max(y0, outClip.y0);
        x1 = std::min(x1, outClip.x1);
        y1 = std::min(y1, outClip.y1);
    }
    return x0 < x1 && y0 < y1;
}

bool fillDeferred(const Container& c, double opacity) {
    if (!c.hasFill() || c.bitmap() || opacity < 1 || c.children().empty()) return false;
    const Container& k = *c.children().front();
    const Bitmap* b = k.bitmap();
    return k.visible && k.alpha >= 1 && !k.hasFill() && k.x == 0 && k.y == 0 && k.scaleX == 1 &&
           k.scaleY == 1 && k.rotation == 0 && k.colorTransform.isIdentity() && b &&
           b->width() >= c.rectWidth() && b->height() >= c.rectHeight();
}

}  // namespace

void Container::paint(Bitmap& out, const Affine& m, double opacity) const {
    if (hasFill_ && !fillLeft) drawRect(out, m, w_, h_, fill_, opacity);
    if (bitmap_) drawBitmap(out, m, *bitmap_, opacity);
}

namespace {

// Source-over weights of one draw: w[a] is a / 255 x opacity in units of 1/65536.
struct Weights {
    uint32_t w[256];
    explicit Weights(double opacity) {
        for (int a = 0; a < 256; ++a) {
            double sa = a / 255.0 * opacity;
            w[a] = sa >= 1 ? 65536u : sa > 0 ? static_cast<uint32_t>(std::lround(sa * 65536)) : 0u;
        }
    }
};

// The weights of the last opacity drawn with, and of full opacity, kept: most draws use one of them.
const Weights& weightsOf(double opacity) {
    static const Weights full(1);
    if (opacity == 1) return full;
    thread_local double lastOpacity = 1;
    thread_local Weights last(1);
    if (std::memcmp(&lastOpacity, &opacity, sizeof opacity) != 0) {
        last = Weights(opacity);
        lastOpacity = opacity;
    }
    return last;
}

// Non-premultiplied source over dst with weight w (1/65536), each channel rounded.
inline uint32_t blendW(uint32_t dst, uint32_t src, uint32_t w) {
    if (w >= 65536) return src | 0xFF000000u;
    if (w == 0) return dst;
    const uint32_t nw = 65536 - w;
    auto mix = [&](int shift) {
        return ((((src >> shift) & 0xFF) * w + ((dst >> shift) & 0xFF) * nw + 32768) >> 16) << shift;
    };
    const uint32_t outA = (255 * w + (dst >> 24) * nw + 32768) >> 16;
    return (outA << 24) | mix(16) | mix(8) | mix(0);
}

// The pixel rows [y0, y1) and columns [x0, x1) of out that the mapped w x h rectangle can touch.
bool boundsIn(int outW, int outH, const Affine& m, int w, int h, int& x0, int& y0, int& x1, int& y1) {
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(w, 0, xs[1], ys[1]);
    m.apply(0, h, xs[2], ys[2]);
    m.apply(w, h, xs[3], ys[3]);
    const double lx = std::max(-1.0, *std::min_element(xs, xs + 4));
    const double hx = std::min(outW + 1.0, *std::max_element(xs, xs + 4));
    const double ly = std::max(-1.0, *std::min_element(ys, ys + 4));
    const double hy = std::min(outH + 1.0, *std::max_element(ys, ys + 4));
    if (!(lx < hx) || !(ly < hy)) return false;  // also NaN
    x0 = std::max(0, static_cast<int>(std::floor(lx)));
    x1 = std::min(outW, static_cast<int>(std::ceil(hx)));
    y0 = std::max(0, static_cast<int>(std::floor(ly)));
    y1 = std::min(outH, static_cast<int>(std::ceil(hy)));
    return x0 < x1 && y0 < y1;
}

// Calls f(dx, dy, lx, ly) for every output pixel whose centre maps into the local w x h rectangle.
template <class F>
void forEachPixel(Bitmap& out, const Affine& m, int w, int h, F f) {
    Affine inv;
    int x0, y0, x1, y1;
    if (w <= 0 || h <= 0 || !m.invert(inv) || !boundsIn(out.width(), out.height(), m, w, h, x0, y0, x1, y1) ||
        !clipped(x0, y0, x1, y1))
        return;
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            double lx, ly;
            inv.apply(dx + 0.5, dy + 0.5, lx, ly);
            if (lx < 0 || ly < 0 || lx >= w || ly >= h) continue;
            f(dx, dy, static_cast<int>(lx), static_cast<int>(ly));
        }
    }
}

// Source pixel (or -1) of each output column or row of an unrotated draw: the same arithmetic as
// the general path, worked out once per column and row instead of once per pixel.
void axisTable(const Affine& inv, bool columns, int from, int to, int limit, std::vector<int>& out) {
    out.resize(static_cast<size_t>(to - from));
    for (int i = from; i < to; ++i) {
        double lx, ly;
        if (columns)
            inv.apply(i + 0.5, 0.5, lx, ly);
        else
            inv.apply(0.5, i + 0.5, lx, ly);
        const double v = columns ? lx : ly;
        out[static_cast<size_t>(i - from)] = v < 0 || v >= limit ? -1 : static_cast<int>(v);
    }
}

inline void putPixel(uint32_t& d, uint32_t s, bool opaque, const Weights& wt) {
    const uint32_t a = s >> 24;
    d = a == 255 && opaque ? s : blendW(d, s, wt.w[a]);
}

// One row of n source pixels, not all opaque, onto d: opaque runs copied (when the draw is
// opaque), clear runs skipped and the rest blended.
void putMixed(uint32_t* d, const uint32_t* s, int n, bool opaque, const Weights& wt) {
    for (int i = 0; i < n;) {
        if (opaque && (s[i] >> 24) == 0xFF) {
            int e = i + 1;
            while (e < n && (s[e] >> 24) == 0xFF) ++e;
            std::copy(s + i, s + e, d + i);
            i = e;
        } else if ((s[i] >> 24) == 0) {
            while (i < n && (s[i] >> 24) == 0) ++i;  // clear: nothing to draw
        } else {
            d[i] = blendW(d[i], s[i], wt.w[s[i] >> 24]);
            ++i;
        }
    }
}

// One row of n source pixels onto d: copied whole when every pixel is opaque.
void putRow(uint32_t* d, const uint32_t* s, int n, bool opaque, const Weights& wt) {
    if (opaque && gfx::allOpaque(s, n))
        std::copy(s, s + n, d);
    else
        putMixed(d, s, n, opaque, wt);
}

// Colour transform as one table per channel.
struct ColorTable {
    uint8_t t[4][256];
    explicit ColorTable(const gfx::ColorTransform& ct) {
        for (uint32_t v = 0; v < 256; ++v) {
            const uint32_t p = ct.apply(v * 0x01010101u);
            for (int k = 0; k < 4; ++k) t[k][v] = static_cast<uint8_t>(p >> (24 - 8 * k));
        }
    }
    uint32_t operator()(uint32_t p) const {
        return uint32_t(t[0][p >> 24]) << 24 | uint32_t(t[1][(p >> 16) & 0xFF]) << 16 |
               uint32_t(t[2][(p >> 8) & 0xFF]) << 8 | t[3][p & 0xFF];
    }
};

void renderNode(const Container& c, const Affine& m, double a, Bitmap& out);

void renderChildren(const Container& c, const Affine& m, double a, Bitmap& out) {
    const bool defer = fillDeferred(c, a);
    fillLeft = defer;
    c.paint(out, m, a);
    fillLeft = false;
    if (defer)
        underlay = Underlay{c.children().front()->bitmap(), c.rectWidth(), c.rectHeight(), c.fill(), m};
    for (const Container* k : c.children()) {
        if (k->visible) {
            const double ka = a * std::clamp(k->alpha, 0.0, 1.0);
            if (ka > 0) renderNode(*k, m * k->localMatrix(), ka, out);
        }
        underlay = Underlay{};
    }
}

// A container with a colour transform is drawn as a group on a clear layer, which then goes
// through the transform onto the picture.
void renderNode(const Container& c, const Affine& m, double a, Bitmap& out) {
    if (c.colorTransform.isIdentity()) return renderChildren(c, m, a, out);
    thread_local std::vector<Bitmap> layers;
    thread_local size_t depth = 0;
    if (layers.size() <= depth) layers.resize(depth + 1);
    Bitmap layer = std::move(layers[depth]);
    if (layer.width() != out.width() || layer.height() != out.height())
        layer = Bitmap(out.width(), out.height(), 0);
    else
        std::fill(layer.data(), layer.data() + size_t(layer.width()) * layer.height(), 0u);
    ++depth;
    try {
        renderChildren(c, m, a, layer);
    } catch (...) {
        --depth;
        throw;
    }
    --depth;
    const ColorTable ct(c.colorTransform);
    const Weights& wt = weightsOf(1);
    int x0 = 0, y0 = 0, x1 = out.width(), y1 = out.height();
    if (clipped(x0, y0, x1, y1)) {
        const uint32_t* s = layer.data();
        uint32_t* d = out.data();
        for (int y = y0; y < y1; ++y)
            for (size_t i = size_t(y) * out.width() + x0, e = size_t(y) * out.width() + x1; i < e; ++i)
                if (s[i] >> 24) putPixel(d[i], ct(s[i]), true, wt);
    }
    layers[depth] = std::move(layer);
}

}  // namespace

void drawRect(Bitmap& out, const Affine& m, int w, int h, uint32_t argb, double opacity) {
    if (w <= 0 || h <= 0 || !(opacity > 0)) return;
    uint32_t* px = out.data();
    const int ow = out.width();
    const Weights& wt = weightsOf(opacity);
    const uint32_t wa = wt.w[argb >> 24];
    const bool opaque = (argb >> 24) == 0xFF && opacity >= 1;
    if (!opaque && wa == 0) return;
    if (m.b == 0 && m.c == 0) {
        // Axis-aligned: the pixels whose centres fall inside, row by row.
        double xa = m.tx, xb = m.tx + m.a * w, ya = m.ty, yb = m.ty + m.d * h;
        double lx = std::clamp(std::ceil(std::min(xa, xb) - 0.5), 0.0, double(ow));
        double hx = std::clamp(std::ceil(std::max(xa, xb) - 0.5), 0.0, double(ow));
        double ly = std::clamp(std::ceil(std::min(ya, yb) - 0.5), 0.0, double(out.height()));
        double hy = std::clamp(std::ceil(std::max(ya, yb) - 0.5), 0.0, double(out.height()));
        if (!(lx < hx) || !(ly < hy)) return;
        int x0 = static_cast<int>(lx), x1 = static_cast<int>(hx);
        int y0 = static_cast<int>(ly), y1 = static_cast<int>(hy);
        if (!clipped(x0, y0, x1, y1)) return;
        for (int dy = y0; dy < y1; ++dy) {
            uint32_t* d = px + size_t(dy) * ow;
            if (opaque)
                std::fill(d + x0, d + x1, argb);
            else
                for (int dx = x0; dx < x1; ++dx) d[dx] = blendW(d[dx], argb, wa);
        }
        return;
    }
    forEachPixel(out, m, w, h, [&](int dx, int dy, int, int) {
        uint32_t& d = px[size_t(dy) * ow + dx];
        d = opaque ? argb : blendW(d, argb, wa);
    });
}

namespace {

// A picture resampled to where a transform puts it on the output: the source pixel for every output
// pixel of its bounds, clear where no source pixel lands. A picture drawn again in the same place
// (the pad, every frame) is taken from here instead of being sampled again.
struct Sampled {
    const Bitmap* src = nullptr;
    Bitmap::Stamp stamp{};
    Affine m;
    int outW = 0, outH = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<uint32_t> pixels;
    uint64_t used = 0;
    // The opaque and the see-through runs of each row (clear pixels left out), worked out when the
    // picture is drawn a second time.
    struct Run {
        int at, n;
        bool solid;
    };
    std::vector<Run> runs;
    std::vector<size_t> rowRuns;  // the first run of each row, and the end
};

void findRuns(Sampled& e) {
    const int n = e.x1 - e.x0, rows = e.y1 - e.y0;
    e.runs.clear();
    e.rowRuns.assign(static_cast<size_t>(rows) + 1, 0);
    for (int j = 0; j < rows; ++j) {
        e.rowRuns[size_t(j)] = e.runs.size();
        const uint32_t* s = e.pixels.data() + size_t(j) * n;
        for (int i = 0; i < n;) {
            const uint32_t a = s[i] >> 24;
            int k = i + 1;
            if (a == 0) {
                while (k < n && (s[k] >> 24) == 0) ++k;
            } else if (a == 0xFF) {
                while (k < n && (s[k] >> 24) == 0xFF) ++k;
                e.runs.push_back({i, k - i, true});
            } else {
                while (k < n && (s[k] >> 24) != 0 && (s[k] >> 24) != 0xFF) ++k;
                e.runs.push_back({i, k - i, false});
            }
            i = k;
        }
    }
    e.rowRuns[size_t(rows)] = e.runs.size();
}

bool sameAffine(const Affine& p, const Affine& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

void resample(Sampled& e, const Bitmap& src, const Affine& m, const Affine& inv) {
    const int sw = src.width(), sh = src.height();
    const int x0 = e.x0, y0 = e.y0, n = e.x1 - e.x0;
    const uint32_t* sp = src.data();
    e.pixels.assign(size_t(n) * (e.y1 - e.y0), 0u);
    uint32_t* outp = e.pixels.data();
    if (m.b == 0 && m.c == 0) {
        // Scaled but not turned: source columns and rows from two tables, whole scales in whole-pixel
        // steps.
        std::vector<int> cols, rows;
        axisTable(inv, true, x0, e.x1, sw, cols);
        axisTable(inv, false, y0, e.y1, sh, rows);
        for (int dy = y0; dy < e.y1; ++dy) {
            const int ly = rows[size_t(dy - y0)];
            if (ly < 0) continue;
            const uint32_t* srow = sp + size_t(ly) * sw;
            uint32_t* o = outp + size_t(dy - y0) * n;
            for (int i = 0; i < n; ++i)
                if (cols[size_t(i)] >= 0) o[i] = srow[cols[size_t(i)]];
        }
        return;
    }
    if (m.a == 0 && m.d == 0) {
        // A quarter turn: each output row reads one source column, each output column one source row.
        std::vector<int> srcRow(static_cast<size_t>(n)), srcCol(static_cast<size_t>(e.y1 - y0));
        for (int dx = x0; dx < e.x1; ++dx) {
            double lx, ly;
            inv.apply(dx + 0.5, 0.5, lx, ly);
            srcRow[size_t(dx - x0)] = ly < 0 || ly >= sh ? -1 : static_cast<int>(ly);
        }
        for (int dy = y0; dy < e.y1; ++dy) {
            double lx, ly;
            inv.apply(0.5, dy + 0.5, lx, ly);
            srcCol[size_t(dy - y0)] = lx < 0 || lx >= sw ? -1 : static_cast<int>(lx);
        }
        for (int dy = y0; dy < e.y1; ++dy) {
            const int lx = srcCol[size_t(dy - y0)];
            if (lx < 0) continue;
            uint32_t* o = outp + size_t(dy - y0) * n;
            for (int i = 0; i < n; ++i)
                if (srcRow[size_t(i)] >= 0) o[i] = sp[size_t(srcRow[size_t(i)]) * sw + lx];
        }
        return;
    }
    for (int dy = y0; dy < e.y1; ++dy) {
        uint32_t* o = outp + size_t(dy - y0) * n;
        for (int dx = x0; dx < e.x1; ++dx) {
            double lx, ly;
            inv.apply(dx + 0.5, dy + 0.5, lx, ly);
            if (lx < 0 || ly < 0 || lx >= sw || ly >= sh) continue;
            o[dx - x0] = sp[size_t(static_cast<int>(ly)) * sw + static_cast<int>(lx)];
        }
    }
}

const Sampled* sampled(const Bitmap& src, const Affine& m, int outW, int outH, int& x0, int& y0, int& x1,
                       int& y1) {
    thread_local std::vector<Sampled> cache;
    thread_local uint64_t clock = 0;
    ++clock;
    for (Sampled& e : cache)
        if (e.src == &src && e.stamp == src.stamp() && e.outW == outW && e.outH == outH &&
            sameAffine(e.m, m)) {
            e.used = clock;
            if (e.rowRuns.empty()) findRuns(e);
            x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
            return &e;
        }
    Affine inv;
    if (!m.invert(inv)) return nullptr;
    Sampled fresh;
    fresh.outW = outW;
    fresh.outH = outH;
    if (!boundsIn(outW, outH, m, src.width(), src.height(), fresh.x0, fresh.y0, fresh.x1, fresh.y1))
        return nullptr;
    fresh.src = &src;
    fresh.stamp = src.stamp();
    fresh.m = m;
    fresh.used = clock;
    resample(fresh, src, m, inv);
    x0 = fresh.x0, y0 = fresh.y0, x1 = fresh.x1, y1 = fresh.y1;
    // A handful of places is kept: the pad's buttons and a few more.
    constexpr size_t KEEP = 24;
    if (cache.size() < KEEP) {
        cache.push_back(std::move(fresh));
        return &cache.back();
    }
    Sampled* old = &cache.front();
    for (Sampled& e : cache)
        if (e.used < old->used) old = &e;
    *old = std::move(fresh);
    return old;
}

}  // namespace

void drawBitmap(Bitmap& out, const Affine& m, const Bitmap& src, double opacity) {
    const int sw = src.width(), sh = src.height();
    if (sw <= 0 || sh <= 0 || !(opacity > 0)) return;
    uint32_t* px = out.data();
    const int ow = out.width();
    const uint32_t* sp = src.data();
    const bool opaque = opacity >= 1;
    const Weights& wt = weightsOf(opacity);
    Underlay lay = std::exchange(underlay, Underlay{});
    if (lay.src != &src) lay.src = nullptr;
    // Unscaled, unrotated and whole-pixel placed (the game screen): opaque runs are copied as rows.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
        m.ty == std::floor(m.ty) && std::fabs(m.tx) < (1 << 30) && std::fabs(m.ty) < (1 << 30)) {
        const long long ox = static_cast<long long>(m.tx), oy = static_cast<long long>(m.ty);
        int x0 = static_cast<int>(std::max<long long>(0, ox));
        int x1 = static_cast<int>(std::min<long long>(ow, ox + sw));
        int y0 = static_cast<int>(std::max<long long>(0, oy));
        int y1 = static_cast<int>(std::min<long long>(out.height(), oy + sh));
        if (!clipped(x0, y0, x1, y1)) return;
        // The fill laid under this picture: its columns on this output, and its rows.
        const int fx0 = x0, fx1 = static_cast<int>(std::min<long long>(outClip.on ? outClip.x1 : ow,
                                                                       std::min<long long>(ow, ox + lay.w)));
        const long long fy1 = oy + lay.h;
        const uint32_t fillW = weightsOf(1).w[lay.fill >> 24];
        for (int dy = y0; dy < y1; ++dy) {
            uint32_t* d = px + size_t(dy) * ow;
            const uint32_t* s = sp + size_t(dy - oy) * sw + (x0 - ox);
            if (gfx::allOpaque(s, x1 - x0)) {
                // Nothing of the fill under an opaque row would show.
                if (opaque) {
                    std::copy(s, s + (x1 - x0), d + x0);
                    continue;
                }
            } else if (lay.src && dy < fy1 && fx1 > fx0) {
                if ((lay.fill >> 24) == 0xFF)
                    std::fill(d + fx0, d + fx1, lay.fill);
                else
                    for (int dx = fx0; dx < fx1; ++dx) d[dx] = blendW(d[dx], lay.fill, fillW);
            }
            putMixed(d + x0, s, x1 - x0, opaque, wt);
        }
        return;
    }
    if (lay.src) drawRect(out, lay.m, lay.w, lay.h, lay.fill, 1);
    int x0, y0, x1, y1;
    const Sampled* p = sampled(src, m, out.width(), out.height(), x0, y0, x1, y1);
    if (!p) return;
    const int n = x1 - x0;
    // The part of the resampled picture inside the clip: its rows, and its columns from lo to hi.
    int cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
    if (!clipped(cx0, cy0, cx1, cy1)) return;
    const int lo = cx0 - x0, hi = cx1 - x0;
    if (p->rowRuns.empty()) {
        for (int dy = cy0; dy < cy1; ++dy)
            putRow(px + size_t(dy) * ow + cx0, p->pixels.data() + size_t(dy - y0) * n + lo, hi - lo, opaque,
                   wt);
        return;
    }
    for (int dy = cy0; dy < cy1; ++dy) {
        uint32_t* d = px + size_t(dy) * ow + x0;
        const uint32_t* s = p->pixels.data() + size_t(dy - y0) * n;
        const size_t r1 = p->rowRuns[size_t(dy - y0) + 1];
        for (size_t r = p->rowRuns[size_t(dy - y0)]; r < r1; ++r) {
            const Sampled::Run& run = p->runs[r];
            const int a = std::max(run.at, lo), b = std::min(run.at + run.n, hi);
            if (a >= b) continue;
            if (run.solid && opaque)
                std::copy(s + a, s + b, d + a);
            else
                for (int i = a; i < b; ++i) d[i] = blendW(d[i], s[i], wt.w[s[i] >> 24]);
        }
    }
}

void renderTree(const Container& root, Bitmap& out) {
    if (!root.visible) return;
    const double a = std::clamp(root.alpha, 0.0, 1.0);
    if (a > 0) renderNode(root, root.localMatrix(), a, out);
}

void renderTreeIn(const Container& root, Bitmap& out, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, out.width());
    y1 = std::min(y1, out.height());
    if (x0 >= x1 || y0 >= y1) return;
    const OutClip was = outClip;
    outClip = OutClip{true, x0, y0, x1, y1};
    try {
        renderTree(root, out);
    } catch (...) {
        outClip = was;
        throw;
    }
    outClip = was;
}

void renderContent(const Container& c, Bitmap& out) {
    renderNode(c, Affine{}, 1.0, out);
}

}  // namespace plat
