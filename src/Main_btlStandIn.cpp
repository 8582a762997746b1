// Stand-in for the battle start until the script commands land: it records what it was asked.
#include "Main.h"

namespace orv {

bool Main::startBtl(int noEneGroup, int noBack, bool escapable) {
    if (startBtlStandInFull) {
        log("<Main#startBtl> no script");
        return false;
    }
    startBtlStandInCalls.push_back({noEneGroup, noBack, escapable});
    return true;
}

}  // namespace orv
