// Stands in for the party sub-menu of the main menu: choosing its entry only restarts the entry list.
#include "scene/SceneMainMenu.h"

namespace orv {

bool SceneMainMenu::startPartyStandIn() {
    return restartMain();
}

}  // namespace orv
