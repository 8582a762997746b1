/*
 * Pins the number helpers and the UTF-16 string helpers at their edges: wrapping, saturation,
 * non-finite input, masked shift counts and surrogate pairs.
 */
#include "Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "U16.h"

namespace orv {
namespace {

TEST(Num, ToIntTruncatesWrapsAndZeroesNonFinite) {
    struct Case {
        double in;
        int32_t out;
    };
    // 4294967297 is 2^32 + 1, so wrapping leaves 1. 1e30 is finite yet gives 0, because as a
    // double it is a multiple of 2^32.
    for (Case c : {Case{2.9, 2}, Case{-2.9, -2}, Case{2147483648.0, -2147483648}, Case{4294967297.0, 1},
                   Case{-4294967297.0, -1}, Case{1e30, 0}, Case{std::nan(""), 0},
                   Case{std::numeric_limits<double>::infinity(), 0},
                   Case{-std::numeric_limits<double>::infinity(), 0}}) {
        EXPECT_EQ(num::toInt(c.in), c.out) << c.in;
    }
}

TEST(Num, ToInt64TruncatesStopsAtTheEndsAndZeroesNonFinite) {
    struct Case {
        double in;
        int64_t out;
    };
    // Finite values out of range stop at the ends here instead of wrapping, but infinity still
    // gives 0, not INT64_MAX.
    for (Case c : {Case{3e9, 3'000'000'000}, Case{-2.9, -2}, Case{1e30, INT64_MAX}, Case{-1e30, INT64_MIN},
                   Case{std::nan(""), 0}, Case{std::numeric_limits<double>::infinity(), 0}}) {
        EXPECT_EQ(num::toInt64(c.in), c.out) << c.in;
    }
}

TEST(Num, ShiftsMaskTheirCountAndProductsWrap) {
    // Only the low five bits of the count matter: 33 shifts by 1, giving 2 and -4.
    EXPECT_EQ(num::shl(1, 33), 2);
    EXPECT_EQ(num::shr(-8, 33), -4);
    EXPECT_EQ(num::ushr(-1, 28), 15u);
    EXPECT_EQ(num::mul(65536, 65536), 0);
    EXPECT_EQ(num::add(2147483647, 1), -2147483647 - 1);
    EXPECT_EQ(num::abs64(-2147483648LL), 2147483648LL);
}

TEST(U16, LengthCutAndSubCountUtf16Units) {
    // Unit indexes: a is 0, the hiragana 1, the emoji 2 and 3, z 4.
    const std::string s = "a\xE3\x81\x82\xF0\x9F\x98\x80z";  // a, hiragana a, emoji (2 units), z
    EXPECT_EQ(u16::length(s), 5u);
    EXPECT_EQ(u16::cut(s, 2), "a\xE3\x81\x82");
    EXPECT_EQ(u16::cut(s, 3), "a\xE3\x81\x82");  // the pair is not split
    EXPECT_EQ(u16::cut(s, 4), "a\xE3\x81\x82\xF0\x9F\x98\x80");
    EXPECT_EQ(u16::sub(s, 1, 1), "\xE3\x81\x82");
    EXPECT_EQ(u16::sub(s, 4), "z");
    EXPECT_EQ(u16::indexOf(s, "z"), 4);
    EXPECT_EQ(u16::indexOf(s, "q"), -1);
    EXPECT_EQ(u16::length("\xFF\xFE"), 2u);  // stray bytes count one each
    EXPECT_EQ(u16::cut("", 10), "");
}

}  // namespace
}  // namespace orv
