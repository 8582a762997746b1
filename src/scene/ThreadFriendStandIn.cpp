/*
 * Clears the pending invite id and reports success to its owner.
 */
#include "scene/ThreadFriendStandIn.h"

#include "Bamen.h"
#include "Orvel.h"

namespace orv {

void ThreadFriendStandIn::run() {
    ThreadCommon::run();
    Orvel::fid.reset();
    if (snOya) snOya->setResult(0);
}

}  // namespace orv
