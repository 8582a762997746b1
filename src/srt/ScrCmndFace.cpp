/*
 * Shows the face without waiting; only operand 0 may come from a variable.
 */
#include "srt/ScrCmndFace.h"

#include "scene/SceneEvent.h"

namespace orv {

bool ScrCmndFace::doStep() {
    SceneEvent::startFace(getArg2(0), getArg(1), getArg(2) > 0);
    return false;
}

}  // namespace orv
