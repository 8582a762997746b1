#pragma once
// Tells whether a display tree would draw anything different from what it drew when last asked:
// its shape and every container's placement and content, and the pixels of its bitmaps (a bitmap
// that was written but holds the same pixels counts as unchanged); and where on the picture.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Container.h"

namespace plat {

class TreeChanges {
public:
    // Pixels [x0, x1) x [y0, y1) of the picture.
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const Rect&) const = default;
    };
    // True at the first call and whenever the tree has changed since the previous call.
    bool changed(const Container& root, int width, int height) {
        return !changedRect(root, width, height).empty();
    }
    // The same, as the part of the width x height picture that may now be drawn differently: empty
    // when nothing changed, the whole picture at the first call and when the shape, a placement or
    // a container that paints itself changed, else the pixels under the bitmaps' changed pixels.
    Rect changedRect(const Container& root, int width, int height);
    // The next call answers true (the picture was lost, e.g. the window was uncovered).
    void invalidate() { valid_ = false; }

private:
    struct Seen {
        Bitmap::Stamp stamp;
        std::vector<uint32_t> pixels;
        bool used;
        // The bitmap's pixels that changed in this walk, in its own coordinates.
        Rect dirty;
    };
    void walk(const Container& c, const Affine& m, std::vector<uint64_t>& sig);
    const Rect& bitmapDirty(const Bitmap& b);
    void addDirty(const Rect& r, const Affine& m);

    bool valid_ = false;
    std::vector<uint64_t> last_;
    std::vector<uint64_t> now_;
    std::unordered_map<const Bitmap*, Seen> bitmaps_;
    int width_ = 0, height_ = 0;
    bool painter_ = false;
    Rect dirty_;
};

// The window's picture of a display tree, kept from frame to frame: each frame only the changed
// rectangle is cleared and drawn again.
class Compositor {
public:
    // Brings the picture up to date with the tree at width x height; the rectangle drawn again
    // (empty when the picture stays as it was).
    TreeChanges::Rect compose(const Container& root, int width, int height);
    const Bitmap& picture() const { return frame_; }
    // The next compose draws the whole picture.
    void invalidate() { changes_.invalidate(); }

private:
    Bitmap frame_;
    TreeChanges changes_;
};

}  // namespace plat
