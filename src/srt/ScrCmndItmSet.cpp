/*
 * Checks the item number, lets the virtual change alter the stock, then updates the event map, so
 * a subclass replaces only the middle step.
 */
#include "srt/ScrCmndItmSet.h"

#include "Main.h"

namespace orv {

bool ScrCmndItmSet::doStep() {
    const int no = getArg2(0);
    if (!okNo(no, Main::SUU_KIND_ITEM, "item")) return false;
    change(no, getArg2(1));
    updateEveMap();
    return false;
}

void ScrCmndItmSet::change(int no, int val) const {
    Main::setItem(no, val);
}

}  // namespace orv
