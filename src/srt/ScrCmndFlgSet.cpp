/*
 * Writes flgOn to one flag; a number out of range changes nothing.
 */
#include "srt/ScrCmndFlgSet.h"

#include "Main.h"

namespace orv {

bool ScrCmndFlgSet::doStep() {
    const int no = getArg2(0);
    if (okNo(no, Main::SUU_FLG, "flag")) Main::setFlg(no, flgOn);
    return false;
}

}  // namespace orv
