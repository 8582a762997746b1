/*
 * Starts a sound effect and lets the script go on without waiting for its end.
 */
#include "srt/ScrCmndPlaySound.h"

#include "Main.h"

namespace orv {

bool ScrCmndPlaySound::doStep() {
    Main::playSe(getArg2(0));
    return false;
}

}  // namespace orv
