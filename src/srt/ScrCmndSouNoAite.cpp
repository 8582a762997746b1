/*
 * Checks the partner before writing anything, so the two variables are set together or not at all.
 */
#include "srt/ScrCmndSouNoAite.h"

#include "Main.h"
#include "Script.h"
#include "task/TaskChar.h"

namespace orv {

bool ScrCmndSouNoAite::doStep() {
    const TaskChar* aite = Main::eveAite;
    if (!aite || !aite->isAlive()) return false;
    script->setVal(getArg(0), aite->getSou());
    script->setVal(getArg(1), aite->getNo());
    return false;
}

}  // namespace orv
