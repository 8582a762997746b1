#include "support/SysPicture.h"

#include <algorithm>

#include "Main.h"

namespace orv::test {
namespace {

constexpr uint32_t opaque(uint32_t rgb) {
    return 0xFF000000u | rgb;
}

uint32_t mix(uint32_t a, uint32_t b, int num, int den) {
    auto ch = [&](int s) {
        int ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
        return static_cast<uint32_t>(ca + (cb - ca) * num / den) << s;
    };
    return opaque(ch(16) | ch(8) | ch(0));
}

// The frame's colours by distance from the window's outer edge.
constexpr uint32_t BEVEL[4]{0x1A1A2A, 0xE8E8F0, 0x9098C8, 0x34448C};

}  // namespace

plat::Bitmap makeSysPicture() {
    plat::Bitmap b(136, 96, 0);
    // Background strip: deep blue with a faint diagonal weave whose period divides the strip, so the
    // tiles join without a seam.
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 12; ++x) {
            uint32_t c = opaque(0x22327E);
            if ((x + y) % 6 == 0) c = mix(c, 0x4A5CB0, 1, 3);
            b.setPixel(120 + x, y, c);
        }
    // Frame block: each pixel by its distance from the block's outer edge; the centre is unused.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const int d = std::min({x, y, 11 - x, 11 - y});
            b.setPixel(120 + x, 84 + y, opaque(BEVEL[std::min(d, 3)]));
        }
    // Page cursor: a down-pointing arrow that bobs over four 6 x 6 frames.
    constexpr int BOB[4]{0, 1, 2, 1};
    for (int f = 0; f < 4; ++f)
        for (int r = 0; r < 3; ++r)
            for (int x = r; x < 6 - r; ++x) {
                const int y = 24 + 6 * f + BOB[f] + r;
                b.setPixel(84 + x, y, opaque(r == 0 ? 0xFFF060 : 0xFFFFFF));
            }
    return b;
}

void installSysPicture() {
    Main::setBitmapData(Main::NO_IMG_SYS, makeSysPicture());
    Main::initWinBmp();
}

}  // namespace orv::test
