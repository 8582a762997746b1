// The windowed platform on SDL's dummy video driver: it opens, steps frames and draws text fields
// with the platform font.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Game.h"
#include "Main.h"
#include "Stage.h"
#include "TextField.h"
#include "gfx/Raster.h"
#include "sdl/SdlPlatform.h"
#include "sdl/SdlServices.h"
#include "support/FrameDriver.h"

namespace plat {
namespace {

// Counts the pixels whose lowest byte, the blue one, is under 0x80. For dark text on a light field
// that byte alone tells glyph from background. The right and bottom edges are not included.
int darkPixels(const Bitmap& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if ((b.getPixel(x, y) & 0xFF) < 0x80) ++n;
    return n;
}

TEST(SdlPlatform, OpensOnTheDummyDriverStepsFramesAndDrawsFieldText) {
    // SDL reads this variable when video starts, so it has to be set before open.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdl::SdlServices media({});
    SdlPlatform sdl;
    std::string why;
    ASSERT_TRUE(sdl.open(why)) << why;
    EXPECT_EQ(env().stage, &sdl.stage());
    EXPECT_EQ(env().app, &sdl.app());
    int frames = 0;
    sdl.stage().addFrameListener([&] { ++frames; });
    int64_t last = 0;
    // The first argument is the frame number to run up to, not a count of further frames: other
    // tests call run(3) and then run(4) to get one more frame.
    sdl.run(3, [&](int64_t n) { last = n; });
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(last, 3);

    TextField f(400, 40, 24);
    sdl.stage().addChild(&f);
    // The picture of the empty field is the baseline. Comparing with it takes out the border and
    // whatever else the field draws without text.
    Bitmap empty(480, 720, 0xFF000000);
    renderTree(sdl.stage(), empty);
    f.setText("WWWW");
    Bitmap text(480, 720, 0xFF000000);
    renderTree(sdl.stage(), text);
    // Glyphs darken the field well beyond what the caret alone does.
    EXPECT_GT(darkPixels(text, 4, 4, 392, 32), darkPixels(empty, 4, 4, 392, 32) + 100);

    // The app asking to end stops the loop at once.
    sdl.app().exit();
    // The frame count stays at 3, so the exit request is looked at before another frame is
    // stepped.
    sdl.run(-1, nullptr);
    EXPECT_EQ(frames, 3);
}

TEST(SdlPlatform, TurningTheStageResizesTheWindowAndRaisesTheEventNextFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform sdl;
    std::string why;
    ASSERT_TRUE(sdl.open(why)) << why;
    Stage& st = sdl.stage();
    std::vector<int> seen;
    // The listener notes the stage width at the moment of the event, which shows that the new size
    // is already in place when listeners run.
    st.addOrientationListener([&] { seen.push_back(st.stageWidth()); });
    st.setOrientation(Stage::Orientation::ROTATED_LEFT);
    int w, h;
    // The window has its new size straight after the call, while the event waits for the next
    // frame. Game code therefore hears of the turn inside a frame.
    sdl.windowSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(seen.empty());
    sdl.run(1, nullptr);
    EXPECT_EQ(seen, std::vector<int>{800});
    // Drawn at the new size.
    sdl.run(2, nullptr);
    st.setOrientation(Stage::Orientation::DEFAULT);
    sdl.windowSize(w, h);
    EXPECT_EQ(w, 480);
    sdl.run(3, nullptr);
    // Each turn raised one event: 800 for the first and 480 for the second, with none for the
    // frames in between.
    EXPECT_EQ(seen, (std::vector<int>{800, 480}));
}

// windowFor picks the window for a display, and stageFor picks the stage for a window together
// with the factor it is shown at. The stage keeps a whole scale for the game's layout, and the
// factor takes up the rest.
TEST(SdlPlatform, TheWindowIsAWholeMultipleOfTheReferenceAndTheStageKeepsAWholeScale) {
    // Displays by their usable area (the desktop's panels taken off), and the window the game opens.
    struct Row {
        const char* display;
        int areaW, areaH, w, h;
        double scale;  // the scale the player sees the reference screen at
    };
    // Where the reference of 480 x 800 fits, the window is a whole multiple: 2120 high holds 1600
    // but not 2400, so the scale is 2. Where it does not fit, the window shrinks in the exact
    // ratio of 3 to 5: 396 x 660 is 132 times that, and 396 / 480 gives 0.825.
    for (Row r : {Row{"1920 x 1080", 1920, 1040, 480, 800, 1}, Row{"1366 x 768", 1366, 728, 396, 660, 0.825},
                  Row{"1280 x 800", 1280, 760, 417, 695, 0.869}, Row{"3840 x 2160", 3840, 2120, 960, 1600, 2},
                  Row{"a second display, 2560 x 1440", 2560, 1400, 480, 800, 1},
                  Row{"1024 x 768 (SDL's dummy)", 1024, 768, 420, 700, 0.875},
                  Row{"a 4K display on its side", 2160, 3800, 1920, 3200, 4},
                  Row{"300 x 300", 300, 300, 141, 235, 0.294}}) {
        int w, h;
        double scale;
        SdlPlatform::windowFor(r.areaW, r.areaH, 480, 800, w, h, scale);
        EXPECT_EQ(w, r.w) << r.display;
        EXPECT_EQ(h, r.h) << r.display;
        // The tolerance covers the three decimals of the table: 417 / 480 is 0.86875 and is listed
        // as 0.869.
        EXPECT_NEAR(scale, r.scale, 0.005) << r.display;
        // Inside the usable area with the title bar above it.
        EXPECT_LE(w, r.areaW) << r.display;
        EXPECT_LE(h + SdlPlatform::TITLE_BAR, r.areaH) << r.display;
        // What the window shows: the reference at that scale.
        int sw, sh;
        double shown;
        SdlPlatform::stageFor(w, h, 480, 800, sw, sh, shown);
        // The two functions have to agree. A window of 396 x 660 gets a stage of 480 x 800 at
        // scale 1, shown at 0.825, and the product is the scale windowFor promised.
        EXPECT_NEAR(std::min(double(sw) / 480, double(sh) / 800) * shown, r.scale, 0.005) << r.display;
    }
    struct Fit {
        int w, h, refW, refH, sw, sh;
        double shown;
    };
    // The window's fit is divided by its whole part, or by 1 when it is smaller. For 1000 x 1700
    // the fit is 1000 / 480 = 2.083, so the stage has scale 2, is shown at 1.0417 and measures 960
    // x 1632. For 400 x 600 the fit of 0.75 is the shown factor itself, and the width 533.3 rounds
    // to 533.
    for (Fit f :
         {Fit{480, 800, 480, 800, 480, 800, 1}, Fit{600, 800, 480, 800, 600, 800, 1},
          Fit{960, 1700, 480, 800, 960, 1700, 1}, Fit{700, 1000, 480, 800, 560, 800, 1.25},
          Fit{1000, 1700, 480, 800, 960, 1632, 1000 / 960.0}, Fit{400, 600, 480, 800, 533, 800, 0.75},
          Fit{1000, 600, 800, 480, 800, 480, 1.25}, Fit{1200, 700, 800, 480, 823, 480, 700 / 480.0}}) {
        int sw, sh;
        double shown;
        SdlPlatform::stageFor(f.w, f.h, f.refW, f.refH, sw, sh, shown);
        EXPECT_EQ(sw, f.sw) << f.w << "x" << f.h;
        EXPECT_EQ(sh, f.sh) << f.w << "x" << f.h;
        EXPECT_NEAR(shown, f.shown, 1e-9) << f.w << "x" << f.h;
        // The fit's scale on that stage is whole.
        const double fit = std::min(double(sw) / f.refW, double(sh) / f.refH);
        // An exact comparison works here because the side that limits the fit is an exact multiple
        // of the reference, such as 960 / 480.
        EXPECT_EQ(fit, std::floor(fit)) << f.w << "x" << f.h;
    }
}

TEST(SdlPlatform, TheWindowOpensSizedForItsDisplaysUsableAreaAndFollowsADisplayChange) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform sdl;
    std::string why;
    ASSERT_TRUE(sdl.open(why)) << why;
    SDL_Rect area;
    // The expected size is worked out from the bounds SDL reports, so the test does not depend on
    // how large the dummy display is.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
    int w, h, ww, wh;
    double scale;
    SdlPlatform::windowFor(area.w, area.h, 480, 800, w, h, scale);
    sdl.windowSize(ww, wh);
    EXPECT_EQ(ww, w);
    EXPECT_EQ(wh, h);
    EXPECT_LE(wh + SdlPlatform::TITLE_BAR, area.h);
    // The game still lays out on a stage of whole scale, shown smoothly smaller.
    EXPECT_EQ(sdl.stage().stageWidth(), 480);
    EXPECT_EQ(sdl.stage().stageHeight(), 800);
    // A window too big for the display it moved to is made to fit there.
    SDL_SetWindowSize(SDL_GetWindowFromID(1) ? SDL_GetWindowFromID(1) : SDL_GetKeyboardFocus(), 960, 1600);
    sdl.run(1, nullptr);
    SDL_Event e{};
    // The event is pushed by hand, so no second display is needed. The window must then return to
    // the size worked out above for the same usable area.
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    sdl.run(2, nullptr);
    sdl.windowSize(ww, wh);
    EXPECT_EQ(ww, w);
    EXPECT_EQ(wh, h);
}

TEST(SdlPlatform, AStillStageIsNotDrawnAgainAndAHiddenWindowShowsNothing) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform sdl;
    std::string why;
    ASSERT_TRUE(sdl.open(why)) << why;
    EXPECT_EQ(sdl.stage().stageWidth(), 480);
    EXPECT_EQ(sdl.stage().stageHeight(), 800);
    Bitmap pic(10, 10, 0xFF00FF00u);
    Container c;
    c.setBitmap(&pic);
    sdl.stage().addChild(&c);
    int frames = 0;
    // The listener writes a pixel in every frame without changing its colour. Three frames still
    // give one composite and one present, so what counts is whether the pixels differ, not whether
    // they were written.
    sdl.stage().addFrameListener([&] {
        ++frames;
        pic.data()[0] = 0xFF00FF00u;  // repainted with the same pixels
    });
    sdl.run(3, nullptr);
    EXPECT_EQ(sdl.composited(), 1);
    EXPECT_EQ(sdl.presented(), 1);
    // One pixel of another colour is enough for a second composite in frame 4.
    pic.setPixel(1, 1, 0xFFFF0000u);
    sdl.run(4, nullptr);
    EXPECT_EQ(sdl.composited(), 2);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_HIDDEN;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // This change is made before the hidden event is handled and must not be lost: frames 5 to 8
    // leave it undrawn, and frame 9 shows it.
    pic.setPixel(2, 2, 0xFFFF0000u);
    sdl.run(8, nullptr);
    EXPECT_EQ(frames, 8);  // the game goes on
    EXPECT_EQ(sdl.composited(), 2);
    EXPECT_EQ(sdl.presented(), 2);
    // The event is used again, and its type is still that of a window event.
    e.window.event = SDL_WINDOWEVENT_SHOWN;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    sdl.run(9, nullptr);
    EXPECT_EQ(sdl.composited(), 3);
    EXPECT_EQ(sdl.presented(), 3);
    // c is declared after sdl and so is destroyed first; it is taken off the stage while both
    // still exist.
    sdl.stage().removeChild(&c);
}

