#pragma once
// Arithmetic helpers for every rule that turns reals into ints or wraps.
#include <cmath>
#include <cstdint>

namespace orv::num {

// Wraps a 64-bit value into a signed 32-bit one (modulo 2^32).
constexpr int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Truncates toward zero; NaN and infinities give 0; out-of-range values wrap modulo 2^32.
inline int32_t toInt(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    if (t >= -9.2e18 && t <= 9.2e18) return wrap(static_cast<int64_t>(t));
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return wrap(static_cast<int64_t>(m));
}

// Truncates toward zero into 64 bits, for counts such as milliseconds that pass 2^31; NaN and
// infinities give 0, values beyond the range stop at its ends.
inline int64_t toInt64(double v) {
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    if (t >= 9223372036854775807.0) return INT64_MAX;
    if (t <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(t);
}

// Shifts mask their count to 0-31.
constexpr int32_t shl(int32_t v, int32_t n) {
    return wrap(static_cast<int64_t>(static_cast<uint32_t>(v) << (n & 31)));
}
constexpr int32_t shr(int32_t v, int32_t n) {
    return v >> (n & 31);
}
constexpr uint32_t ushr(int32_t v, int32_t n) {
    return static_cast<uint32_t>(v) >> (n & 31);
}

// Absolute values and products in 64 bits, so INT_MIN and large factors never overflow.
constexpr int64_t abs64(int64_t v) {
    return v < 0 ? -v : v;
}
constexpr int64_t mul64(int64_t a, int64_t b) {
    return a * b;
}

// Division rounded toward minus infinity (b > 0).
constexpr int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

// Wrapping 32-bit add and multiply.
constexpr int32_t add(int32_t a, int32_t b) {
    return wrap(static_cast<int64_t>(a) + b);
}
constexpr int32_t mul(int32_t a, int32_t b) {
    return wrap(static_cast<int64_t>(a) * b);
}

}  // namespace orv::num
