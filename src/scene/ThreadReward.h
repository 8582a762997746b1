#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

// Starts loading a rewarded video and waits up to 20 s for the load.
class ThreadReward : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadReward)

protected:
    void run() override;
};

}  // namespace orv
