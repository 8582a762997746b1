#include "scene/ThreadError.h"

#include "Bamen.h"
#include "Game.h"
#include "HostApi.h"
#include "Main.h"
#include "Softkey.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "task/TaskMenu.h"

namespace orv {

void ThreadError::message(const std::string& key, const std::vector<std::string>& args) {
    std::vector<Game::StrArg> a(args.begin(), args.end());
    SceneThread::startText(Game::getString(key, a));
    wait();
}

void ThreadError::run() {
    // An error of the error screen itself must not open another one: the app ends at once.
    errorAll([this](std::exception_ptr, plat::co::Thread&) {
        Main::log("ThreadError failed; ending the app");
        procEnd();
    });
    Game::stopPr();
    Main::stopBgm();
    Main::stopSe();
    Softkey::push(std::nullopt, std::nullopt);
    Main::fadein(3, true);
    wait();
    NEXT(proc0);
}

void ThreadError::proc0() {
    if (!skipMsg) message("errcd", {"001"});
    if (isErrPc1502())
        NEXT(procErrPc1502);
    else
        NEXT(proc1);
}

void ThreadError::procErrPc1502() {
    message("chkmem");
    NEXT(proc3);
}

void ThreadError::proc1() {
    SceneThread::startMenuConfirm(Game::getString("hkkcnf"));
    wait();
    NEXT(proc2);
}

void ThreadError::proc2() {
    TaskMenu* m = SceneThread::stopMenuConfirm();
    if (!m || m->getResult() != 0) {
        NEXT(proc3);
        return;
    }
    reportHost = std::make_shared<SceneThread>();
    if (makeReport) {
        reportHost->init(makeReport());
    } else {
        auto net = std::make_shared<ThreadNet>();
        net->init(91);
        reportHost->init(net);
    }
    reportHost->start();
    wait();
    // Thanks only for a report that was really sent.
    next([this] {
        if (reportHost->getResult() == 0)
            NEXT(okSend);
        else
            NEXT(proc3);
    });
}

void ThreadError::okSend() {
    message("thank");
    NEXT(proc3);
}

void ThreadError::proc3() {
    message("saikidou");
    NEXT(procEnd);
}

void ThreadError::procEnd() {
    if (HostApi* host = Game::getHostApi()) host->endApp();
    Bamen::setPause(true);
    NEXT(loopMugen);
}

void ThreadError::loopMugen() {
    NEXT(loopMugen);
}

bool ThreadError::isErrPc1502() {
    Main::log("ThreadError#isErrPc1502 msgErr=" + Main::msgErr);
    if (Game::isAfa) return false;
    return Main::msgErr.find(JOGAI_ERR) != std::string::npos;
}

}  // namespace orv
