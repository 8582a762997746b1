#include "scene/ThreadCommon.h"

#include <limits>

#include "Game.h"
#include "GameError.h"
#include "HostApi.h"
#include "Main.h"

namespace orv {

void ThreadCommon::run() {
    addLog(className());
    errorAll([this](std::exception_ptr e, plat::co::Thread& t) { procError(e, t); });
}

void ThreadCommon::onNext(const char* name) {
    lastStep_ = name ? name : "";
    addLog(lastStep_);
}

void ThreadCommon::addLog(const std::string& str) {
    Main::addLog(str);
}

void ThreadCommon::procError(std::exception_ptr e, plat::co::Thread& t) {
    std::string where = t.className();
    if (&t == this && !lastStep_.empty()) where += "#" + lastStep_;
    Main::msgErr = errorText(e, where);
    // The failing thread waits for the error screen, which ends the app and so never ends itself.
    std::shared_ptr<plat::co::Thread> screen = Main::startThreadError();
    if (!join(screen)) wait(std::numeric_limits<int>::max());
}

int ThreadCommon::getStatusReward() {
    if (!Game::isAfa) return 9;
    HostApi* host = Game::getHostApi();
    return host ? host->getStatusReward() : 9;
}

bool ThreadCommon::loadReward() {
    Main::log("ThreadCommon loadReward");
    if (!Game::isAfa || getStatusReward() == 1) return false;
    if (HostApi* host = Game::getHostApi()) host->loadReward();
    return true;
}

void ThreadCommon::loadInters() {
    Main::log("ThreadCommon loadInters");
    if (!Game::isAfa) return;
    HostApi* host = Game::getHostApi();
    if (host && !host->isReadyInters()) host->loadInters();
}

}  // namespace orv
