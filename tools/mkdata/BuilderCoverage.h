#pragma once
// What the sample game lets a player meet, found on the built data: the maps entered from the
// new-game start, the numbered items, flags and values obtained or set, the script commands used
// (Builder_coverage.cpp). Each gap is one line such as "map 2 cave: never entered".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"

namespace orv::mkdata {

// A page of a map event as the game shows it, with copies and script references resolved.
struct CovPage {
    bool pass = false;
    int picture = -1, group = -1;           // group: the monster group of a battle page (picture -2)
    int srcX = 0, srcY = 0;                 // the cell of the picture shown
    std::string scriptName;                 // the script's file name, empty for none
    std::vector<std::array<int, 3>> conds;  // kind, number, value as in the event block
    const Script* script = nullptr;
};
struct CovEvent {
    int map = 0, sou = 0, x = 0, y = 0;
    std::vector<CovPage> pages;
};
struct CovInput {
    std::vector<CovEvent> events;
    std::map<std::string, std::unique_ptr<Script>> scripts;  // every sample script, by name
};

// The gaps of the loaded registry's maps, floors, areas and enemies with these events, sorted.
std::vector<std::string> coverageGaps(const CovInput& in);
// Raises BuildError for a gap not in the open list, and for a listed gap that is closed now.
void checkCoverage(const CovInput& in);

}  // namespace orv::mkdata
