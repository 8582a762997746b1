#pragma once
// The product is taken as a double and wrapped modulo 2^32.
#include <cmath>
#include <cstdint>

#include "Num.h"
#include "srt/ScrCmndValSet.h"

namespace orv {

class ScrCmndValCalcMul : public ScrCmndValSet {
public:
    using ScrCmndValSet::ScrCmndValSet;
    int getAsrt() const override { return ASRT_CALC_VAL_MUL; }

protected:
    int calc(int a, int v) const override {
        return num::toInt(static_cast<double>(a) * static_cast<double>(v));
    }
};

}  // namespace orv
