#pragma once
// The double quotient is floored (toward minus infinity); a division by 0 stores 0.
#include <cmath>
#include <cstdint>

#include "Num.h"
#include "srt/ScrCmndValSet.h"

namespace orv {

class ScrCmndValCalcDiv : public ScrCmndValSet {
public:
    using ScrCmndValSet::ScrCmndValSet;
    int getAsrt() const override { return ASRT_CALC_VAL_DIV; }

protected:
    int calc(int a, int v) const override {
        return v == 0 ? 0 : num::toInt(std::floor(static_cast<double>(a) / static_cast<double>(v)));
    }
};

}  // namespace orv
