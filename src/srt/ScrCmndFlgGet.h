#pragma once
// Script variable operand 1 gets 1 when flag operand 0 is set, else 0.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndFlgGet : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_FLG_GET; }
    bool doStep() override;
};

}  // namespace orv
