// The software rasteriser: cutting at the edges, blending, copies, transformed draws and masks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "gfx/Raster.h"
#include "support/ReferenceRaster.h"

namespace plat::gfx {
namespace {

// Compares the whole pixel, alpha included. Painting the background colour over itself is not
// counted, so callers draw in another colour to measure the area written.
int countNot(const Bitmap& b, uint32_t bg) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += b.getPixel(x, y) != bg;
    return n;
}

TEST(Raster, FillsAreCutAndSizesMustBePositive) {
    Bitmap b(10, 10, 0xFFFFFFFFu);
    // The rectangle spans -5 to 2 on both axes, which leaves 2 x 2 = 4 pixels inside. The colour
    // carries no alpha; the fill stores it as opaque.
    fillRect(b, -5, -5, 7, 7, 0x123456);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 4);
    EXPECT_EQ(b.getPixel(1, 1), 0xFF123456u);
    // Zero and negative sizes draw nothing. Colour 0 would be stored as opaque black, so a stray
    // write on the white bitmap would raise the count.
    fillRect(b, 0, 0, 0, 5, 0);
    fillRect(b, 0, 0, 5, -1, 0);
    // Here x + w exceeds the int range, and signed overflow is undefined, so the right edge must
    // be worked out without a plain int sum. The next call ends at INT_MIN + INT_MAX = -1, left of
    // the bitmap.
    fillRect(b, INT_MAX - 1, 0, INT_MAX, 1, 0);
    fillRect(b, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 4);
    // Unlike the huge rectangles above, this one does reach the bitmap: its 2 x 2 corner is
    // painted, bringing the count from 4 to 8.
    fillRect(b, 8, 8, INT_MAX, INT_MAX, 0);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 8);
    fillRectBlend(b, 0, 0, 10, 10, 0xFF0000, 0);
    EXPECT_EQ(countNot(b, 0xFFFFFFFFu), 8);
}

TEST(Raster, BlendingOverTransparentAndOpaque) {
    Bitmap b(2, 1, 0x00000000u);
    b.setPixel(1, 0, 0xFF0000FFu);
    // Alpha 51 is 51 / 255 = 0.2. Over the clear pixel the result keeps alpha 51; over opaque
    // blue, red becomes 51 (0x33) and blue 255 * 0.8 = 204 (0xCC), still opaque.
    fillRectBlend(b, 0, 0, 2, 1, 0xFF0000, 51);
    EXPECT_EQ(b.getPixel(0, 0) >> 24, 51u);
    EXPECT_EQ(b.getPixel(1, 0), 0xFF3300CCu);
}

TEST(Raster, LinesIncludeBothEndsAndSurviveFarPoints) {
    Bitmap b(10, 10, 0);
    drawLine(b, 0, 0, 9, 9, 0xFFFFFF, 255);
    EXPECT_EQ(countNot(b, 0), 10);
    EXPECT_EQ(b.getPixel(9, 9), 0xFFFFFFFFu);
    // A line whose ends coincide still paints its one pixel.
    drawLine(b, 5, 0, 5, 0, 0xFF0000, 255);
    EXPECT_EQ(b.getPixel(5, 0), 0xFFFF0000u);
    // The length of 2,000,000,000 fits an int but its double does not, which matters to any error
    // term that doubles it. Just ten of its points lie in the bitmap.
    drawLine(b, -1000000000, 3, 1000000000, 3, 0x00FF00, 255);
    EXPECT_EQ(b.getPixel(0, 3), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel(9, 3), 0xFF00FF00u);
    drawLine(b, 20, 20, 1000000000, 1000000000, 0x00FF00, 255);  // moves away: ends at once
}

