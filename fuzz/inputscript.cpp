// The headless run's input script: read whole or refused with a line number, never raising.
#include <sstream>

#include "FuzzTarget.h"
#include "headless/HeadlessLoop.h"

using namespace orv;

ORV_FUZZ_TARGET(inputscript) {
    static plat::HeadlessLoop loop;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (!loop.loadScript(in, error)) ORV_FUZZ_CHECK(error.rfind("line ", 0) == 0);
    return 0;
}
