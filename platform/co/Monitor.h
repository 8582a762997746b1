#pragma once
#include <vector>

namespace plat::co {

class Thread;

// A wait queue for cooperative threads. Waiters are woken oldest first; a notify with no waiter is
// lost.
class Monitor {
public:
    Monitor() = default;
    // Threads still waiting here stay waiting (a timed wait still runs out).
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    // The running thread waits here; it takes no step until notified. Only inside a step.
    void wait();
    // ... or until ms have passed on its executor's clock.
    void wait(int ms);
    void notify();
    void notifyAll();

private:
    friend class Thread;
    std::vector<Thread*> waiters_;  // oldest first
};

}  // namespace plat::co
