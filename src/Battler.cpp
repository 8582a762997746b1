#include "Battler.h"

#include "GameError.h"

namespace orv {

std::array<std::array<std::unique_ptr<Battler>, Battler::SUU_MEMBER>, 2> Battler::members;

void Battler::make() {
    for (auto& side : members)
        for (auto& b : side) b = std::make_unique<Battler>();
}

Battler* Battler::getMember(int group, int ix) {
    Battler* b = at(at(members, group, "battle side"), ix, "battle place").get();
    if (!b) throw GameError("battle participants not made");
    return b;
}

}  // namespace orv
