#pragma once
// The software rasteriser over plat::Bitmap. All coordinates are bitmap pixels; everything is cut
// to the bitmap's edges, and zero or negative sizes draw nothing.
#include <cstdint>

#include "Bitmap.h"
#include "gfx/ColorTransform.h"

namespace plat::gfx {

// Maps a source point (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Affine& scale(double sx, double sy);
    Affine& translate(double dx, double dy);
    // Clockwise on the screen, since y grows downwards.
    Affine& rotate(double rad);
};

// Whether all n pixels are opaque; gives up at the first block of sixteen that is not.
bool allOpaque(const uint32_t* px, int n);
// Whether every pixel of the picture is opaque, worked out once while the picture stays as it is.
bool wholeOpaque(const Bitmap& b);

// Pixels [x0, x1) x [y0, y1) of a bitmap; a draw given one writes nothing outside it.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Opaque fill: the pixels become 0xFF000000 | rgb.
void fillRect(Bitmap& dst, int x, int y, int w, int h, uint32_t rgb, const Box* clip = nullptr);
// rgb blended over the pixels with alpha 0-255.
void fillRectBlend(Bitmap& dst, int x, int y, int w, int h, uint32_t rgb, int alpha,
                   const Box* clip = nullptr);
void blendPixel(Bitmap& dst, int x, int y, uint32_t rgb, int alpha);
// One pixel thick, both end points included.
void drawLine(Bitmap& dst, int x0, int y0, int x1, int y1, uint32_t rgb, int alpha,
              const Box* clip = nullptr);
// One pixel thick outline through the corners (x0, y0) and (x1, y1); every pixel is blended once.
void drawOutline(Bitmap& dst, int x0, int y0, int x1, int y1, uint32_t rgb, int alpha,
                 const Box* clip = nullptr);

// Copies the w x h rectangle at (sx, sy) of src to (dx, dy), blending the source's alpha over dst.
void copyBlend(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h);
// The same, replacing the pixels (alpha included).
void copyRaw(Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w, int h);

// Draws the whole of src through m, nearest neighbour, blended over dst, with the colour transform
// applied to every source pixel when ct is given.
void drawTransformed(Bitmap& dst, const Bitmap& src, const Affine& m, const ColorTransform* ct = nullptr,
                     const Box* clip = nullptr);
// The pixels of dst that drawTransformed of src through m may write (empty when it writes none).
Box transformedBox(const Bitmap& dst, const Bitmap& src, const Affine& m);
// A rectangle of dst that the same draw covers with opaque pixels (empty when there is none). The
// draw is worked out for it and kept for the draw itself.
Box opaqueBox(const Bitmap& dst, const Bitmap& src, const Affine& m, const ColorTransform* ct = nullptr);

// Blends a coverage mask (one byte per pixel, mw x mh) in colour rgb with its top left at (dx, dy),
// scaled horizontally by scaleX (0 < scaleX <= 1 squeezes; the coverage is averaged, not dropped).
void drawMask(Bitmap& dst, const uint8_t* cov, int mw, int mh, int dx, int dy, double scaleX, uint32_t rgb,
              const Box* clip = nullptr);

// dst becomes src with the colour transform applied to every pixel (dst is resized to src).
void applyColorTransform(const Bitmap& src, Bitmap& dst, const ColorTransform& ct);

}  // namespace plat::gfx
