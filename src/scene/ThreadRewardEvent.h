#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

// The rewarded-advert flow, run in its own thread host; its host's result is 1 when the reward was
// earned. With the local advert service no video is ever available, so it ends unrewarded.
class ThreadRewardEvent : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadRewardEvent)

protected:
    void run() override;
};

}  // namespace orv
