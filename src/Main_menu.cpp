// The pooled list menus and the soft-key stack that every screen borrows.
#include "Main.h"
#include "Softkey.h"
#include "task/TaskMenuNormal.h"

namespace orv {

void Main::makeMenus() {
    TaskMenu::clearMember();
    for (int i = 0; i < SUU_MENU; ++i) TaskMenu::addMember(std::make_unique<TaskMenuNormal>(SUU_MENU_ITEM));
}

void Main::dropMenus() {
    TaskMenu::clearMember();
    Softkey::make(0);
}

}  // namespace orv
