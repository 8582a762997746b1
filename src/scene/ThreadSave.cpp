/*
 * Runs the slot screens as a chain of steps, entered in run by modeSave: 0 opens the load list, 3
 * the script save's menu, 4 to 6 a quick save, other modes the save list. A step shows something,
 * waits and queues the step that reads the answer. pos carries the chosen slot between steps, and
 * funcProcReturn the list that a delete goes back to. Manual and quick saves meet in
 * procSaveChain, and finish closes whatever is still open.
 */
#include "scene/ThreadSave.h"

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Map.h"
#include "NetReply.h"
#include "Softkey.h"
#include "U16.h"
#include "co/HttpLoader.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// The range is tested first, so a menu result of -1 counts as unused and never indexes infSave.
bool used(int pos) {
    return pos >= 0 && pos < Main::SUU_SAVE && Main::infSave[static_cast<size_t>(pos)].umu;
}

}  // namespace

ThreadSave::ThreadSave(Bamen* snOya) : snOya(snOya) {
    errCd = "";
}

// Members are destroyed in reverse order, so sprMenu would go before menu, which was given its raw
// pointer. Dropping the menus here puts them first.
ThreadSave::~ThreadSave() {
    menu.drop();
    taskMenu.drop();
    menu2.drop();
}

// Has to come before run, which branches on modeSave. Only mode 0 starts the bar, and procLoadList
// stops it.
void ThreadSave::init(int mode) {
    modeSave = mode;
    errCd = "900";
    if (mode == 0 && Main::taskLoad) {
        Main::taskLoad->init(10, Game::getString("svcnfchuu"));
        Main::taskLoad->start();
    }
}

void ThreadSave::setResult(int r) {
    if (snOya) snOya->setResult(r);
}

void ThreadSave::run() {
    errCd = "901";
    ThreadCommon::run();
    setResult(0);
    needEnd = false;
    switch (modeSave) {
        case 0:
            NEXT(procLoadList);
            break;
        case 3:
            // A debug run goes straight to the interstitial, without saving.
            if (Main::isDebug())
                NEXT(procInters);
            else
                NEXT(procScriptMenu);
            break;
        case 4:
        case 5:
        case 6:
            NEXT(procQuick);
            break;
        default:
            NEXT(procSaveList);
            break;
    }
}

// ---- The slot list -----------------------------------------------------------------------------

void ThreadSave::paintSlot(JGraphics* grp, int x, int y, int w, int h, int pos) {
    Main::paintMenu1(grp, PAINT_CD, x, y, w, h, 0, pos, pos, nullptr);
}

// Returns at once while the list is open, so steps that come back to it keep the same menu, and
// the soft keys are pushed only once.
void ThreadSave::openList() {
    if (menu) return;
    if (modeSave == 5 && pauseMap) pauseMap();
    menu.take();
    sprMenu = std::make_unique<LayerMenu>();
    menu->setLayer(sprMenu.get());
    for (int i = 0; i < Main::SUU_SAVE; ++i) menu->addItem(i);
    menu->setPageRow(SUU_PAGE_ROW);
    menu->startView(0, 0, Game::SCR_W, Game::SCR_H);
    sprMenu->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menu->setPos(Main::posSave < 0 ? 0 : Main::posSave);
    // Read before the push, so that closeList can tell whether the list's pair is still there.
    softsList = Softkey::getSuu();
    // The answer steps read the first key as 0, back, and the second as 1, delete.
    Softkey::push(Game::getString("modoru"), Game::getString("del"));
    openedList = true;
}

// The marks between the calls show how far the opening got.
void ThreadSave::showList() {
    errCd = "905";
    Softkey::reset();
    errCd = "905_1";
    menu->startCd(PAINT_CD);
    errCd = "905_2";
    Bamen::setPause(true);
    errCd = "905_3";
    wait();
    errCd = "905_4";
}

// finish calls this on every way out, hence the test for a list that was never opened. The menu is
// dropped before the layer it points to.
void ThreadSave::closeList() {
    if (!openedList) return;
    // Only what the list paused comes back.
    if (modeSave == 5 && restartMap) restartMap();
    openedList = false;
    menu.drop();
    if (sprMenu) sprMenu->del();
    sprMenu.reset();
    if (Softkey::getSuu() > softsList) Softkey::pop();
}

