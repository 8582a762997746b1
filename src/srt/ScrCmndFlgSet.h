#pragma once
// Sets (flgOn) or clears flag operand 0. The pages are not chosen again here: the run's end does it.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndFlgSet : public ScrCmnd {
public:
    ScrCmndFlgSet(Script* script, bool flgOn) : ScrCmnd(script), flgOn(flgOn) {}
    int getAsrt() const override { return flgOn ? ASRT_FLG_ON : ASRT_FLG_OFF; }
    bool doStep() override;

private:
    bool flgOn;
};

}  // namespace orv
