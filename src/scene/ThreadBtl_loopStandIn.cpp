// Stand-ins until the end screens land: the battle's end only sets the result and closes the screen.
#include "Battler.h"
#include "Layer.h"
#include "Main.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"

namespace orv {

void ThreadBtl::winStandIn() {
    endStandIn(0);
}

void ThreadBtl::loseStandIn() {
    endStandIn(1);
}

void ThreadBtl::nigetaStandIn() {
    endStandIn(2);
}

void ThreadBtl::endStandIn(int result) {
    Main::log("<ThreadBtl#endStandIn> result " + std::to_string(result));
    btlResult = result;
    if (SceneEvent::snBtl) SceneEvent::snBtl->setResult(result);
    for (auto& side : sprEnes)
        for (auto& s : side)
            if (s) s->del();
    SceneEvent::stopText();
    next(nullptr);
}

}  // namespace orv
