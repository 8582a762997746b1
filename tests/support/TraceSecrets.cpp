/*
 * One environment switch, read at the first call and kept for the process, decides whether trace
 * lines reach standard error; the planting itself doesn't check it.
 */
#include "support/TraceSecrets.h"

#include <cstdio>
#include <cstdlib>

#include "Main.h"

namespace orv::test {

bool plantsSecrets() {
    static const bool on = std::getenv("ORV_PLANT_SECRETS") != nullptr;
    return on;
}

void plantSecrets() {
    Main::playerID0 = PLANTED_ID0;
    Main::playerID1 = PLANTED_ID1;
    Main::pswdLoaded = PLANTED_PSWD;
}

void traceOut(const std::string& line) {
    if (plantsSecrets()) std::fprintf(stderr, "trace: %s\n", line.c_str());
}

}  // namespace orv::test
