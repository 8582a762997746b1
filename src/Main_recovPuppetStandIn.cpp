// Stand-in for the event control's recovery of the player step script: counts the calls.
#include "Main.h"

namespace orv {

void Main::recovPuppet() {
    ++recovPuppetStandInCalls;
    log("<Main#recovPuppet>");
}

}  // namespace orv
