/*
 * Guards its index before touching the vector: at() raises GameError outside the list, while a
 * search that finds nothing returns -1.
 */
#include "edit/EneList.h"

#include <algorithm>

#include "GameError.h"

namespace orv {

void EneList::del(int ix) {
    at(nos, ix, "roster entry");
    nos.erase(nos.begin() + ix);
}

int EneList::get(int ix) const {
    return at(nos, ix, "roster entry");
}

int EneList::find(int no) const {
    auto it = std::find(nos.begin(), nos.end(), no);
    return it == nos.end() ? -1 : static_cast<int>(it - nos.begin());
}

}  // namespace orv
