/*
 * Raises the companion in the chosen party slot in a single step, straight to the level its
 * experience allows. Without init, slot 0 is used.
 */
#include "scene/ThreadLvupStandIn.h"

#include "Main.h"
#include "Pal.h"
#include "Softkey.h"

namespace orv {

void ThreadLvupStandIn::init(int no, bool showText) {
    noPal = no;
    flgText = showText;
    Main::noPalPaint = no;
}

bool ThreadLvupStandIn::checkUp(const Pal& pal) {
    return pal.getLv() < Pal::MAX_LV && pal.exp >= pal.getExpOfLv(pal.getLv() + 1);
}

void ThreadLvupStandIn::run() {
    ThreadCommon::run();
    Softkey::pop();
    Pal& pal = *Main::getPal(noPal);
    pal.changeLv(pal.getLvOfExp());
}

}  // namespace orv
