#pragma once
// Script variable arithmetic: the variable named by operand 0 becomes calc(variable, operand 1).
#include "ScrCmnd.h"
#include "Script.h"

namespace orv {

class ScrCmndValSet : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_SET_VAL; }
    bool doStep() override {
        const int ix = getArg(0);
        script->setVal(ix, calc(script->getVal(ix), getArg2(1)));
        return false;
    }

protected:
    virtual int calc(int, int v) const { return v; }
};

}  // namespace orv
