/*
 * Ends at once and gives any current scene -1.
 */
#include "scene/ThreadClsStandIn.h"

#include "Bamen.h"

namespace orv {

void ThreadClsStandIn::run() {
    ThreadCommon::run();
    if (Bamen* sn = Bamen::getNowScene()) sn->setResult(-1);
}

}  // namespace orv
