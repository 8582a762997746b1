// The companion office thread: start, mode dispatch, the shared companion list and side panel,
// messages, questions and the picture loads its services share.
#include <algorithm>
#include <memory>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {

ThreadJob::ThreadJob(int kind, int job)
    : mode(kind),
      keizuJob(job),
      menuJob(std::make_unique<TaskMenuNormal>(SUU_JOB_ROW)),
      sprPal(std::make_unique<LayerMenu>()),
      sprMenuConf(std::make_unique<LayerMenuText>(SUU_CONF_ROW)),
      sprMenuJob(std::make_unique<LayerMenu>()),
      sprDetail(std::make_unique<Layer>()),
      sprMenuKeizu(std::make_unique<LayerMenuText>(SceneEvent::SUU_MENU_ITEM)) {}

ThreadJob::~ThreadJob() {
    // The pool outlives this thread's windows: no link between them may stay.
    for (MenuLease* m : {&menuPal, &menuConf, &menuKeizu}) m->drop();
    // A menu still running is stopped while the object it belongs to exists.
    if (menuJobOn) menuJob->stop();
    if (menuOssOn) menuOss->stop();
}

// Gives the menu only while it is running, so callers must expect null.
TaskMenuNormal* ThreadJob::getMenuJob() const {
    return menuJobOn ? menuJob.get() : nullptr;
}

void ThreadJob::setResult(int r) {
    if (snOya) snOya->setResult(r);
}

void ThreadJob::run() {
    ThreadCommon::run();
    // Set before the first setResult(), which does nothing without a scene. The 0 then stands
    // until a service reports a change with 1.
    snOya = Bamen::getNowScene();
    setResult(0);
    if (mode < MD_KS || mode > MD_OSS) {
        Main::log("<ThreadJob#run> no service: kind=" + std::to_string(mode), true);
        return;
    }
    // Noted before the next line hides the map. The lineage view uses it on leaving to decide
    // whether to show the map again.
    keizuEveMap = mode == MD_KEIZU && Main::eveMap && Main::eveMap->getLayer()->isAlive();
    if (Main::eveMap) Main::eveMap->setVisible(false);
    SceneEvent::stopText();
    posMenuPal = -1;
    Main::clearBmpEneWork();
    Main::addBmpEnePal();
    // Set first, so that procStart follows whether or not a picture load is joined below.
    NEXT(procStart);
    if (!Main::bmpEneWork.empty()) {
        auto load = std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork);
        load->start();
        join(load);
    }
}

void ThreadJob::procStart() {
    Game::startKeyRepeat(true);
    switch (mode) {
        case MD_KS:
            NEXT(selPal);
            return;
        case MD_BYE:
            NEXT(doBye);
            return;
        case MD_PAL:
            NEXT(contract);
            return;
        case MD_DOWN:
            NEXT(downPlus);
            return;
        case MD_HOUGYOKU:
            NEXT(procHougyoku);
            return;
        case MD_KEIZU:
            NEXT(keizu);
            return;
        case MD_OSS:
            NEXT(procOss);
            return;
        default:
            return;
    }
}

// The common way out of a service: message window, panel and map are put back. It sets no
// following step, so it must be the last thing a service does.
void ThreadJob::endOffice() {
    SceneEvent::stopText();
    Main::spr->del();
    if (Main::eveMap) Main::eveMap->setVisible(true);
}

// ---- The companion list and its side panel -----------------------------------------------------

int ThreadJob::rowOfSlot(int no) {
    // Skips the same entries as makeMenuPal, or the row would point at another companion. With the
    // order 4, -1, 2, 7, all but -1 being companions, slot 2 is row 1. A slot not in the list
    // gives -1.
    int row = 0;
    for (int s : Main::palSort) {
        if (s < 0 || !Main::isPal(s)) continue;
        if (s == no) return row;
        ++row;
    }
    return -1;
}

void ThreadJob::startSide(int cdPanel) {
    Main::spr->del();
    Main::spr->init(0, 0, W_SIDE, Game::SCR_H);
    Main::spr->startCd(cdPanel);
}

// Opens the list and leaves waiting to the caller, which must call wait() and set its own next
// step. It pushes one soft-key pair, so each call needs one closeList(), while a paused list needs
// restartMenuPal() instead.
void ThreadJob::makeMenuPal(int cd, int cdPanel) {
    releaseMenuPal();
    menuPal.take(sprPal.get());
    for (int no : Main::palSort)
        if (no >= 0 && Main::isPal(no)) menuPal->addItem(no);
    menuPal->setPageRow(Main::SUU_PARTY);
    menuPal->startView(W_SIDE, 0, Game::SCR_W - W_SIDE, Game::SCR_H);
    sprPal->setYohaku(Main::W_WAKU, Main::H_WAKU);
    // -1 means no row to go back to, and the cursor is left where the menu puts it.
    if (posMenuPal >= 0) menuPal->setPos(posMenuPal);
    startSide(cdPanel);
    // The list's cursor hook puts its own pair over this one.
    Softkey::push(std::nullopt, std::nullopt);
    cdMenuPal = cd;
    menuPal->startCd(cd);
    Bamen::setPause(true);
}

void ThreadJob::restartMenuPal() {
    menuPal->startCd(cdMenuPal);
    Bamen::setPause(true);
}

void ThreadJob::releaseMenuPal() {
    menuPal.drop();
}

// Leaves a list screen: the list, its soft keys and its side panel go.
void ThreadJob::closeList() {
    releaseMenuPal();
    Softkey::pop();
    Main::spr->del();
}

// Handles soft key 1 for the list screens. The caller passes its own step, to be run again once
// the other screen is done, and must return at once when this gives true.
bool ThreadJob::zanMgcAsked(Step back) {
    if (Softkey::getResult() != 1) return false;
    showZanMgc(
        menuPal.get(), [this, back] { (this->*back)(); }, cdMenuPal);
    return true;
}

// ---- Messages, questions, pictures -------------------------------------------------------------

void ThreadJob::message(const std::string& text, Step step) {
    ThreadCommon::message(text, [this, step] { (this->*step)(); });
}

// Opens the question and stops; the step given here has to call answer(), which closes it and
// returns the choice. The callers take 0 as yes.
void ThreadJob::ask(const std::string& text, Step step, const char* name) {
    SceneThread::startMenuConfirm(text);
    wait();
    next([this, step] { (this->*step)(); }, name);
}

int ThreadJob::answer() {
    return SceneThread::stopMenuConfirm();
}

void ThreadJob::loadJob(int job, Step step, const char* name) {
    Main::clearBmpEneWork();
    Main::addWorkAndToTail(Main::getImgJob(job));
    // Set before the list is tested, so a job with no pictures to load goes straight to the step.
    next([this, step] { (this->*step)(); }, name);
    if (Main::bmpEneWork.empty()) return;
    auto load = std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork);
    load->start();
    join(load);
}

void ThreadJob::showPicture(int job) {
    Main::spr->del();
    // The job to draw is stored before startCd, so it is in place when the picture code starts.
    Main::noPalPaint = job;
    Main::spr->init(0, 0, Game::SCR_W, Game::SCR_H);
    Main::spr->startCd(CD_PICTURE);
}

// The step runs after the wait for the fade, so work done there after a fade-out happens on a dark
// screen.
void ThreadJob::fade(bool out, int time, Step step, const char* name) {
    if (out)
        Main::fadeout(time, true);
    else
        Main::fadein(time, true);
    wait();
    next([this, step] { (this->*step)(); }, name);
}

}  // namespace orv
