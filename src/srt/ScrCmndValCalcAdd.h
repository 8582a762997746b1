/*
 * Supplies only the sum; the inherited doStep reads the variable, calls calc and stores what it
 * returns.
 */
#pragma once
// Wraps to 32 bits.
#include <cmath>
#include <cstdint>

#include "Num.h"
#include "srt/ScrCmndValSet.h"

namespace orv {

class ScrCmndValCalcAdd : public ScrCmndValSet {
public:
    using ScrCmndValSet::ScrCmndValSet;
    int getAsrt() const override { return ASRT_CALC_VAL_ADD; }

protected:
    int calc(int a, int v) const override { return num::add(a, v); }
};

}  // namespace orv
