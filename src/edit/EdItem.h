#pragma once
// One box of a player-made dungeon floor: the item it holds and the roster indexes of its guards.
#include <vector>

namespace orv {

class EdItem {
public:
    static constexpr int MAX_ENE = 4;
    static constexpr int MAX_SIZE = 5;

    explicit EdItem(int no) : item(no) {}

    void setItem(int no) { item = no; }
    int getItem() const { return item; }
    void addEne(int no) { eneNos.push_back(no); }
    void delEne(int ix);
    void delEnes() { eneNos.clear(); }
    int getEne(int ix) const;
    int getSuuEne() const { return static_cast<int>(eneNos.size()); }
    // Position of roster index no among the guards, -1 when absent.
    int ariEne(int no) const;

private:
    int item;
    std::vector<int> eneNos;
};

}  // namespace orv
