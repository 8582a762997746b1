#pragma once
#include <cstdint>

namespace plat::gfx {

// Per channel: value x multiplier + offset, limited to 0-255. Channels are those of a
// non-premultiplied ARGB pixel.
struct ColorTransform {
    double mulR = 1, mulG = 1, mulB = 1, mulA = 1;
    int ofsR = 0, ofsG = 0, ofsB = 0, ofsA = 0;

    bool isIdentity() const {
        return mulR == 1 && mulG == 1 && mulB == 1 && mulA == 1 && ofsR == 0 && ofsG == 0 && ofsB == 0 &&
               ofsA == 0;
    }
    bool operator==(const ColorTransform&) const = default;

    uint32_t apply(uint32_t argb) const {
        return (channel(argb >> 24, mulA, ofsA) << 24) | (channel(argb >> 16, mulR, ofsR) << 16) |
               (channel(argb >> 8, mulG, ofsG) << 8) | channel(argb, mulB, ofsB);
    }

private:
    static uint32_t channel(uint32_t v, double mul, int ofs) {
        double r = static_cast<double>(v & 0xFF) * mul + ofs;
        if (!(r > 0)) return 0;  // also NaN
        if (r >= 255) return 255;
        return static_cast<uint32_t>(r);
    }
};

}  // namespace plat::gfx
