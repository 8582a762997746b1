#pragma once
// A text engine with exact metrics: every code point is 20 pixels wide at 24 px (scaled with the
// size) and a solid box; it records the fonts asked for.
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
    int width(const plat::FontSpec& f, std::string_view t) override {
        specs.push_back(f);
        return codePoints(t) * f.px * 5 / 6;
    }
    int height(const plat::FontSpec& f, std::string_view) override {
        specs.push_back(f);
        return f.px + 4;
    }
    const plat::TextMask* render(const plat::FontSpec& f, std::string_view t) override {
        specs.push_back(f);
        mask.w = width(f, t);
        mask.h = f.px;
        mask.cov.assign(static_cast<size_t>(mask.w) * mask.h, 255);
        return mask.w ? &mask : nullptr;
    }
    std::vector<plat::FontSpec> specs;
    plat::TextMask mask;
};

// Puts a FakeText into the environment for the lifetime of the object.
struct FakeTextScope {
    FakeText text;
    plat::TextEngine* saved;
    FakeTextScope() : saved(plat::env().text) { plat::env().text = &text; }
    ~FakeTextScope() { plat::env().text = saved; }
};

}  // namespace orv::test
