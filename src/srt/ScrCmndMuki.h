#pragma once
// The event character turns to face the partner; nothing without a living partner.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndMuki : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_MUKI; }
    bool doStep() override;
};

}  // namespace orv
