/*
 * Puts up the current map's name and one soft key, then waits paused until the key query gives 0;
 * key and text then go, and the scene below gets result 0.
 */
#include "scene/SceneFieldStandIn.h"

#include "Game.h"
#include "Main.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"

namespace orv {

void SceneFieldStandIn::start() {
    Bamen::start();
    result = 0;
}

bool SceneFieldStandIn::update() {
    switch (phase) {
        case 0: {
            std::string nm;
            if (Main::msgSource.mapName) nm = Main::msgSource.mapName(Main::nowMap);
            SceneEvent::paintText(nm);
            Softkey::push(Game::getString("modoru"), std::nullopt);
            phase = 1;
            setPause(true);
            return true;
        }
        case 1:
            if (Softkey::getResult() != 0) {
                setPause(true);
                return true;
            }
            Softkey::pop();
            SceneEvent::stopText();
            // With this scene on top, count - 2 is the one under it.
            if (Bamen* below = getScene(getSuuNow() - 2)) below->setResult(0);
            stop();
            return true;
    }
    return true;
}

}  // namespace orv