TEST(Raster, CopiesCutAtBothBitmaps) {
    // Each source pixel holds its own position in the low byte, row in the high digit and column
    // in the low one, so 0x13 read back means row 1, column 3.
    Bitmap src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.setPixel(x, y, 0xFF000000u | uint32_t(y * 16 + x));
    Bitmap dst(4, 4, 0xFFFFFFFFu);
    // Target column -1 is cut, so column 0 takes source column 1 + 1 = 2 and column 1 takes column
    // 3. Column 2 would need source column 4, which does not exist, and stays white.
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
    // Positions and sizes at the int limits must neither overflow nor touch memory outside the
    // bitmaps. Nothing is compared afterwards; returning is the result.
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
    // Calls apply in the order written: scale first, then move. Source column 0 lands on 1 to 3
    // and column 1 on 4 to 6, so column 7 stays untouched.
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
    // A zero scale gives a determinant of 0, so there is no inverse to map target pixels back to
    // the source.
    z.scale(0, 1);
    drawTransformed(d2, src, z);
    Affine n;
    n.translate(NAN, 0);
    drawTransformed(d2, src, n);
    Affine far;
    // Each factor is finite, but their product 1e600 is beyond a double, so the determinant
    // becomes infinite.
    far.scale(1e300, 1e300);
    drawTransformed(d2, src, far);
    EXPECT_EQ(countNot(d2, 0), 0);
}

TEST(Raster, ColourTransformClampsEachChannel) {
    // Four factors come first, then four offsets, each in the order red, green, blue, alpha. Red
    // is 128 * 2 - 10 = 246 (0xF6), green 64 * 0.5 = 32, blue 32 + 300 is held at 255, and alpha
    // is 255 - 255 = 0.
    ColorTransform ct{2, 0.5, 1, 1, -10, 0, 300, -255};
    EXPECT_EQ(ct.apply(0xFF804020u), 0x00F620FFu);
    EXPECT_TRUE(ColorTransform{}.isIdentity());
    // A NaN factor makes its channel 0 and leaves the others alone. Ordinary clamping lets NaN
    // through, and its conversion to an integer is undefined.
    ColorTransform bad{NAN, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(bad.apply(0xFFFFFFFFu), 0xFF00FFFFu);
}

TEST(Raster, MasksSqueezeByAveragingCoverage) {
    // A mask of 10 columns alternating 255 and 0, squeezed to half: every column half covered.
    std::vector<uint8_t> cov(10);
    for (int i = 0; i < 10; ++i) cov[i] = i % 2 ? 0 : 255;
    Bitmap b(10, 1, 0xFF000000u);
    // Each target column averages two source columns, (255 + 0) / 2 = 127.5, rounded up to 128
    // (0x80). The squeezed mask is 5 columns wide, so column 5 stays black.
    drawMask(b, cov.data(), 10, 1, 0, 0, 0.5, 0xFFFFFF);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.getPixel(x, 0), 0xFF808080u) << x;
    EXPECT_EQ(b.getPixel(5, 0), 0xFF000000u);
    Bitmap c(10, 1, 0xFF000000u);
    // Starting at -2 drops two mask columns: target 0 reads coverage 2, which is 255, and target 1
    // reads coverage 3, which is 0.
    drawMask(c, cov.data(), 10, 1, -2, 0, 1, 0xFFFFFF);
    EXPECT_EQ(c.getPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(c.getPixel(1, 0), 0xFF000000u);
    // Zero scale, negative scale and null coverage draw nothing. Red is used so that a write would
    // replace the white at pixel 0.
    drawMask(c, cov.data(), 10, 1, 0, 0, 0, 0xFF0000);
    drawMask(c, cov.data(), 10, 1, 0, 0, -1, 0xFF0000);
    drawMask(c, nullptr, 10, 1, 0, 0, 1, 0xFF0000);
    EXPECT_EQ(c.getPixel(0, 0), 0xFFFFFFFFu);
}

// ---- The fast paths against the first per-pixel loops ----------------------------------------

// Every pixel of both, the first difference named.
void expectSame(const Bitmap& fast, const Bitmap& ref) {
    // A failed ASSERT leaves this helper but not the calling test. It stops here so that the loops
    // below never read one bitmap by the other's size.
    ASSERT_EQ(fast.width(), ref.width());
    ASSERT_EQ(fast.height(), ref.height());
    // The increment sits behind the &&, so it runs on mismatches only: the first one is reported
    // with its position and the rest are just counted.
    int off = 0;
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x)
            if (fast.getPixel(x, y) != ref.getPixel(x, y) && off++ == 0)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << fast.getPixel(x, y)
                              << " against " << ref.getPixel(x, y);
    EXPECT_EQ(off, 0) << "pixels differ";
}

