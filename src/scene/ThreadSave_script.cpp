// The script save's three-way choice: save on this device, hand over through the network, stop.
#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Map.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "scene/ThreadSave.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {

// Any menu still held by m is closed before the new one opens. The keys are looked up here, so the
// rows appear in the language current at opening.
void ThreadSave::makeRows(MenuLease& m, const std::vector<const char*>& keys, int x, int y, int w, int h,
                          int pos) {
    std::vector<std::string> rows;
    for (const char* k : keys) rows.push_back(Game::getString(k));
    m.reset();
    m.open({.texts = rows, .view = {.x = x, .y = y, .w = w, .h = h}, .pos = pos}).start();
    Bamen::setPause(true);
}

// The result must be read before the reset, which gives up the menu it comes from.
int ThreadSave::dropRows(MenuLease& m) {
    const int res = m.result();
    m.reset();
    return res;
}

// Uses menu2, as stopRows does, so only one such menu can be open at a time and each start needs
// its stop before the next.
void ThreadSave::startRows(const std::vector<const char*>& keys, int x, int y, int w, int h, int pos) {
    makeRows(menu2, keys, x, y, w, h, pos);
}

int ThreadSave::stopRows() {
    return dropRows(menu2);
}

// The rows open only after the message has been read, so the lambda holds its own copy of the
// list. The key strings and name are held as bare pointers and must live that long; literals do.
// The following step must call stopRows and pop the soft keys pushed here.
void ThreadSave::askRows(const char* msg, const std::vector<const char*>& keys, int x, int y, int w, int h,
                         int pos, plat::co::Step step, const char* name) {
    message(Game::getString(msg), [this, keys, x, y, w, h, pos, step = std::move(step), name] {
        Softkey::push(std::nullopt, std::nullopt);
        startRows(keys, x, y, w, h, pos);
        wait();
        next(step, name);
    });
}

void ThreadSave::procScriptMenu() {
    errCd = "902";
    // Starts on the network row when flgNetData is set, as it is after an upload has succeeded in
    // procNetEnd.
    startRows({"svtoterm", "svtonet", "yameru"}, 0, 0, Game::SCR_W, 68, SceneMain::flgNetData ? 1 : 0);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    wait();
    NEXT(procScriptAnswer);
}

void ThreadSave::procScriptAnswer() {
    errCd = "903";
    // Read before the pop, while the keys of this menu are still the current ones.
    const int soft = Softkey::getResult();
    const int res = stopRows();
    Softkey::pop();
    Layer::repaintAll();
    // The back key, a negative result and the third row all stop without saving.
    if (soft == 0 || res < 0 || res == 2) {
        finish();
        return;
    }
    if (res == 0)
        procToTerm();
    else
        procToNet();
}

void ThreadSave::procToTerm() {
    if (Main::eveMap) Main::eveMap->setVisible(false);
    SceneEvent::stopText();
    // The recovery point: the first warp named after the map the player stands on.
    for (int i = 0; i < static_cast<int>(Main::worps.size()); ++i) {
        // If no warp matches, NO_VAL_WARP keeps its earlier value.
        if (Main::getWorpColum(i, 3) == Main::nowMap) {
            Main::setVal(NO_VAL_WARP, i);
            break;
        }
    }
    procSaveList();
}

void ThreadSave::procToNet() {
    auto host = std::make_shared<SceneThread>();
    auto net = std::make_shared<ThreadNet>();
    // The mode is set before the host thread starts. snNet keeps that host so that procNetEnd can
    // read its result.
    net->init(ThreadNet::MODE_UPLOAD);
    host->init(net);
    host->start();
    snNet = host;
    wait();
    NEXT(procNetEnd);
}

void ThreadSave::procNetEnd() {
    const int res = snNet ? snNet->getResult() : -1;
    snNet.reset();
    // A failed upload, or no thread at all, brings the three-way choice back.
    if (res < 0) {
        NEXT(procScriptMenu);
        return;
    }
    SceneMain::flgNetData = true;
    // Set before the question, so turning down the extra save on the device still leaves the
    // upload counted as a success.
    setResult(1);
    SceneThread::startMenuConfirm(Game::getString("term") + Game::getString("svtoo"));
    wait();
    NEXT(procNetAnswer);
}

void ThreadSave::procNetAnswer() {
    const int answer = SceneThread::stopMenuConfirm();
    if (answer == 0) {
        procToTerm();
        return;
    }
    // With this flag both end requests are cleared and the thread closes, skipping the prompts,
    // the adverts and the end question of procAfterSave.
    if (Main::getFlg(NO_FLG_NO_END_CNF)) {
        needEnd = false;
        Main::needEnd = false;
        NEXT(procClose);
        return;
    }
    procAfterSave();
}

}  // namespace orv