// SDL copies the event into its queue, so passing a local is enough. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

SDL_Event key(Uint32 type, SDL_Keycode k, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// which names the mouse. SDL sets it to SDL_TOUCH_MOUSEID on the mouse events it makes up from
// touches, and that is how the two are told apart.
SDL_Event mouse(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The window drawn again only in the changed rectangle shows, frame after frame, what a whole
// repaint of the stage gives: small changes, a moved picture, an uncovered window and a resize to a
// size the stage is scaled to and back.
TEST(SdlPlatform, AWindowDrawnInPartShowsTheWholeRepaint) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform sdl;
    std::string why;
    ASSERT_TRUE(sdl.open(why)) << why;
    // The back picture covers the whole stage, so when the small one moves away, the place it
    // leaves has to be painted again from here.
    Bitmap back(480, 800, 0xFF203040u), pic(30, 20, 0xFFE0C000u);
    Container b, c;
    b.setBitmap(&back);
    c.setBitmap(&pic);
    c.x = 100;
    c.y = 200;
    sdl.stage().addChild(&b);
    sdl.stage().addChild(&c);
    int frame = 0;
    sdl.stage().addFrameListener([&] {
        ++frame;
        // The remainders keep the rectangle inside the picture: x ends at 458 at most and y at
        // 786. Frame 1 paints at 37, 53 in the grey 0x010101.
        plat::gfx::fillRect(back, (frame * 37) % 450, (frame * 53) % 780, 9, 7, 0x10101u * (frame % 200));
        pic.setPixel(frame % 30, frame % 20, 0xFF0000FFu);
        // Frames 5, 10, 15 and 20 move the picture, to 105, 110, 115 and 120. The changed area
        // then has to take in both the old place and the new one.
        if (frame % 5 == 0) c.x = 100 + frame;
    });
    int64_t bad = 0, compared = 0;
    // Compares the window's picture with a fresh render of the stage and adds one to bad for each
    // differing pixel. When there is no picture to read it returns without counting, so the final
    // total of 18, from 12 and 6 calls, proves that no frame was skipped.
    const auto check = [&] {
        const Bitmap shown = sdl.shownPicture();
        if (shown.width() == 0) return;
        Bitmap full(480, 800, 0xFF000000u);
        renderTree(sdl.stage(), full);
        ++compared;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 480; ++x) bad += shown.getPixel(x, y) != full.getPixel(x, y);
    };
    // The dummy display is too small for a whole multiple: the window is made one.
    SDL_Window* w = SDL_GetWindowFromID(1);
    ASSERT_NE(w, nullptr);
    // At this size the stage is shown at factor 1, so pixels of the window and the stage can be
    // compared one to one.
    SDL_SetWindowSize(w, 480, 800);
    for (int n = 1; n <= 12; ++n) {
        // After an expose the old contents of the window cannot be relied on, so a partial update
        // would not be enough. The comparison after this frame would show a gap.
        if (n == 6) push(window(SDL_WINDOWEVENT_EXPOSED));
        sdl.run(n, nullptr);
        check();
    }
    EXPECT_GE(sdl.presentedInPart(), 7);
    const int64_t inPart = sdl.presentedInPart();
    // The fit is 830 / 800 = 1.0375, so the stage is scaled to the window. A changed rectangle no
    // longer falls on whole window pixels, and frames 13 and 14 add nothing to the partial count.
    SDL_SetWindowSize(w, 500, 830);
    sdl.run(14, nullptr);
    EXPECT_EQ(sdl.presentedInPart(), inPart);  // scaled: drawn whole
    SDL_SetWindowSize(w, 480, 800);
    for (int n = 15; n <= 20; ++n) {
        sdl.run(n, nullptr);
        check();
    }
    // Drawing in part has to start again once the size is back: at least 4 of the 6 frames must
    // use it.
    EXPECT_GT(sdl.presentedInPart(), inPart + 3);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(compared, 18);
    sdl.stage().removeChild(&c);
    sdl.stage().removeChild(&b);
}

