// The office's contract and orb recruiting: a list of jobs in bestiary order, their detail view,
// and the new companion each makes in the reserve.
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadJob.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskWait.h"

namespace orv {
namespace {

constexpr int SE_JOIN = 6;
constexpr int TIME_FADE = 16;
constexpr int ROWS_JOB = 14;
constexpr int CD_JOB_LIST = 1020;

const std::string& nmJob(int job) {
    return at(Main::NM_JOB, job, "job");
}

const std::string& nmOrb() {
    return at(Main::NM_ITM, Main::NO_ITEM_HOUGYOKU, "item");
}

bool held(int k) {
    return SceneEvent::isKeyAtWaitEnd(k);
}

}  // namespace

// The first matching row wins; -1 tells the caller that the job cannot be turned into a companion.
int ThreadJob::getEneOfJob(int job) {
    for (size_t i = 0; i < Main::ENE_INF.size(); ++i)
        if (Main::ENE_INF[i].numOr0(Main::IE_JOB) == job) return static_cast<int>(i);
    return -1;
}

std::vector<int> ThreadJob::getJobsWith(int bit) {
    std::vector<int> jobs;
    for (int job : Main::zukan) {
        // The range test lets the later name lookups use these jobs freely.
        if (job < 0 || static_cast<size_t>(job) >= Main::NM_JOB.size() || !Main::isEne(job, bit)) continue;
        // Jobs without a monster row are left out of the list here, because joinJob throws for
        // them.
        if (getEneOfJob(job) < 0) {
            Main::log("<ThreadJob#getJobsWith> no monster row: job=" + std::to_string(job), true);
            continue;
        }
        jobs.push_back(job);
    }
    return jobs;
}

// ---- The job list ------------------------------------------------------------------------------

bool ThreadJob::makeMenuJob(int bit, const char* emptyKey) {
    // Returns false when there is no job to offer. The next step has then been chosen already, and
    // the caller must return at once. On true the caller still has to wait and name the step that
    // reads the answer.
    const std::vector<int> jobs = getJobsWith(bit);
    if (jobs.empty()) {
        // The message appears only while the parent scene's result is 0; otherwise, or without a
        // parent, the thread goes straight to its end.
        if (snOya && snOya->getResult() == 0)
            message(Game::getString(emptyKey), &ThreadJob::endBye);
        else
            NEXT(endBye);
        return false;
    }
    menuJob->init();
    menuJob->setLayer(sprMenuJob.get());
    // The item's code is the job itself, so the result code can go directly into noAite.
    for (int job : jobs) menuJob->addItem(job);
    menuJob->setPageRow(ROWS_JOB);
    menuJob->startView(0, 0, Game::SCR_W, Game::SCR_H);
    sprMenuJob->setYohaku(Main::W_WAKU, Main::H_WAKU);
    if (posMenuPal >= 0) menuJob->setPos(posMenuPal);
    // This pair stays on the stack until releaseMenuJob pops it, also while the list is paused for
    // a question or the detail view.
    Softkey::push(Game::getString("modoru"), Game::getString("shousai"));
    menuJobOn = true;
    menuJob->startCd(CD_JOB_LIST);
    Bamen::setPause(true);
    return true;
}

// No softkeys are pushed, since the pair from makeMenuJob is still there.
void ThreadJob::restartMenuJob(Step step, const char* name) {
    menuJob->startCd(CD_JOB_LIST);
    Bamen::setPause(true);
    wait();
    next([this, step] { (this->*step)(); }, name);
}

// The flag guards the stop but not the pop, so this may be called only once for each list that was
// opened.
void ThreadJob::releaseMenuJob() {
    if (menuJobOn) menuJob->stop();
    menuJobOn = false;
    Softkey::pop();
}

// The answer to a job list: false when the step has already been chosen (left, detail or full).
bool ThreadJob::seledJob(Step self, const char* selfName, const std::string& askText, Step conf,
                         const char* confName) {
    // Softkeys are looked at before the menu's result: a negative result without a softkey press
    // only brings the list back.
    const int sk = Softkey::getResult();
    if (sk == 0) {
        releaseMenuJob();
        NEXT(endBye);
        return false;
    }
    if (sk == 1) {
        startDetail(self, selfName);
        return false;
    }
    if (menuJob->getResult() < 0) {
        restartMenuJob(self, selfName);
        return false;
    }
    // The list has to be released before the message, because this path ends the office and does
    // not return to it.
    if (Main::getSuuPal() >= Main::SUU_PAL) {
        releaseMenuJob();
        message(Game::getString("jb2", {Main::SUU_PAL}), &ThreadJob::endBye);
        return false;
    }
    // Keeps the chosen job through the question, the fade and the loading, until joinJob uses it.
    noAite = menuJob->getResultCd();
    // Paused rather than stopped, so that a refusal can start the same list again.
    menuJob->pause(0);
    ask(askText, conf, confName);
    return true;
}

// Puts the job noAite into an empty place and notes that place in lastJoined for steps that go on
// to change the new companion. Throws before anything is changed if there is no place or no
// monster row.
void ThreadJob::joinJob() {
    const int pos = Main::getEmptyPos();
    const int ene = getEneOfJob(noAite);
    if (pos < 0 || ene < 0)
        throw GameError("office: no room or no monster row for job " + std::to_string(noAite));
    Main::ene2pal(ene, pos, true);
    lastJoined = pos;
}

// ---- Contract ----------------------------------------------------------------------------------

void ThreadJob::contract() {
    SceneEvent::stopText();
    Main::spr->del();
    if (!makeMenuJob(Main::IS_ENE_RES, "jb14")) return;
    wait();
    NEXT(seledCont);
}

void ThreadJob::seledCont() {
    // The question is built on each entry, even when the answer turns out to be a softkey, so a
    // missing item must give an empty name.
    const int job = menuJob->getItem() ? menuJob->getItem()->getCd() : -1;
    // The return value is not needed, as seledJob has set the next step in either case.
    seledJob(&ThreadJob::seledCont, "seledCont",
             Game::getString("jb16", {job >= 0 ? nmJob(job) : std::string()}), &ThreadJob::confCont,
             "confCont");
}

void ThreadJob::confCont() {
    confJob(&ThreadJob::seledCont, "seledCont", &ThreadJob::compCont, "compCont");
}

// The answer to a job list's question: no gives the list again, yes the fade-out and the picture.
void ThreadJob::confJob(Step seled, const char* seledName, Step comp, const char* compName) {
    // Only 0 means yes.
    if (answer() != 0) {
        restartMenuJob(seled, seledName);
        return;
    }
    releaseMenuJob();
    Main::spr->del();
    Layer::repaintAll();
    Main::playSe(SE_JOIN);
    // The fade takes just one following step, so the step after the picture load is parked here
    // and read by waitLoadJob.
    funcAfterLoad = comp;
    nmAfterLoad = compName;
    fade(true, TIME_FADE, &ThreadJob::waitLoadJob, "waitLoadJob");
}

void ThreadJob::waitLoadJob() {
    loadJob(noAite, funcAfterLoad, nmAfterLoad);
}

void ThreadJob::compCont() {
    Main::spr->del();
    Layer::repaintAll();
    // The join comes before the waiting bit is cleared: if it throws, the monster is still waiting
    // at the office.
    joinJob();
    Main::offEne(noAite, Main::IS_ENE_RES);
    showPicture(noAite);
    fade(false, TIME_FADE, &ThreadJob::compCont2, "compCont2");
}

void ThreadJob::compCont2() {
    setResult(1);
    // Returns to contract, which builds the list anew, now without the monster that just joined.
    message(Game::getString("jb6", {nmJob(noAite)}), &ThreadJob::contract);
}

// ---- Orb recruiting ----------------------------------------------------------------------------

void ThreadJob::procHougyoku() {
    // Only the first entry comes through here; later rounds start at procHougyoku1, which has its
    // own text for having run out.
    if (Main::getItem(Main::NO_ITEM_HOUGYOKU) <= 0) {
        message(Game::getString("jb0", {nmOrb()}), &ThreadJob::endBye);
        return;
    }
    NEXT(procHougyoku1);
}

void ThreadJob::procHougyoku1() {
    if (Main::getItem(Main::NO_ITEM_HOUGYOKU) <= 0) {
        message(Game::getString("jb1", {nmOrb()}), &ThreadJob::endBye);
        return;
    }
    // Tested on each round, since the previous one may have filled the last place.
    if (Main::getSuuPal() >= Main::SUU_PAL) {
        message(Game::getString("jb2", {Main::SUU_PAL}), &ThreadJob::endBye);
        return;
    }
    SceneEvent::stopText();
    Main::spr->del();
    if (!makeMenuJob(Main::IS_ENE_KS, "jb3")) return;
    wait();
    NEXT(seledContProcHougyoku);
}

void ThreadJob::seledContProcHougyoku() {
    const int job = menuJob->getItem() ? menuJob->getItem()->getCd() : -1;
    seledJob(&ThreadJob::seledContProcHougyoku, "seledContProcHougyoku",
             Game::getString("jb5", {nmOrb(), job >= 0 ? nmJob(job) : std::string()}),
             &ThreadJob::confContProcHougyoku, "confContProcHougyoku");
}

void ThreadJob::confContProcHougyoku() {
    confJob(&ThreadJob::seledContProcHougyoku, "seledContProcHougyoku", &ThreadJob::compContProcHougyoku,
            "compContProcHougyoku");
}

void ThreadJob::compContProcHougyoku() {
    Main::spr->del();
    Layer::repaintAll();
    joinJob();
    // Valid only after joinJob, which has just set lastJoined.
    Pal& p = *Main::getPal(lastJoined);
    p.setHp(999);
    p.setMp(999);
    // The orb is spent after the join, so a join that throws costs nothing. Unlike the contract,
    // no bit of the job is cleared here.
    Main::decItem(Main::NO_ITEM_HOUGYOKU, 1);
    showPicture(noAite);
    fade(false, TIME_FADE, &ThreadJob::compCont2ProcHougyoku, "compCont2ProcHougyoku");
}

void ThreadJob::compCont2ProcHougyoku() {
    setResult(1);
    message(Game::getString("jb6", {nmJob(noAite)}), &ThreadJob::procHougyoku1);
}

// ---- Detail view -------------------------------------------------------------------------------

void ThreadJob::startDetail(Step back, const char* backName) {
    // The press that opened the view must not answer the view's own pair.
    Softkey::reset();
    const MenuItem* itm = menuJob->getItem();
    Main::noItmPaint = itm ? itm->getCd() : -1;
    menuJob->pause(0);
    sprDetail->init(0, 0, Game::SCR_W, Game::SCR_H);
    // The view serves both lists, so it remembers which answering step to go back to.
    funcFromDetail = back;
    nmFromDetail = backName;
    // Without an item there is no picture to load, and the view opens directly.
    if (Main::noItmPaint < 0) {
        NEXT(detail0);
        return;
    }
    loadJob(Main::noItmPaint, &ThreadJob::detail0, "detail0");
}

void ThreadJob::detail0() {
    sprDetail->del();
    sprDetail->startCd(CD_DETAIL);
    // Lies on top of the list's pair. The detail step must pop it both when leaving and before a
    // load, since a load comes back through here and pushes again.
    Softkey::push(Game::getString("modoru"), Game::getString("next"));
    waitDetailKey();
    NEXT(detail);
}

void ThreadJob::waitDetailKey() {
    SceneEvent::waitKey(true);
    if (Main::game) Main::game->clearTouchThread();
    wait();
}

void ThreadJob::detail() {
    SceneEvent::stopWait();
    const int sk = Softkey::getResult();
    if (sk == 0) {
        // The view lay over the job list alone, whose window is the whole screen: the list's
        // restart below draws again every pixel the view covered.
        sprDetail->del();
        Softkey::pop();
        // The list's own pair still holds the press that opened the view.
        Softkey::reset();
        restartMenuJob(funcFromDetail, nmFromDetail);
        return;
    }
    const bool touchNext = Main::game && Main::game->flgTouchedNext;
    // Main::game may be null, in which case only softkeys and keys count.
    const bool touchPrev = Main::game && Main::game->flgTouchedPrev;
    int d = 0;
    // Forward is tested first and wins when both directions are held.
    if (sk == 1 || held(2) || held(3) || touchNext) d = 1;
    if (d == 0 && (held(1) || held(4) || touchPrev)) d = -1;
    if (d == 0) {
        waitDetailKey();
        NEXT(detail);
        return;
    }
    // The press has been used, so it is cleared before the view waits again.
    Softkey::reset();
    const int n = menuJob->getSuuItem();
    // Wraps at both ends. With 5 items at position 0 and d = -1, the remainder is -1, then 4 after
    // adding n. The added n is needed because the remainder of a negative number is not positive
    // in C++. An empty list is skipped, which also avoids dividing by 0.
    if (n > 0) menuJob->setPos(((menuJob->getPos() + d) % n + n) % n);
    const MenuItem* itm = menuJob->getItem();
    Main::noItmPaint = itm ? itm->getCd() : -1;
    Main::clearBmpEneWork();
    if (Main::noItmPaint >= 0) Main::addWorkAndToTail(Main::getImgJob(Main::noItmPaint));
    // An empty work list means no picture has to be loaded, and a repaint with the new job is
    // enough.
    if (!Main::bmpEneWork.empty()) {
        Softkey::pop();
        loadJob(Main::noItmPaint, &ThreadJob::detail0, "detail0");
        return;
    }
    sprDetail->repaint();
    waitDetailKey();
    NEXT(detail);
}

}  // namespace orv
