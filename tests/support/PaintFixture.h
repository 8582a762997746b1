#pragma once
// Painting on the sample tables: a coded test picture, and a fixture with the frame, the play state,
// the English string table and a recording text engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/RecordingText.h"
#include "support/SampleData.h"

namespace orv::test {

// The colour a coded picture has at (x, y): opaque, y in the green byte, x in the blue one.
constexpr uint32_t codeAt(int x, int y) {
    return 0xFF000000u | (uint32_t(y) << 8) | uint32_t(x);
}

// A w x h picture whose pixel (x, y) is codeAt(x, y), so every copy shows its source.
inline plat::Bitmap coded(int w, int h) {
    plat::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, codeAt(x, y));
    return b;
}

struct SamplePaint : ::testing::Test {
    FrameDriver fd;
    RecordingTextScope rec;
    JGraphics g{240, 240};
    const plat::Bitmap& b = g.getBitmapData();
    void SetUp() override {
        Main::lang = 1;
        loadPlayState();
        Game::loadString((sampleAssetRoot() / "xml/110/str_en.xml").string());
        fd.host().traces.clear();
    }
    void TearDown() override {
        Main::clearData();
        Game::xmlStrings.reset();
        Main::lang = 0;
    }
    // Logical pixel (x, y) of the port.
    uint32_t px(int x, int y) const { return b.getPixel(2 * x, 2 * y); }
    bool has(const std::string& t) const { return rec.text.has(t); }
};

}  // namespace orv::test
