// Stands in for the records and the bestiary of the main menu: choosing its entry only restarts the entry
// list.
#include "scene/SceneMainMenu.h"

namespace orv {

bool SceneMainMenu::startRecordStandIn() {
    return restartMain();
}

}  // namespace orv
