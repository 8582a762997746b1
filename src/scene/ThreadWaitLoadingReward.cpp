/*
 * Does the common thread start, then waits on the load with no step to follow.
 */
#include "scene/ThreadWaitLoadingReward.h"

namespace orv {

void ThreadWaitLoadingReward::run() {
    ThreadCommon::run();
    waitLoadReward(nullptr, 10);
}

}  // namespace orv
