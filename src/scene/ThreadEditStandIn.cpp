/*
 * Keeps the two start arguments, records in a game value whether own uploads were asked for, and
 * gives the current scene result 0 when run.
 */
#include "scene/ThreadEditStandIn.h"

#include "Bamen.h"
#include "Main.h"

namespace orv {

void ThreadEditStandIn::init(int t, int a) {
    type = t;
    asrt = a;
    Main::setVal(NO_VAL_OWN, a == 3 ? 1 : 0);
}

void ThreadEditStandIn::run() {
    ThreadCommon::run();
    if (Bamen* sn = Bamen::getNowScene()) sn->setResult(0);
}

}  // namespace orv
