// The office's lineage view: a job's bestiary page with its hint, and a menu of the jobs that make
// it, walked backwards with a history of the pages seen.
#include <algorithm>
#include <memory>
#include <string>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int CD_PAGE = 7707, PRIO_PAGE = 700;
constexpr int COL_JOB = 5;
constexpr int ROWS_KEIZU = 8;
constexpr int CD_MODORU = -1, CD_END = -2;

const std::string& nmJob(int job) {
    return at(Main::NM_JOB, job, "job");
}

}  // namespace

// The page on show is kept as a position in Main::zukan, not as a job number. The steps of the
// view get the job back through this call.
int ThreadJob::keizuNow() const {
    return at(Main::zukan, Main::noItmPaint, "bestiary entry");
}

void ThreadJob::keizu() {
    const int pos = Main::getNoZkn(keizuJob);
    if (pos < 0) {
        // A script may name a job without a page: there is nothing to show.
        Main::log("<ThreadJob#keizu> no bestiary entry: job=" + std::to_string(keizuJob), true);
        // run() has already hidden the map, and no further step follows this return, so it must be
        // shown again here.
        if (keizuEveMap && Main::eveMap) Main::eveMap->setVisible(true);
        return;
    }
    // This pair lies under the one keizu2 pushes for its menu. releaseMenuKeizu pops the upper
    // pair and keizuEnd this one, so each way out must keep that order.
    Softkey::push(std::nullopt, std::nullopt);
    Main::noItmPaint = pos;
    keizuReki.clear();
    keizuLoad = -1;
    NEXT(keizu0);
}

// May run twice for one page. If pictures are wanted, the first pass notes the job in keizuLoad,
// loads them and comes back; the second finds the same job noted and goes on, even if the work
// list is filled again. Without the note a picture that fails to load would repeat the step for
// ever.
void ThreadJob::keizu0() {
    const int job = keizuNow();
    Main::clearBmpEneWork();
    Main::addWorkAndToTail(Main::getImgJob(job));
    if (!Main::bmpEneWork.empty() && keizuLoad != job) {
        keizuLoad = job;
        // The step to resume with is set before join() holds the thread on the load.
        NEXT(keizu0);
        auto load = std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork);
        load->start();
        join(load);
        return;
    }
    keizuLoad = -1;
    Main::clearBmpEneWork();
    // Over the screen that opened the view (the main menu's windows among them), under the
    // message window.
    Main::sprItem->del();
    Main::sprItem->init(0, 0, Game::SCR_W, Game::SCR_H);
    Main::sprItem->startPrioCd(PRIO_PAGE, CD_PAGE);
    NEXT(keizu1);
}

void ThreadJob::keizu1() {
    const int job = keizuNow();
    // Job names are asked for in full, so the hint also names jobs the player has not met. A job
    // without a hint gets just its name in the jb32 text.
    const std::string text =
        ariHenka(job)
            ? getHintMsg2(job, true, false)
            : Game::getString("jb32", {"\\C[" + std::to_string(COL_JOB) + "]" + nmJob(job) + "\\C[14]"});
    message(text, &ThreadJob::keizu2);
}

void ThreadJob::keizu2() {
    SceneEvent::stopText();
    Layer::repaintAll();
    const std::vector<int> froms = getJobFroms(keizuNow());
    menuKeizu.take(sprMenuKeizu.get());
    sprMenuKeizu->del();
    // Codes and texts must be added in the same order, sources first, then back and end, because a
    // chosen row is known only by the code at its place.
    for (int job : froms) menuKeizu->addItem(job);
    menuKeizu->addItem(CD_MODORU);
    menuKeizu->addItem(CD_END);
    const int n = static_cast<int>(froms.size()) + 2;
    // Three sources make 5 rows, all shown at once; ten make 12, of which a page shows 8. The
    // window's height follows the rows shown, and its lower edge stays on the top of the message
    // window.
    const int rows = std::min(ROWS_KEIZU, n);
    menuKeizu->setPageRow(rows);
    const int h = 2 * Main::H_WAKU + SceneEvent::H_MENU_ROW * rows;
    menuKeizu->startView(0, SceneEvent::Y_WIN - h, SceneEvent::W_WIN, h);
    sprMenuKeizu->setYohaku2(Main::W_WAKU, Main::H_WAKU, SceneEvent::H_MENU_ROW);
    for (int job : froms) sprMenuKeizu->addMoji(nmJob(job));
    sprMenuKeizu->addMoji(Game::getString("modoru"));
    sprMenuKeizu->addMoji(Game::getString("end"));
    Softkey::push(Game::getString("modoru"), Game::getString("henka"));
    menuKeizu->start();
    Bamen::setPause(true);
    wait();
    NEXT(keizu3);
}

// Undoes what keizu2 set up: the leased menu, its text layer and one soft-key pair.
void ThreadJob::releaseMenuKeizu() {
    menuKeizu.drop();
    sprMenuKeizu->del();
    Softkey::pop();
}

void ThreadJob::keizu3() {
    const int sk = Softkey::getResult();
    // A soft key or a cancelled menu counts as going back. The code is read now, because the menu
    // is given up below.
    const bool chosen = sk < 0 && menuKeizu->getResult() >= 0;
    const int cd = chosen ? menuKeizu->getResultCd() : CD_MODORU;
    // This key shows the hint text again for the same page, leaving the history as it is.
    if (sk == 1) {
        releaseMenuKeizu();
        Layer::repaintAll();
        NEXT(keizu1);
        return;
    }
    releaseMenuKeizu();
    if (cd == CD_END) {
        NEXT(keizuEnd);
        return;
    }
    if (cd == CD_MODORU) {
        if (keizuReki.empty()) {
            NEXT(keizuEnd);
            return;
        }
        // Going back takes the newest page off the history. After pages A, B, C it holds A and B,
        // so back leads to B, then A, and once more ends the view.
        Main::noItmPaint = keizuReki.back();
        keizuReki.pop_back();
        NEXT(keizu0);
        return;
    }
    const int pos = Main::getNoZkn(cd);
    // A source without a page leaves position and history alone and only opens the menu again.
    if (pos < 0) {
        Main::log("<ThreadJob#keizu3> no bestiary entry: job=" + std::to_string(cd), true);
        NEXT(keizu2);
        return;
    }
    keizuReki.push_back(Main::noItmPaint);
    Main::noItmPaint = pos;
    NEXT(keizu0);
}

// Takes down the page, then the first soft-key pair, and shows the map only if it was alive when
// run() hid it.
void ThreadJob::keizuEnd() {
    Main::sprItem->del();
    Softkey::pop();
    if (keizuEveMap && Main::eveMap) Main::eveMap->setVisible(true);
    setResult(0);
}

}  // namespace orv
