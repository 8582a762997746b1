#pragma once
// The windowed platform: an SDL2 window showing the stage through a streaming texture, a fixed
// 40 fps logic step, SDL input, clipboard and browser. The window opens at the reference screen
// or a whole multiple of it; the stage is drawn and uploaded only when something on it changed,
// and not at all while the window is hidden.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Clock.h"
#include "Env.h"
#include "Services.h"
#include "Stage.h"
#include "net/CurlHttpClient.h"

namespace plat {

class SdlPlatform {
public:
    static constexpr int64_t FRAME_MS = 25;

    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window titled "orvel"; false with SDL's reason when there is no display.
    bool open(std::string& error);
    Stage& stage() { return stage_; }
    Application& app() { return app_; }
    // Runs one logic frame every 25 ms until the app exits or maxFrames have run (negative: no
    // limit). A late frame is never followed by a catch-up frame. after(n) runs after frame n.
    void run(int64_t maxFrames, const std::function<void(int64_t)>& after);
    int64_t frameNo() const { return frameNo_; }
    // The window's size in screen units (0 x 0 before it is open).
    void windowSize(int& w, int& h) const;
    // The screen the game fits its view by, upright (short side, long side); before open().
    void setReference(int shortSide, int longSide) {
        refShort_ = shortSide;
        refLong_ = longSide;
    }
    // Frames whose stage was drawn and uploaded, and frames shown, since the window opened; and of
    // those shown, the ones for which only the changed rectangle was drawn on the window.
    int64_t composited() const { return composited_; }
    int64_t presented() const { return presented_; }
    int64_t presentedInPart() const { return presentedInPart_; }
    // What the window shows now, read back from the renderer, while it shows the stage's pixels as
    // they are (else empty).
    Bitmap shownPicture() const;

    // Room kept above the window inside a display's usable area for its title bar.
    static constexpr int TITLE_BAR = 64;
    // The window size for a display whose usable area is areaW x areaH, and the scale the reference
    // is seen at: the largest whole multiple of the reference that fits with its title bar, and on a
    // display too small for one reference the largest smooth scale of it that fits (in steps that
    // keep its proportions in whole pixels).
    static void windowFor(int areaW, int areaH, int refW, int refH, int& w, int& h, double& scale);
    // The stage for a window of w x h pixels: the window itself when the reference fits it at a
    // whole scale, else the window shrunk to the largest whole scale of the reference that it holds
    // (its limiting side exactly a multiple of the reference), shown smoothly scaled by `shown`.
    static void stageFor(int w, int h, int refW, int refH, int& sw, int& sh, double& shown);
    // Whether a GL renderer string names a GL that draws on the processor (Mesa's software
    // rasterisers).
    static bool softwareRasteriser(const std::string& glRenderer);
    // The desktop's preferred languages, first first, as tags with their country ("zh-TW", "en").
    static std::vector<std::string> preferredLanguages();

private:
    struct Impl;
    void handleEvents();
    void present();
    // The stage follows the window's drawable size.
    void fitStage();
    // The window moved to another display: it is made to fit there when it no longer does.
    void fitDisplay();

    SystemClock clock_;
    Stage stage_;
    Application app_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<CurlHttpClient> http_;
    FingerMap fingers_{stage_.touchIds()};
    std::unique_ptr<Impl> impl_;
    Env saved_;
    int64_t frameNo_ = 0;
    int refShort_ = 480, refLong_ = 800;
    int64_t composited_ = 0, presented_ = 0, presentedInPart_ = 0;
};

}  // namespace plat
