/*
 * Builds a clipped window with a message layer on it, starts both at once, and counts frames down
 * to stop, which removes both.
 */
#include "task/TaskAutoMsg.h"

#include "Layer.h"
#include "Main.h"
#include "layer/LayerMsg.h"

namespace orv {

TaskAutoMsg::TaskAutoMsg(const std::string& msg, int t, int x, int y, int w, int h)
    : time(t), sprWin(std::make_unique<Layer>()), sprMsg(std::make_unique<LayerMsg>()) {
    sprWin->init(x, y, w, h);
    sprWin->startCd(PAINT_CD);
    sprWin->startClip();
    sprMsg->setWin(sprWin.get());
    sprMsg->initMsg(msg, x + Main::W_WAKU + Main::W_MOJI, y + Main::H_WAKU + Main::H_MOJI,
                    w - Main::W_WAKU - 2 * Main::W_MOJI, h - 2 * (Main::H_WAKU + Main::H_MOJI));
    start();
    sprMsg->start();
    sprMsg->startMsg(0);
}

TaskAutoMsg::~TaskAutoMsg() {
    stop();
}

void TaskAutoMsg::stop() {
    sprWin->del();
    sprMsg->del();
    Task::stop();
}

void TaskAutoMsg::update() {
    // With time 2 the second update stops the task; a time of 0 is not counted down.
    if (time > 0 && --time == 0) stop();
}

}  // namespace orv
