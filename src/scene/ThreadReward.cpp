/*
 * Loads a rewarded video with no follow-up step, hence the null callback.
 */
#include "scene/ThreadReward.h"

namespace orv {

void ThreadReward::run() {
    ThreadCommon::run();
    loadReward();
    waitLoadReward(nullptr, 20);
}

}  // namespace orv
