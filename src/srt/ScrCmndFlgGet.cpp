/*
 * Reads one flag into a variable, which keeps its value if the flag number is out of range.
 */
#include "srt/ScrCmndFlgGet.h"

#include "Main.h"
#include "Script.h"

namespace orv {

bool ScrCmndFlgGet::doStep() {
    const int no = getArg2(0);
    if (okNo(no, Main::SUU_FLG, "flag")) script->setVal(getArg(1), Main::getFlg(no) ? 1 : 0);
    return false;
}

}  // namespace orv
