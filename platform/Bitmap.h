#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

// A software picture of 32-bit ARGB pixels (0xAARRGGBB), row by row from the top left.
// Its stamp changes whenever its pixels may have been written (a writable pointer was handed out)
// and differs between pictures, so a display can skip a picture that stayed as it was. A writer that
// says where it writes lets a display look only there for what changed.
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
        touch({x, y, x + 1, y + 1});
    }
    // The pixels, for writing anywhere.
    uint32_t* data() {
        touch({0, 0, w_, h_});
        return px_.data();
    }
    // The pixels (from the top left, as data()), for writing only inside pixels [x0, x1) x [y0, y1).
    uint32_t* dataIn(int x0, int y0, int x1, int y1) {
        touch({x0, y0, x1, y1});
        return px_.data();
    }
    const uint32_t* data() const { return px_.data(); }
    struct Stamp {
        uint64_t id;
        uint64_t edits;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const { return {id_, edits_}; }

    // Pixels [x0, x1) x [y0, y1), cut to the picture.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // Where the writes since the picture had stamp `since` may have changed it: empty when nothing
    // was written since, the whole picture when that is not known (another picture's stamp, or too
    // many looks ago). Whoever asks next is answered apart from this one.
    Box writtenSince(const Stamp& since) const {
        // Later writes go to an area of their own, so this look is not widened by them.
        sealed_ = true;
        const Box all{0, 0, w_, h_};
        if (since.id != id_ || since.edits > edits_) return all;
        if (since.edits == edits_) return {};
        if (since.edits < floor_) return all;
        Box r;
        for (int i = 0; i < logN_; ++i) {
            const Area& a = log_[i];
            if (a.upTo <= since.edits || a.box.empty()) continue;
            r = r.empty() ? a.box
                          : Box{std::min(r.x0, a.box.x0), std::min(r.y0, a.box.y0), std::max(r.x1, a.box.x1),
                                std::max(r.y1, a.box.y1)};
        }
        return r;
    }

private:
    // The area of the writes numbered (the one before's upTo, upTo].
    struct Area {
        uint64_t upTo = 0;
        Box box;
    };
    static constexpr int LOG = 4;
    void touch(Box b) {
        ++edits_;
        b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w_), std::min(b.y1, h_)};
        if (b.empty()) b = {};
        if (logN_ > 0 && !sealed_) {
            Area& a = log_[logN_ - 1];
            a.upTo = edits_;
            if (!b.empty())
                a.box = a.box.empty() ? b
                                      : Box{std::min(a.box.x0, b.x0), std::min(a.box.y0, b.y0),
                                            std::max(a.box.x1, b.x1), std::max(a.box.y1, b.y1)};
            return;
        }
        sealed_ = false;
        if (logN_ == LOG) {
            // The oldest area is forgotten: a look from before its end sees the whole picture.
            floor_ = log_[0].upTo;
            std::move(log_.begin() + 1, log_.end(), log_.begin());
            --logN_;
        }
        log_[logN_++] = Area{edits_, b};
    }
    void renew() {
        id_ = next();
        edits_ = 0;
        floor_ = 0;
        logN_ = 0;
        sealed_ = false;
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
    // Writes up to floor_ are no longer in the log.
    uint64_t floor_ = 0;
    std::array<Area, LOG> log_{};
    int logN_ = 0;
    mutable bool sealed_ = false;
};

}  // namespace plat