// Opaque, clear and see-through pixels in runs of every length.
Bitmap mixed(int w, int h, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so the same arguments yield the
    // same picture on every call. Tests rely on this to rebuild a picture.
    std::mt19937 rnd(seed);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t a = 255;
        for (int x = 0; x < w; ++x) {
            // Alpha is redrawn for about one pixel in five, so runs average five pixels. A redraw
            // picks clear, opaque or a random value with about equal chance.
            if (rnd() % 5 == 0) a = rnd() % 3 == 0 ? 0 : rnd() % 2 ? 255 : rnd() % 256;
            // Colour is random even where alpha is 0, so code that lets the colour of a clear
            // pixel leak through is noticed.
            b.setPixel(x, y, a << 24 | (rnd() & 0xFFFFFF));
        }
    }
    return b;
}

TEST(RasterFast, BlendsRoundAsThePlainLoopForEveryAlphaAndChannel) {
    // Source alpha across, source channel down, against a range of targets of every alpha.
    Bitmap src(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) src.setPixel(x, y, uint32_t(x) << 24 | uint32_t(y) * 0x010101u);
    std::vector<uint32_t> under;
    // Alpha falls while red rises, so the targets pair many alphas with differing channels instead
    // of moving all of them together.
    for (int v = 0; v < 256; v += 7)
        under.push_back(uint32_t(255 - v) << 24 | uint32_t(v) << 16 | (v ^ 0x5A) << 8 | 255);
    // Adds the ends and the middle, where rounding is likeliest to differ by one; the steps of 7
    // reach 0 but skip 255.
    for (uint32_t v : {0u, 1u, 127u, 128u, 254u, 255u}) under.push_back(v * 0x01010101u);
    for (uint32_t d : under) {
        SCOPED_TRACE(d);
        Bitmap fast(256, 256, d), ref(256, 256, d);
        copyBlend(fast, 0, 0, src, 0, 0, 256, 256);
        orv::test::copyBlendRef(ref, 0, 0, src, 0, 0, 256, 256);
        expectSame(fast, ref);
        Bitmap f2(256, 1, d), r2(256, 1, d);
        for (int a = 0; a < 256; ++a) {
            // One column per alpha, so a single row compares every blend strength against this
            // target.
            fillRectBlend(f2, a, 0, 1, 1, 0x3C96E1u, a);
            orv::test::fillRectBlendRef(r2, a, 0, 1, 1, 0x3C96E1u, a);
        }
        expectSame(f2, r2);
    }
}

TEST(RasterFast, CopiesFillsAndMasksMatchThePlainLoops) {
    const Bitmap src = mixed(61, 23, 1);
    std::mt19937 rnd(7);
    std::vector<uint8_t> cov(57 * 13);
    for (auto& c : cov) c = rnd() % 3 ? 0 : static_cast<uint8_t>(rnd() % 256);
    // Cuts at every edge and widths that leave every remainder of the runs.
    const int places[][2] = {{0, 0}, {-5, -3}, {37, 20}, {3, 1}, {70, 40}, {-60, 0}};
    for (auto [x, y] : places)
        for (int w : {1, 3, 4, 5, 9, 16, 17, 33, 61}) {
            SCOPED_TRACE(::testing::Message() << x << "," << y << " w " << w);
            // Both bitmaps start equal and take the same sequence of draws, so one comparison at
            // the end covers them all, each draw also working on what the earlier ones left.
            Bitmap fast = mixed(80, 45, 2), ref = fast;
            // Source column 2 leaves 59 of the 61 columns. From x = -60 even the widest copy
            // therefore ends at column -2 and must write nothing.
            copyBlend(fast, x, y, src, 2, 1, w, 20);
            orv::test::copyBlendRef(ref, x, y, src, 2, 1, w, 20);
            // x and y are swapped to give the blend other cuts than the copy: the place 37, 20 is
            // filled from column 20, row 37.
            fillRectBlend(fast, y, x, w, 9, 0xA0C0E0u, 77);
            orv::test::fillRectBlendRef(ref, y, x, w, 9, 0xA0C0E0u, 77);
            // The two sides use different calls on purpose: an opaque fill has to equal a blend at
            // alpha 255.
            fillRect(fast, x + 3, y + 2, w, 7, 0x123456u);
            fillRectBlend(ref, x + 3, y + 2, w, 7, 0x123456u, 255);
            // Squeezed from a little to a third, and drawn twice (the second from what was kept).
            for (double sx : {1.0, 0.999, 0.85, 0.5, 0.33})
                for (int k = 0; k < 2; ++k) {
                    drawMask(fast, cov.data(), 57, 13, x + w, y, sx, 0xFF8040u);
                    orv::test::drawMaskRef(ref, cov.data(), 57, 13, x + w, y, sx, 0xFF8040u);
                }
            expectSame(fast, ref);
        }
    // The same mask buffer with new coverage is squeezed again.
    Bitmap scratch(60, 13, 0xFF000000u);
    drawMask(scratch, cov.data(), 57, 13, 0, 0, 0.7, 0xFFFFFFu);
    // The coverage changes in place, so address, size and scale all match the draw before. A
    // squeezed copy kept under those alone would be stale.
    for (auto& c : cov) c = static_cast<uint8_t>(255 - c);
    Bitmap fast(60, 13, 0xFF000000u), ref = fast;
    drawMask(fast, cov.data(), 57, 13, 0, 0, 0.7, 0x00FF00u);
    orv::test::drawMaskRef(ref, cov.data(), 57, 13, 0, 0, 0.7, 0x00FF00u);
    expectSame(fast, ref);
}

