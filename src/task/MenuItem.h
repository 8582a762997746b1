#pragma once
// One cell of a menu: its index, the caller's code, its grid place and its four neighbours.
#include <array>

#include "Obj.h"

namespace orv {

class MenuItem : public Obj {
public:
    ORV_CLASS(MenuItem)
    MenuItem() { clear(); }
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Places the item; every neighbour becomes the item itself.
    void init(int ax, int ay);
    void clear() { items.fill(this); }
    void setNo(int val) { no = val; }
    int getNo() const { return no; }
    void setCd(int val) { cd = val; }
    int getCd() const { return cd; }
    int getX() const { return x; }
    int getY() const { return y; }
    // dir 0 up, 1 right, 2 down, 3 left; anything else is ignored or answers the item itself.
    void setTonari(int dir, MenuItem* itm);
    MenuItem* getTonari(int dir);
    bool isSame(const MenuItem* itm) const { return itm && itm->no == no; }
    // A mark the screens set per item; the menu never reads it.
    void setAlive(bool val) { enabled = val; }
    bool isAlive() const { return enabled; }

private:
    bool enabled = false;
    int no = 0;
    int cd = 0;
    int x = 0;
    int y = 0;
    std::array<MenuItem*, 4> items{};
};

}  // namespace orv
