/*
 * Starts one queued thread per step and joins it; the step repeats until the queue is used up.
 */
#include "co/SerialExecutor.h"

#include <stdexcept>

namespace plat::co {

void SerialExecutor::addThread(ThreadPtr t) {
    if (!t) throw std::invalid_argument("SerialExecutor::addThread: null thread");
    if (isStarted()) throw std::logic_error("SerialExecutor::addThread: already started");
    queue_.push_back(std::move(t));
}

void SerialExecutor::run() {
    startNext();
}

void SerialExecutor::startNext() {
    // Naming no next step lets the thread end; an empty queue gets here in run().
    if (pos_ == queue_.size()) {
        queue_.clear();
        return;
    }
    ThreadPtr t = std::move(queue_[pos_++]);  // from here on our child list owns it
    t->start();
    join(t);
    NEXT(startNext);
}

}  // namespace plat::co
