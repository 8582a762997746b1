/*
 * Saves the slot in posSave and, once that has worked, the data of saveInf; the current scene gets
 * 1 if both succeeded, and mode is merely logged.
 */
#include "scene/ThreadAutoSaveStandIn.h"

#include "Bamen.h"
#include "Main.h"

namespace orv {

void ThreadAutoSaveStandIn::run() {
    ThreadCommon::run();
    int res = 0;
    if (Main::posSave >= 0) {
        Main::saveData(Main::posSave);
        if (Main::isSaveOk()) {
            Main::saveInf();
            if (Main::isSaveOk()) res = 1;
        }
    }
    Main::log("<ThreadAutoSaveStandIn> mode=" + std::to_string(mode) + " res=" + std::to_string(res));
    if (Bamen* s = Bamen::getNowScene()) s->setResult(res);
}

}  // namespace orv
