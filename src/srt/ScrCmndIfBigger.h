#pragma once
// Jumps when a > b (flgOn) or a <= b.
#include "srt/ScrCmndIf.h"

namespace orv {

class ScrCmndIfBigger : public ScrCmndIf {
public:
    using ScrCmndIf::ScrCmndIf;
    int getAsrt() const override { return flgOn ? ASRT_IF_BIGGER : ASRT_IF_SMALLER_EQU; }

protected:
    bool test(int a, int b) const override { return a > b; }
};

}  // namespace orv
