#pragma once
// A text engine with exact metrics: every code point is 20 pixels wide at 24 px (scaled with the
// size) and a solid box; it records the fonts asked for. It registers any bytes that begin like a
// TrueType or OpenType file, under the name fontName.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Env.h"
#include "Text.h"

namespace orv::test {

class FakeText : public plat::TextEngine {
public:
    static int codePoints(std::string_view s) {
        int n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }
    // Bytes that begin like a font file (TrueType, OpenType, a collection).
    static bool looksLikeFont(const std::vector<std::uint8_t>& b) {
        static const char* const tags[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"};
        return b.size() >= 12 && std::any_of(std::begin(tags), std::end(tags),
                                             [&](const char* t) { return !std::memcmp(b.data(), t, 4); });
    }
    int width(const plat::FontSpec& f, std::string_view t) override {
        check(f);
        return codePoints(t) * f.px * 5 / 6;
    }
    int height(const plat::FontSpec& f, std::string_view) override {
        check(f);
        return f.px + 4;
    }
    const plat::TextMask* render(const plat::FontSpec& f, std::string_view t) override {
        mask.w = width(f, t);
        mask.h = f.px;
        mask.cov.assign(static_cast<size_t>(mask.w) * mask.h, 255);
        return mask.w ? &mask : nullptr;
    }
    std::string registerFont(std::vector<std::uint8_t> bytes) override {
        if (!looksLikeFont(bytes)) throw plat::FontError("not a font");
        registered.push_back(fontName);
        return fontName;
    }
    // Bytes that FakeText takes for a font file.
    static std::vector<std::uint8_t> fontBytes() { return {0, 1, 0, 0, 0, 9, 0, 0x80, 0, 3, 0, 0x10}; }

    std::vector<plat::FontSpec> specs;
    std::vector<std::string> registered;
    std::string fontName = "FakeFont";
    plat::TextMask mask;

private:
    void check(const plat::FontSpec& f) {
        specs.push_back(f);
        if (f.embedded && std::find(registered.begin(), registered.end(), f.name) == registered.end())
            throw plat::FontError("font \"" + f.name + "\" is not registered");
    }
};

// Puts a FakeText into the environment for the lifetime of the object.
struct FakeTextScope {
    FakeText text;
    plat::TextEngine* saved;
    FakeTextScope() : saved(plat::env().text) { plat::env().text = &text; }
    ~FakeTextScope() { plat::env().text = saved; }
};

}  // namespace orv::test
