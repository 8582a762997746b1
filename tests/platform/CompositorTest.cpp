// The display tree's fast paths against the first, general compositor, on the same scenes; and the
// change tracking that lets a still window skip drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Container.h"
#include "TextField.h"
#include "TreeChanges.h"
#include "support/ReferenceRender.h"

namespace plat {
namespace {

Bitmap pattern(int w, int h, bool holes) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = !holes ? 255 : (x + y) % 7 == 0 ? 0 : (x * 3 + y) % 5 == 0 ? 128 + x % 100 : 255;
            b.setPixel(x, y,
                       a << 24 | uint32_t(x * 37 % 256) << 16 | uint32_t(y * 53 % 256) << 8 | (x ^ y) % 256);
        }
    return b;
}

struct Case {
    const char* name;
    double x, y, sx, sy, rot, alpha;
    bool holes;
};

// Opaque and see-through pictures unscaled, at whole and fractional scales, flipped, turned by
// quarter turns and odd angles, and faded; fills plain and half transparent.
const Case CASES[] = {
    {"unscaled", 10, 12, 1, 1, 0, 1, false},          {"unscaled holes", -7, 30, 1, 1, 0, 1, true},
    {"unscaled faded", 3, 4, 1, 1, 0, 0.6, true},     {"half pixel", 10.5, 12.25, 1, 1, 0, 1, true},
    {"whole scale", 5, 6, 2, 2, 0, 1, false},         {"triple holes", -20, 40, 3, 3, 0, 1, true},
    {"fractional", 7.3, 2.9, 1.37, 0.83, 0, 1, true}, {"flipped", 150, 20, -1.5, 2, 0, 0.8, true},
    {"quarter turn", 120, 40, 1.2, 1.2, 90, 1, true}, {"half turn", 140, 150, 1, 1, 180, 1, false},
    {"odd angle", 90, 60, 1.6, 0.9, 33, 0.7, true},
};

TEST(Compositor, FastPathsDrawWhatTheGeneralPathDraws) {
    const Bitmap pic = pattern(40, 30, false), see = pattern(40, 30, true);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Container root, back, node, fill, half;
        back.setRect(200, 180, 0xFF203040u);
        node.setBitmap(c.holes ? &see : &pic);
        node.x = c.x;
        node.y = c.y;
        node.scaleX = c.sx;
        node.scaleY = c.sy;
        node.rotation = c.rot;
        node.alpha = c.alpha;
        fill.setRect(33, 21, 0xFFE0C000u);
        fill.x = c.y;
        fill.y = c.x;
        fill.scaleX = c.sx;
        fill.rotation = c.rot;
        half.setRect(50, 40, 0x80FF0080u);
        half.x = 60.5;
        half.y = 70;
        half.alpha = c.alpha;
        // A view's own fill under a see-through picture that covers it.
        Container view, onView;
        view.setRect(36, 28, 0xFF402010u);
        onView.setBitmap(&see);
        view.addChild(&onView);
        view.x = c.y + 20;
        view.y = c.x + 15;
        view.scaleX = c.sx;
        view.scaleY = c.sy;
        view.rotation = c.rot;
        root.addChild(&back);
        root.addChild(&fill);
        root.addChild(&view);
        root.addChild(&node);
        root.addChild(&half);
        Bitmap fast(200, 180, 0xFF000000u), ref(200, 180, 0xFF000000u);
        // Twice: the second time from the pictures kept from the first.
        for (int k = 0; k < 2; ++k) {
            renderTree(root, fast);
            orv::test::renderTreeReference(root, ref);
        }
        int off = 0, worst = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 200; ++x) {
                uint32_t a = fast.getPixel(x, y), b = ref.getPixel(x, y);
                for (int s = 0; s < 32; s += 8) {
                    int d = std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF));
                    worst = std::max(worst, d);
                    off += d > 0;
                }
            }
        EXPECT_LE(worst, 1) << off << " channels differ";
        if (c.alpha == 1 && !c.holes) {
            EXPECT_EQ(off, 0);  // nothing blended: exact
        }
    }
}

