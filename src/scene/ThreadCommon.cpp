/*
 * Gives scene threads a shared error path, a step trail, advert waits and two dialogs. run sets
 * the error trap, and onNext keeps the latest step name for the error text. An advert wait stores
 * its continuation in funcLoaded and polls through checkReward or checkInters until pollAdWait
 * calls it. The dialogs likewise hold back their follow-up until the player has answered.
 */
#include "scene/ThreadCommon.h"

#include <limits>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "HostApi.h"
#include "Main.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadRewardEvent.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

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
    // lastStep_ belongs to this object, so the step is added only when this thread itself failed.
    // For another thread the class name has to do.
    if (&t == this && !lastStep_.empty()) where += "#" + lastStep_;
    Main::msgErr = errorText(e, where);
    // The failing thread waits for the error screen, which ends the app and so never ends itself.
    std::shared_ptr<plat::co::Thread> screen = Main::startThreadError();
    if (!join(screen)) wait(std::numeric_limits<int>::max());
}

// The fallback 9 differs from 1, the status that makes loadReward and waitLoadReward skip the
// advert.
int ThreadCommon::getStatusReward() {
    if (!Game::isAfa) return 9;
    HostApi* host = Game::getHostApi();
    return host ? host->getStatusReward() : 9;
}

// True means only that loading was not ruled out, not that a video is ready.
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

void ThreadCommon::waitLoadReward(plat::co::Step func, int sec) {
    Main::log("ThreadCommon waitLoadReward");
    // With no advert to expect, the continuation becomes the next step directly and no polling
    // starts.
    if (!Main::isDebug() && (!Game::isAfa || getStatusReward() == 1)) {
        next(std::move(func));
        return;
    }
    if (Main::isDebug()) sec = 3;
    startAdWait(std::move(func), sec, true);
    Main::log("ThreadCommon waitLoadReward OK");
}

void ThreadCommon::waitLoadInters(plat::co::Step func, int sec) {
    Main::log("ThreadCommon waitLoadInters");
    HostApi* host = Game::getHostApi();
    if (!Game::isAfa || (host && host->isReadyInters())) {
        if (func) next(std::move(func));
        return;
    }
    startAdWait(std::move(func), sec, false);
}

void ThreadCommon::startAdWait(plat::co::Step func, int sec, bool reward) {
    funcLoaded = std::move(func);
    // Each poll waits 500 ms, so there are two per second: 5 seconds allow 10 polls.
    cntWaitLoadAd = 2 * sec;
    if (reward)
        NEXT(checkReward);
    else
        NEXT(checkInters);
    if (Main::taskLoad) {
        Main::taskLoad->init(50, "Loading ads...");
        Main::taskLoad->start();
    }
}

void ThreadCommon::checkReward() {
    HostApi* host = Game::getHostApi();
    // In debug mode nothing counts as loading, so the first poll already hands over.
    if (pollAdWait(!Main::isDebug() && host && host->isLoadingReward())) NEXT(checkReward);
}

void ThreadCommon::checkInters() {
    HostApi* host = Game::getHostApi();
    if (pollAdWait(host && host->isLoadingInters())) NEXT(checkInters);
}

bool ThreadCommon::pollAdWait(bool loading) {
    Main::log("ThreadCommon waiting loaded ads");
    // A finished load and a used-up count end the wait alike. The continuation cannot tell from
    // being called that an advert is there.
    if (loading && cntWaitLoadAd > 0) {
        --cntWaitLoadAd;
        wait(500);
        return true;
    }
    if (Main::taskLoad) Main::taskLoad->stop();
    cntWaitLoadAd = 0;
    // The continuation is moved out and the poll step cleared before the call, because it may name
    // its own next step or start another advert wait, which fills funcLoaded again.
    plat::co::Step f = std::move(funcLoaded);
    funcLoaded = nullptr;
    next(nullptr);
    if (f) f();
    return false;
}

void ThreadCommon::confReward(const std::string& msg, std::function<void(int)> cb, const char* keyNo) {
    cbReward = std::move(cb);
    std::string watch = Game::getString("watch"), later = Game::getString(keyNo);
    SceneThread::startMenuConfirm(msg, &watch, &later);
    wait();
    next([this] {
        const int answer = SceneThread::stopMenuConfirm();
        if (answer != 0) {
            // Clears the answered step first, so that a step named by the callback stands.
            next(nullptr);
            cbReward(0);
            return;
        }
        auto host = std::make_shared<SceneThread>();
        host->init(std::make_shared<ThreadRewardEvent>());
        host->start();
        wait();
        // Capturing host keeps the scene thread alive until its result is read here.
        next([this, host] {
            next(nullptr);
            cbReward(host->getResult() == 1 ? 1 : -1);
        });
    });
}

// menuPal is kept as a bare pointer across two waits, so the menu must outlive both the text and
// the following choice.
void ThreadCommon::showZanMgc(TaskMenuNormal* menuPal, plat::co::Step funcRet, int cdMenu) {
    menuPal->pause(0);
    std::string text;
    for (int no : Main::getZanMgc(Main::noPalPaint)) {
        if (!text.empty()) text += ", ";
        if (no >= 0 && static_cast<size_t>(no) < Main::NM_MGC.size())
            text += Main::NM_MGC[static_cast<size_t>(no)];
    }
    // An empty pair covers the companion menu's softkeys while the text shows, and the pop below
    // brings them back.
    Softkey::push(std::nullopt, std::nullopt);
    SceneThread::startText(text);
    wait();
    next([this, menuPal, funcRet = std::move(funcRet), cdMenu] {
        SceneEvent::stopText();
        Softkey::pop();
        menuPal->startCd(cdMenu);
        Bamen::setPause(true);
        // The first wait was for the text, this one is for the menu. Only then does funcRet become
        // the next step.
        wait();
        next(funcRet);
    });
}

}  // namespace orv
