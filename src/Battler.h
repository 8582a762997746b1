#pragma once
// A battle participant: a stat holder on one of two sides of ten places, with the action it chose
// and its job row. Only what the magic rules read is here; the battle builds the rest.
#include <array>
#include <memory>

#include "Cell.h"
#include "Chara.h"

namespace orv {

class Battler : public Chara {
public:
    static constexpr int SUU_MEMBER = 10;
    // Actions: 0 attack, 1 magic, 2 item, 3 defend, 4 escape.
    static constexpr int ACT_ATK = 0, ACT_MGC = 1, ACT_ITM = 2, ACT_DEF = 3, ACT_ESC = 4;

    int action = ACT_ATK;
    // The job row of the participant; null when none.
    const Row* infJob = nullptr;
    bool active = false;
    bool isActive() const { return active; }

    // Two sides of SUU_MEMBER empty participants.
    static void make();
    // Place ix of side group (0 the player's, 1 the enemies'); GameError outside.
    static Battler* getMember(int group, int ix);

private:
    static std::array<std::array<std::unique_ptr<Battler>, SUU_MEMBER>, 2> members;
};

}  // namespace orv
