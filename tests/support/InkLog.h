#pragma once
// Records the ink of every text drawn (one drawString call is one text) while it lives, and checks a
// painted layout: every text's ink inside its box, no two texts' ink boxes overlapping.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "JGraphics.h"

namespace orv::test {

// A box in logical pixels, right and bottom edges excluded.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static Box of(int x, int y, int w, int h) { return {double(x), double(y), double(x + w), double(y + h)}; }
    bool holds(const Box& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
    bool meets(const Box& b) const { return b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1; }
};

struct Ink {
    std::string text;
    Box box;
};

class InkLog {
public:
    // Coverage at or above this counts as ink: the faint edge of anti-aliasing does not.
    static constexpr int MIN_COV = 40;
    std::vector<Ink> inks;

    InkLog() {
        saved_ = JGraphics::textWatch;
        savedCtx_ = JGraphics::textWatchCtx;
        JGraphics::textWatch = &InkLog::watch;
        JGraphics::textWatchCtx = this;
    }
    ~InkLog() {
        JGraphics::textWatch = saved_;
        JGraphics::textWatchCtx = savedCtx_;
    }
    InkLog(const InkLog&) = delete;
    InkLog& operator=(const InkLog&) = delete;

    // Failures, one a line: a text whose ink leaves its box, and each pair of texts whose ink boxes
    // overlap unless overlapOk allows the pair.
    template <class Ok>
    std::string faults(const Box& area, Ok overlapOk) const {
        std::string out;
        auto show = [](const Ink& k) {
            char buf[96];
            std::snprintf(buf, sizeof buf, " [%.1f,%.1f..%.1f,%.1f]", k.box.x0, k.box.y0, k.box.x1, k.box.y1);
            return "\"" + k.text + "\"" + buf;
        };
        for (const Ink& k : inks)
            if (!area.holds(k.box)) out += "outside: " + show(k) + "\n";
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j)
                if (inks[i].box.meets(inks[j].box) && !overlapOk(inks[i], inks[j]))
                    out += "overlap: " + show(inks[i]) + " and " + show(inks[j]) + "\n";
        return out;
    }
    std::string faults(const Box& area) const {
        return faults(area, [](const Ink&, const Ink&) { return false; });
    }
    const Ink* find(const std::string& text) const {
        for (const Ink& k : inks)
            if (k.text == text) return &k;
        return nullptr;
    }

private:
    static void watch(void* ctx, const JGraphics::TextDrawn& d) {
        const plat::TextMask& m = d.mask;
        int c0 = m.w, c1 = -1, r0 = m.h, r1 = -1;
        for (int r = 0; r < m.h; ++r)
            for (int c = 0; c < m.w; ++c)
                if (m.cov[static_cast<size_t>(r) * m.w + c] >= MIN_COV) {
                    c0 = std::min(c0, c);
                    c1 = std::max(c1, c);
                    r0 = std::min(r0, r);
                    r1 = std::max(r1, r);
                }
        if (c1 < 0) return;
        const double z = JGraphics::ZOOM;
        Box b{(d.x + std::floor(c0 * d.scaleX)) / z, (d.y + r0) / z,
              (d.x + std::ceil((c1 + 1) * d.scaleX)) / z, (d.y + r1 + 1) / z};
        static_cast<InkLog*>(ctx)->inks.push_back({std::string(d.text), b});
    }
    void (*saved_)(void*, const JGraphics::TextDrawn&) = nullptr;
    void* savedCtx_ = nullptr;
};

}  // namespace orv::test
