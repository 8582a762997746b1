// Stands in for the equipment screen of the main menu: choosing its entry only restarts the entry list.
#include "scene/SceneMainMenu.h"

namespace orv {

bool SceneMainMenu::startEquipStandIn() {
    return restartMain();
}

}  // namespace orv
