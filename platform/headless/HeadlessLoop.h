#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Clock.h"
#include "Env.h"
#include "Services.h"
#include "SilentSound.h"
#include "SqliteStores.h"
#include "Stage.h"
#include "net/CurlHttpClient.h"

namespace plat {

// The platform with no window: a virtual clock that moves 25 ms per frame, a stage whose frames
// are stepped by the caller, input scripted per frame, an in-memory clipboard and links that are
// recorded instead of opened, silent sound, the real HTTP client and stores in a temporary folder removed at
// the end.
class HeadlessLoop {
public:
    static constexpr int64_t FRAME_MS = 25;
    // The raw finger id that the mouse's one touch point uses.
    static constexpr int64_t MOUSE_FINGER = -1;

    HeadlessLoop();
    ~HeadlessLoop();
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // One frame: the input scheduled for it, the stage's per-frame listeners, then the clock
    // moves on.
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    int64_t frameNo() const { return frameNo_; }
    ManualClock& clock() { return clock_; }
    Stage& stage() { return stage_; }
    SilentSound& sound() { return sound_; }
    // The real HTTP client; its completions are delivered between frames.
    CurlHttpClient& http() { return http_; }
    SqliteStores& stores() { return *stores_; }
    Application& app() { return app_; }
    MemoryClipboard& clipboard() { return clipboard_; }
    // Links the game asked the browser to open, in order.
    const std::vector<std::string>& links() const { return browser_.links; }
    // Form posts the game asked the browser to open, in order.
    const std::vector<std::pair<std::string, Browser::Fields>>& posts() const { return browser_.posts; }

    // Runs f just before frame `frameNo` (the first frame is 1); events of one frame keep their
    // order.
    void at(int64_t frameNo, std::function<void()> f);
    // Reads an input script: one event a line, "FRAME EVENT ARGS", "#" starts a comment.
    //   key down|up NAME        (up, down, left, right, enter, space, escape, back, backspace,
    //                            delete, home, end, f1, f2, a letter or digit; "ctrl+v")
    //   touch down|move|up ID X Y   (ID: the platform's raw finger id)
    //   mouse down|move|up X Y
    //   text TEXT   edit TEXT   clipboard TEXT
    //   activate   deactivate   invoke ARG...   quit
    // False with the line's number and reason in `error` for a line it does not understand, a line
    // longer than MAX_SCRIPT_LINE bytes, or input that cannot be read.
    static constexpr size_t MAX_SCRIPT_LINE = 64 * 1024;
    bool loadScript(std::istream& in, std::string& error);
    // The key names the script accepts, for the help text. Names are read in any case.
    static std::string keyNames();

    // Input entry points, as the window's events would deliver them.
    void key(int code, bool down, bool ctrl = false);
    void touch(int phase, int64_t rawId, double sx, double sy);  // phase 0 down, 1 move, 2 up
    // The app goes to the background, as a window that lost the focus: held points are lifted.
    void deactivate();
    void quit();

    // The game screen (the bitmap of the container named "gamen") or the whole stage as PNG;
    // false when there is no game screen yet or the file cannot be written.
    bool writeScreenPng(const std::string& path);
    bool writeStagePng(const std::string& path);
    Bitmap renderStage();

private:
    ManualClock clock_;
    Stage stage_;
    Application app_;
    MemoryClipboard clipboard_;
    RecordingBrowser browser_;
    SilentSound sound_;
    CurlHttpClient http_;
    std::filesystem::path storeDir_;
    std::unique_ptr<SqliteStores> stores_;
    FingerMap fingers_{stage_.touchIds()};
    Env saved_;
    int64_t frameNo_ = 0;
    std::multimap<int64_t, std::function<void()>> script_;
};

}  // namespace plat
