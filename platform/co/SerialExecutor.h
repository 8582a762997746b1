#pragma once
#include <vector>

#include "co/Thread.h"

namespace plat::co {

// Runs its threads one after another, each as its child: the next starts once the previous has
// ended. Ends after the last one.
class SerialExecutor : public Thread {
public:
    // Only before start().
    void addThread(ThreadPtr t);
    const char* className() const override { return "SerialExecutor"; }

protected:
    void run() override;

private:
    void startNext();

    std::vector<ThreadPtr> queue_;
    size_t pos_ = 0;
};

}  // namespace plat::co
