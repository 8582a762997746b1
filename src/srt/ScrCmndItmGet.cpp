/*
 * Copies an item's stock into a variable, which stays unchanged if the number is out of range.
 */
#include "srt/ScrCmndItmGet.h"

#include "Main.h"
#include "Script.h"

namespace orv {

bool ScrCmndItmGet::doStep() {
    const int no = getArg2(0);
    if (okNo(no, Main::SUU_KIND_ITEM, "item")) script->setVal(getArg(1), Main::getItem(no));
    return false;
}

}  // namespace orv
