#include "scene/ThreadError.h"

#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "HostApi.h"
#include "Layer.h"
#include "List.h"
#include "Main.h"
#include "Softkey.h"
#include "Task.h"
#include "layer/LayerMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "task/TaskMenuNormal.h"

namespace orv {

void ThreadError::message(const std::string& key, const std::vector<std::string>& args) {
    std::vector<Game::StrArg> a(args.begin(), args.end());
    SceneThread::startText(Game::getString(key, a));
    wait();
}

// The report flow's host; the screen takes it off the stack when the flow has failed.
struct ThreadError::ReportHost : SceneThread {
    void pop() { stop(); }
};

void ThreadError::clearUi() {
    if (SceneThread::getMenuConfirm()) SceneThread::stopMenuConfirm();
    TaskMenu::releaseAll();
    // The screens' own lists too, running or paused with their window shown: none stays on
    // screen or takes keys under the error screen.
    std::vector<TaskMenuNormal*> own;
    if (List* tasks = Task::getNodes())
        for (Node* n = tasks->getRoot(); n; n = n->getNext())
            if (auto* m = dynamic_cast<TaskMenuNormal*>(n)) own.push_back(m);
    if (List* layers = Layer::getNodes())
        for (Node* n = layers->getRoot(); n; n = n->getNext())
            if (auto* l = dynamic_cast<LayerMenu*>(n); l && l->getMenu()) own.push_back(l->getMenu());
    for (TaskMenuNormal* m : own) m->stop();
    // What they drew goes with them.
    Layer::repaintAll();
    Softkey::clear();
}

void ThreadError::run() {
    // An error of the error screen itself must not open another one: the restart notice follows,
    // and an error after that ends the app.
    errorAll([this](std::exception_ptr e, plat::co::Thread&) {
        Main::log("ThreadError failed: " + errorText(e, ""));
        flgFail = true;
        restartNotice();
    });
    interrupted([this] { restartNotice(); });
    clearUi();
    Game::stopPr();
    Main::stopBgm();
    Main::stopSe();
    Softkey::push(std::nullopt, std::nullopt);
    Main::fadein(3, true);
    wait();
    NEXT(proc0);
}

void ThreadError::fail() {
    if (flgFail) {
        if (flgEnded) return;
        flgEnded = true;
        if (HostApi* host = Game::getHostApi()) host->endApp();
        return;
    }
    flgFail = true;
    // A failed report flow never leaves the stack by itself; the screen's host must be stepped
    // again to show the notice.
    if (reportHost && Bamen::getNowScene() == reportHost.get()) reportHost->pop();
    interrupt();
}

bool ThreadError::diverted() {
    if (!flgFail) return false;
    restartNotice();
    return true;
}

void ThreadError::restartNotice() {
    if (flgEnded) {
        NEXT(loopMugen);
    } else if (flgNotice) {
        procEnd();
    } else {
        clearUi();
        proc3();
    }
}

void ThreadError::proc0() {
    if (diverted()) return;
    if (!skipMsg) message("errcd", {"001"});
    if (isErrPc1502())
        NEXT(procErrPc1502);
    else
        NEXT(proc1);
}

void ThreadError::procErrPc1502() {
    if (diverted()) return;
    message("chkmem");
    NEXT(proc3);
}

void ThreadError::proc1() {
    if (diverted()) return;
    SceneThread::startMenuConfirm(Game::getString("hkkcnf"));
    wait();
    NEXT(proc2);
}

void ThreadError::proc2() {
    if (diverted()) return;
    const int answer = SceneThread::stopMenuConfirm();
    if (answer != 0) {
        NEXT(proc3);
        return;
    }
    reportHost = std::make_shared<ReportHost>();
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
        if (diverted()) return;
        if (reportHost->getResult() == 0)
            NEXT(okSend);
        else
            NEXT(proc3);
    });
}

void ThreadError::okSend() {
    if (diverted()) return;
    message("thank");
    NEXT(proc3);
}

void ThreadError::proc3() {
    flgNotice = true;
    message("saikidou");
    NEXT(procEnd);
}

void ThreadError::procEnd() {
    flgEnded = true;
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
