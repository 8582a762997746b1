#include "TreeChanges.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace plat {

bool TreeChanges::bitmapChanged(const Bitmap& b) {
    auto [it, fresh] = bitmaps_.try_emplace(&b);
    Seen& s = it->second;
    s.used = true;
    if (!fresh && s.stamp == b.stamp()) return false;
    s.stamp = b.stamp();
    const size_t n = size_t(b.width()) * b.height();
    if (!fresh && s.pixels.size() == n && std::memcmp(s.pixels.data(), b.data(), n * 4) == 0) return false;
    s.pixels.assign(b.data(), b.data() + n);
    return true;
}

void TreeChanges::walk(const Container& c, std::vector<uint64_t>& sig) {
    sig.push_back(c.visible);
    if (!c.visible) return;
    const gfx::ColorTransform& ct = c.colorTransform;
    for (double v : {c.x, c.y, c.scaleX, c.scaleY, c.rotation, c.alpha, ct.mulR, ct.mulG, ct.mulB, ct.mulA})
        sig.push_back(std::bit_cast<uint64_t>(v));
    for (long long v : {(long long)c.hasFill(), (long long)c.fill(), (long long)c.rectWidth(),
                        (long long)c.rectHeight(), (long long)ct.ofsR, (long long)ct.ofsG, (long long)ct.ofsB,
                        (long long)ct.ofsA, (long long)c.children().size()})
        sig.push_back(static_cast<uint64_t>(v));
    sig.push_back(c.paintKey());
    // The address stands for which bitmap is shown; its pixels are compared apart.
    const Bitmap* b = c.bitmap();
    sig.push_back(reinterpret_cast<uintptr_t>(b));
    if (b) {
        sig.push_back(static_cast<uint64_t>(b->width()));
        sig.push_back(static_cast<uint64_t>(b->height()));
        if (bitmapChanged(*b)) pixelsChanged_ = true;
    }
    for (const Container* k : c.children()) walk(*k, sig);
}

bool TreeChanges::changed(const Container& root, int width, int height) {
    now_.clear();
    now_.push_back(static_cast<uint64_t>(width));
    now_.push_back(static_cast<uint64_t>(height));
    pixelsChanged_ = false;
    for (auto& [p, s] : bitmaps_) s.used = false;
    walk(root, now_);
    std::erase_if(bitmaps_, [](const auto& e) { return !e.second.used; });
    const bool same = valid_ && !pixelsChanged_ && now_ == last_;
    std::swap(now_, last_);
    valid_ = true;
    return !same;
}

}  // namespace plat
