#pragma once
#include <memory>
#include <string>

#include "Bamen.h"
#include "co/Thread.h"

namespace orv {

// The scene that hosts one cooperative thread: starts it, wakes it when it waits on itself, and
// leaves the stack once it has ended. Its result is the thread's outcome.
class SceneThread : public Bamen {
public:
    ORV_CLASS(SceneThread)
    SceneThread() : Bamen(true) {}

    std::shared_ptr<plat::co::Thread> thread;
    void init(std::shared_ptr<plat::co::Thread> t) { thread = std::move(t); }

protected:
    bool update() override;
};

}  // namespace orv
