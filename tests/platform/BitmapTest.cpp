// Where a picture was written since a watcher last looked: each watcher its own answer, and the
// whole picture whenever that is not known.
#include <gtest/gtest.h>

#include "Bitmap.h"

namespace plat {
namespace {

using Box = Bitmap::Box;

testing::AssertionResult is(const Box& got, const Box& want) {
    if (got.x0 == want.x0 && got.y0 == want.y0 && got.x1 == want.x1 && got.y1 == want.y1)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << got.x0 << "," << got.y0 << " - " << got.x1 << "," << got.y1;
}

TEST(Bitmap, EachWatcherSeesTheWritesSinceItsOwnLook) {
    Bitmap b(50, 40);
    const Box all{0, 0, 50, 40};
    Bitmap::Stamp a = b.stamp(), c = b.stamp();
    EXPECT_TRUE(b.writtenSince(a).empty());
    b.dataIn(10, 10, 20, 15);
    b.dataIn(30, 5, 35, 8);
    EXPECT_TRUE(is(b.writtenSince(a), {10, 5, 35, 15}));
    a = b.stamp();
    b.setPixel(45, 39, 0);
    // The first looked in between, the second not.
    EXPECT_TRUE(is(b.writtenSince(a), {45, 39, 46, 40}));
    EXPECT_TRUE(is(b.writtenSince(c), {10, 5, 46, 40}));
    c = b.stamp();
    // Cut to the picture; a write all off it changes nothing.
    b.dataIn(-5, -5, 3, 2);
    b.dataIn(60, 0, 70, 10);
    EXPECT_TRUE(is(b.writtenSince(c), {0, 0, 3, 2}));
    c = b.stamp();
    b.dataIn(60, 0, 70, 10);
    EXPECT_TRUE(b.writtenSince(c).empty());
    // A write that does not say where: all of it.
    c = b.stamp();
    b.data();
    b.dataIn(1, 1, 2, 2);
    EXPECT_TRUE(is(b.writtenSince(c), {0, 0, 50, 40}));
    // Another picture's stamp, or a copy's.
    const Bitmap other(50, 40);
    EXPECT_TRUE(is(b.writtenSince(other.stamp()), {0, 0, 50, 40}));
    Bitmap copy = b;
    EXPECT_TRUE(is(copy.writtenSince(b.stamp()), all));
    EXPECT_TRUE(copy.writtenSince(copy.stamp()).empty());
}

TEST(Bitmap, AWatcherFromManyLooksAgoSeesTheWholePicture) {
    Bitmap b(50, 40);
    const Bitmap::Stamp old = b.stamp();
    b.dataIn(0, 0, 1, 1);
    Bitmap::Stamp recent = b.stamp();
    for (int i = 0; i < 10; ++i) {
        recent = b.stamp();
        b.dataIn(i, i, i + 1, i + 1);
        EXPECT_TRUE(is(b.writtenSince(recent), {i, i, i + 1, i + 1}));
    }
    EXPECT_TRUE(is(b.writtenSince(old), {0, 0, 50, 40}));
}

}  // namespace
}  // namespace plat
