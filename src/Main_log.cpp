// Breadcrumb trail, trace log, run parameters and the entry into the error screen.
#include "Game.h"
#include "HostApi.h"
#include "Main.h"
#include "U16.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadError.h"

namespace orv {

void Main::addLog(const std::string& text) {
    if (flgSkipLog) return;
    std::string trail;
    trail.reserve(text.size() + 1 + logs.size());
    trail += text;
    trail += ',';
    trail += logs;
    // A UTF-16 unit takes at least one byte, so a trail of few enough bytes needs no count.
    if (trail.size() > MAX_LEN_LOG) trail = u16::cut(trail, MAX_LEN_LOG);
    logs = std::move(trail);
}

void Main::log(const std::string& text, bool isTrace) {
    if (!isTrace && !(game && Game::getParam("trace", "false") == "true")) return;
    if (HostApi* host = Game::getHostApi()) host->log(text);
}

void Main::logObj(const std::string& text, const std::map<std::string, std::string>& obj) {
    log("<Main#logObj> " + text);
    for (const auto& [k, v] : obj) log(" " + k + ":" + v);
}

void Main::logGameData() {
    log("<Main#logGameData> START " + std::string(67, '-'));
    log("nothing");
    log("<Main#logGameData>  END  " + std::string(67, '-'));
}

bool Main::isDebug() {
    return Game::getParam("debug", "false") == "true";
}

bool Main::isMute() {
    return Game::getParam("mute", "false") == "true";
}

std::shared_ptr<plat::co::Thread> Main::startThreadError(bool skipMsg) {
    flgSkipLog = true;
    static std::weak_ptr<ThreadError> running;
    if (auto screen = running.lock();
        screen && !screen->isEnded() && SceneEvent::snBtl && SceneEvent::snBtl->thread == screen) {
        // An error while the error screen is up leads to its restart notice rather than a second
        // screen.
        screen->fail();
        return screen;
    }
    auto screen = std::make_shared<ThreadError>(skipMsg);
    running = screen;
    if (SceneEvent::snBtl) {
        SceneEvent::snBtl->init(screen);
        SceneEvent::snBtl->start();
    }
    return screen;
}

}  // namespace orv
