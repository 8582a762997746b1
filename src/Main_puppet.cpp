// The controlled character's player step script, given back on request.
#include "Main.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"

namespace orv {

void Main::recovPuppet() {
    log("<Main#recovPuppet>");
    if (TaskChar* c = SceneField::chrControl) c->startMoveSrt(TaskChar::SRT_PLAYER);
}

}  // namespace orv
