/*
 * Finds which part of a display tree's picture needs drawing again and redraws just that part. A
 * walk flattens shape, placement and content into a list of numbers; a difference from the
 * previous list means the whole picture. When the lists agree, each shown bitmap's pixels are
 * compared with a kept copy and the changed rectangle is mapped into the picture. Every query also
 * updates the list and the copies, so a reported change must be drawn, or invalidate() called,
 * because the next query will not repeat it.
 */
#include "TreeChanges.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

TreeChanges::Rect join(const TreeChanges::Rect& a, const TreeChanges::Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The rows and columns of the pixels in box of w-wide pictures a and b that differ, as one
// rectangle.
TreeChanges::Rect differing(const uint32_t* a, const uint32_t* b, int w, const Bitmap::Box& box) {
    // Starts inside out so that min and max settle on the first differing row; with none it stays
    // empty. Row 3 differing at columns 2 and 5 gives {2, 3, 6, 4}.
    TreeChanges::Rect r{box.x1, box.y1, 0, 0};
    const int n = box.x1 - box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        const uint32_t* p = a + size_t(y) * w;
        const uint32_t* q = b + size_t(y) * w;
        if (std::memcmp(p + box.x0, q + box.x0, size_t(n) * 4) == 0) continue;
        r.y0 = std::min(r.y0, y);
        r.y1 = y + 1;
        // No bounds needed: memcmp found a difference in this row, so both scans stop at one.
        int x = box.x0;
        while (p[x] == q[x]) ++x;
        int e = box.x1;
        while (p[e - 1] == q[e - 1]) --e;
        r.x0 = std::min(r.x0, x);
        r.x1 = std::max(r.x1, e);
    }
    return r;
}

}  // namespace

const TreeChanges::Rect& TreeChanges::bitmapDirty(const Bitmap& b) {
    auto [it, fresh] = bitmaps_.try_emplace(&b);
    Seen& s = it->second;
    if (s.used) return s.dirty;  // shown twice: compared once
    s.used = true;
    s.dirty = {};
    if (!fresh && s.stamp == b.stamp()) return s.dirty;
    // Only where it was written since can the picture differ from the copy.
    const Bitmap::Box written = fresh ? Bitmap::Box{} : b.writtenSince(s.stamp);
    // Only after writtenSince, which needs the old stamp.
    s.stamp = b.stamp();
    const size_t n = size_t(b.width()) * b.height();
    if (!fresh && s.pixels.size() == n) {
        if (written.empty()) return s.dirty;
        s.dirty = differing(s.pixels.data(), b.data(), b.width(), written);
        // The rest is the same already.
        for (int y = s.dirty.y0; y < s.dirty.y1; ++y) {
            const size_t at = size_t(y) * b.width();
            std::copy(b.data() + at + s.dirty.x0, b.data() + at + s.dirty.x1,
                      s.pixels.data() + at + s.dirty.x0);
        }
        return s.dirty;
    }
    // New, or with another pixel count: there is no copy to compare with, so all of it counts as
    // changed.
    s.dirty = {0, 0, b.width(), b.height()};
    s.pixels.assign(b.data(), b.data() + n);
    return s.dirty;
}

void TreeChanges::addDirty(const Rect& r, const Affine& m) {
    double xs[4], ys[4];
    m.apply(r.x0, r.y0, xs[0], ys[0]);
    m.apply(r.x1, r.y0, xs[1], ys[1]);
    m.apply(r.x0, r.y1, xs[2], ys[2]);
    m.apply(r.x1, r.y1, xs[3], ys[3]);
    // A pixel of the picture whose centre lands in the mapped rectangle lies within its bounds; one
    // more pixel round it for the rounding of the draw.
    const double lx = std::floor(*std::min_element(xs, xs + 4)) - 1;
    const double hx = std::ceil(*std::max_element(xs, xs + 4)) + 1;
    const double ly = std::floor(*std::min_element(ys, ys + 4)) - 1;
    const double hy = std::ceil(*std::max_element(ys, ys + 4)) + 1;
    // Clamped while still double, since converting a value outside int's range is undefined. {2,
    // 3, 6, 4} moved by (10, 20) becomes {11, 22, 17, 25} with the margin.
    Rect out{0, 0, width_, height_};
    if (lx > 0) out.x0 = lx >= width_ ? width_ : static_cast<int>(lx);
    if (ly > 0) out.y0 = ly >= height_ ? height_ : static_cast<int>(ly);
    if (hx < width_) out.x1 = hx <= 0 ? 0 : static_cast<int>(hx);
    if (hy < height_) out.y1 = hy <= 0 ? 0 : static_cast<int>(hy);
    // NaN anywhere: the whole picture.
    if (std::isnan(lx + hx + ly + hy)) out = {0, 0, width_, height_};
    dirty_ = join(dirty_, out);
}

