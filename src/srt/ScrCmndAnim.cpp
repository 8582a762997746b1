/*
 * Plays one of the shared animations for a script command. doStep returns true only after
 * startWait, when the script is to wait; a missing animation is logged and the script goes on.
 */
#include "srt/ScrCmndAnim.h"

#include "Main.h"
#include "Map.h"
#include "anim/BtlAnim.h"
#include "layer/LayerImg.h"
#include "task/TaskChar.h"

namespace orv {

bool ScrCmndAnim::isLoop(const BtlAnim& anim) {
    // Frame 0 is left out, so a first frame without time does not count as a loop.
    for (int i = 1; i < anim.getSuuFrames(); ++i)
        if (anim.getFrame(i)->getTime() <= 0) return true;
    return false;
}

bool ScrCmndAnim::doStep() {
    const int no = getArg2(0);
    BtlAnim* anim = no >= 0 && static_cast<size_t>(no) < Main::animTasks.size()
                        ? Main::animTasks[static_cast<size_t>(no)].get()
                        : nullptr;
    if (!anim) {
        Main::log("<ScrCmndAnim#doStep> no animation " + std::to_string(no) + ", nothing played");
        return false;
    }
    Layer* target = nullptr;
    const int sou = getArg2(1);
    if (sou >= 0 && Main::eveMap) {
        TaskChar* chr = Main::eveMap->getChr(sou, getArg2(2));
        if (chr && chr->isAlive()) target = chr->getSpr();
    }
    // Set on every play, even to null, because the animation is shared and would otherwise keep
    // the target of an earlier play.
    anim->setTarget(target);
    anim->start();
    if (getArg(3) <= 0) return false;
    if (isLoop(*anim)) {
        // A wait on it would hold the event for ever.
        Main::log("<ScrCmndAnim#doStep> animation " + std::to_string(no) + " loops, not waited on");
        return false;
    }
    anim->startWait();
    return true;
}

}  // namespace orv
