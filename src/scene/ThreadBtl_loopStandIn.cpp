// Stand-ins until the command input lands: a companion's command is chosen by the AI and no random
// item is found.
#include "Battler.h"
#include "Layer.h"
#include "Main.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"

namespace orv {

void ThreadBtl::cmndStartStandIn() {
    Battler::autoAction(0, noPal, 1, 0);
    Layer::repaintAll();
    action();
}

bool ThreadBtl::setActItmRndStandIn(Battler&) {
    return false;
}

}  // namespace orv
