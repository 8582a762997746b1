#pragma once
// What the field's main menu tells the painters about its companion page. The menu itself gives
// paging its rules; until then there is one page.
#include <functional>

namespace orv {

class Pal;

class SceneMainMenu {
public:
    // Spells per page of the companion page.
    static constexpr int SUU_PG_MGC = 10;
    static int getPgMgc(const Pal&) { return 0; }
    static bool hasPrevMgc(const Pal&) { return false; }
    static bool hasNextMgc(const Pal&) { return false; }
    // Answers whether the main menu is the scene on top of the stack; unset, it is not.
    static inline std::function<bool()> onTop;
    static bool isOnTop() { return onTop && onTop(); }
    // Shows the item list of kind and points noItmPaint at its cursor; the menu's item screen is not
    // built yet, so it does nothing.
    static void changeKindItem(int) {}
};

}  // namespace orv
