#include "co/Thread.h"

#include <stdexcept>
#include <string>

namespace plat::co {

thread_local Thread* Thread::current_ = nullptr;

namespace {
// Sets the running thread for the length of a step.
struct Running {
    Thread*& slot;
    Thread* prev;
    Running(Thread*& s, Thread* t) : slot(s), prev(s) { slot = t; }
    ~Running() { slot = prev; }
};
}  // namespace

Thread::~Thread() {
    clearWait();
    // A thread that never ran can still be joined; its joiners will wait for good.
    for (Thread* j : joiners_) j->joined_ = nullptr;
}

Thread* Thread::current() {
    return current_;
}

void Thread::start() {
    if (started_) throw std::logic_error("Thread::start: already started");
    Thread* parent = current_;
    Executor* ex = parent ? parent->ex_ : executor();
    if (!ex) throw std::logic_error("Thread::start: cooperative threads are not initialised");
    ThreadPtr self = shared_from_this();
    started_ = true;
    ex_ = ex;
    bornPass_ = ex->pass_;
    next_ = [this] { run(); };
    ++ex->live_;
    if (parent) {
        parent_ = parent->weak_from_this();
        parent->children_.push_back(std::move(self));
    } else {
        ex->top_.push_back(std::move(self));
    }
}

void Thread::interrupt() {
    if (wait_ == Wait::None) {
        interruptFlag_ = true;
        return;
    }
    clearWait();
    if (interrupted_) next_ = interrupted_;
}

void Thread::next(Step f, const char* name) {
    onNext(f && name ? name : "");
    next_ = std::move(f);
}

void Thread::onNext(const char*) {}

void Thread::wait() {
    requireRunning("wait");
    own_.wait();
}

void Thread::wait(int ms) {
    requireRunning("wait");
    own_.wait(ms);
}

bool Thread::join(const ThreadPtr& t) {
    requireRunning("join");
    if (!t || t->ended_) return false;
    clearWait();
    wait_ = Wait::Join;
    joined_ = t.get();
    t->joiners_.push_back(this);
    return true;
}

bool Thread::checkInterrupted() {
    bool was = interruptFlag_;
    interruptFlag_ = false;
    return was;
}

void Thread::errorAll(std::function<void(std::exception_ptr, Thread&)> h) {
    if (!h) throw std::invalid_argument("Thread::errorAll: no handler");
    addHandler([h = std::move(h)](const std::exception_ptr& e, Thread* origin) {
        if (origin) h(e, *origin);
        return true;
    });
}

void Thread::addHandler(Handler h) {
    handlers_.push_back(std::move(h));
}

void Thread::requireRunning(const char* what) const {
    if (current_ != this) throw std::logic_error(std::string("Thread::") + what + " outside its own step");
}

void Thread::beginWait(Monitor* m, Wait kind, int64_t deadline) {
    clearWait();
    wait_ = kind;
    monitor_ = m;
    deadline_ = deadline;
    m->waiters_.push_back(this);
}

void Thread::clearWait() {
    if (monitor_) std::erase(monitor_->waiters_, this);
    if (joined_) std::erase(joined_->joiners_, this);
    monitor_ = nullptr;
    joined_ = nullptr;
    wait_ = Wait::None;
}

void Thread::turn(uint64_t pass) {
    if (ended_ || bornPass_ >= pass || turnPass_ == pass) return;
    turnPass_ = pass;
    // By index: a child's step may start threads of its own, never ours, but stay safe anyway.
    for (size_t i = 0; i < children_.size(); ++i) {
        ThreadPtr c = children_[i];
        c->turn(pass);
    }
    std::erase_if(children_, [](const ThreadPtr& c) { return c->ended_; });
    ownTurn();
}

void Thread::ownTurn() {
    if (!errors_.empty()) {
        handleError();
        return;
    }
    if (wait_ == Wait::Timed && ex_->clock().nowMs() >= deadline_) clearWait();
    if (wait_ != Wait::None) return;
    if (!next_) {
        // Nothing left to do: ended, once the children are.
        if (children_.empty()) end();
        return;
    }
    Step step;
    step.swap(next_);
    Running running(current_, this);
    try {
        step();
    } catch (...) {
        current_ = running.prev;
        raise(std::current_exception());
    }
}

void Thread::handleError() {
    PendingError pe = std::move(errors_.front());
    errors_.erase(errors_.begin());
    int h = pe.handler >= 0 ? pe.handler : match(pe.error);
    if (h < 0) {
        fail(pe.error, pe.origin);
        return;
    }
    // The handler takes the place of whatever the thread was going to do.
    clearWait();
    next_ = nullptr;
    Handler handler = handlers_[h];  // a copy: it may register further handlers
    Running running(current_, this);
    try {
        handler(pe.error, pe.origin.get());
    } catch (...) {
        current_ = running.prev;
        raise(std::current_exception());
    }
}

void Thread::raise(const std::exception_ptr& e) {
    clearWait();
    next_ = nullptr;
    int h = match(e);
    if (h >= 0) {
        errors_.push_back({e, shared_from_this(), h});  // handled at the next turn
    } else {
        fail(e, shared_from_this());
    }
}

void Thread::fail(const std::exception_ptr& e, const ThreadPtr& origin) {
    ThreadPtr parent = parent_.lock();
    Executor* ex = ex_;
    std::vector<PendingError> rest = std::move(errors_);
    errors_.clear();
    end();
    // Errors still queued here go up as well, so none is lost.
    rest.insert(rest.begin(), PendingError{e, origin, -1});
    for (PendingError& pe : rest) {
        if (parent && !parent->ended_) {
            // The parent steps after us in this pass; a waiting parent is woken for it.
            parent->clearWait();
            parent->errors_.push_back({pe.error, pe.origin, -1});
        } else if (ex) {
            ex->reportUnhandled(pe.error, *pe.origin);
        }
    }
}

void Thread::end() {
    if (ended_) return;
    ended_ = true;
    clearWait();
    if (ex_) --ex_->live_;
    ex_ = nullptr;
    // Released only once the state is consistent: these may hold the last references to threads.
    Step step, onInterrupt;
    step.swap(next_);
    onInterrupt.swap(interrupted_);
    std::vector<Handler> handlers = std::move(handlers_);
    std::vector<PendingError> errors = std::move(errors_);
    std::vector<ThreadPtr> children = std::move(children_);
    handlers_.clear();
    errors_.clear();
    children_.clear();
    // Children of a failed (or dropped) thread end with it.
    for (const ThreadPtr& c : children) c->end();
    std::vector<Thread*> joiners = std::move(joiners_);
    joiners_.clear();
    for (Thread* j : joiners) {
        j->joined_ = nullptr;
        j->wait_ = Wait::None;
    }
}

int Thread::match(const std::exception_ptr& e) const {
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i](e, nullptr)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace plat::co
