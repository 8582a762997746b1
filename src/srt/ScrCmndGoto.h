#pragma once
// Jump: the next command is operand 0.
#include "ScrCmnd.h"
#include "Script.h"

namespace orv {

class ScrCmndGoto : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_GOTO; }
    bool doStep() override {
        script->setStep(getArg(0));
        return false;
    }
};

}  // namespace orv
