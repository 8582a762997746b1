#include "Container.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

void Container::paint(Bitmap& out, const Affine& m, double opacity) const {
    if (hasFill_) drawRect(out, m, w_, h_, fill_, opacity);
    if (bitmap_) drawBitmap(out, m, *bitmap_, opacity);
}

namespace {

void renderNode(const Container& c, const Affine& parent, double parentAlpha, Bitmap& out) {
    if (!c.visible) return;
    Affine m = parent * c.localMatrix();
    double a = parentAlpha * std::clamp(c.alpha, 0.0, 1.0);
    if (a <= 0) return;
    c.paint(out, m, a);
    for (const Container* k : c.children()) renderNode(*k, m, a, out);
}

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
    if (w <= 0 || h <= 0 || !m.invert(inv)) return;
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(w, 0, xs[1], ys[1]);
    m.apply(0, h, xs[2], ys[2]);
    m.apply(w, h, xs[3], ys[3]);
    int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
    int x1 = std::min(out.width(), static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
    int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
    int y1 = std::min(out.height(), static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            double lx, ly;
            inv.apply(dx + 0.5, dy + 0.5, lx, ly);
            if (lx < 0 || ly < 0 || lx >= w || ly >= h) continue;
            f(dx, dy, static_cast<int>(lx), static_cast<int>(ly));
        }
    }
}

}  // namespace

void drawRect(Bitmap& out, const Affine& m, int w, int h, uint32_t argb, double opacity) {
    uint32_t* px = out.data();
    int ow = out.width();
    if (m.b == 0 && m.c == 0) {
        // Axis-aligned: the pixels whose centres fall inside, row by row.
        double xa = m.tx, xb = m.tx + m.a * w, ya = m.ty, yb = m.ty + m.d * h;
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

void drawBitmap(Bitmap& out, const Affine& m, const Bitmap& src, double opacity) {
    uint32_t* px = out.data();
    int ow = out.width();
    const uint32_t* sp = src.data();
    int sw = src.width();
    // Unscaled, unrotated and whole-pixel placed (the game screen): straight row copies.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
        m.ty == std::floor(m.ty)) {
        int ox = static_cast<int>(m.tx), oy = static_cast<int>(m.ty);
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
    forEachPixel(out, m, src.width(), src.height(), [&](int dx, int dy, int lx, int ly) {
        uint32_t& d = px[size_t(dy) * ow + dx];
        d = blend(d, sp[size_t(ly) * sw + lx], opacity);
    });
}

void renderTree(const Container& root, Bitmap& out) {
    renderNode(root, Affine{}, 1.0, out);
}

}  // namespace plat