// ---- Messages and questions --------------------------------------------------------------------

void ThreadSave::status(const std::string& key) {
    SceneEvent::paintText(Game::getString(key));
}

// Slots are counted from 1 for the player, so pos 0 is shown as 1. The cursor starts on row 1,
// which keeps the slot; only row 0 deletes. Callers set funcProcReturn first.
void ThreadSave::askDelete(const std::string& key) {
    SceneThread::startMenuConfirm(Game::getString(key, {pos + 1}))->setPos(1);
    wait();
    NEXT(procDelAnswer);
}

// ---- Load screen -------------------------------------------------------------------------------

void ThreadSave::procLoadList() {
    openList();
    // Before the list's pause: a bar stopped in its completion hold clears the pause.
    if (Main::taskLoad) Main::taskLoad->stop();
    showList();
    NEXT(procLoadAnswer);
}

void ThreadSave::procLoadAnswer() {
    const int soft = Softkey::getResult();
    const int res = menu->getResult();
    menu->pause(0);
    // The soft key is looked at before the menu, so res is taken as a slot only when neither key
    // was pressed.
    if (soft == 0) {
        needEnd = true;
        finish();
        return;
    }
    funcProcReturn = [this] { procLoadList(); };
    nmProcReturn = "procLoadList";
    if (soft == 1) {
        pos = menu->getPos();
        if (used(pos))
            askDelete("cnvdeldt");
        else
            NEXT(procLoadList);
        return;
    }
    pos = res;
    if (!used(pos)) {
        NEXT(procLoadList);
        return;
    }
    status("loading");
    NEXT(procLoadGo);
}

// A negative result is shown as an error and may lead to the report, a positive one goes into the
// old-version text and back to the list, and 0 finishes. needEnd is still false then, which tells
// a finished load from backing out.
void ThreadSave::procLoadGo() {
    const int res = Main::loadData(pos);
    Main::log("<ThreadSave#procLoadGo> res=" + std::to_string(res) + " errCd=" + errCd);
    if (res < 0) {
        message(Game::getString("errld") + std::to_string(res), [this] { procLoadErr(); });
    } else if (res > 0) {
        message(Game::getString("oldver", {res}), [this] { procLoadBack(); });
    } else {
        message(Game::getString("loaded"), [this] { finish(); });
    }
}

// A report is offered only when bytes of the broken slot are at hand; the answer step dereferences
// the same pointer.
void ThreadSave::procLoadErr() {
    if (!Main::getLoadBa(pos)) {
        procLoadBack();
        return;
    }
    SceneThread::startMenuConfirm(Game::getString("hkkcnf"));
    wait();
    next([this] {
        const int answer = SceneThread::stopMenuConfirm();
        if (answer == 0) {
            // Kept in a member because procErrAnswer may send the same bytes again.
            baErr = *Main::getLoadBa(pos);
            procSendErr();
        } else {
            procLoadBack();
        }
    });
}

// The first try and each retry start here, so the old text is cleared and the bar set up anew.
// loaderTip holds the request until procSendErr3 has read the reply.
void ThreadSave::procSendErr() {
    SceneEvent::stopText();
    Layer::repaintAll();
    if (Main::taskLoad) {
        Main::taskLoad->init(100, Game::getString("tsuushinchuu"));
        Main::taskLoad->start();
    }
    loaderTip = ThreadNet::sendErrDt(baErr);
    join(loaderTip);
    NEXT(procSendErr2);
}

void ThreadSave::procSendErr2() {
    // The bar completes and holds the pause until it has gone.
    if (Main::taskLoad && Main::taskLoad->isShown()) {
        Main::taskLoad->setComp();
        wait();
    }
    NEXT(procSendErr3);
}

