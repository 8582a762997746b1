/*
 * Subtracts operand 1 from a script variable, in 64 bits first so that INT_MIN - 1 cannot overflow
 * before wrapping.
 */
#pragma once
// Wraps to 32 bits.
#include <cmath>
#include <cstdint>

#include "Num.h"
#include "srt/ScrCmndValSet.h"

namespace orv {

class ScrCmndValCalcSub : public ScrCmndValSet {
public:
    using ScrCmndValSet::ScrCmndValSet;
    int getAsrt() const override { return ASRT_CALC_VAL_SUB; }

protected:
    int calc(int a, int v) const override { return num::wrap(static_cast<int64_t>(a) - v); }
};

}  // namespace orv
