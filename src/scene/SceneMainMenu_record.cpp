// The main menu's records: two pages turned by the arrow keys or a touch on either half, and from
// there the bestiary, a list of every entry and a page per entry with the fusion hint of its job.
#include <algorithm>
#include <memory>

#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadLoad.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskWait.h"

namespace orv {

namespace {

// A record page's code is CD_RECORD plus the page, 7500 or 7501, so the page can be read back from
// the layer. The bestiary rows have the same number but are started through menuZukan.
constexpr int CD_RECORD = 7500, CD_ZUKAN_ROW = 7500, CD_ZUKAN_PAGE = 7700;
constexpr int KEY_UP = 1, KEY_RIGHT = 2, KEY_DOWN = 3, KEY_LEFT = 4;

// The key wait may end a frame before the scene reads it: the keys of the snapshot that ended it.
bool heldAtEnd(int k) {
    return SceneEvent::taskWait && SceneEvent::taskWait->getKeysAtEnd()[static_cast<size_t>(k)];
}

// Main::noItmPaint is a position in Main::zukan here, not a job; a position outside the list gives
// -1.
int jobShown() {
    const int pos = Main::noItmPaint;
    return pos >= 0 && static_cast<size_t>(pos) < Main::zukan.size() ? Main::zukan[static_cast<size_t>(pos)]
                                                                     : -1;
}

}  // namespace

// Gives 1 for forward, -1 for back and 0 for neither. Forward is tested first, so it wins when
// both directions are held.
int SceneMainMenu::pageDir() const {
    const Game* g = Main::game;
    if (heldAtEnd(KEY_DOWN) || heldAtEnd(KEY_RIGHT) || (g && (g->flgTouchedNext || g->sv_flgTouchedNext)))
        return 1;
    if (heldAtEnd(KEY_UP) || heldAtEnd(KEY_LEFT) || (g && (g->flgTouchedPrev || g->sv_flgTouchedPrev)))
        return -1;
    return 0;
}

// ---- Records -------------------------------------------------------------------------------------

void SceneMainMenu::showRecord() {
    sprDetail->init(0, 0, Game::SCR_W, Game::SCR_H);
    sprDetail->startCd(CD_RECORD + Main::noItmPaint);
}

// Clearing the touch flags after arming the wait keeps the touch that turned this page from
// turning the next one too. The phase is set here directly, so callers just return true.
void SceneMainMenu::waitRecordKey(bool repeat) {
    SceneEvent::waitKey(repeat);
    if (Main::game) Main::game->clearTouchThread();
    phase = 760;
}

// Runs once the key wait has ended: back leaves through 790, the second key opens the bestiary,
// and a direction turns the page. Anything else only arms the wait again.
bool SceneMainMenu::recordKey() {
    SceneEvent::stopWait();
    const int sk = Softkey::getResult();
    if (sk == 0) {
        sprDetail->del();
        Softkey::pop();
        // The bestiary may have pushed companion pictures out of the cache.
        Main::clearBmpEneWork();
        Main::addBmpEnePal();
        // Both ways lead to 790; the loading thread is run only if a picture is on the work list.
        if (!Main::bmpEneWork.empty()) {
            runSub(std::make_shared<ThreadLoad>(snSub.get(), false, &Main::bmpEneWork), 790);
            return true;
        }
        return goTo(790);
    }
    if (sk == 1) return goTo(770);
    if (pageDir() != 0) {
        // Two pages: either way is the other one.
        Main::noItmPaint = 1 - (sprDetail->getCd() - CD_RECORD);
        sprDetail->setCd(CD_RECORD + Main::noItmPaint);
        sprDetail->repaint();
    }
    waitRecordKey(true);
    return true;
}

bool SceneMainMenu::updateRecord() {
    // The bestiary owns 770 to 789 and also 792, while 790 in between is the way out of the
    // records and stays here.
    if ((phase >= 770 && phase < 790) || phase == 792) return updateZukan();
    switch (phase) {
        case 750:
            Main::makeWval();
            Main::noItmPaint = 0;
            showRecord();
            Softkey::push(Game::getString("modoru"), Game::getString("zkn"));
            Game::startKeyRepeat(true);
            waitRecordKey(true);
            return true;
        case 760:
            return recordKey();
        case 790:
            menuPal->repaint();
            return restartMain();
    }
    return true;
}

// ---- Bestiary --------------------------------------------------------------------------------------

void SceneMainMenu::startZukan() {
    const int n = static_cast<int>(Main::zukan.size());
    // The rows are added only on the first opening and the menu is reused afterwards. The size
    // passed is at least 1, even with no entries.
    if (!menuZukan) {
        menuZukan = std::make_unique<TaskMenuNormal>(std::max(n, 1));
        menuZukan->init();
        for (int job : Main::zukan) menuZukan->addItem(job);
    }
    // The layer is shared with the other screens' lists.
    menuZukan->setLayer(sprMenuEquip.get());
    menuZukan->setPageRow(ROWS_ZUKAN);
    menuZukan->startView(0, 0, Game::SCR_W, Game::SCR_H);
    sprMenuEquip->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuZukan->setPos(0);
    menuZukan->startCd(CD_ZUKAN_ROW);
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

// Only pushes; a caller replacing a pair has to pop the old one first. The second key is offered
// just for a job with a change to hint at.
void SceneMainMenu::setZukanKeys() {
    const int job = jobShown();
    const bool henka = job >= 0 && ThreadJob::ariHenka(job);
    Softkey::push(Game::getString("modoru"), henka ? Softkey::Label(Game::getString("henka")) : std::nullopt);
}

// True means a load has been started and the scene goes on at next by itself, so the caller must
// return at once. False means there is nothing to load and the caller carries on.
bool SceneMainMenu::needLoadZukan(int next) {
    Main::clearBmpEneWork();
    if (Main::isAriZukan(Main::noItmPaint)) Main::addWorkAndToTail(Main::getImgJob(jobShown()));
    if (Main::bmpEneWork.empty()) return false;
    runSub(std::make_shared<ThreadLoad>(snSub.get(), false, &Main::bmpEneWork), next);
    return true;
}

bool SceneMainMenu::showZukanPage() {
    Main::sprItem->init(0, 0, Game::SCR_W, Game::SCR_H);
    Main::sprItem->startCd(CD_ZUKAN_PAGE);
    setZukanKeys();
    SceneEvent::waitKey(true);
    if (Main::game) Main::game->clearTouchThread();
    phase = 780;
    return true;
}

// Handles the key that ended the wait on an entry's page: back to the list, the hint, or the entry
// before or after.
bool SceneMainMenu::zukanKey(int sk) {
    SceneEvent::stopWait();
    if (sk == 0) {
        Main::sprItem->del();
        Softkey::pop();
        // Pages may have been turned since the list was left, so the cursor moves to the entry
        // shown last.
        menuZukan->setPos(Main::noItmPaint);
        menuZukan->startCd(CD_ZUKAN_ROW);
        return wait(771);
    }
    if (sk == 1 && Softkey::isSoft(1, Game::getString("henka"))) {
        // The pair is popped here because 792 returns through 775, where showZukanPage pushes a
        // new one.
        Softkey::pop();
        if (Main::game) {
            Main::game->initTouch();
            Main::game->clearTouchThread();
        }
        SceneEvent::startText(ThreadJob::getHintMsg2(jobShown(), false, true));
        return wait(792);
    }
    if (sk == 1) Softkey::reset();
    const int d = pageDir();
    const int n = static_cast<int>(Main::zukan.size());
    if (d != 0 && n > 0) {
        // Wraps at both ends. With 5 entries, back from 0 gives (-1 % 5 + 5) % 5 = 4, and forward
        // from 4 gives 0. Adding n is needed because % keeps the minus sign in C++.
        Main::noItmPaint = ((Main::noItmPaint + d) % n + n) % n;
        Softkey::pop();
        setZukanKeys();
        // When a picture has to load, the repaint and the next key wait are left to 782.
        if (needLoadZukan(782)) return true;
        Main::sprItem->repaint();
    }
    SceneEvent::waitKey(true);
    if (Main::game) Main::game->clearTouchThread();
    return true;
}

// Phase 770 opens the list, 771 polls it, 775 shows an entry, 780 reads its keys, 782 repaints
// after a load and 792 follows the hint text.
bool SceneMainMenu::updateZukan() {
    const int sk = Softkey::getResult();
    switch (phase) {
        case 770:
            startZukan();
            return wait(771);
        case 771: {
            if (sk == 0) {
                menuZukan->stop();
                Softkey::pop();
                // The bestiary used noItmPaint for its own position, so the record page is
                // restored from the code its layer still has.
                Main::noItmPaint = sprDetail->getCd() - CD_RECORD;
                sprDetail->repaint();
                waitRecordKey(false);
                return true;
            }
            if (menuZukan->getResult() < 0) return wait(771);
            Main::noItmPaint = menuZukan->getPos();
            menuZukan->pause(0);
            if (needLoadZukan(775)) return true;
            return goTo(775);
        }
        case 775:
            return showZukanPage();
        case 780:
            return zukanKey(sk);
        case 782:
            Main::sprItem->repaint();
            SceneEvent::waitKey(false);
            if (Main::game) Main::game->clearTouchThread();
            phase = 780;
            return true;
        case 792:
            SceneEvent::stopText();
            // The page is taken down because 775 sets it up from the start, keys included.
            Main::sprItem->del();
            return goTo(775);
    }
    return true;
}

}  // namespace orv
