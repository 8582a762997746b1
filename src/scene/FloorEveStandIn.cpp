/*
 * Appends a floor's events to one shared list, looks them up by layer and number, and makes script
 * commands.
 */
#include "scene/FloorEveStandIn.h"

#include "Script.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

void FloorEveStandIn::setEve(int sou, int no, int x, int y, Page page, int flg, std::unique_ptr<Script> srt) {
    eves.push_back(Eve{sou, no, x, y, page, flg, std::move(srt)});
}

// With duplicates the first one added wins. The pointer holds only until the next setEve or clear,
// as the vector may move its entries.
const FloorEveStandIn::Eve* FloorEveStandIn::find(int sou, int no) {
    for (const Eve& e : eves)
        if (e.sou == sou && e.no == no) return &e;
    return nullptr;
}

std::unique_ptr<ScrCmnd> FloorEveStandIn::makeCmnd(Script* srt, int asrt) {
    return std::make_unique<ScrCmndCommon>(srt, asrt);
}

}  // namespace orv
