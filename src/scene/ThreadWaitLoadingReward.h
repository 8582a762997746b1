#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

// Waits up to 10 s for a rewarded-video load that is already running.
class ThreadWaitLoadingReward : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadWaitLoadingReward)

protected:
    void run() override;
};

}  // namespace orv
