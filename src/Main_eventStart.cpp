// An event started from the field: its byte script from the pool, run once at once; a script that
// waits hands the event to the field's event scene.
#include "Bamen.h"
#include "ByteArray.h"
#include "Main.h"
#include "Script.h"
#include "scene/SceneField.h"

namespace orv {

bool Main::startEvent(const plat::ByteArray& srt, TaskChar* chr, TaskChar* aite, Map* map) {
    Script* s = startSrtObj(srt);
    if (!s) return false;
    startEventSrt(s, chr, aite, map);
    return true;
}

bool Main::step1() {
    if (!isEvent()) return true;
    if (!eveSrt || !eveSrt->update()) {
        endSrt();
        stopEvent();
        return false;
    }
    if (SceneField* f = SceneField::get()) f->initEvent();
    Bamen::setPause(true);
    log("<Main#step1> OK");
    return true;
}

}  // namespace orv
