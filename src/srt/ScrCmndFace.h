#pragma once
// Face: the face picture in the message window; operand 0 the face, 1 the side (0 left), 2 mirrored
// when above 0.
#include "ScrCmnd.h"

namespace orv {

class ScrCmndFace : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_FACE; }
    bool doStep() override;
};

}  // namespace orv
