#pragma once
// The field scene. So far it holds the random-encounter test that follows each step of the
// controlled character, with the map and ship state that the test reads.
#include <vector>

#include "Bamen.h"

namespace orv {

class Map;
class TaskCharStandIn;

class SceneField : public Bamen {
public:
    ORV_CLASS(SceneField)

    static inline Map* map = nullptr;
    // The current map is built at run time (a generated or player-made floor).
    static inline bool isRnd = false;
    // The ship the party is aboard, -1 on foot.
    static inline int noShipStandIn = -1;
    static int getNowNoShip() { return noShipStandIn; }

    // For the step chr has just finished: true when a battle was started (or would have been, had
    // the script pool had room).
    static bool checkEncount(const TaskCharStandIn* chr);
    static void initEnc();

private:
    struct Area {
        const std::vector<int>* range;  // null: the whole map
        const std::vector<int>* groups;
        int hosuu;
        int bg;
    };
    static bool checkEncount2(const TaskCharStandIn& chr);
    static int getExpArea(const std::vector<int>& groups);
    static int getExpNeed();
};

}  // namespace orv
