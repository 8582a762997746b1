#pragma once
// The level curve (curve.tsv): the party on arriving at each stage of the story, per difficulty. Its
// check reads the registry's loaded tables and raises BuildError naming the file, row and column.
#include <filesystem>
#include <string>
#include <vector>

#include "BuilderCoverage.h"

namespace orv::mkdata {

struct CurveRow {
    std::string where;  // "curve.tsv row N (line L)"
    int muzu = 0;
    std::vector<int> areas;
    int boss = -1;
    std::vector<int> jobs, lvs, weapons;
    std::vector<int> battles;  // the encounters the route meets in each of areas
};

// Every job has HP; every area a map meets has a row on every difficulty; in each of a row's areas
// the row's party beats some group by plain attacks (a coarse guard: the balance test fights them).
void validateCurve(const std::vector<CurveRow>& curve);

// The rows of curve.tsv under src, parsed.
std::vector<CurveRow> loadCurve(const std::filesystem::path& src);

// Every group up to the last one used is used: by an area, a floor (its encounters or its boss), a
// battle command of a script or a battle page of an event (the friend battle, 255, by the rules); the
// rows past it are the filler of one enemy 0. Every weapon the curve wears is sold by a shop of the
// scripts or dropped by an enemy.
void checkBalanceUses(const std::vector<CurveRow>& curve, const CovInput& in);

}  // namespace orv::mkdata
