/*
 * Supplies the stock change that the inherited doStep calls once the number is checked.
 */
#include "srt/ScrCmndItmCalc.h"

#include "Main.h"

namespace orv {

void ScrCmndItmCalc::change(int no, int val) const {
    Main::calcItem(no, val);
}

}  // namespace orv
