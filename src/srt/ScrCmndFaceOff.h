#pragma once
// Face off: the face leaves the message window.
#include "ScrCmnd.h"
#include "scene/SceneEvent.h"

namespace orv {

class ScrCmndFaceOff : public ScrCmnd {
public:
    using ScrCmnd::ScrCmnd;
    int getAsrt() const override { return ASRT_FACE_OFF; }
    bool doStep() override {
        SceneEvent::stopFace();
        return false;
    }
};

}  // namespace orv