// The child count in the list keeps different nestings apart. A hidden container adds one number
// and its subtree is skipped, so bitmaps shown nowhere else lose their copies; showing it again
// changes the list and redraws everything.
void TreeChanges::walk(const Container& c, const Affine& m, std::vector<uint64_t>& sig) {
    sig.push_back(c.visible);
    if (!c.visible) return;
    const gfx::ColorTransform& ct = c.colorTransform;
    // Compared as bits, so an unchanged NaN equals itself and does not force a redraw every frame.
    for (double v : {c.x, c.y, c.scaleX, c.scaleY, c.rotation, c.alpha, ct.mulR, ct.mulG, ct.mulB, ct.mulA})
        sig.push_back(std::bit_cast<uint64_t>(v));
    for (long long v : {(long long)c.hasFill(), (long long)c.fill(), (long long)c.rectWidth(),
                        (long long)c.rectHeight(), (long long)ct.ofsR, (long long)ct.ofsG, (long long)ct.ofsB,
                        (long long)ct.ofsA, (long long)c.children().size()})
        sig.push_back(static_cast<uint64_t>(v));
    sig.push_back(c.paintKey());
    if (c.paintKey() != 0) painter_ = true;
    // The address stands for which bitmap is shown; its pixels are compared apart.
    const Bitmap* b = c.bitmap();
    sig.push_back(reinterpret_cast<uintptr_t>(b));
    if (b) {
        sig.push_back(static_cast<uint64_t>(b->width()));
        sig.push_back(static_cast<uint64_t>(b->height()));
        const Rect& d = bitmapDirty(*b);
        if (!d.empty()) addDirty(d, m);
    }
    for (const Container* k : c.children()) walk(*k, m * k->localMatrix(), sig);
}

TreeChanges::Rect TreeChanges::changedRect(const Container& root, int width, int height) {
    now_.clear();
    now_.push_back(static_cast<uint64_t>(width));
    now_.push_back(static_cast<uint64_t>(height));
    width_ = width;
    height_ = height;
    painter_ = false;
    dirty_ = {};
    for (auto& [p, s] : bitmaps_) s.used = false;
    walk(root, root.localMatrix(), now_);
    // Copies of bitmaps no longer shown are dropped, also because the key is an address that a
    // later bitmap may reuse.
    std::erase_if(bitmaps_, [](const auto& e) { return !e.second.used; });
    const bool sameShape = valid_ && now_ == last_;
    std::swap(now_, last_);
    valid_ = true;
    const Rect all{0, 0, std::max(width, 0), std::max(height, 0)};
    // A picture of no size still gets a non-empty rectangle, so that changed() is true; compose
    // clamps it away.
    if (!sameShape) return all.empty() ? Rect{0, 0, 1, 1} : all;
    if (dirty_.empty()) return {};
    // A container that paints itself is not cut to a rectangle.
    return painter_ ? all : dirty_;
}

TreeChanges::Rect Compositor::compose(const Container& root, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (frame_.width() != width || frame_.height() != height) {
        // The new frame holds nothing of the tree yet, so the next query must report the whole
        // picture.
        frame_ = Bitmap(width, height, 0xFF000000u);
        changes_.invalidate();
    }
    TreeChanges::Rect r = changes_.changedRect(root, width, height);
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width), std::min(r.y1, height)};
    if (r.empty()) return {};
    uint32_t* px = frame_.data();
    // Cleared before drawing, or translucent content would blend onto the previous frame.
    for (int y = r.y0; y < r.y1; ++y)
        std::fill(px + size_t(y) * width + r.x0, px + size_t(y) * width + r.x1, 0xFF000000u);
    renderTreeIn(root, frame_, r.x0, r.y0, r.x1, r.y1);
    return r;
}

}  // namespace plat
