#pragma once
// The Enter button: a round key with a return arrow, centred on its origin.
#include "pad/PadButton.h"

namespace orv {

class Game;

class MvEnter : public PadButton {
public:
    MvEnter(Game* game, HostApi* host);
    plat::Container& getGrpTxt() { return grpTxt; }

private:
    plat::Container grpTxt{"grpTxt"};
};

}  // namespace orv
