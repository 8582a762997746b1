/*
 * Picks a network flow by mode and supplies the parts its requests share: packing a Flow for
 * NetFrame, asking whether to retry, and reporting failure to the hosting scene. The flow steps
 * themselves are started from run. backFunc holds the step to repeat, and both the retry answer
 * and errorAndBack use it. Giving up at the retry question ends with -1, an error message with no
 * step to go back to with -2.
 */
#include "scene/ThreadNet.h"

#include <algorithm>
#include <iterator>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "co/HttpLoader.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadSave.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int H_ROW = 20;

}  // namespace

ThreadNet::ThreadNet() = default;
ThreadNet::~ThreadNet() {
    Game::cancelInput(this);
}

// ---- Flows by para ----------------------------------------------------------------------------

void ThreadNet::run() {
    // Installed before any flow is queued, so that exceptions from its steps reach procError.
    errorAll([this](std::exception_ptr e, plat::co::Thread&) { procError(e); });
    SceneEvent::stopText();
    setResult(0);
    Main::log("<ThreadNet#run> para=" + std::to_string(mode));
    switch (mode) {
        case 0:
            NEXT(taijinStart);
            break;
        case 1:
            NEXT(taijinWin);
            break;
        case 2:
            NEXT(taijinEnd);
            break;
        case 3:
            NEXT(taijinRec);
            break;
        case MODE_UPLOAD:
            NEXT(hktgAdd);
            break;
        case MODE_DOWNLOAD:
            NEXT(hktgGet);
            break;
        case MODE_VIEW_PSWD:
            NEXT(viewPswd);
            break;
        case MODE_DUNG_SEND:
            NEXT(dungSend);
            break;
        case MODE_DUNG_LIST:
            NEXT(dungList);
            break;
        case MODE_DUNG_GET:
            NEXT(dungGet);
            break;
        case MODE_DUNG_HYOUKA:
            NEXT(dungHyouka);
            break;
        case MODE_DUNG_CONF:
            NEXT(dungConf);
            break;
        // Challenge records and the ranking page.
        case MODE_MONSLO:
            NEXT(monslo);
            break;
        case MODE_RANK:
            NEXT(viewRank);
            break;
        case MODE_ERR:
            NEXT(sendErr);
            break;
        default:
            // A mode without a flow shows an error message in place of starting a request.
            errorAndBack(Game::getString("errhs"));
            break;
    }
}

// ---- Request frame ----------------------------------------------------------------------------

void ThreadNet::send(const Flow& f) {
    Request rq;
    // Built-in arrays can't be assigned, so the steps are copied one by one.
    std::copy(std::begin(f.steps), std::end(f.steps), std::begin(rq.steps));
    rq.service = f.service;
    rq.md = f.md;
    rq.fields = f.fields;
    // The handler is copied into the lambda because f is only a reference and may be gone by the
    // time the reply arrives.
    rq.onReply = [this, on = f.onReply](const Vars& vars) { (this->*on)(vars); };
    rq.maxVars = f.maxVars;
    NetFrame::send(std::move(rq));
}

// The shared-dungeon starters read -1 while the question is up.
void ThreadNet::onRefused() {
    if (mode >= MODE_DUNG_SEND && mode <= MODE_DUNG_CONF) setResult(-1);
}

// Two rows across the top of the screen; no soft keys.
void ThreadNet::openRetry() {
    openQuestion(Game::getString("retry"), Game::getString("akirame"));
}

int ThreadNet::closeRetry() {
    return closeQuestion();
}

void ThreadNet::afterAnswer(int res) {
    if (res == 0 && backFunc) {
        // Called through a copy, since the repeated step may assign backFunc anew while it is
        // still running.
        plat::co::Step again = backFunc;
        again();
        return;
    }
    setResult(-1);
}

void ThreadNet::dropRetry() {
    taskMenu.reset();
}

void ThreadNet::openQuestion(const std::string& row0, const std::string& row1) {
    taskMenu.reset();
    taskMenu
        .open({.texts = {row0, row1},
               .view = {.x = 0, .y = 0, .w = Game::SCR_W, .h = 2 * H_ROW + 2 * Main::H_WAKU}})
        .start();
    Bamen::setPause(true);
    wait();
}

int ThreadNet::closeQuestion() {
    // Read before dropRetry destroys the menu. With no menu the answer is -1, which afterAnswer
    // treats as giving up.
    const int res = taskMenu ? taskMenu->getResult() : -1;
    dropRetry();
    SceneEvent::stopText();
    return res;
}

void ThreadNet::errorAndBack(const std::string& msg) {
    SceneThread::startText(msg);
    wait();
    // Runs after the message has been waited for: it repeats the step in backFunc if there is one,
    // and otherwise clears the text and reports -2.
    next(
        [this] {
            if (backFunc) {
                plat::co::Step again = backFunc;
                again();
                return;
            }
            SceneEvent::stopText();
            setResult(-2);
        },
        "errorAndBack");
}

void ThreadNet::clearStatics() {
    // Each entry is overwritten with a fresh Pal, so no opponent data from an earlier session
    // remains.
    for (Pal& p : aitePts) p = Pal();
    aiteSuuPt = 0;
    aiteNm.clear();
    aiteChr.clear();
    pswd.reset();
    pgList = 0;
    noDung = 0;
    isKari = false;
    hyouka = 0;
    varDungList.clear();
    varDungGet.clear();
}

}  // namespace orv
