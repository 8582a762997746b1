/*
 * Plays a message by alternating between the text layer and one wait. Once taskWait has run out,
 * update() carries out the code saved in svCd through endTask(), then asks the layer for its next
 * code and starts the wait that fits it. A code is thus handled in two halves: its wait now, its
 * effect in a later update. When the message ends, sprRead takes over the page just read.
 */
#include "task/TaskMsg.h"

#include "Game.h"
#include "Main.h"
#include "layer/LayerImg.h"
#include "layer/LayerMsg.h"
#include "task/TaskWait.h"

namespace orv {

TaskMsg::TaskMsg()
    : taskWait(std::make_unique<TaskWait>()),
      sprCur(std::make_unique<LayerImg>()),
      sprRead(std::make_unique<LayerMsg>()) {
    sprCur->setSize(CUR_SIZE, CUR_SIZE);
    sprCur->setPosSrc(CUR_SX, CUR_SY);
    sprCur->setHc(Main::getSprFix(0));
}

// Defaulted here because the unique_ptr members need the complete layer and wait types, which the
// header only declares.
TaskMsg::~TaskMsg() = default;

void TaskMsg::startTask(LayerMsg* spr, int spd) {
    // A message that replaces one still waiting starts clean: no stale cursor, no stale wait.
    stopAnim();
    taskWait->stop();
    dropText();
    start();
    sprMsg = spr;
    if (sprMsg) {
        sprMsg->start();
        sprMsg->startMsg(spd);
    }
    // The code left by the previous message must not be carried out in the first update.
    svCd = 0;
    isAuto = false;
}

void TaskMsg::stop() {
    if (isWait() && sprMsg) sprMsg->del();
    dropText();
    Task::stop();
    stopAnim();
    taskWait->stop();
}

void TaskMsg::dropText() {
    sprRead->del();
}

bool TaskMsg::isCursorShown() const {
    return sprCur->isAlive();
}

void TaskMsg::startAnim() {
    if (!sprMsg) return;
    sprCur->setImgSrc(Main::getBitmapData(Main::NO_IMG_SYS));
    sprCur->setPosSrc(CUR_SX, CUR_SY);
    // The top lies 4 above the text's bottom edge, so the 6-pixel cursor reaches 2 pixels past it.
    sprCur->setPos(sprMsg->getRight() - CUR_SIZE, sprMsg->getBottom() - 4);
    sprCur->startPrio(sprMsg->getPrio() + 1);
    sprCur->recopy();
}

void TaskMsg::stopAnim() {
    if (!sprCur->isAlive()) return;
    if (isAlive()) sprCur->erase();
    sprCur->del();
}

void TaskMsg::endTask(int c) {
    switch (c) {
        case 100: {
            // The text layer goes; what it shows stays with the window, which may be drawn again
            // before the next message.
            const bool read = isWait() && sprMsg && sprMsg->isAlive();
            // Read before stop(), which deletes the layer; showRead() must come after it, since
            // stop() also drops sprRead.
            const int prio = read ? sprMsg->getPrio() : 0;
            stop();
            if (read) sprRead->showRead(*sprMsg, prio);
            return;
        }
        // Falls through both cases below: turn the page, restore the speed a key press may have
        // set to 0, then go on painting.
        case 102:
            stopAnim();
            if (sprMsg) sprMsg->nextPage();
            [[fallthrough]];
        case 103:
            if (sprMsg) sprMsg->initMsgSpd();
            stopAnim();
            [[fallthrough]];
        case 101:
            if (sprMsg) sprMsg->setAddPaint(true);
            return;
        default:
            return;
    }
}

void TaskMsg::update() {
    if (!sprMsg) return;
    Game* g = Main::game;
    // A new press or a tap shows the rest of the page at once; the page's end still needs its own press.
    if (isWait() && sprMsg->isStarted() && (Game::isAnyKeyNoRepeat() || (g && g->isTouchSelected())))
        sprMsg->setMsgSpd(0);
    if (isCursorShown() && Main::isStep(0)) {
        sprCur->erase();
        // The counter picks the animation frame down the sheet: count 1 reads from y 24 + 6 = 30.
        sprCur->setPosSrc(CUR_SX, CUR_SY + CUR_SIZE * Main::getCnt(0));
        sprCur->repaint();
    }
    if (taskWait->isAlive()) return;
    switch (svCd) {
        case LayerMsg::CD_END:
        case LayerMsg::CD_MARK_END:
            endTask(100);
            return;
        case LayerMsg::CD_PAGE:
            endTask(102);
            break;
        case LayerMsg::CD_PAUSE:
            endTask(103);
            break;
        default:
            break;
    }
    svCd = sprMsg->getMsgCd();
    switch (svCd) {
        case LayerMsg::CD_END:
        case LayerMsg::CD_PAGE:
            if (isAuto)
                taskWait->startTaskMini(Main::getAutoTimeMsg(sprMsg->getSuuMoji()), true, WAIT);
            else
                taskWait->startTaskMini(-1, true, -1);
            startAnim();
            break;
        case LayerMsg::CD_PAUSE:
            // A negative value waits without limit for input and shows the cursor; any other is a
            // frame count that a new press or tap cuts short.
            if (sprMsg->getVal() < 0) {
                taskWait->startTaskMini(-1, true, WAIT);
                startAnim();
            } else {
                taskWait->startTask(sprMsg->getVal(), true);
            }
            break;
        case LayerMsg::CD_MARK_END:
            // Keys are off here, so the message ends without a press.
            taskWait->startTask(1, false);
            break;
        case LayerMsg::CD_CHUNK:
            sprMsg->setAddPaint(true);
            taskWait->startTask(sprMsg->getWeight(), true);
            break;
        default:
            break;
    }
}

}  // namespace orv
