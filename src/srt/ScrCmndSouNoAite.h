#pragma once
// Script variables operand 0 and 1 get the partner's event layer and number; both stay as they are
// without a living partner.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndSouNoAite : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_SOUNO_AITE; }
    bool doStep() override;
};

}  // namespace orv
