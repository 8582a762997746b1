#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

// Stands in for the versus class choice: no class records are loaded, so it ends at once with -1.
class ThreadClsStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadClsStandIn)

protected:
    void run() override;
};

}  // namespace orv
