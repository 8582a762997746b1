/*
 * Tells whether a companion slot is filled; a slot out of range leaves the variable as it was.
 */
#include "srt/ScrCmndPalGet.h"

#include "Main.h"
#include "Script.h"

namespace orv {

bool ScrCmndPalGet::doStep() {
    const int no = getArg2(0);
    if (okNo(no, Main::SUU_PAL, "companion slot")) script->setVal(getArg(1), Main::isPal(no) ? 1 : 0);
    return false;
}

}  // namespace orv
