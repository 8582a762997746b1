#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

// A software picture of 32-bit ARGB pixels (0xAARRGGBB), row by row from the top left.
// Its stamp changes whenever its pixels may have been written (a writable pointer was handed out)
// and differs between pictures, so a display can skip a picture that stayed as it was.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int w, int h, uint32_t fill = 0)
        : w_(w > 0 ? w : 0), h_(h > 0 ? h : 0), px_(size_t(w_) * h_, fill) {}
    Bitmap(const Bitmap& o) : w_(o.w_), h_(o.h_), px_(o.px_) {}
    Bitmap(Bitmap&& o) noexcept : w_(o.w_), h_(o.h_), px_(std::move(o.px_)) { o.clear(); }
    Bitmap& operator=(const Bitmap& o) {
        if (this == &o) return *this;
        w_ = o.w_;
        h_ = o.h_;
        px_ = o.px_;
        renew();
        return *this;
    }
    Bitmap& operator=(Bitmap&& o) noexcept {
        if (this == &o) return *this;
        w_ = o.w_;
        h_ = o.h_;
        px_ = std::move(o.px_);
        renew();
        o.clear();
        return *this;
    }

    int width() const { return w_; }
    int height() const { return h_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    uint32_t getPixel(int x, int y) const { return contains(x, y) ? px_[size_t(y) * w_ + x] : 0; }
    void setPixel(int x, int y, uint32_t c) {
        if (contains(x, y)) px_[size_t(y) * w_ + x] = c;
        touch();
    }
    uint32_t* data() {
        touch();
        return px_.data();
    }
    const uint32_t* data() const { return px_.data(); }
    struct Stamp {
        uint64_t id;
        uint64_t edits;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const { return {id_, edits_}; }

private:
    void touch() { ++edits_; }
    void renew() {
        id_ = next();
        edits_ = 0;
    }
    void clear() {
        w_ = h_ = 0;
        px_.clear();
        renew();
    }
    static uint64_t next() { return counter().fetch_add(1, std::memory_order_relaxed) + 1; }
    static std::atomic<uint64_t>& counter() {
        static std::atomic<uint64_t> c{0};
        return c;
    }
    int w_ = 0;
    int h_ = 0;
    std::vector<uint32_t> px_;
    uint64_t id_ = next();
    uint64_t edits_ = 0;
};

}  // namespace plat
