#pragma once
// A play state that touches every field of the save blob, and a text form of everything the blob
// holds, for comparing a state with its saved and loaded copy.
#include <string>

namespace orv::test {

// On top of loadPlayState: `pals` companions (all joined), `stored` companions in storage (the
// last of them beyond the capacity when there is room), `warps` warps, and a value, flag, stock,
// ship, sort order and player id of its own for `seed`.
void fillSaveState(int pals = 2, int stored = 3, int warps = 3, int seed = 1);

// Every field of the blob, one "name=value" line each.
std::string saveStateText();

}  // namespace orv::test
