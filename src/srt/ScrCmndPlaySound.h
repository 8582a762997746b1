#pragma once
// Plays sound effect operand 0, cutting the one that sounds.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndPlaySound : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_PLAY_SOUND; }
    bool doStep() override;
};

}  // namespace orv
