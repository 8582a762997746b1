#pragma once
// The whole app run headless on a store folder of its own, one frame at a time with a little real
// time between frames for the loopback server's replies, driven by the keyboard.
#include <filesystem>
#include <functional>
#include <string>

#include "SqliteStores.h"
#include "support/HostRun.h"

namespace orv {
class SceneMain;
}

namespace orv::test {

struct DiskApp {
    explicit DiskApp(const std::filesystem::path& dir);
    virtual ~DiskApp();
    void frame();
    // One press of a key (a plat::key code).
    void press(int code);
    // Frames until pred holds, at most frames of them; whether it holds.
    virtual bool until(const std::function<bool()>& pred, int frames = 3000);
    // Waits for the message msg the game waits on, then presses Enter until it has gone.
    bool read(const std::string& msg);
    static SceneMain& title();

    plat::SqliteStores stores;
    HostRun run;
};

}  // namespace orv::test
