/*
 * Notes the mode and job of a run in static fields, then hands the scene the result 0.
 */
#include "scene/ThreadJobStandIn.h"

#include "Bamen.h"

namespace orv {

void ThreadJobStandIn::run() {
    ThreadCommon::run();
    lastMode = mode;
    lastJob = job;
    if (snOya) snOya->setResult(0);
}

}  // namespace orv
