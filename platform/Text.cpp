/*
 * Copies well-formed UTF-8 through unchanged and puts one replacement character in place of each
 * broken sequence, always moving on by at least one byte.
 */
#include "Text.h"

namespace plat {

std::string sanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned c = p[i];
        // Stays 0 for a byte that cannot start a sequence: a stray continuation byte, C0 and C1
        // (overlong only), F5 and above.
        size_t len = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        size_t k = 1;
        while (len && k < len && i + k < n && (p[i + k] & 0xC0) == 0x80) {
            cp = (cp << 6) | (p[i + k] & 0x3F);
            ++k;
        }
        bool ok = len && k == len;
        // Overlong forms, surrogates and code points past U+10FFFF are invalid too.
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            // One mark for the broken sequence as far as it went.
            out += "\xEF\xBF\xBD";
            // E3 81 41 stops at k = 2: one mark replaces E3 81 and reading resumes at 41, so the
            // letter A survives.
            i += len ? k : 1;
        }
    }
    return out;
}

}  // namespace plat
