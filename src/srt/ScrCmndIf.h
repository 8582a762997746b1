#pragma once
// Conditional jump: to operand 0 when the test of operands 1 and 2 comes out as flgOn.
#include "ScrCmnd.h"
#include "Script.h"

namespace orv {

class ScrCmndIf : public ScrCmnd {
public:
    ScrCmndIf(Script* script, bool flgOn) : ScrCmnd(script), flgOn(flgOn) {}
    int getAsrt() const override { return flgOn ? ASRT_IF_TRUE : ASRT_IF_FALSE; }
    bool doStep() override {
        if (test(getArg2(1), getArg2(2)) == flgOn) script->setStep(getArg(0));
        return false;
    }

protected:
    virtual bool test(int a, int b) const { return a == b; }
    bool flgOn;
};

}  // namespace orv
