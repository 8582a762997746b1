// The windowed platform on SDL's dummy video driver: it opens, steps frames and draws text fields
// with the platform font.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Stage.h"
#include "TextField.h"
#include "sdl/SdlPlatform.h"

namespace plat {
namespace {

int darkPixels(const Bitmap& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if ((b.getPixel(x, y) & 0xFF) < 0x80) ++n;
    return n;
}

TEST(SdlPlatform, OpensOnTheDummyDriverStepsFramesAndDrawsFieldText) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform sdl;
    std::string why;
    ASSERT_TRUE(sdl.open(why)) << why;
    EXPECT_EQ(env().stage, &sdl.stage());
    EXPECT_EQ(env().app, &sdl.app());
    int frames = 0;
    sdl.stage().addFrameListener([&] { ++frames; });
    int64_t last = 0;
    sdl.run(3, [&](int64_t n) { last = n; });
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(last, 3);

    TextField f(400, 40, 24);
    sdl.stage().addChild(&f);
    Bitmap empty(480, 720, 0xFF000000);
    renderTree(sdl.stage(), empty);
    f.setText("WWWW");
    Bitmap text(480, 720, 0xFF000000);
    renderTree(sdl.stage(), text);
    // Glyphs darken the field well beyond what the caret alone does.
    EXPECT_GT(darkPixels(text, 4, 4, 392, 32), darkPixels(empty, 4, 4, 392, 32) + 100);

    // The app asking to end stops the loop at once.
    sdl.app().exit();
    sdl.run(-1, nullptr);
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace plat
