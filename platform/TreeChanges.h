#pragma once
// Tells whether a display tree would draw anything different from what it drew when last asked:
// its shape and every container's placement and content, and the pixels of its bitmaps (a bitmap
// that was written but holds the same pixels counts as unchanged).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Container.h"

namespace plat {

class TreeChanges {
public:
    // True at the first call and whenever the tree has changed since the previous call.
    bool changed(const Container& root, int width, int height);
    // The next call answers true (the picture was lost, e.g. the window was uncovered).
    void invalidate() { valid_ = false; }

private:
    struct Seen {
        Bitmap::Stamp stamp;
        std::vector<uint32_t> pixels;
        bool used;
    };
    void walk(const Container& c, std::vector<uint64_t>& sig);
    bool bitmapChanged(const Bitmap& b);

    bool valid_ = false;
    std::vector<uint64_t> last_;
    std::vector<uint64_t> now_;
    std::unordered_map<const Bitmap*, Seen> bitmaps_;
    bool pixelsChanged_ = false;
};

}  // namespace plat
