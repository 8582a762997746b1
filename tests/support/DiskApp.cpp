/*
 * Steps the whole app with its own stores placed in plat::env(). press, until and read all advance
 * it through frame, so each frame gets the same short sleep.
 */
#include "support/DiskApp.h"

#include <chrono>
#include <thread>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Env.h"
#include "Main.h"
#include "scene/SceneMain.h"
#include "support/Steps.h"

namespace orv::test {

DiskApp::DiskApp(const std::filesystem::path& dir) : stores(dir) {
    plat::env().stores = &stores;
}

DiskApp::~DiskApp() {
    // Stores that someone else has put in place since are left alone. This body runs while run is
    // still alive; the members then go in reverse order, run before stores.
    if (plat::env().stores == &stores) plat::env().stores = nullptr;
    Main::URL_CURRENT = build::URL_CURRENT;
}

void DiskApp::frame() {
    run.to(run.frameNo() + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DiskApp::press(int code) {
    run.loop().key(code, true);
    frame();
    run.loop().key(code, false);
    frame();
}

bool DiskApp::until(const std::function<bool()>& pred, int frames) {
    return untilBy([this] { frame(); }, pred, frames);
}

bool DiskApp::read(const std::string& msg) {
    if (!until([&] { return shown() == msg && Bamen::isPause(); })) return false;
    // Stops as soon as another message replaces msg, so that one is left unread for the caller.
    for (int i = 0; i < 30 && shown() == msg; ++i) press(plat::key::ENTER);
    return true;
}

SceneMain& DiskApp::title() {
    return static_cast<SceneMain&>(*Main::snMain);
}

}  // namespace orv::test
