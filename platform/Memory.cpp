/*
 * Reads the second field of statm, a count of pages, and multiplies it by the page size.
 */
#include "Memory.h"

#include <unistd.h>

#include <fstream>

namespace plat {

int64_t residentMemory() {
    std::ifstream in("/proc/self/statm");
    int64_t size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * page : 0;
}

}  // namespace plat
