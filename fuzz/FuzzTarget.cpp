/*
 * Keeps the registry of targets and ends the process when a property fails.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace orv::fuzz {

std::map<std::string, Target>& targets() {
    // Built on the first call, since Register objects use it during static initialisation, whose
    // order across files is not fixed.
    static std::map<std::string, Target> all;
    return all;
}

void fail(const char* target, const char* what) {
    std::fprintf(stderr, "fuzz property failed in %s: %s\n", target, what);
    std::abort();
}

}  // namespace orv::fuzz
