#pragma once
// One box of a player-made dungeon floor: the item it holds and the roster indexes of its guards.

#include "edit/EneList.h"

namespace orv {

class EdItem {
public:
    static constexpr int MAX_ENE = 4;
    static constexpr int MAX_SIZE = 5;

    explicit EdItem(int no) : item(no) {}

    void setItem(int no) { item = no; }
    int getItem() const { return item; }
    void addEne(int no) { eneNos.add(no); }
    void delEne(int ix) { eneNos.del(ix); }
    void delEnes() { eneNos.clear(); }
    int getEne(int ix) const { return eneNos.get(ix); }
    int getSuuEne() const { return eneNos.size(); }
    // Position of roster index no among the guards, -1 when absent.
    int ariEne(int no) const { return eneNos.find(no); }

private:
    int item;
    EneList eneNos;
};

}  // namespace orv
