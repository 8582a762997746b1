#pragma once
// The real frame with the stores in a folder the test chose, behind a fault-injecting layer, and
// the sample game's tables with a fresh play state.
#include <filesystem>
#include <functional>
#include <string>

#include "SqliteStores.h"
#include "support/FaultStores.h"
#include "support/FrameDriver.h"

namespace orv::test {

struct SaveRun {
    explicit SaveRun(const std::filesystem::path& dir);
    ~SaveRun();
    FrameDriver fd;
    plat::SqliteStores sql;
    FaultStores stores;
};

// What a second reader of the same folder sees on disk.
plat::StoreValue onDisk(const std::filesystem::path& dir, const std::string& store, const std::string& key);

// Runs body in a child process (a fresh registry and fresh stores) and returns its exit code; a
// failed check in the child shows as a non-zero code.
int inChild(const std::function<int()>& body);

}  // namespace orv::test
