#pragma once
// The battle's rules checked on its transcript while it runs: turns and extra actions, who may act,
// attack damage, HP counted from the damage and healing lines, falls, the experience, the soft-key
// depth at each action, and at the end the result, the recruit and the battle count.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orv {
class ThreadBtl;
}

namespace orv::test {

class BattleRules {
public:
    // Made before the battle starts: it keeps the battle count as it stands.
    BattleRules();
    // Reads the trace lines not read yet; call after every frame. The battlers are taken as they
    // stand at the first turn line.
    void feed(const std::vector<std::string>& traces);
    // Once the battle thread has ended.
    void end(const ThreadBtl& t);
    // The battle's lines (turn, act, aite, msg) in order.
    const std::vector<std::string>& transcript() const { return lines; }
    // Called on each damage line against an enemy, with its slot and the damage.
    std::function<void(int slot, int dmg)> onEnemyHit;

private:
    struct Key {
        int g, s;
        bool operator<(const Key& o) const { return g != o.g ? g < o.g : s < o.s; }
    };
    void begin();
    void line(const std::string& l);

    size_t seen = 0;
    bool begun = false;
    std::vector<std::string> lines;
    std::map<Key, int> hp, exp;
    std::set<Key> fallen;
    Key turn{-1, -1}, aite{-1, -1}, actor{-1, -1};
    int action = -1, reps = 0, expSum = 0, enemyFalls = 0, btls0 = 0, actDepth = -1;
    bool crt = false;
    // A shift of attack or defence was seen on the current actor or target.
    bool shiftSeen = false;
};

}  // namespace orv::test
