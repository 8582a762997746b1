/*
 * Builds PNG files in memory with zlib, writes them to disk, and checks the chunk layout of PNG
 * bytes. encodePng lays out the rows, compresses them and wraps the result in chunks; writePng
 * stores what it returns, and writeNamedViewPng first draws a container's view into a bitmap where
 * it can. isPngWellFormed stands apart and shares just the signature with the encoder.
 */
#include "Png.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace plat {
namespace {

const unsigned char SIG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Most significant byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void put32(std::vector<unsigned char>& v, uint32_t x) {
    v.push_back(x >> 24);
    v.push_back((x >> 16) & 0xFF);
    v.push_back((x >> 8) & 0xFF);
    v.push_back(x & 0xFF);
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the check value covers the type and the data but
    // not the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

uint32_t get32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool isChunkType(const unsigned char* t) {
    for (int i = 0; i < 4; ++i)
        if (!((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) return false;
    return true;
}

}  // namespace

std::vector<unsigned char> encodePng(const Bitmap& bmp) {
    int w = bmp.width(), h = bmp.height();
    if (w <= 0 || h <= 0) return {};
    std::vector<unsigned char> raw;
    // A row takes one filter byte plus four bytes a pixel: 2 wide and 3 high gives 3 * 9 = 27
    // bytes.
    raw.reserve(size_t(h) * (size_t(w) * 4 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        const uint32_t* row = bmp.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            raw.push_back((p >> 16) & 0xFF);
            raw.push_back((p >> 8) & 0xFF);
            raw.push_back(p & 0xFF);
            raw.push_back(p >> 24);
        }
    }
    uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    // compressBound gave the worst case; compress2 has since set zlen to the length really used.
    z.resize(zlen);

    std::vector<unsigned char> out(std::begin(SIG), std::end(SIG));
    std::vector<unsigned char> ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const Bitmap& bmp, const std::string& path) {
    std::vector<unsigned char> out = encodePng(bmp);
    if (out.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) return false;
    return std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
}

bool isPngWellFormed(const unsigned char* bytes, size_t size) {
    if (size < sizeof SIG || std::memcmp(bytes, SIG, sizeof SIG) != 0) return false;
    size_t at = sizeof SIG;
    for (bool first = true;; first = false) {
        // Length and type, then the data and its check value.
        if (size - at < 8) return false;
        uint32_t len = get32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        // At least 8 bytes are left here, so the subtraction cannot wrap, whereas adding len to at
        // could where size_t has 32 bits. The 4 is the check value behind the data.
        if (len > 0x7FFFFFFFu || !isChunkType(type) || size - at - 8 < size_t(len) + 4) return false;
        bool ihdr = std::memcmp(type, "IHDR", 4) == 0;
        // IHDR must be the first chunk and may not come again.
        if (first != ihdr) return false;
        if (ihdr && (len != 13 || get32(type + 4) == 0 || get32(type + 8) == 0)) return false;
        at += 8 + size_t(len) + 4;
        // IEND must be empty and finish exactly at the last byte, so trailing data is refused.
        if (std::memcmp(type, "IEND", 4) == 0) return len == 0 && at == size;
    }
}

bool writeNamedViewPng(Container& root, const std::string& name, const std::string& path) {
    Container* c = root.findByName(name);
    if (!c || !c->bitmap()) return false;
    // The view holding the bitmap, as it is shown: its colour transform and what lies on the bitmap.
    Container* view = c->parent();
    // A view with no width or height would give an empty picture, so its bitmap is also written as
    // it is.
    if (!view || view == &root || view->rectWidth() <= 0 || view->rectHeight() <= 0)
        return writePng(*c->bitmap(), path);
    Bitmap out(view->rectWidth(), view->rectHeight(), 0xFF000000u);
    renderContent(*view, out);
    return writePng(out, path);
}

}  // namespace plat
