/*
 * Takes the new facing from the partner's own facing, not from the two positions, so they end up
 * face to face only if the partner already looks this way.
 */
#include "srt/ScrCmndMuki.h"

#include "Game.h"
#include "Main.h"
#include "task/TaskChar.h"

namespace orv {

bool ScrCmndMuki::doStep() {
    TaskChar* aite = Main::eveAite;
    if (!aite || !aite->isAlive()) return false;
    if (!Main::eveChr) {
        Main::log("<ScrCmndMuki#doStep> no event character");
        return false;
    }
    Main::eveChr->setMuki(Game::getMukiHantai(aite->getMuki()));
    return false;
}

}  // namespace orv
