#pragma once
// One whole battle on the sample tables, headless: four automatic companions (levels 5-7, one of
// them a two-action job, two armed) against three enemies, the game's random stream seeded with 7. Plain
// pictures stand in for the monster art; the system picture's damage digit cells are each one colour.
#include <map>
#include <memory>
#include <string>

#include "support/FrameDriver.h"

namespace orv {
class ThreadBtl;
}

namespace orv::test {

class BattleRun {
public:
    explicit BattleRun(std::map<std::string, std::string> params = {{"trace", "true"}});
    ~BattleRun();
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;

    // The battle set up and its hosting scene started.
    std::shared_ptr<ThreadBtl> start();
    // The battle started with every companion on manual, stopped where the first companion's attack
    // waits for its target (the enemy list open); true when it got there.
    bool toTargetChoice(std::shared_ptr<ThreadBtl>& t);
    // The colour of digit d's cell in the system picture.
    static uint32_t digitColour(int d);

    std::unique_ptr<FrameDriver> fd;
};

}  // namespace orv::test
