#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "co/Executor.h"
#include "co/Monitor.h"

namespace plat::co {

using Step = std::function<void()>;

// A cooperative thread: a chain of steps, at most one per executor pass. The first step is run();
// each step names the one that follows with next(), and may wait, join or start children first.
class Thread : public std::enable_shared_from_this<Thread> {
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Inside a step: becomes a child of the running thread. Otherwise a top-level thread of
    // executor(). The thread must be owned by a shared_ptr; a second start is refused.
    void start();
    bool isEnded() const { return ended_; }
    bool isWaiting() const { return wait_ != Wait::None; }
    // Waits on its own monitor without a time limit.
    bool isWaitingSelf() const { return wait_ == Wait::Plain && monitor_ == &own_; }
    bool isTimedWaiting() const { return wait_ == Wait::Timed; }
    bool isJoining() const { return wait_ == Wait::Join; }
    // Wakes the oldest waiter on the thread's own monitor; lost when none waits.
    void notify() { own_.notify(); }
    // Ends any wait (the thread goes on with its interrupted handler if set, else its next step);
    // when not waiting, sets the flag that checkInterrupted() reads.
    void interrupt();
    virtual const char* className() const { return "Thread"; }
    // The running thread; null outside a step.
    static Thread* current();

protected:
    virtual void run() = 0;
    // Names the step after the current one; the last call in a step wins, null names none.
    void next(Step f, const char* name = nullptr);
    // Called by next() with the step's name, or "" when it has none.
    virtual void onNext(const char* name);
    // The running thread (this one) waits on its own monitor.
    void wait();
    void wait(int ms);
    // False at once when t has ended (or is null); else waits until it has ended.
    bool join(const ThreadPtr& t);
    // Runs in place of the next step when a wait is interrupted; stays set until replaced.
    void interrupted(Step f) { interrupted_ = std::move(f); }
    bool checkInterrupted();
    // An error escaping a step (or reaching us from a child) is tried against the handlers in
    // registration order; the match runs in place of the next step. Handlers stay registered for all
    // later steps; the Thread& is where the error was raised. Without a match the thread ends, its
    // children with it, and the error goes to the parent (or the executor's unhandled hook).
    template <class E>
    void error(std::function<void(E&, Thread&)> h);
    void errorAll(std::function<void(std::exception_ptr, Thread&)> h);
    bool isStarted() const { return started_; }

private:
    friend class Executor;
    friend class Monitor;
    enum class Wait : uint8_t { None, Plain, Timed, Join };
    // Tells whether the error is of its kind; with an origin, also handles it.
    using Handler = std::function<bool(const std::exception_ptr&, Thread* origin)>;
    struct PendingError {
        std::exception_ptr error;
        ThreadPtr origin;
        int handler;  // own errors are matched when raised; a child's when they reach us
    };

    void addHandler(Handler h);
    void requireRunning(const char* what) const;
    void beginWait(Monitor* m, Wait kind, int64_t deadline);
    void clearWait();
    void turn(uint64_t pass);
    void ownTurn();
    void handleError();
    void raise(const std::exception_ptr& e);
    void fail(const std::exception_ptr& e, const ThreadPtr& origin);
    void end();
    int match(const std::exception_ptr& e) const;

    static thread_local Thread* current_;

    Monitor own_;
    Executor* ex_ = nullptr;  // set while live
    std::weak_ptr<Thread> parent_;
    std::vector<ThreadPtr> children_;
    Step next_;
    Step interrupted_;
    std::vector<Handler> handlers_;
    std::vector<PendingError> errors_;
    Monitor* monitor_ = nullptr;  // waited on (Plain, Timed)
    Thread* joined_ = nullptr;    // waited for (Join)
    std::vector<Thread*> joiners_;
    int64_t deadline_ = 0;
    uint64_t bornPass_ = 0;  // a thread takes no step in the pass that started it
    uint64_t turnPass_ = 0;
    Wait wait_ = Wait::None;
    bool started_ = false;
    bool ended_ = false;
    bool interruptFlag_ = false;
};

template <class E>
void Thread::error(std::function<void(E&, Thread&)> h) {
    if (!h) throw std::invalid_argument("Thread::error: no handler");
    addHandler([h = std::move(h)](const std::exception_ptr& e, Thread* origin) {
        try {
            std::rethrow_exception(e);
        } catch (E& x) {
            if (origin) h(x, *origin);
            return true;
        } catch (...) {
        }
        return false;
    });
}

}  // namespace plat::co

// Names a member function as the next step, with its name for the breadcrumb trail.
#define NEXT(step) next([this] { this->step(); }, #step)
