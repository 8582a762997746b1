#include "co/ParallelExecutor.h"

#include <stdexcept>

namespace plat::co {

void ParallelExecutor::addThread(ThreadPtr t) {
    if (!t) throw std::invalid_argument("ParallelExecutor::addThread: null thread");
    if (isStarted()) throw std::logic_error("ParallelExecutor::addThread: already started");
    queue_.push_back(std::move(t));
}

void ParallelExecutor::run() {
    std::vector<ThreadPtr> threads = std::move(queue_);
    queue_.clear();
    for (const ThreadPtr& t : threads) t->start();
    // No next step: a thread whose children live on counts as ended only after them.
}

}  // namespace plat::co
