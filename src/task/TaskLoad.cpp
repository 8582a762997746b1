/*
 * Runs a progress bar on a borrowed layer. Each update moves a frame counter towards a limit and
 * turns it into a bar width, while setCnt and setPar push the width from outside. All three go
 * through push, which stops short of full; setComp fills the bar, pauses the scene and starts the
 * countdown after which update stops the task.
 */
#include "task/TaskLoad.h"

#include <cmath>

#include "Bamen.h"
#include "Layer.h"
#include "Num.h"

namespace orv {
namespace {

// floor(a * n / d); a budget of 0 counts as 0.
int part(int a, int n, int d) {
    if (d == 0) return 0;
    // The product is taken in double, so it cannot overflow an int; 120 * 7 / 50 gives 16.8, cut
    // to 16.
    return num::toInt(std::floor(static_cast<double>(a) * n / d));
}

}  // namespace

void TaskLoad::init(int timeFrame, const std::string& m) {
    maxTime = timeFrame;
    msg = m;
    if (sprLoad) sprLoad->repaint();
    cntTime = 0;
    wBar = 0;
    limitTime = timeFrame;
    holdPause = false;
}

bool TaskLoad::isShown() const {
    return isAlive();
}

void TaskLoad::start() {
    Task::start();
    if (!sprLoad) return;
    sprLoad->startCd(PAINT_CD);
    sprLoad->startClip();
}

void TaskLoad::stop() {
    Task::stop();
    if (sprLoad) {
        sprLoad->stopClip();
        sprLoad->del();
    }
    // Stopped during the completion hold: the pause that the completion set would never end.
    if (holdPause) {
        holdPause = false;
        Bamen::setPause(false);
    }
}

void TaskLoad::push(int w) {
    // A smaller width is ignored, so a lower report cannot pull the bar back.
    if (w > wBar && w < W_BAR) {
        wBar = w;
        if (sprLoad) sprLoad->repaint();
    }
}

void TaskLoad::setCnt(int n) {
    cntTime = n;
    push(part(W_BAR, part(100, n, maxTime), 100));
}

void TaskLoad::setPar(int p) {
    push(part(W_BAR, p, 100));
}

void TaskLoad::setComp() {
    cntTime = maxTime;
    wBar = W_BAR;
    if (sprLoad) sprLoad->repaint();
    cntTime = 2;
    holdPause = true;
    Bamen::setPause(true);
}

void TaskLoad::setMsg(const std::string& str) {
    msg = str;
    if (sprLoad) sprLoad->repaint();
}

void TaskLoad::update() {
    if (wBar == W_BAR) {
        // Counts down from 2, so the third update after setComp closes the bar.
        if (--cntTime < 0) {
            holdPause = false;
            stop();
            Bamen::setPause(false);
            Layer::repaintAll();
        }
        return;
    }
    if (cntTime < limitTime) {
        ++cntTime;
        push(part(W_BAR, cntTime, maxTime));
    }
}

}  // namespace orv
