#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// A software picture of 32-bit ARGB pixels (0xAARRGGBB), row by row from the top left.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int w, int h, uint32_t fill = 0)
        : w_(w > 0 ? w : 0), h_(h > 0 ? h : 0), px_(size_t(w_) * h_, fill) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    uint32_t getPixel(int x, int y) const { return contains(x, y) ? px_[size_t(y) * w_ + x] : 0; }
    void setPixel(int x, int y, uint32_t c) {
        if (contains(x, y)) px_[size_t(y) * w_ + x] = c;
    }
    uint32_t* data() { return px_.data(); }
    const uint32_t* data() const { return px_.data(); }

private:
    int w_ = 0;
    int h_ = 0;
    std::vector<uint32_t> px_;
};

}  // namespace plat
