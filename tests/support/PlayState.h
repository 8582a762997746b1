#pragma once
// The sample game's tables loaded into the registry with a fresh play state: empty companion slots,
// party, storage and bag, a cleared bestiary, and a simple growth table for every job (entry k is
// 10 * k * k experience). The tables are those of language lang.
#include <string>

#include "Cell.h"

namespace orv {
class Pal;
}

namespace orv::test {

void loadPlayState(const std::string& lang = "en");

// A companion of job at level lv with plus in party slot slot, joined to the party order but not to
// the battle members.
Pal& joinPal(int slot, int job, int lv, int plus = 0);

// Replaces an ailment row by one with the given time and priority (others 0, no damage list).
Row sickRow(int time, int prio, int field = 0, std::vector<int> dmgs = {});

}  // namespace orv::test
