// Stand-in for the magic and item effects until they land: a magic changes nothing and the action
// goes on with its next target; a weapon's ailments are not given.
#include "scene/ThreadBtl.h"

namespace orv {

void ThreadBtl::resultMgc(int) {
    monoOrAllNoWait();
}

void ThreadBtl::subSick(std::span<const int>, Battler*) {}

}  // namespace orv
