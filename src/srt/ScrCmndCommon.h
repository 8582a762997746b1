#pragma once
// The general script command: one class for many opcodes, told apart by the opcode it holds.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndCommon : public ScrCmnd {
public:
    ScrCmndCommon(Script* script, int asrt) : ScrCmnd(script), asrt(asrt) {}
    int getAsrt() const { return asrt; }

private:
    int asrt;
};

}  // namespace orv
