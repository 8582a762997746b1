/*
 * Ends a wait on time or input, tested once an update before the counters fall, so a time of 2
 * ends in the third update. A negative time never counts down.
 */
#include "task/TaskWait.h"

#include "Game.h"
#include "Main.h"

namespace orv {

void TaskWait::startTaskMini(int t, bool k, int m, bool repeat) {
    time = t;
    key = k;
    timeMini = m;
    isRepeat = repeat;
    keysAtEnd.fill(false);
    if (time < 0) {
        key = true;
        if (Main::game) Main::game->initTouch();
    }
    start();
}

void TaskWait::update() {
    Game* g = Main::game;
    // Copied before the tests, so the keys of the ending update are kept whichever branch stops
    // the task.
    keysAtEnd = Game::aryKey;
    if (isRepeat) {
        if (Game::isPressedAnyRepeat() || (g && g->isTouchRepeat())) stop();
        return;
    }
    if (time == 0 ||
        (key && ((timeMini < 0 && Game::isAnyKeyNoRepeat()) || (timeMini == 0 && Game::isAnyKey())))) {
        stop();
        return;
    }
    if (g && key && timeMini < 0 && g->isTouchSelected()) {
        g->initTouch();
        stop();
        return;
    }
    if (g && key && timeMini == 0 && g->isTouch()) {
        stop();
        return;
    }
    if (time > 0) --time;
    // Stops at 0, so once the deaf period is over a key still held ends the wait.
    if (timeMini > 0) --timeMini;
}

}  // namespace orv
