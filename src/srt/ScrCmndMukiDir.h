#pragma once
// The event character's facing becomes operand 0 (0 up, 1 right, 2 down, 3 left).
#include "ScrCmnd.h"

namespace orv {

class ScrCmndMukiDir : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_MUKI_DIR; }
    bool doStep() override;
};

}  // namespace orv
