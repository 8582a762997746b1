/*
 * Queues waiting threads by raw pointer; beginWait() appends the running one and clearWait() takes
 * it out again.
 */
#include "co/Monitor.h"

#include <algorithm>
#include <stdexcept>

#include "co/Thread.h"

namespace plat::co {

Monitor::~Monitor() {
    // Otherwise a later clearWait() would erase from a destroyed queue.
    for (Thread* t : waiters_) t->monitor_ = nullptr;
}

void Monitor::wait() {
    Thread* t = Thread::current();
    if (!t) throw std::logic_error("Monitor::wait outside a thread step");
    t->beginWait(this, Thread::Wait::Plain, 0);
}

void Monitor::wait(int ms) {
    Thread* t = Thread::current();
    if (!t) throw std::logic_error("Monitor::wait outside a thread step");
    t->beginWait(this, Thread::Wait::Timed, t->ex_->clock().nowMs() + std::max(ms, 0));
}

void Monitor::notify() {
    if (!waiters_.empty()) waiters_.front()->clearWait();
}

// Each clearWait() removes its thread from waiters_, which ends the loop.
void Monitor::notifyAll() {
    while (!waiters_.empty()) waiters_.front()->clearWait();
}

}  // namespace plat::co
