#pragma once
// Script variable operand 1 gets the stock of item operand 0.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndItmGet : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_GET_ITEM; }
    bool doStep() override;
};

}  // namespace orv
