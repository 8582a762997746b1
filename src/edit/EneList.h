#pragma once
// An ordered list of roster indexes: a floor's encounter monsters or a box's guards.
#include <vector>

namespace orv {

class EneList {
public:
    void add(int no) { nos.push_back(no); }
    // An index outside the list raises GameError.
    void del(int ix);
    void clear() { nos.clear(); }
    int get(int ix) const;
    int size() const { return static_cast<int>(nos.size()); }
    // Position of roster index no, -1 when absent.
    int find(int no) const;

private:
    std::vector<int> nos;
};

}  // namespace orv
