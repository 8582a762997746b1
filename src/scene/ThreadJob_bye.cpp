// The office's farewell and plus reduction: a companion list, a question over its status page, the
// act between two fades and its message, then the list again.
#include <string>

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadJob.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int SE_ACT = 22;
constexpr int TIME_FADE = 16;
constexpr int TIME_FADE_BYE = 4;
constexpr int CD_STS_PAGE = 1100;

// The companion's slot travels inside the start code: slot 3 starts code 1103.
void showSts(int no) {
    Main::spr->del();
    Main::spr->init(0, 0, Game::SCR_W, Game::SCR_H);
    Main::spr->startCd(CD_STS_PAGE + no);
}

const std::string& nmDec() {
    return at(Main::NM_ITM, Main::NO_ITEM_DEC99, "item");
}

}  // namespace

// ---- Farewell ----------------------------------------------------------------------------------

void ThreadJob::doBye() {
    // A count of 0 or 1 ends the service with a message, so the last companion cannot be sent away
    // here.
    if (Main::getSuuPal() <= 1) {
        message(Game::getString("jb11"), &ThreadJob::endBye);
        return;
    }
    SceneEvent::stopText();
    makeMenuPal(1014, 6002);
    wait();
    NEXT(seledBye);
}

void ThreadJob::seledBye() {
    if (zanMgcAsked(&ThreadJob::seledBye)) return;
    // The choice is read before closeList(), which gives back the menu it is read from.
    const bool left = Softkey::getResult() == 0 || menuPal->getResult() < 0;
    const int no = left ? -1 : menuPal->getResultCd();
    closeList();
    if (left) {
        NEXT(endBye);
        return;
    }
    noAite = no;
    showSts(no);
    // Kept here because the closing message is built after goodbye(noAite), without going back to
    // the slot.
    nmBye = Main::getPal(no)->nm;
    ask(Game::getString("jb12", {nmBye}), &ThreadJob::confBye, "confBye");
}

void ThreadJob::confBye() {
    // Anything but 0 is a refusal: the status page goes and doBye builds the list anew.
    if (answer() != 0) {
        Main::spr->del();
        Layer::repaintAll();
        NEXT(doBye);
        return;
    }
    Layer::repaintAll();
    showPicture(Main::getPal(noAite)->job);
    Main::playSe(SE_ACT);
    fade(true, TIME_FADE, &ThreadJob::compBye, "compBye");
}

// Runs once the screen has faded out, so the picture and the companion go while nothing can be
// seen.
void ThreadJob::compBye() {
    Main::spr->del();
    Layer::repaintAll();
    Main::goodbye(noAite);
    fade(false, TIME_FADE_BYE, &ThreadJob::compBye2, "compBye2");
}

void ThreadJob::compBye2() {
    setResult(1);
    // Going back to doBye tests the count again: if this farewell left one companion, the service
    // ends there.
    message(Game::getString("jb13", {nmBye}), &ThreadJob::doBye);
}

void ThreadJob::endBye() {
    endOffice();
}

// ---- Plus reduction ----------------------------------------------------------------------------

void ThreadJob::downPlus() {
    if (Main::getItem(Main::NO_ITEM_DEC99) <= 0) {
        message(Game::getString("jb7", {nmDec()}), &ThreadJob::endDown);
        return;
    }
    // The message of the last reduction stays over the list.
    makeMenuPal(1014, 6003);
    wait();
    NEXT(seledDown);
}

void ThreadJob::seledDown() {
    if (zanMgcAsked(&ThreadJob::seledDown)) return;
    if (Softkey::getResult() == 0 || menuPal->getResult() < 0) {
        closeList();
        NEXT(endDown);
        return;
    }
    const int no = menuPal->getResultCd();
    // Only a companion at the full plus can be reduced. For others the list stays open but paused
    // under the message, and backSelDown starts it again.
    if (Main::getPal(no)->plus < Pal::MAX_PLUS) {
        menuPal->pause(0);
        message(Game::getString("jb8", {Pal::MAX_PLUS}), &ThreadJob::backSelDown);
        return;
    }
    closeList();
    noAite = no;
    showSts(no);
    nmDown = Main::getPal(no)->nm;
    ask(Game::getString("jb9", {nmDec(), nmDown}), &ThreadJob::confDown, "confDown");
}

// The list was paused and not closed, so it is restarted with its old code; building it again
// would push a second soft-key pair.
void ThreadJob::backSelDown() {
    SceneEvent::stopText();
    Layer::repaintAll();
    restartMenuPal();
    wait();
    NEXT(seledDown);
}

void ThreadJob::confDown() {
    if (answer() != 0) {
        Main::spr->del();
        Layer::repaintAll();
        NEXT(downPlus);
        return;
    }
    Layer::repaintAll();
    Main::playSe(SE_ACT);
    fade(true, TIME_FADE, &ThreadJob::compDown, "compDown");
}

void ThreadJob::compDown() {
    Main::spr->del();
    Layer::repaintAll();
    Pal& p = *Main::getPal(noAite);
    // The plus and the item change in one step, after the question was accepted. The value drops
    // to MAX_PLUS - 1, so seledDown refuses this companion until it is back at the maximum.
    p.plus -= 1;
    Main::decItem(Main::NO_ITEM_DEC99, 1);
    fade(false, TIME_FADE, &ThreadJob::compDown2, "compDown2");
}

void ThreadJob::compDown2() {
    setResult(1);
    const Pal& p = *Main::getPal(noAite);
    // downPlus counts the items again, so using the last one leads to its message and the end.
    message(Game::getString("jb10", {nmDown, p.plus}), &ThreadJob::downPlus);
}

void ThreadJob::endDown() {
    endOffice();
}

}  // namespace orv