TEST(SdlPlatform, OnlyMesasSoftwareRasterisersCountAsAGlOnTheProcessor) {
    for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "swrast"})
        EXPECT_TRUE(SdlPlatform::softwareRasteriser(soft)) << soft;
    // The word Mesa is not enough, since its hardware drivers carry it too. An empty name, which
    // tells nothing, does not count as software.
    for (const char* gpu :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi, navi23)",
          "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl", ""})
        EXPECT_FALSE(SdlPlatform::softwareRasteriser(gpu)) << gpu;
}

TEST(SdlPlatform, WindowEventsBecomeKeysTouchesTextAndLifecycle) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform sdl;
    std::string why;
    ASSERT_TRUE(sdl.open(why)) << why;
    std::vector<std::string> seen;
    Stage& st = sdl.stage();
    // Each key is noted by direction and code, with ^ when Ctrl is held. BACK has its default
    // action prevented, so the Escape below reaches the listener and nothing more.
    st.addKeyListener([&](KeyEvent& e) {
        seen.push_back(std::string(e.down ? "down " : "up ") + std::to_string(e.code) + (e.ctrl ? "^" : ""));
        if (e.code == key::BACK) e.preventDefault();
    });
    sdl.app().onActivate([&] { seen.push_back("activate"); });
    sdl.app().onDeactivate([&] { seen.push_back("deactivate"); });
    sdl.app().onExiting([&] { seen.push_back("exiting"); });
    Container pad("pad");
    pad.setRect(100, 100, 0xFF000000);
    st.addChild(&pad);
    st.setTouchPoints(true);
    pad.addTouchListener([&](const TouchEvent& e) {
        // The names are indexed by the event's type, so their order has to follow the values of
        // that enum.
        static const char* names[] = {"begin", "end", "over", "out"};
        seen.push_back(std::string(names[e.type]) + " " + std::to_string(e.id));
    });
    TextField field(400, 40, 24);
    field.y = 200;
    st.addChild(&field);
    // The typed text goes to the object that has the focus, here the field.
    st.setFocus(&field);

    // From here on the events are only queued. The single frame below handles them in this order,
    // which is why one list can check them all.
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL));
    push(key(SDL_KEYUP, SDLK_UP));
    push(key(SDL_KEYDOWN, SDLK_PRINTSCREEN));  // no key of ours
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    push(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // still minimised: not active yet
    push(window(SDL_WINDOWEVENT_RESTORED));
    // The finger ids do not fit in 32 bits, and the game sees the small numbers 0 and 1 in their
    // place. At 0.05 and 0.1 of a 480 x 800 stage the points are 24, 40 and 48, 80, both inside
    // the pad.
    push(finger(SDL_FINGERDOWN, 7340032000123LL, 0.05f, 0.05f));
    push(finger(SDL_FINGERDOWN, 7340032000133LL, 0.1f, 0.1f));
    push(finger(SDL_FINGERUP, 7340032000123LL, 0.05f, 0.05f));
    push(mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10));  // made from a touch: ignored
    push(mouse(SDL_MOUSEBUTTONDOWN, 0, 10, 10));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof text.text.text);
    push(text);
    sdl.run(1, nullptr);
    // Print Screen leaves no entry. Focus lost and minimised together give one deactivate, and
    // activate comes only with the restore. The last entry is the real mouse press, which arrives
    // as touch 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 512", "down 118^", "up 259", "deactivate", "activate",
                                              "begin 0", "begin 1", "end 0", "begin 0"}));
    EXPECT_EQ(field.text(), "\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(SDL_IsTextInputActive());  // the focus edits text
    st.setFocus(nullptr);
    seen.clear();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Up to five frames are allowed, but the quit is handled first: frameNo stays at 1, and
    // exiting is the only thing heard.
    sdl.run(5, nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"exiting"});
    EXPECT_TRUE(sdl.app().exitRequested());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(sdl.frameNo(), 1);
}

}  // namespace
}  // namespace plat