TEST(RasterFast, TransformedDrawsMatchThePlainLoopAgainAndAfterAChange) {
    Bitmap src = mixed(40, 30, 3);
    struct T {
        double sx, sy, rad, tx, ty;
    };
    const T transforms[] = {
        {1, 1, 0, 5, 6},
        {2, 2, 0, -7.5, 3.25},
        {2, 2, std::numbers::pi / 6, 40, -10},
        {-1.5, 0.7, 0.3, 90, 20},
        {1.3, 1.3, std::numbers::pi / 2, 60, 5},
        {0.4, 3, -2.2, 20, 70},
        {1, 1, 1.1, -30, -30},
        {3, 3, 0.01, 100, 80},
        // A battle sprite mirrored, and swaying a step off its size.
        {-1, 1, 0, 60, 12},
        {-0.96, 1.04, 0, 61.5, 11},
        {1.04, 0.96, 0, 3, -4.5},
    };
    ColorTransform tint;
    // Opaque pixels drop to alpha 191, and those below 64 are held at 0.
    tint.ofsA = -64;
    // The dimmed enemies of a target choice, and offsets past either end.
    ColorTransform dim;
    dim.ofsA = -160;
    // Red always ends at 255, green at 0 and alpha at 0, so every pixel turns clear however strong
    // its colour.
    const ColorTransform far{1, 1, 1, 1, 300, -300, 90, -255};
    const ColorTransform mul{0.5, 1.2, 0.9, 0.8, 10, -20, 0, 0};
    const ColorTransform* tints[] = {nullptr, &tint, &dim, &far, &mul};
    for (const T& t : transforms)
        for (const ColorTransform* ct : tints) {
            SCOPED_TRACE(::testing::Message()
                         << t.sx << " " << t.rad << " " << t.tx << (ct ? " tinted" : ""));
            Affine m;
            // The first move puts the middle of the unscaled 40 x 30 picture on the origin, so the
            // turn is about that point. In the first case the sum is -20 + 5 = -15 and -15 + 6 =
            // -9, a whole-pixel shift cut at the top left.
            m.scale(t.sx, t.sy).translate(-20, -15).rotate(t.rad).translate(t.tx, t.ty);
            Bitmap fast = mixed(120, 90, 4), ref = fast;
            // The second draw repeats the first with an unchanged source, so anything kept from
            // the first must give the same pixels.
            for (int k = 0; k < 2; ++k) {
                drawTransformed(fast, src, m, ct);
                orv::test::drawTransformedRef(ref, src, m, ct);
            }
            expectSame(fast, ref);
            // A changed picture is drawn as it is now.
            src.setPixel(20, 15, 0xFF00FF00u);
            src.setPixel(0, 0, 0x80FF0000u);
            drawTransformed(fast, src, m, ct);
            orv::test::drawTransformedRef(ref, src, m, ct);
            expectSame(fast, ref);
            // The same seed restores the picture, so each case starts from the same pixels instead
            // of the edits above. It also swaps the whole content of a bitmap that has already
            // been drawn.
            src = mixed(40, 30, 3);
        }
}

