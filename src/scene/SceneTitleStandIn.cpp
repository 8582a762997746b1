/*
 * Runs two ThreadLoad threads through one reused SceneThread, the first from phase 0 and the
 * second from phase 1. Phase 2 has no case, so the scene then stays up without doing anything.
 */
#include "scene/SceneTitleStandIn.h"

#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"

namespace orv {

SceneTitleStandIn::SceneTitleStandIn() : Bamen(true), snSub(std::make_unique<SceneThread>()) {}

SceneTitleStandIn::~SceneTitleStandIn() = default;

bool SceneTitleStandIn::update() {
    switch (phase) {
        case 0:
            snSub->init(std::make_shared<ThreadLoad>(this));
            snSub->start();
            phase = 1;
            return true;
        case 1:
            snSub->init(std::make_shared<ThreadLoad>(this, false, nullptr, true));
            snSub->start();
            phase = 2;
            return true;
    }
    return true;
}

}  // namespace orv
