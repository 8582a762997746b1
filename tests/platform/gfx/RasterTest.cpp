// The software rasteriser: cutting at the edges, blending, copies, transformed draws and masks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "gfx/Raster.h"

namespace plat::gfx {
namespace {

int countNot(const Bitmap& b, uint32_t bg) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += b.getPixel(x, y) != bg;
    return n;
}

TEST(Raster, FillsAreCutAndSizesMustBePositive) {
    Bitmap b(10, 10, 0xFFFFFFFFu);
    fillRect(b, -5, -5, 7, 7, 0x123456);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 4);
    EXPECT_EQ(b.getPixel(1, 1), 0xFF123456u);
    fillRect(b, 0, 0, 0, 5, 0);
    fillRect(b, 0, 0, 5, -1, 0);
    fillRect(b, INT_MAX - 1, 0, INT_MAX, 1, 0);
    fillRect(b, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 4);
    fillRect(b, 8, 8, INT_MAX, INT_MAX, 0);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 8);
    fillRectBlend(b, 0, 0, 10, 10, 0xFF0000, 0);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 8);
}

TEST(Raster, BlendingOverTransparentAndOpaque) {
    Bitmap b(2, 1, 0x00000000u);
    b.setPixel(1, 0, 0xFF0000FFu);
    fillRectBlend(b, 0, 0, 2, 1, 0xFF0000, 51);
    EXPECT_EQ(b.getPixel(0, 0) >> 24, 51u);
    EXPECT_EQ(b.getPixel(1, 0), 0xFF3300CCu);
}

TEST(Raster, LinesIncludeBothEndsAndSurviveFarPoints) {
    Bitmap b(10, 10, 0);
    drawLine(b, 0, 0, 9, 9, 0xFFFFFF, 255);
    EXPECT_EQ(countNot(b, 0), 10);
    EXPECT_EQ(b.getPixel(9, 9), 0xFFFFFFFFu);
    drawLine(b, 5, 0, 5, 0, 0xFF0000, 255);
    EXPECT_EQ(b.getPixel(5, 0), 0xFFFF0000u);
    drawLine(b, -1000000000, 3, 1000000000, 3, 0x00FF00, 255);
    EXPECT_EQ(b.getPixel(0, 3), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel(9, 3), 0xFF00FF00u);
    drawLine(b, 20, 20, 1000000000, 1000000000, 0x00FF00, 255);  // moves away: ends at once
}

TEST(Raster, CopiesCutAtBothBitmaps) {
    Bitmap src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.setPixel(x, y, 0xFF000000u | uint32_t(y * 16 + x));
    Bitmap dst(4, 4, 0xFFFFFFFFu);
    copyBlend(dst, -1, 2, src, 1, 0, 10, 10);
    EXPECT_EQ(dst.getPixel(0, 2), 0xFF000002u);
    EXPECT_EQ(dst.getPixel(1, 3), 0xFF000013u);
    EXPECT_EQ(dst.getPixel(1, 2), 0xFF000003u);
    EXPECT_EQ(dst.getPixel(2, 2), 0xFFFFFFFFu);  // the source ran out
    EXPECT_EQ(dst.getPixel(0, 1), 0xFFFFFFFFu);
    Bitmap d2(4, 4, 0xFFFFFFFFu);
    copyRaw(d2, 0, 0, src, -2, -1, 4, 4);  // source before its origin shifts the target
    EXPECT_EQ(d2.getPixel(2, 1), 0xFF000000u);
    EXPECT_EQ(d2.getPixel(1, 1), 0xFFFFFFFFu);
    copyRaw(d2, INT_MAX, INT_MAX, src, 0, 0, INT_MAX, INT_MAX);
    copyBlend(d2, INT_MIN, INT_MIN, src, INT_MIN, 0, INT_MAX, 1);
}

TEST(Raster, TransformedDrawsAreNearestNeighbour) {
    Bitmap src(2, 2);
    src.setPixel(0, 0, 0xFFFF0000u);
    src.setPixel(1, 0, 0xFF00FF00u);
    src.setPixel(0, 1, 0xFF0000FFu);
    src.setPixel(1, 1, 0x00000000u);
    Bitmap dst(8, 8, 0xFFFFFFFFu);
    Affine m;
    m.scale(3, 3).translate(1, 1);
    drawTransformed(dst, src, m);
    EXPECT_EQ(dst.getPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(dst.getPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(dst.getPixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(dst.getPixel(4, 1), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel(1, 6), 0xFF0000FFu);
    EXPECT_EQ(dst.getPixel(6, 6), 0xFFFFFFFFu);  // transparent source
    EXPECT_EQ(dst.getPixel(7, 1), 0xFFFFFFFFu);
    // Degenerate and non-finite transforms draw nothing.
    Bitmap d2(4, 4, 0);
    Affine z;
    z.scale(0, 1);
    drawTransformed(d2, src, z);
    Affine n;
    n.translate(NAN, 0);
    drawTransformed(d2, src, n);
    Affine far;
    far.scale(1e300, 1e300);
    drawTransformed(d2, src, far);
    EXPECT_EQ(countNot(d2, 0), 0);
}

TEST(Raster, ColourTransformClampsEachChannel) {
    ColorTransform ct{2, 0.5, 1, 1, -10, 0, 300, -255};
    EXPECT_EQ(ct.apply(0xFF804020u), 0x00F620FFu);
    EXPECT_TRUE(ColorTransform{}.isIdentity());
    ColorTransform bad{NAN, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(bad.apply(0xFFFFFFFFu), 0xFF00FFFFu);
}

TEST(Raster, MasksSqueezeByAveragingCoverage) {
    // A mask of 10 columns alternating 255 and 0, squeezed to half: every column half covered.
    std::vector<uint8_t> cov(10);
    for (int i = 0; i < 10; ++i) cov[i] = i % 2 ? 0 : 255;
    Bitmap b(10, 1, 0xFF000000u);
    drawMask(b, cov.data(), 10, 1, 0, 0, 0.5, 0xFFFFFF);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.getPixel(x, 0), 0xFF808080u) << x;
    EXPECT_EQ(b.getPixel(5, 0), 0xFF000000u);
    Bitmap c(10, 1, 0xFF000000u);
    drawMask(c, cov.data(), 10, 1, -2, 0, 1, 0xFFFFFF);
    EXPECT_EQ(c.getPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(c.getPixel(1, 0), 0xFF000000u);
    drawMask(c, cov.data(), 10, 1, 0, 0, 0, 0xFF0000);
    drawMask(c, cov.data(), 10, 1, 0, 0, -1, 0xFF0000);
    drawMask(c, nullptr, 10, 1, 0, 0, 1, 0xFF0000);
    EXPECT_EQ(c.getPixel(0, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace plat::gfx
