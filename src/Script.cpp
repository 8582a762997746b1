#include "Script.h"

#include "Game.h"
#include "Main.h"
#include "ScrCmnd.h"

namespace orv {

Script::Script(int maxCmnds, int, int) {
    if (maxCmnds > 0) cmnds.reserve(static_cast<size_t>(maxCmnds));
}

Script::~Script() = default;

void Script::addScrCmnd(std::unique_ptr<ScrCmnd> cmnd) {
    cmnds.push_back(std::move(cmnd));
}

ScrCmnd* Script::getScrCmnd(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < cmnds.size() ? cmnds[static_cast<size_t>(ix)].get() : nullptr;
}

int Script::getVal(int ix) const {
    auto it = valTab.find(ix);
    return it == valTab.end() ? 0 : it->second;
}

void Script::init() {
    valTab.clear();
    stepCtr = 0;
    if (Main::game) Main::game->initTouch();
}

void Script::clear() {
    cmnds.clear();
    init();
}

}  // namespace orv
