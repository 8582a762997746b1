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

// The same with the writer stopped exactly before the file change numbered `at` of one save (the
// writes, truncations, syncs and deletes the stores make), on top of the save already in `dir`.
// rc 0 also asks that the slot's index row came from the same save as its blob; `past` is set when
// the save made fewer changes than `at` and ended whole.
struct PointRound : KillRound {
    bool past = false;
};
PointRound killAtChange(const std::filesystem::path& dir, int at);

}  // namespace orv::test
