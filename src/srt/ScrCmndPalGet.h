#pragma once
// Script variable operand 1 gets 1 when companion slot operand 0 holds a companion, else 0.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndPalGet : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_PAL_GET; }
    bool doStep() override;
};

}  // namespace orv
