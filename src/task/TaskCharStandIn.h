#pragma once
// Stand-in for a map character until the characters land: only the tile it stands on.
namespace orv {

class TaskCharStandIn {
public:
    int mapX = 0;
    int mapY = 0;
};

}  // namespace orv
