#pragma once
// The sample game's tables loaded into the registry with a fresh play state: empty companion slots,
// party, storage and bag, a cleared bestiary, and a simple growth table for every job (entry k is
// 10 * k * k experience).
#include "Cell.h"

namespace orv::test {

void loadPlayState();

// Replaces an ailment row by one with the given time and priority (others 0, no damage list).
Row sickRow(int time, int prio, int field = 0, std::vector<int> dmgs = {});

}  // namespace orv::test
