/*
 * Finishes in a single step, leaving 0 on the current scene if there is one.
 */
#include "scene/ThreadAzkStandIn.h"

#include "Bamen.h"

namespace orv {

void ThreadAzkStandIn::run() {
    ThreadCommon::run();
    if (Bamen* sn = Bamen::getNowScene()) sn->setResult(0);
}

}  // namespace orv