TEST(Compositor, AColourTransformTintsItsWholeGroupOnly) {
    Container root, view, pic, text, outside;
    view.setRect(20, 20, 0xFF000000u);
    Bitmap b(4, 4, 0xFF808080u);
    pic.setBitmap(&b);
    text.setRect(4, 4, 0xFFFFFFFFu);
    text.x = 10;
    outside.setRect(4, 4, 0xFFFFFFFFu);
    outside.x = 30;
    view.addChild(&pic);
    view.addChild(&text);
    root.addChild(&view);
    root.addChild(&outside);
    view.colorTransform = gfx::ColorTransform{0.5, 1, 0, 1, 0, 0, 40, 0};
    Bitmap out(40, 20, 0xFF000000u);
    renderTree(root, out);
    EXPECT_EQ(out.getPixel(1, 1), 0xFF408028u);
    EXPECT_EQ(out.getPixel(11, 1), 0xFF7FFF28u);
    EXPECT_EQ(out.getPixel(15, 15), 0xFF000028u);  // the view's own fill
    EXPECT_EQ(out.getPixel(31, 1), 0xFFFFFFFFu);
}

TEST(TreeChanges, OnlyARealChangeCounts) {
    Container root, a;
    Bitmap b(8, 8, 0xFF112233u);
    a.setBitmap(&b);
    root.addChild(&a);
    TreeChanges t;
    EXPECT_TRUE(t.changed(root, 10, 10));
    EXPECT_FALSE(t.changed(root, 10, 10));
    b.data()[0] = 0xFF112233u;  // written, same pixels
    EXPECT_FALSE(t.changed(root, 10, 10));
    b.setPixel(3, 3, 0xFFFFFFFFu);
    EXPECT_TRUE(t.changed(root, 10, 10));
    EXPECT_FALSE(t.changed(root, 10, 10));
    a.x = 1;
    EXPECT_TRUE(t.changed(root, 10, 10));
    a.colorTransform.mulR = 0.5;
    EXPECT_TRUE(t.changed(root, 10, 10));
    EXPECT_TRUE(t.changed(root, 12, 10));  // the stage's size
    a.visible = false;
    EXPECT_TRUE(t.changed(root, 12, 10));
    b.setPixel(0, 0, 0);  // hidden: not drawn
    EXPECT_FALSE(t.changed(root, 12, 10));
    a.visible = true;
    EXPECT_TRUE(t.changed(root, 12, 10));
    Container c;
    root.addChild(&c);
    EXPECT_TRUE(t.changed(root, 12, 10));
    TextField f(100, 20, 12);
    root.addChild(&f);
    EXPECT_TRUE(t.changed(root, 12, 10));
    f.type("a");
    EXPECT_TRUE(t.changed(root, 12, 10));
    EXPECT_FALSE(t.changed(root, 12, 10));
    t.invalidate();
    EXPECT_TRUE(t.changed(root, 12, 10));
}

TEST(TreeChanges, TheChangedRectangleLiesRoundTheChangedPixels) {
    Container root, a;
    Bitmap b(20, 20, 0xFF112233u);
    a.setBitmap(&b);
    a.x = 10;
    a.y = 5;
    a.scaleX = a.scaleY = 2;
    root.addChild(&a);
    TreeChanges t;
    EXPECT_EQ(t.changedRect(root, 100, 100), (TreeChanges::Rect{0, 0, 100, 100}));
    EXPECT_TRUE(t.changedRect(root, 100, 100).empty());
    b.setPixel(3, 4, 0xFFFFFFFFu);
    b.setPixel(6, 4, 0xFFFFFFFFu);
    // Pixels 3-6 of row 4 lie on 16-23 of rows 13-14, with one pixel round them.
    EXPECT_EQ(t.changedRect(root, 100, 100), (TreeChanges::Rect{15, 12, 25, 16}));
    // The same bitmap shown a second time, moved: both places.
    Container c;
    c.setBitmap(&b);
    c.x = 60;
    root.addChild(&c);
    EXPECT_EQ(t.changedRect(root, 100, 100), (TreeChanges::Rect{0, 0, 100, 100}));
    b.setPixel(0, 0, 0);
    EXPECT_EQ(t.changedRect(root, 100, 100), (TreeChanges::Rect{9, 0, 62, 8}));
    EXPECT_EQ(t.changedRect(root, 50, 40), (TreeChanges::Rect{0, 0, 50, 40}));  // a new size
    // A change off the picture changes nothing on it.
    b.setPixel(19, 18, 1);
    EXPECT_TRUE(t.changedRect(root, 50, 40).empty());
}

}  // namespace
}  // namespace plat
