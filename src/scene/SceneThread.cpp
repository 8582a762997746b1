#include "scene/SceneThread.h"

#include <memory>

#include "Game.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

TaskMenuNormal* menu2 = nullptr;
std::unique_ptr<LayerMenuText> sprMenu2;

}  // namespace

void SceneThread::startText(const std::string& str) {
    startTextAuto(str, false);
}

void SceneThread::startTextAuto(const std::string& str, bool autoMode) {
    TaskMsg* msg = SceneEvent::startText(str);
    if (msg && autoMode) msg->setAuto(true);
    Bamen::setPause(true);
}

TaskMenu* SceneThread::startMenuConfirm(const std::string& msg, const std::string* str0,
                                        const std::string* str1, const std::string* str2) {
    std::string t0 = str0 ? *str0 : Game::getString("yes");
    std::string t1 = str1 ? *str1 : Game::getString("iie");
    SceneEvent::paintText(msg);
    if (!sprMenu2) sprMenu2 = std::make_unique<LayerMenuText>(3);
    menu2 = TaskMenuNormal::getMember();
    menu2->init();
    menu2->setLayer(sprMenu2.get());
    menu2->addItem(0);
    menu2->addItem(1);
    if (str2) {
        menu2->addItem(2);
        menu2->setSuuColum(3);
        menu2->setPageCR(3, 1);
    } else {
        menu2->setSuuColum(2);
        menu2->setPageCR(2, 1);
    }
    menu2->startView(0, 210, 240, 30);
    sprMenu2->setYohaku(Main::W_WAKU, Main::H_WAKU);
    sprMenu2->addMoji(t0);
    sprMenu2->addMoji(t1);
    if (str2) sprMenu2->addMoji(*str2);
    menu2->start();
    Bamen::setPause(true);
    Softkey::push(std::nullopt, std::nullopt);
    return menu2;
}

TaskMenu* SceneThread::stopMenuConfirm() {
    TaskMenu* m = menu2;
    Softkey::pop();
    if (m) m->release();
    if (sprMenu2) sprMenu2->del();
    SceneEvent::stopText();
    menu2 = nullptr;
    return m;
}

TaskMenu* SceneThread::getMenuConfirm() {
    return menu2;
}

void SceneThread::clearStatics() {
    menu2 = nullptr;
    sprMenu2.reset();
}

bool SceneThread::update() {
    switch (phase) {
        case 0:
            if (thread) thread->start();
            phase = 1;
            return true;
        case 2:
            if (!thread || thread->isEnded())
                phase = 8;
            else if (thread->isWaitingSelf())
                phase = 3;
            // Running, waiting with a time limit or joining: left alone.
            return true;
        case 4:
            phase = 2;
            thread->notify();
            return true;
        case 8:
            stop();
            return true;
    }
    return false;
}

}  // namespace orv
