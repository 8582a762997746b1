/*
 * Hosts one cooperative thread as a scene and owns the single question menu that is shared by its
 * callers. The update steps start the thread, wake it when it waits on itself and stop the scene
 * when it has ended. The static helpers put up a message or a question and pause the scenes;
 * startMenuConfirm and stopMenuConfirm have to be called in pairs, since one pushes a soft key
 * pair and the other pops it.
 */
#include "scene/SceneThread.h"

#include <memory>

#include "Game.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "task/MenuLease.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

// Lives with the registry: clearStatics gives it back before the pool goes.
MenuLease menu2;

}  // namespace

void SceneThread::startText(const std::string& str) {
    startTextAuto(str, false);
}

void SceneThread::startTextAuto(const std::string& str, bool autoMode) {
    TaskMsg* msg = SceneEvent::startText(str);
    if (msg && autoMode) msg->setAuto(true);
    Bamen::setPause(true);
}

const MenuLease& SceneThread::startMenuConfirm(const std::string& msg, const std::string* str0,
                                               const std::string* str1, const std::string* str2) {
    std::string t0 = str0 ? *str0 : Game::getString("yes");
    std::string t1 = str1 ? *str1 : Game::getString("iie");
    SceneEvent::paintText(msg);
    std::vector<std::string> rows{t0, t1};
    if (str2) rows.push_back(*str2);
    menu2.textLayer(3);
    TaskMenuNormal& m =
        menu2.open({.texts = rows,
                    .view = {.x = 0, .y = 210, .w = 240, .h = 30, .columns = static_cast<int>(rows.size())}});
    m.start();
    Bamen::setPause(true);
    Softkey::push(std::nullopt, std::nullopt);
    return menu2;
}

int SceneThread::stopMenuConfirm() {
    // The answer is read first because drop() empties the lease it comes from.
    const int answer = menu2.result();
    Softkey::pop();
    menu2.drop();
    SceneEvent::stopText();
    return answer;
}

TaskMenuNormal* SceneThread::getMenuConfirm() {
    return menu2.get();
}

void SceneThread::clearStatics() {
    menu2.reset();
}

bool SceneThread::update() {
    switch (phase) {
        case 0:
            if (thread) thread->start();
            phase = 1;
            return true;
        case 2:
            // A missing thread counts as ended, which leads to phase 8 and so to stop().
            if (!thread || thread->isEnded())
                phase = 8;
            else if (thread->isWaitingSelf())
                phase = 3;
            // Running, waiting with a time limit or joining: left alone.
            return true;
        case 4:
            // The phase is set back before the wake, so the next look at the thread starts from
            // phase 2 again.
            phase = 2;
            thread->notify();
            return true;
        case 8:
            stop();
            return true;
    }
    // Phases 1 and 3 have no step of their own and end up here.
    return false;
}

}  // namespace orv
