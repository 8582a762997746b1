// Stands in for the way back from the magic order to the settings list: until the settings screen
// is built, leaving the order restarts the entry list.
#include "scene/SceneMainMenu.h"

namespace orv {

bool SceneMainMenu::backToConfigStandIn() {
    return restartMain();
}

}  // namespace orv
