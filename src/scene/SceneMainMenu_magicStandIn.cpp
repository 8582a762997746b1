// Stands in for the magic screen of the main menu: choosing its entry only restarts the entry list.
#include "scene/SceneMainMenu.h"

namespace orv {

bool SceneMainMenu::startMagicStandIn() {
    return restartMain();
}

}  // namespace orv