namespace orv {
namespace {

TEST(SdlPlatformLocale, TheDesktopLocaleGivesTheGamesLanguageWithItsCountry) {
    struct Row {
        const char* locale;
        const char* tag;  // "" none
        const char* lang;
    };
    // These variables take precedence over LANG, so they are cleared to let LANG alone decide.
    for (const char* k : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(k);
    const char* old = std::getenv("LANG");
    // A copy is needed because a later setenv may change or free the text that getenv pointed to.
    const std::string saved = old ? old : "";
    // The tag is the locale without its encoding, with a hyphen for the underscore. Taiwan and
    // Hong Kong give zht while China gives zh, so the country matters for Chinese. The C locale
    // gives no tag, and the game falls back to en.
    for (Row r : {Row{"en_US.UTF-8", "en-US", "en"}, Row{"ja_JP.UTF-8", "ja-JP", "ja"},
                  Row{"zh_CN.UTF-8", "zh-CN", "zh"}, Row{"zh_TW.UTF-8", "zh-TW", "zht"},
                  Row{"zh_HK.UTF-8", "zh-HK", "zht"}, Row{"es_MX.UTF-8", "es-MX", "es"},
                  Row{"id_ID.UTF-8", "id-ID", "id"}, Row{"C", "", "en"}}) {
        setenv("LANG", r.locale, 1);
        std::vector<std::string> tags = plat::SdlPlatform::preferredLanguages();
        EXPECT_EQ(tags.empty() ? "" : tags.front(), r.tag) << r.locale;
        // The host hands the first tag to the game, which works out its language from it.
        test::FrameDriver fd({}, tags.empty() ? "" : tags.front());
        EXPECT_EQ(Game::getLang(), r.lang) << r.locale;
    }
    // The old pointer serves only to tell whether LANG was set at all; the value put back is the
    // saved copy.
    if (old)
        setenv("LANG", saved.c_str(), 1);
    else
        unsetenv("LANG");
}

}  // namespace
}  // namespace orv