void ThreadSave::procSendErr3() {
    // The reply is read from the loader, so the loader is released only afterwards.
    NetReply r = ThreadNet::sendErr3(*loaderTip);
    loaderTip.reset();
    if (r.isOk()) {
        NEXT(procLoadBack);
        return;
    }
    // A failed transfer takes this path too: nothing is lost, and the player may try again.
    message(r.msg, [this] { procErrRetry(); });
}

void ThreadSave::procErrRetry() {
    SceneEvent::stopText();
    Layer::repaintAll();
    makeRows(taskMenu, {"retry", "akirame"}, 0, 0, Game::SCR_W, 48, 0);
    wait();
    NEXT(procErrAnswer);
}

// Row 0 sends again; row 1, or -1 for no choice, gives up and returns to the list.
void ThreadSave::procErrAnswer() {
    const int res = dropRows(taskMenu);
    Layer::repaintAll();
    if (res == 0)
        procSendErr();
    else
        procLoadBack();
}

void ThreadSave::procLoadBack() {
    SceneEvent::stopText();
    Layer::repaintAll();
    NEXT(procLoadList);
}

// ---- Save screen -------------------------------------------------------------------------------

void ThreadSave::procSaveList() {
    errCd = "904";
    openList();
    showList();
    NEXT(procSaveAnswer);
}

void ThreadSave::procSaveAnswer() {
    errCd = "906";
    const int soft = Softkey::getResult();
    const int res = menu->getResult();
    menu->pause(0);
    if (soft == 0) {
        finish();
        return;
    }
    funcProcReturn = [this] { procSaveList(); };
    nmProcReturn = "procSaveList";
    if (soft == 1) {
        pos = menu->getPos();
        if (used(pos))
            askDelete("cnfdelsv");
        else
            NEXT(procSaveList);
        return;
    }
    pos = res;
    // Tested apart from used, which is also false for a number out of range: a result of -1 would
    // otherwise pass as an empty slot and be saved to.
    if (pos < 0 || pos >= Main::SUU_SAVE) {
        NEXT(procSaveList);
        return;
    }
    // An empty slot is saved to without a question; a used one asks first.
    if (!used(pos)) {
        procSaveGo();
        return;
    }
    SceneThread::startMenuConfirm(Game::getString("cnfowsv", {pos + 1}));
    wait();
    NEXT(procOverwrite);
}

void ThreadSave::procOverwrite() {
    errCd = "907";
    const int answer = SceneThread::stopMenuConfirm();
    if (answer == 0) {
        procSaveGo();
        return;
    }
    Layer::repaintAll();
    NEXT(procSaveList);
}

void ThreadSave::procSaveGo() {
    errCd = "908";
    status("saving");
    // Makes procSaveChain write the settings after the slot. A quick save goes there without
    // setting it.
    needConfig = true;
    NEXT(procSaveChain);
}

// Reuses the slot in posSave. If that is out of range the player picks one from the list, but
// isQuick stays set, so the save still ends without the end question.
void ThreadSave::procQuick() {
    isQuick = true;
    if (Main::posSave < 0 || Main::posSave >= Main::SUU_SAVE) {
        NEXT(procSaveList);
        return;
    }
    pos = Main::posSave;
    status("saving");
    NEXT(procSaveChain);
}

// ---- Save chain --------------------------------------------------------------------------------

void ThreadSave::procSaveChain() {
    errCd = "909";
    // A blank pair covers the soft keys during the write and is popped before the outcome is
    // looked at, so both branches go on with the same depth.
    Softkey::push(std::nullopt, std::nullopt);
    // The slot and its index row, in one transaction.
    Main::saveData(pos);
    errCd = "910";
    Softkey::pop();
    errCd = "911";
    if (!Main::isSaveOk()) {
        failSave();
        return;
    }
    // Reached only if the slot was written; the flag is cleared first, so the settings are written
    // once per request.
    if (needConfig) {
        needConfig = false;
        Main::saveConfig();
    }
    errCd = "911-2";
    if (!Main::isSaveOk()) {
        failSave();
        return;
    }
    if (menu) menu->repaint();
    SceneMain::flgNetData = false;
    // Set only after both checks, so a failed write leaves the result as it was.
    setResult(1);
    // Modes 5 and 6 end without the success message.
    if (modeSave == 5 || modeSave == 6) {
        SceneEvent::stopText();
        procSaveEnd();
        return;
    }
    // Keeps the soft keys blank under the message; flgNeedPop tells finish to take the pair off
    // again.
    if (isQuick) {
        Softkey::push(std::nullopt, std::nullopt);
        flgNeedPop = true;
    }
    message(Game::getString("svok"), [this] { procSaveEnd(); });
}

