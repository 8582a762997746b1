#include "scene/SceneEvent.h"

#include "Layer.h"
#include "Main.h"
#include "layer/LayerMsg.h"
#include "scene/SceneThread.h"
#include "task/TaskMsg.h"
#include "task/TaskWait.h"

namespace orv {

std::unique_ptr<Layer> SceneEvent::sprWin;
std::unique_ptr<LayerMsg> SceneEvent::sprMsg;
std::unique_ptr<TaskMsg> SceneEvent::taskMsg;
std::unique_ptr<TaskWait> SceneEvent::taskWait;
std::unique_ptr<SceneThread> SceneEvent::snBtl;

void SceneEvent::makes() {
    if (!taskWait) taskWait = std::make_unique<TaskWait>();
    if (!sprWin) {
        sprWin = std::make_unique<Layer>();
        sprWin->makeChilds(1);
    }
    if (!sprMsg) sprMsg = std::make_unique<LayerMsg>();
    if (!taskMsg) taskMsg = std::make_unique<TaskMsg>();
}

void SceneEvent::clearStatics() {
    // The driver first: stopping it may still touch the text layer.
    if (taskMsg) taskMsg->stop();
    taskMsg.reset();
    sprMsg.reset();
    sprWin.reset();
    taskWait.reset();
    snBtl.reset();
}

void SceneEvent::paintSub(const std::string& str) {
    makes();
    if (!sprWin->isAlive()) {
        sprWin->init(X_WIN, Y_WIN, W_WIN, H_WIN);
        sprWin->startCd(PAINT_CD);
        if (sprWin->getPrio() < PRIO_WIN) sprWin->changePrio(PRIO_WIN);
        sprWin->startClip();
    } else {
        sprWin->repaint();
    }
    sprMsg->initByWinNormal(str, sprWin.get());
}

TaskMsg* SceneEvent::startText(const std::string& str) {
    paintSub(str);
    taskMsg->startTask(sprMsg.get(), Main::spdText);
    taskMsg->startWait();
    return taskMsg.get();
}

void SceneEvent::paintText(const std::string& str) {
    paintSub(str);
    sprMsg->start();
    sprMsg->startMsg(0);
}

void SceneEvent::stopText() {
    if (taskMsg) taskMsg->stop();
    if (sprWin) sprWin->del();
    if (sprMsg) sprMsg->del();
}

// Not drawn yet: the window places no face.
void SceneEvent::startFace(int, int, bool) {}

void SceneEvent::stopFace() {}

int SceneEvent::getPrioWin() {
    return sprWin ? sprWin->getPrio() : PRIO_WIN;
}

}  // namespace orv
