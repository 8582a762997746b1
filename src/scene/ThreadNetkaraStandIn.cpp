/*
 * Reports -1 to the host scene, if one was given.
 */
#include "scene/ThreadNetkaraStandIn.h"

#include "Bamen.h"

namespace orv {

void ThreadNetkaraStandIn::run() {
    ThreadCommon::run();
    if (snOya) snOya->setResult(-1);
}

}  // namespace orv
