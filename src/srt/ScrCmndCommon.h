#pragma once
// The general script command: one class for many opcodes, told apart by the opcode it holds.
// Its actions come with the field and event scenes; until then its opcodes load and do nothing.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndCommon : public ScrCmnd {
public:
    ScrCmndCommon(Script* script, int asrt) : ScrCmnd(script), asrt(asrt) {}
    int getAsrt() const override { return asrt; }

private:
    int asrt;
};

}  // namespace orv
