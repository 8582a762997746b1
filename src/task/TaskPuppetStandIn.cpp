/*
 * Interprets an integer array, running entries within one update until a wait, a stop or the
 * array's end; the task itself ends in the update after enabled falls.
 */
#include "task/TaskPuppetStandIn.h"

namespace orv {

void TaskPuppetStandIn::startTask(Listener* lis, const int* s, int n) {
    srt = s;
    len = n;
    chr = lis;
    cnt = 0;
    cntWait = 0;
    enabled = true;
    Task::start();
}

void TaskPuppetStandIn::stop() {
    enabled = false;
    Task::stop();
}

void TaskPuppetStandIn::update() {
    if (!enabled) {
        Task::stop();
        return;
    }
    doNext();
}

void TaskPuppetStandIn::doNext() {
    if (!chr) {
        enabled = false;
        return;
    }
    // A wait of 2 skips the next update and resumes in the one after.
    if (cntWait > 0 && --cntWait > 0) return;
    if (cnt >= len) {
        enabled = false;
        return;
    }
    while (enabled && cntWait <= 0 && cnt < len) {
        const int v = srt[cnt++];
        if (v == CMND_WAIT) {
            cntWait = cnt < len ? srt[cnt] : 0;
            ++cnt;
        } else if (v == CMND_DEL) {
            enabled = false;
        } else if (v == CMND_LOOP) {
            // The loop goes on in the same update, so each round needs a wait or a stop to leave
            // it.
            cnt = 0;
        } else {
            const int* before = srt;
            cnt = chr->puppet(*this, srt, cnt - 1);
            // The listener may have started another array; the index it returned belongs to the
            // old one.
            if (srt != before) cnt = 0;
        }
    }
}

}  // namespace orv
