#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "Clock.h"

namespace plat::co {

class Thread;
using ThreadPtr = std::shared_ptr<Thread>;

// Steps the cooperative threads, once per frame. Everything runs on the one platform thread, so
// nothing here is locked.
class Executor {
public:
    using Unhandled = std::function<void(std::exception_ptr, Thread&)>;

    explicit Executor(const plat::Clock& clock);
    // Ends every thread still live; they take no further step.
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // One frame: every live top-level thread, in start order, gets at most one step, its children
    // (recursively) before it. A pass called from inside a step is ignored.
    void pass();
    // Live threads, children included.
    size_t liveCount() const { return live_; }
    const plat::Clock& clock() const { return clock_; }
    // Where an error goes that no handler of a top-level thread took; by default it is dropped.
    void setUnhandled(Unhandled h) { unhandled_ = std::move(h); }
    bool inPass() const { return inPass_; }

private:
    friend class Thread;
    void reportUnhandled(const std::exception_ptr& e, Thread& origin);

    const plat::Clock& clock_;
    std::vector<ThreadPtr> top_;
    Unhandled unhandled_;
    uint64_t pass_ = 0;  // number of the current or last pass
    size_t live_ = 0;
    bool inPass_ = false;
};

// The package-wide executor that top-level threads join. The game initialises it once.
bool isReady();
void initialize(std::unique_ptr<Executor> ex);
Executor* executor();
// Drops the executor and ends its threads; not allowed during its pass.
void shutdown();

}  // namespace plat::co
