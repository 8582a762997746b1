#include "scene/ThreadRewardEvent.h"

#include "Bamen.h"
#include "scene/SceneEvent.h"

namespace orv {

void ThreadRewardEvent::run() {
    ThreadCommon::run();
    if (Bamen* host = Bamen::getNowScene()) host->setResult(0);
    SceneEvent::stopText();
}

}  // namespace orv
