#pragma once
// Companion slot operand 0 joins (flgOn) or leaves the party, then the event map's pages are chosen
// again at once.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndPalSet : public ScrCmnd {
public:
    ScrCmndPalSet(Script* script, bool flgOn) : ScrCmnd(script), flgOn(flgOn) {}
    int getAsrt() const override { return flgOn ? ASRT_PAL_ON : ASRT_PAL_OFF; }
    bool doStep() override;

private:
    bool flgOn;
};

}  // namespace orv
