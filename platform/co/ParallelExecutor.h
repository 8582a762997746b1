#pragma once
#include <vector>

#include "co/Thread.h"

namespace plat::co {

// Runs all its threads at once as its children; ends when all have ended.
class ParallelExecutor : public Thread {
public:
    // Only before start().
    void addThread(ThreadPtr t);
    const char* className() const override { return "ParallelExecutor"; }

protected:
    void run() override;

private:
    std::vector<ThreadPtr> queue_;
};

}  // namespace plat::co