// Inside the rectangle a transformed draw says it covers, what lay beneath does not show: the draw
// over two different targets leaves the same opaque pixels there.
TEST(Raster, WhatATransformedDrawCoversHidesWhatLayBeneath) {
    const Bitmap solid(24, 18, 0xFF3070A0u);
    Bitmap holed = solid;
    // The see-through hole is 6 x 6 in the middle, leaving 9 columns on either side and 6 rows
    // above and below. The covered rectangle has to avoid it and so can be only part of the
    // picture.
    for (int y = 6; y < 12; ++y)
        for (int x = 9; x < 15; ++x) holed.setPixel(x, y, 0x40FFFFFFu);
    Bitmap framed(24, 18, 0u);  // a sprite's clear border around an opaque body
    for (int y = 3; y < 15; ++y)
        for (int x = 4; x < 20; ++x) framed.setPixel(x, y, 0xFFC04020u);
    struct T {
        double sx, sy, rad, tx, ty;
    };
    const T transforms[] = {
        {1, 1, 0, 10, 8},      {-1, 1, 0, 60, 12},    {-0.96, 1.04, 0, 61.5, 11},
        {2, 2, 0, -7.5, 3.25}, {0.5, 0.5, 0, 30, 30}, {1.3, 1.3, 0.4, 50, 40},
    };
    ColorTransform dim;
    // Only colour is lowered; alpha stays 255, so the dimmed picture still hides what is beneath.
    dim.ofsR = dim.ofsG = dim.ofsB = -96;
    ColorTransform faded;
    // Alpha 254 already lets a trace of the target through, so not one pixel may be claimed as
    // covered.
    faded.ofsA = -1;
    // Holds its picture by reference and its tint by pointer, so the bitmaps and transforms must
    // outlive the table.
    struct P {
        const char* name;
        const Bitmap& pic;
        const ColorTransform* ct;
        int covers;  // unturned, it covers some of its rectangle (1), none (0), or either (-1)
    };
    const Bitmap noisy = mixed(24, 18, 5);
    const P pics[] = {{"solid", solid, nullptr, 1},   {"dimmed", solid, &dim, 1},
                      {"faded", solid, &faded, 0},    {"holed", holed, nullptr, 1},
                      {"framed", framed, nullptr, 1}, {"mixed", noisy, nullptr, -1}};
    for (const T& t : transforms)
        for (const P& p : pics) {
            SCOPED_TRACE(::testing::Message() << p.name << " " << t.sx << " " << t.rad);
            Affine m;
            m.scale(t.sx, t.sy).translate(-12, -9).rotate(t.rad).translate(t.tx, t.ty);
            Bitmap a(100, 80, 0xFF000000u), b = mixed(100, 80, 9);
            // Asked once, with a as the target, and used for both draws; that holds because a and
            // b are the same size.
            const Box in = opaqueBox(a, p.pic, m, p.ct);
            drawTransformed(a, p.pic, m, p.ct);
            drawTransformed(b, p.pic, m, p.ct);
            // Counts a pixel if the two results differ or if the one in a is not opaque. Box ends
            // are exclusive, and an empty box counts nothing.
            int differ = 0;
            for (int y = in.y0; y < in.y1; ++y)
                for (int x = in.x0; x < in.x1; ++x)
                    differ += a.getPixel(x, y) != b.getPixel(x, y) || a.getPixel(x, y) >> 24 != 255;
            EXPECT_EQ(differ, 0);
            // An empty box passes the count above without proving anything, so the unturned cases
            // also check whether a box was to be found at all.
            if (t.rad == 0 && p.covers >= 0) {
                EXPECT_EQ(!in.empty(), p.covers == 1);
            }
        }
}

