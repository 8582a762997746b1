#pragma once
// One round of the kill test: a child process saves slot 3 in a loop (the state numbered by a
// growing seed), is killed with SIGKILL after a random pause, and a fresh process then loads the
// slot. The stores live in `dir`.
#include <filesystem>
#include <random>
#include <string>

namespace orv::test {

struct KillRound {
    // 0 when the fresh process read the index and the slot whole; else what went wrong.
    int rc = -1;
    std::string what;
    // The seed of the state the slot held.
    int seed = -1;
};

// Kills the writer up to maxPauseUs microseconds after its first complete save.
KillRound killRound(const std::filesystem::path& dir, std::mt19937& rnd, int maxPauseUs);

}  // namespace orv::test
