/*
 * Links menu cells to their neighbours; init points every link back at the item, so setTonari must
 * follow it.
 */
#include "task/MenuItem.h"

namespace orv {

void MenuItem::init(int ax, int ay) {
    x = ax;
    y = ay;
    clear();
}

void MenuItem::setTonari(int dir, MenuItem* itm) {
    if (dir >= 0 && dir < 4 && itm) items[dir] = itm;
}

MenuItem* MenuItem::getTonari(int dir) {
    return dir >= 0 && dir < 4 ? items[dir] : this;
}

}  // namespace orv
