#pragma once
// Seeded battles of the sample game's encounter groups against a chosen party, with the real battle
// thread in its automatic mode, headless, until the battle ends. The frames skip the screen's pixels, so
// a battle runs as fast as its frames go.
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {
class JGraphics;
}

namespace orv::test {

class FrameDriver;

struct Member {
    int job = 0;
    int lv = 1;
    // Items worn in the equipment slots, in slot order (-1 none).
    std::vector<int> equip;
    // Experience; -1: what the level starts at.
    int exp = -1;
};

struct FightResult {
    // 0 won, 1 lost, 2 escaped, -1 the battle did not end.
    int result = -1;
    // The party's member took the battle's first turn.
    bool partyFirst = false;
    int frames = 0;
    // Frames until the outcome was known (the messages and presses after it not counted).
    int decided = -1;
    // What the enemies give: experience and gold of the battle.
    int exp = 0;
    int gold = 0;
    // The party after the battle: the experience the win gave and the levels it reached.
    std::vector<Member> after;
};

class BalanceFight {
public:
    BalanceFight();
    ~BalanceFight();
    BalanceFight(const BalanceFight&) = delete;
    BalanceFight& operator=(const BalanceFight&) = delete;

    // One battle of group on difficulty muzu (0 Easy ... 3 Very hard) with the game's random stream
    // seeded by seed; the party starts at full health.
    FightResult fight(const std::vector<Member>& party, int group, int muzu, uint32_t seed);

    // Painted: every frame runs the real frame with its paint pass onto the screen (slower; the
    // results are the same).
    void setPainted(bool v) { painted_ = v; }

private:
    void step();
    std::unique_ptr<FrameDriver> fd_;
    std::unique_ptr<JGraphics> port_;
    bool painted_ = false;
};

}  // namespace orv::test
