#include "U16.h"

#include <cstdint>
#include <cstring>

namespace orv::u16 {
namespace {

// Byte length of the UTF-8 sequence starting at s[i] and its UTF-16 width.
void step(std::string_view s, size_t i, size_t& bytes, size_t& units) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t need = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (need == 0 || i + need > s.size()) {
        bytes = 1;
        units = 1;
        return;
    }
    for (size_t k = 1; k < need; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            bytes = 1;
            units = 1;
            return;
        }
    }
    bytes = need;
    units = need == 4 ? 2 : 1;
}

// Byte offset of UTF-16 unit n (rounded down to a whole character).
size_t byteAt(std::string_view s, size_t n) {
    // When the first n bytes are all ASCII, unit n is byte n: checked eight bytes at a time.
    if (n <= s.size()) {
        size_t k = 0;
        for (; k + 8 <= n; k += 8) {
            uint64_t w;
            std::memcpy(&w, s.data() + k, 8);
            if (w & 0x8080808080808080ULL) break;
        }
        if (k + 8 > n) {
            while (k < n && static_cast<unsigned char>(s[k]) < 0x80) ++k;
            if (k == n) return n;
        }
    }
    size_t i = 0, u = 0;
    while (i < s.size()) {
        // Plain ASCII runs, the usual case, go one byte a unit.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            if (u + 1 > n) break;
            ++u;
            ++i;
            continue;
        }
        size_t b, w;
        step(s, i, b, w);
        if (u + w > n) break;
        u += w;
        i += b;
    }
    return i;
}

}  // namespace

size_t length(std::string_view s) {
    size_t i = 0, u = 0;
    while (i < s.size()) {
        size_t b, w;
        step(s, i, b, w);
        i += b;
        u += w;
    }
    return u;
}

std::string cut(std::string_view s, size_t n) {
    return std::string(s.substr(0, byteAt(s, n)));
}

std::string cutBytes(std::string_view s, size_t n) {
    if (s.size() <= n) return std::string(s);
    size_t i = 0;
    while (i < s.size()) {
        size_t b, w;
        step(s, i, b, w);
        if (i + b > n) break;
        i += b;
    }
    return std::string(s.substr(0, i));
}

std::string sub(std::string_view s, size_t from, size_t n) {
    size_t a = byteAt(s, from);
    if (n == std::string::npos) return std::string(s.substr(a));
    size_t b = a + byteAt(s.substr(a), n);
    return std::string(s.substr(a, b - a));
}

long indexOf(std::string_view s, std::string_view needle, size_t from) {
    size_t a = byteAt(s, from);
    size_t p = s.find(needle, a);
    if (p == std::string_view::npos) return -1;
    return static_cast<long>(length(s.substr(0, p)));
}

}  // namespace orv::u16
