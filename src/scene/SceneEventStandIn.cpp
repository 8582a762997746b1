/*
 * Unwinds the whole script stack in one update, then closes.
 */
#include "scene/SceneEventStandIn.h"

#include "Main.h"

namespace orv {

bool SceneEventStandIn::update() {
    while (!Main::endSrt()) {
    }
    Main::stopEvent();
    stop();
    return true;
}

}  // namespace orv
