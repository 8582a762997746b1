#include "co/Executor.h"

#include <stdexcept>

#include "co/Thread.h"

namespace plat::co {

namespace {
std::unique_ptr<Executor>& slot() {
    static std::unique_ptr<Executor> ex;
    return ex;
}
}  // namespace

Executor::Executor(const plat::Clock& clock) : clock_(clock) {}

Executor::~Executor() {
    std::vector<ThreadPtr> top = std::move(top_);
    for (const ThreadPtr& t : top) t->end();
}

void Executor::pass() {
    if (inPass_) return;
    inPass_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inPass_};
    ++pass_;
    // By index: threads may be appended while we go (a thread started from the unhandled hook).
    for (size_t i = 0; i < top_.size(); ++i) {
        ThreadPtr t = top_[i];  // keeps it alive even if a step drops every other reference
        t->turn(pass_);
    }
    std::erase_if(top_, [](const ThreadPtr& t) { return t->ended_; });
}

void Executor::reportUnhandled(const std::exception_ptr& e, Thread& origin) {
    if (!unhandled_) return;
    Unhandled h = unhandled_;  // the hook may replace itself
    try {
        h(e, origin);
    } catch (...) {
        // Nothing may escape a pass.
    }
}

bool isReady() {
    return slot() != nullptr;
}

void initialize(std::unique_ptr<Executor> ex) {
    if (!ex) throw std::invalid_argument("plat::co::initialize: no executor");
    if (slot()) throw std::logic_error("plat::co::initialize: already initialised");
    slot() = std::move(ex);
}

Executor* executor() {
    return slot().get();
}

void shutdown() {
    if (slot() && slot()->inPass()) throw std::logic_error("plat::co::shutdown: inside a pass");
    slot().reset();
}

}  // namespace plat::co
