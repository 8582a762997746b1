#pragma once
// One arm of the direction cross: drawn pointing up above its origin and turned by its index
// times 90 degrees (0 up, 1 right, 2 down, 3 left).
#include "pad/PadButton.h"

namespace orv {

class Game;

class MvDir : public PadButton {
public:
    static constexpr double SCALE = 1.2;
    MvDir(int ix, Game* game, HostApi* host);
    int getIx() const { return ix; }

private:
    int ix;
};

}  // namespace orv
