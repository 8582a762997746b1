#pragma once
// The stock of item operand 0 changes by operand 1 (kept to 0-99; the item counts as obtained),
// then the event map's pages are chosen again at once.
#include "srt/ScrCmndItmSet.h"

namespace orv {

class ScrCmndItmCalc : public ScrCmndItmSet {
public:
    using ScrCmndItmSet::ScrCmndItmSet;
    int getAsrt() const override { return ASRT_ADD_ITEM; }

protected:
    void change(int no, int val) const override;
};

}  // namespace orv
