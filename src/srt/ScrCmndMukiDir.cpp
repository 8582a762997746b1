/*
 * Sets the event character's facing at once; without such a character it logs that and the script
 * goes on.
 */
#include "srt/ScrCmndMukiDir.h"

#include "Main.h"
#include "task/TaskChar.h"

namespace orv {

bool ScrCmndMukiDir::doStep() {
    if (!Main::eveChr) {
        Main::log("<ScrCmndMukiDir#doStep> no event character");
        return false;
    }
    Main::eveChr->setMuki(getArg2(0));
    return false;
}

}  // namespace orv