// A quick save, or the flag, skips procAfterSave. Main::needEnd is cleared along with the member,
// so an earlier answer to the end question does not carry over.
void ThreadSave::procSaveEnd() {
    const bool noCnf = Main::getFlg(NO_FLG_NO_END_CNF);
    if (noCnf || isQuick) {
        needEnd = false;
        Main::needEnd = false;
        if (modeSave == 5)
            finish();
        else
            NEXT(procClose);
    } else {
        procAfterSave();
    }
    Main::log(std::string("210128 procSaveGo4 flg=") + (noCnf ? "true" : "false") +
              " isQuick=" + (isQuick ? "true" : "false"));
}

void ThreadSave::failSave() {
    errCd = "917";
    std::string text = Game::getString("sverr1");
    // A file left alone fails every save: the first failure says so, and where it is.
    if (auto file = Game::unusableStore(); file && !Main::toldUnusable) {
        Main::toldUnusable = true;
        text = Game::getString("sverr304", {NetReply::plainText(*file)});
    }
    message(text, [this] { procSaveErr(); });
}

void ThreadSave::procSaveErr() {
    // Quick and automatic saves end after the message.
    if (isQuick) {
        // The result is still the 0 set in run, so the host learns that nothing was saved.
        finish();
        return;
    }
    errCd = "918";
    SceneEvent::stopText();
    Layer::repaintAll();
    procSaveList();
}

// ---- Delete ------------------------------------------------------------------------------------

void ThreadSave::procDelAnswer() {
    errCd = "914";
    const int answer = SceneThread::stopMenuConfirm();
    // Only row 0 deletes; any other answer goes back to the list the question came from.
    if (answer != 0) {
        next(funcProcReturn, nmProcReturn);
        return;
    }
    status("deling");
    NEXT(procDelGo);
}

// Success and failure both return through procDelBack; the list is repainted only when the delete
// went through.
void ThreadSave::procDelGo() {
    errCd = "915";
    Main::delSaveInf(pos);
    errCd = "916";
    if (!Main::isSaveOk()) {
        message(Game::getString("delerr"), [this] { procDelBack(); });
        return;
    }
    if (menu) menu->repaint();
    message(Game::getString("deled"), [this] { procDelBack(); });
}

void ThreadSave::procDelBack() {
    SceneEvent::stopText();
    Layer::repaintAll();
    funcProcReturn();
}

// ---- End question and closing ------------------------------------------------------------------

void ThreadSave::procEndCnf() {
    errCd = "912";
    SceneThread::startMenuConfirm(Game::getString("kmbktm"));
    wait();
    NEXT(procEndAnswer);
}

void ThreadSave::procEndAnswer() {
    errCd = "913";
    const int answer = SceneThread::stopMenuConfirm();
    // Here row 1 is the one that stops play, unlike the other questions, where row 0 is acted on.
    needEnd = answer == 1;
    Main::needEnd = needEnd;
    finish();
}

void ThreadSave::procClose() {
    finish();
}

void ThreadSave::finish() {
    // The blank pair lies on top of the list's, so it must go before closeList compares depths.
    // With depth 1 before the list, 3 falls to 2 here and to 1 there.
    if (flgNeedPop) {
        Softkey::pop();
        flgNeedPop = false;
    }
    errCd = "919";
    closeList();
    SceneEvent::stopText();
    // When the player stops playing, the map stays hidden.
    if (!needEnd && modeSave == 3) {
        // Saving on this device hid the event's map.
        if (Main::eveMap) Main::eveMap->setVisible(true);
        Layer::repaintAll();
    }
    // run resets needEnd but not this flag, so a later run would otherwise still count as quick.
    isQuick = false;
    next(nullptr);
}

}  // namespace orv
