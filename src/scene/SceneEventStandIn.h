#pragma once
// Stands in for the event scene until the script interpreter runs events: ends the event at once
// and gives the field back its turn (it then reads its result mailbox).
#include "Bamen.h"

namespace orv {

class SceneEventStandIn : public Bamen {
public:
    ORV_CLASS(SceneEventStandIn)

protected:
    bool update() override;
};

}  // namespace orv
