#include "srt/ScrCmndPalSet.h"

#include <algorithm>

#include "Main.h"

namespace orv {

bool ScrCmndPalSet::doStep() {
    const int no = getArg2(0);
    if (!okNo(no, Main::SUU_PAL, "companion slot")) return false;
    if (flgOn) {
        // Joining twice would list the companion twice in the party order, and an empty slot would
        // list no one.
        const bool listed = std::find(Main::palSort.begin(), Main::palSort.end(), no) != Main::palSort.end();
        if (listed || !Main::isPal(no)) {
            Main::log("<ScrCmndPalSet#doStep> companion slot " + std::to_string(no) +
                      (listed ? " is in the party already" : " is empty") + ", nothing changed");
            return false;
        }
    }
    Main::setPal(no, flgOn);
    updateEveMap();
    return false;
}

}  // namespace orv
