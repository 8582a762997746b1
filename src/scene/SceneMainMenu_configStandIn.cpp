// Stands in for the settings of the main menu: choosing its entry only restarts the entry list.
#include "scene/SceneMainMenu.h"

namespace orv {

bool SceneMainMenu::startConfigStandIn() {
    return restartMain();
}

}  // namespace orv
