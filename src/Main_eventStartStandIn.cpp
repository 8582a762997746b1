// Stand-ins for the event start at a tile, boarding and landing: each call is recorded and nothing
// starts.
#include "Main.h"

namespace orv {

bool Main::checkAndStartEvent(Map*, int x, int y, TaskChar* chr, int kind) {
    eventStartStandInCalls.push_back({"event", x, y, kind, chr});
    return false;
}

bool Main::checkLanding(Map*, int x, int y, TaskChar* chr, int, int kind) {
    log("<Main#checkLanding> " + std::to_string(x) + "," + std::to_string(y));
    eventStartStandInCalls.push_back({"landing", x, y, kind, chr});
    return false;
}

bool Main::checkRiding(Map*, TaskChar* chr, TaskChar*, int kind) {
    eventStartStandInCalls.push_back({"riding", -1, -1, kind, chr});
    return false;
}

}  // namespace orv
