/*
 * Keeps the shared list of running tasks and moves tasks in and out of it. The start variants end
 * in startCd or startPrioCd, which list the task, set cd and then call startSub.
 */
#include "Task.h"

#include "Bamen.h"
#include "Main.h"

namespace orv {

void Task::make(int suu) {
    nodes = std::make_unique<List>(suu);
}

void Task::updateTask() {
    if (!nodes) return;
    for (Node* n = nodes->getRoot(); n;) {
        Task* t = static_cast<Task*>(n);
        t->update();
        // Read only after update, so that links changed by this task's update already count in
        // this pass.
        n = t->getNext();
    }
}

void Task::traceDbg(const std::string& sub) {
    Main::log("<Task#trace> " + sub + " " + std::string(23, '>'));
    if (nodes) nodes->traceDbg();
    Main::log("<Task#trace> " + sub + " " + std::string(23, '<'));
}

void Task::start() {
    startCd(0);
}

void Task::startCd(int c) {
    if (nodes) nodes->add(this);
    // Set before startSub, so an override can read the new value.
    cd = c;
    startSub();
}

void Task::startPrio(int prio) {
    startPrioCd(prio, 0);
}

void Task::startPrioCd(int prio, int c) {
    if (nodes) nodes->insert(this, prio);
    cd = c;
    startSub();
}

void Task::stop() {
    if (nodes) nodes->del(this);
    endWait();
}

void Task::endWait() {
    // Without this test, stopping a task nobody waits on would lift a pause set for something
    // else.
    if (!waiting) return;
    waiting = false;
    Bamen::setPause(false);
}

}  // namespace orv
