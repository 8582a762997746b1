#pragma once
// The shared menu pool and the menu windows on the stage, counted the way a leak would show.
#include "Layer.h"
#include "List.h"
#include "layer/LayerMenu.h"
#include "task/TaskMenu.h"

namespace orv::test {

// Pool menus free now.
inline int freeMenus() {
    return TaskMenu::getSuuMember() - TaskMenu::getSuuUsed();
}

// Menu windows in the stage's layer list.
inline int menuWindows() {
    int n = 0;
    if (const List* l = Layer::getNodes())
        for (Node* p = l->getRoot(); p; p = p->getNext()) n += dynamic_cast<LayerMenu*>(p) != nullptr;
    return n;
}

}  // namespace orv::test
