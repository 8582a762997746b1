#pragma once
// Plays effect animation operand 0 on the character of event (operand 1, operand 2), or at its
// default place when the layer is negative or that event is missing or not alive; with operand 3
// above 0 the script waits until the animation has ended.
#include "ScrCmnd.h"

namespace orv {

class BtlAnim;

class ScrCmndAnim : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_ANIM; }
    bool doStep() override;

    // True when a later frame without time sends the animation back to its start, so it never ends.
    static bool isLoop(const BtlAnim& anim);
};

}  // namespace orv
