/*
 * Finishes in one step; playerNm changes only for answer 1, and a null snOya is skipped.
 */
#include "scene/ThreadNameStandIn.h"

#include "Bamen.h"
#include "Game.h"
#include "Main.h"

namespace orv {

void ThreadNameStandIn::run() {
    ThreadCommon::run();
    if (answer == 1) Main::playerNm = Game::getStrCut(Game::getStrTrim(defo), len);
    if (snOya) snOya->setResult(answer);
}

}  // namespace orv
