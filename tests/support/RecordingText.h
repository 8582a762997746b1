#pragma once
// FakeText's exact metrics (10 logical pixels a character at size 12, solid boxes), installed for
// the scope, recording every text drawn with its size.
#include <algorithm>
#include <string>
#include <vector>

#include "support/FakeText.h"

namespace orv::test {

struct RecordingText : FakeText {
    struct Drawn {
        std::string text;
        int px;  // bitmap pixels: twice the logical size
    };
    std::vector<Drawn> drawn;
    const plat::TextMask* render(const plat::FontSpec& f, std::string_view t) override {
        drawn.push_back({std::string(t), f.px});
        return FakeText::render(f, t);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& d : drawn) out.push_back(d.text);
        return out;
    }
    bool has(const std::string& t) const {
        return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text == t; });
    }
};

struct RecordingTextScope {
    RecordingText text;
    plat::TextEngine* saved;
    RecordingTextScope() : saved(plat::env().text) { plat::env().text = &text; }
    ~RecordingTextScope() { plat::env().text = saved; }
    RecordingTextScope(const RecordingTextScope&) = delete;
    RecordingTextScope& operator=(const RecordingTextScope&) = delete;
};

}  // namespace orv::test
