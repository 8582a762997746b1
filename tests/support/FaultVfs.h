#pragma once
// A SQLite file layer over the default one, registered as the default while it lives, that counts
// the calls that change files (writes, truncations, syncs, deletes) and can act at a chosen one: fail
// it as a full disk does, fail every file it would create as a read-only folder does, or end the
// process there as a kill does (what was written before stays in the files).
#include <string>

namespace orv::test {

class FaultVfs {
public:
    enum class Act { NONE, DISK_FULL, READ_ONLY_FOLDER, EXIT };
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // From now on, act at the change numbered `at` (0 the next one) and at every later one; the count
    // starts again. READ_ONLY_FOLDER acts on every new file from now on, whatever `at`.
    void arm(Act act, int at = 0);
    // Changes counted since the last arm.
    int changes() const;
};

}  // namespace orv::test
