/*
 * Turns a bitmap into a complete PNG in memory. encodePng filters the rows into one buffer, lets
 * zlib compress it whole, and wraps the result with chunk, which adds the length and checksum
 * through put32. The format requires IHDR first and IEND last.
 */
#include "Png.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace orv::mkart {

namespace {

// Most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

}  // namespace

std::vector<uint8_t> encodePng(const plat::Bitmap& bmp) {
    const int w = bmp.width(), h = bmp.height();
    if (w <= 0 || h <= 0) throw std::runtime_error("cannot encode an empty picture");
    // Each row: filter byte 1 (difference to the left pixel), which suits flat pixel art.
    std::vector<uint8_t> raw;
    raw.reserve(size_t(h) * (size_t(w) * 4 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(1);
        uint8_t prev[4] = {0, 0, 0, 0};
        for (int x = 0; x < w; ++x) {
            uint32_t c = bmp.getPixel(x, y);
            uint8_t px[4] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)};
            // The difference wraps modulo 256: 10 after 250 is stored as 16. A row's first pixel
            // is stored unchanged because prev starts at zero.
            for (int k = 0; k < 4; ++k) raw.push_back(uint8_t(px[k] - prev[k]));
            for (int k = 0; k < 4; ++k) prev[k] = px[k];
        }
    }
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw std::runtime_error("zlib could not compress a picture");
    z.resize(zlen);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace orv::mkart