// Every draw says where it may write: a watcher that looks only there finds every changed pixel.
TEST(Raster, EveryDrawChangesOnlyWhereItSaysItWrites) {
    // Two thirds of the pixels are opaque and the rest half clear, so both kinds of write occur in
    // each draw of it.
    const Bitmap pic = [] {
        Bitmap b(9, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) b.setPixel(x, y, (x + y) % 3 ? 0xFFC08040u : 0x80204080u);
        return b;
    }();
    const std::vector<uint8_t> cov(10 * 6, 200);
    Affine turned;
    // The first move puts the centre of the 9 x 7 picture on the origin, so it turns about its
    // middle before being scaled and placed near the centre of the 40 x 30 target.
    turned.translate(-4.5, -3.5).rotate(0.7).scale(1.6, 1.3).translate(20, 14);
    Affine edge;
    // The picture becomes 27 x 14 and spans columns 31 to 58 and rows -4 to 10, crossing the right
    // and top edges.
    edge.scale(3, 2).translate(31, -4);
    const Box clip{14, 10, 26, 19};
    struct Draw {
        const char* name;
        std::function<void(Bitmap&)> draw;
    };
    // Most entries cross an edge or, like the single pixel at 39, 29, touch one. The self copy
    // reads rows 0 to 7 and writes rows 10 to 17, so no pixel is both read and written.
    const Draw DRAWS[] = {
        {"fill", [](Bitmap& b) { fillRect(b, 5, 6, 7, 3, 0xFFFFFF); }},
        {"fill cut", [](Bitmap& b) { fillRect(b, -3, 25, 10, 20, 0x00FF00); }},
        {"blend", [](Bitmap& b) { fillRectBlend(b, 30, -2, 20, 5, 0x0000FF, 99); }},
        {"pixel", [](Bitmap& b) { blendPixel(b, 39, 29, 0xFFFFFF, 255); }},
        {"line", [](Bitmap& b) { drawLine(b, -100, 3, 100, 20, 0xFFFFFF, 200); }},
        {"outline", [](Bitmap& b) { drawOutline(b, 2, 2, 12, 9, 0xFF0000, 255); }},
        {"copy", [&](Bitmap& b) { copyBlend(b, 33, 25, pic, 0, 0, 9, 7); }},
        {"raw copy", [&](Bitmap& b) { copyRaw(b, -2, 3, pic, 1, 1, 8, 6); }},
        {"self copy", [](Bitmap& b) { copyRaw(b, 10, 10, b, 0, 0, 12, 8); }},
        {"turned", [&](Bitmap& b) { drawTransformed(b, pic, turned); }},
        {"turned clipped", [&](Bitmap& b) { drawTransformed(b, pic, turned, nullptr, &clip); }},
        {"scaled off the edge", [&](Bitmap& b) { drawTransformed(b, pic, edge); }},
        {"mask", [&](Bitmap& b) { drawMask(b, cov.data(), 10, 6, 35, 27, 1, 0xFFFFFF); }},
        {"mask squeezed", [&](Bitmap& b) { drawMask(b, cov.data(), 10, 6, -4, -2, 0.6, 0xFFFFFF); }},
    };
    for (const Draw& d : DRAWS) {
        SCOPED_TRACE(d.name);
        Bitmap b = mixed(40, 30, 7);
        const Bitmap was = b;
        const Bitmap::Stamp before = b.stamp();
        // The answer is dropped. The same stamp is used again after the draw, so looking must not
        // use up the record.
        b.writtenSince(before);  // a watcher looks
        d.draw(b);
        const Bitmap::Box in = b.writtenSince(before);
        int changed = 0, outside = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (b.getPixel(x, y) != was.getPixel(x, y)) {
                    ++changed;
                    outside += x < in.x0 || x >= in.x1 || y < in.y0 || y >= in.y1;
                }
        // Without a changed pixel the check for strays would pass on nothing. The reported box may
        // be larger than the change, never smaller.
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0);
        // And no wider than the picture.
        EXPECT_TRUE(in.x0 >= 0 && in.y0 >= 0 && in.x1 <= 40 && in.y1 <= 30);
    }
}

}  // namespace
}  // namespace plat::gfx
