/*
 * Runs the event's scripts as a small phase machine: phase 0 runs a slice of the topmost script,
 * 100 collects the answer of a choice menu and 200 the result of another scene, and both return to
 * 0. The static half holds one message window, face, wait task and choice menu for the whole
 * program, which makes() creates where missing and clearStatics() releases. startMenu() and
 * startOther() leave a command pointer behind, and its operand later names the root script
 * variable that takes the result. Soft keys for a menu must be pushed with startSoftkey() before
 * its answer is read.
 */
#include "scene/SceneEvent.h"

#include <algorithm>

#include "Layer.h"
#include "Main.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "Softkey.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenuText.h"
#include "layer/LayerMsg.h"
#include "scene/SceneShop.h"
#include "scene/SceneThread.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"
#include "task/TaskWait.h"

namespace orv {

namespace {

// The text area: the window inset by frame and margin; beside a face it loses 50 pixels.
constexpr int IN_TEXT = 6, W_TEXT = SceneEvent::W_WIN - 2 * IN_TEXT, H_TEXT = SceneEvent::H_WIN - 2 * IN_TEXT;
// 228 - 50 = 178 pixels. With the face on the left (6 to 54) the text runs from 56 to 234; with
// the face on the right (from 186) it runs from 6 to 184.
constexpr int W_TEXT_FACE = W_TEXT - (SceneEvent::W_FACE - 4);
constexpr int X_FACE_LEFT = IN_TEXT, X_FACE_RIGHT = SceneEvent::W_WIN - IN_TEXT - SceneEvent::SIZE_FACE;

}  // namespace

std::unique_ptr<Layer> SceneEvent::sprWin;
std::unique_ptr<LayerImg> SceneEvent::sprFace;
std::unique_ptr<LayerMsg> SceneEvent::sprMsg;
std::unique_ptr<TaskMsg> SceneEvent::taskMsg;
std::unique_ptr<TaskWait> SceneEvent::taskWait;
std::unique_ptr<LayerMenuText> SceneEvent::sprMenu;
std::unique_ptr<SceneThread> SceneEvent::snBtl;
std::unique_ptr<SceneShop> SceneEvent::snShop;

// The parts already made stay: the window may be on screen (the title's messages) and the thread
// host may be running.
SceneEvent::SceneEvent() {
    makes();
}

// Each part is tested on its own, so repeated calls cost nothing and keep what exists. The window
// gets a single child slot, which startFace() fills with the face.
void SceneEvent::makes() {
    if (!taskWait) taskWait = std::make_unique<TaskWait>();
    if (!sprWin) {
        sprWin = std::make_unique<Layer>();
        sprWin->makeChilds(1);
    }
    if (!sprFace) sprFace = std::make_unique<LayerImg>();
    if (!sprMsg) sprMsg = std::make_unique<LayerMsg>();
    if (!taskMsg) taskMsg = std::make_unique<TaskMsg>();
    if (!sprMenu) sprMenu = std::make_unique<LayerMenuText>(SUU_MENU_ITEM);
    if (!snBtl) snBtl = std::make_unique<SceneThread>();
    if (!snShop) snShop = std::make_unique<SceneShop>();
}

void SceneEvent::clearStatics() {
    // The driver first: stopping it may still touch the text layer.
    if (taskMsg) taskMsg->stop();
    // The menu lease was given sprMenu's raw pointer, so it ends before that layer is destroyed
    // below.
    taskMenu.drop();
    cmndMenu = cmndOther = nullptr;
    snOther = nullptr;
    noRes = 0;
    ariSoft = false;
    facePos = 0;
    taskMsg.reset();
    sprMsg.reset();
    // The face leaves the window's list as it goes.
    sprFace.reset();
    sprWin.reset();
    sprMenu.reset();
    taskWait.reset();
    snBtl.reset();
    snShop.reset();
}

// ---- Message window --------------------------------------------------------------------------

void SceneEvent::paintSub(const std::string& str) {
    makes();
    taskMsg->dropText();
    if (!sprWin->isAlive()) {
        sprWin->init(X_WIN, Y_WIN, W_WIN, H_WIN);
        sprWin->startCd(PAINT_CD);
        // Only raises the priority: a window already above 800 keeps its own.
        if (sprWin->getPrio() < PRIO_WIN) sprWin->changePrio(PRIO_WIN);
        sprWin->startClip();
    } else {
        sprWin->repaint();
    }
    if (isFaceShown()) {
        // A left face moves the text to 6 + 54 - 4 = 56; a right face leaves it at the normal
        // inset of 6.
        const int x = X_WIN + (facePos == 0 ? X_FACE_LEFT + W_FACE - 4 : IN_TEXT);
        sprMsg->initMsg(str, x, Y_WIN + IN_TEXT, W_TEXT_FACE, H_TEXT);
    } else {
        sprMsg->initByWinNormal(str, sprWin.get());
    }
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

void SceneEvent::placeFace() {
    sprFace->setPos(facePos == 0 ? X_FACE_LEFT : X_FACE_RIGHT, Y_FACE);
    sprFace->setSize(SIZE_FACE, SIZE_FACE);
    sprFace->setImgSrc(Main::getBitmapData(NO_IMG_FACE));
    sprFace->setPosSrc(0, 0);
}

void SceneEvent::startFace(int, int pos, bool) {
    makes();
    taskMsg->dropText();
    facePos = pos;
    placeFace();
    // A face already in the window is only moved and repainted, window first so that its old place
    // is cleared; adding it again would use the one child slot twice.
    if (isFaceShown()) {
        sprWin->repaint();
        sprFace->repaint();
    } else {
        sprWin->addChild(sprFace.get(), 0);
    }
}

void SceneEvent::stopFace() {
    // A shown face means makes() has run, so taskMsg can be used without a test below.
    if (!isFaceShown()) return;
    taskMsg->dropText();
    sprFace->delChild();
}

bool SceneEvent::isFaceShown() {
    return sprFace && sprFace->isChild();
}

int SceneEvent::getPrioWin() {
    return sprWin ? sprWin->getPrio() : PRIO_WIN;
}

// ---- Waits -----------------------------------------------------------------------------------

void SceneEvent::waitTime(int time, int timeMini) {
    makes();
    taskWait->startTaskMini(time, false, timeMini);
    taskWait->startWait();
    Bamen::setPause(true);
}

void SceneEvent::waitKey(bool isRepeat) {
    makes();
    if (isRepeat)
        taskWait->startTaskRepeat();
    else
        taskWait->startTaskMini(-1, true, -1);
    taskWait->startWait();
    Bamen::setPause(true);
}

void SceneEvent::stopWait() {
    if (taskWait) taskWait->stop();
}

bool SceneEvent::isKeyAtWaitEnd(int k) {
    // A key number outside the snapshot, or no wait task yet, reads as not pressed.
    return taskWait && k >= 0 && k < static_cast<int>(taskWait->getKeysAtEnd().size()) &&
           taskWait->getKeysAtEnd()[static_cast<size_t>(k)];
}

// ---- Script menus and other screens ----------------------------------------------------------

void SceneEvent::startMenu(ScrCmnd* cmnd) {
    if (!cmnd) return;
    makes();
    const int n = cmnd->getSuuStrs();
    taskMenu.take(sprMenu.get());
    for (int i = 0; i < n; ++i) taskMenu->addItem(i);
    taskMenu->setPageRow(ROWS_MENU);
    // The height follows the rows shown, not the texts: 3 texts give 57 pixels plus the frame, 10
    // texts give 8 rows and 152 pixels, the rest going to a second page.
    const int rows = std::min(ROWS_MENU, n);
    sprMenu->del();
    taskMenu->startView(0, 0, W_WIN, 2 * Main::H_WAKU + H_MENU_ROW * rows);
    sprMenu->setYohaku2(Main::W_WAKU, Main::H_WAKU, H_MENU_ROW);
    for (int i = 0; i < n; ++i) sprMenu->addMoji(cmnd->getStr(i));
    sprMenu->startClip();
    taskMenu->start();
    cmndMenu = cmnd;
}

void SceneEvent::startSoftkey(const std::string& str0, const std::string& str1) {
    // An empty text is a key without a label.
    auto label = [](const std::string& s) { return s.empty() ? Softkey::Label() : Softkey::Label(s); };
    Softkey::push(label(str0), label(str1));
    ariSoft = true;
}

void SceneEvent::dropSoftkey() {
    // Pops only a pair that startSoftkey() pushed; otherwise the pop would take the keys of
    // another screen.
    if (!ariSoft) return;
    Softkey::pop();
    ariSoft = false;
}

void SceneEvent::startOther(ScrCmnd* cmnd, Bamen* sn, int res) {
    // A null command clears all three together, so isOtherScene() turns false and no stale scene
    // pointer is kept.
    cmndOther = cmnd;
    snOther = cmnd ? sn : nullptr;
    noRes = cmnd ? res : 0;
}

// ---- Phases ----------------------------------------------------------------------------------

bool SceneEvent::update() {
    switch (phase) {
        case 0:
            // A menu opened by the event's first slice, before this scene ran.
            if (cmndMenu) menuResult();
            return runScript();
        case 100:
            menuResult();
            return true;
        case 200:
            otherResult();
            return true;
        default:
            phase = 0;
            return true;
    }
}

bool SceneEvent::runScript() {
    Script* s = Main::getNowSrt();
    // True means the script has halted to wait. s is kept from before the run so that a script
    // called during it can be told from s itself further down.
    if (s && s->update()) {
        if (isOtherScene()) {
            phase = 200;
            return true;
        }
        Bamen::setPause(true);
        // The menu's answer is read in phase 100 once the pause has ended.
        if (taskMenu) phase = 100;
        return true;
    }
    // A script called in this run stays on top and runs first; the ended caller ends after it. When
    // the play is to end, the called script ends unrun as every other level does.
    if (s && Main::getNowSrt() != s) {
        if (Main::needEnd) Main::getNowSrt()->setEnd();
        return true;
    }
    // True once no script is left: the window, the face and this scene then close together.
    // Otherwise the caller is on top again and continues in the next update.
    if (Main::endSrt()) {
        stopText();
        stopFace();
        stop();
        return true;
    }
    // Marks the next level as ended too, so a play that is ending unwinds its scripts one level
    // per update.
    if (Main::needEnd)
        if (Script* top = Main::getNowSrt()) top->setEnd();
    return true;
}

void SceneEvent::menuResult() {
    int soft = -1;
    if (ariSoft) {
        // The result is read before the pop, which removes the pair it belongs to.
        soft = Softkey::getResult();
        Softkey::pop();
        ariSoft = false;
    }
    // The keys win over the menu: the first gives -1, the second -2, and with neither the chosen
    // item's number is used. No open menu also gives -1.
    const int v = soft == 0 ? -1 : soft == 1 ? -2 : taskMenu ? taskMenu->getResult() : -1;
    // The value goes to the root script even when a called script opened the menu.
    if (Main::eveSrt && cmndMenu) Main::eveSrt->setVal(cmndMenu->getArg(0), v);
    taskMenu.drop();
    if (sprMenu) sprMenu->del();
    cmndMenu = nullptr;
    phase = 0;
}

void SceneEvent::otherResult() {
    if (cmndOther && snOther && Main::eveSrt)
        Main::eveSrt->setVal(cmndOther->getArg(noRes), snOther->getResult());
    // Cleared before the script runs again; otherwise its next wait would look like another scene
    // and lead straight back to phase 200.
    cmndOther = nullptr;
    snOther = nullptr;
    noRes = 0;
    if (Main::needEnd && Main::eveSrt) Main::eveSrt->setEnd();
    phase = 0;
}

}  // namespace orv
