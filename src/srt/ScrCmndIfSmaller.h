#pragma once
// Jumps when a < b (flgOn) or a >= b.
#include "srt/ScrCmndIf.h"

namespace orv {

class ScrCmndIfSmaller : public ScrCmndIf {
public:
    using ScrCmndIf::ScrCmndIf;
    int getAsrt() const override { return flgOn ? ASRT_IF_SMALLER : ASRT_IF_BIGGER_EQU; }

protected:
    bool test(int a, int b) const override { return a < b; }
};

}  // namespace orv
