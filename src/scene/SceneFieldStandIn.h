#pragma once
#include "Bamen.h"

namespace orv {

// Stands in for the field: shows the name of the map the player stands on and ends with result 0
// for the title when the player takes the left soft key back.
class SceneFieldStandIn : public Bamen {
public:
    ORV_CLASS(SceneFieldStandIn)
    SceneFieldStandIn() = default;
    void start() override;

protected:
    bool update() override;
};

}  // namespace orv
