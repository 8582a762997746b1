#pragma once
// The stock of item operand 0 becomes operand 1 (kept to 0-99; a count other than 0 marks the item
// obtained), then the event map's pages are chosen again at once.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndItmSet : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_SET_ITEM; }
    bool doStep() override;

protected:
    virtual void change(int no, int val) const;
};

}  // namespace orv
