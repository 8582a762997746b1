#pragma once
// Scrolls the map view tile by tile: for each step of the controlled character and for scripted
// scrolls.
#include "Task.h"

namespace orv {

class Map;

class TaskScroll : public Task {
public:
    ORV_CLASS(TaskScroll)
    // kyori tiles in direction dir at suu frames a tile (below 1 counts as 1); a count below 1
    // scrolls nothing and ends at the first update.
    void startMas(Map* map, int dir, int suu, int kyori);
    void stop() override;
    int getKyori() const { return scrKyori; }

protected:
    void update() override;

private:
    Map* map = nullptr;
    int scrDir = 0;
    int scrSuu = 1;
    int scrKyori = 0;
};

}  // namespace orv
