/*
 * Reads, finds and removes the guards of a box by their position in its list.
 */
#include "edit/EdItem.h"

#include <algorithm>

#include "GameError.h"

namespace orv {

void EdItem::delEne(int ix) {
    // Called for its range check alone, since erase does not check the iterator it is given.
    at(eneNos, ix, "guard");
    eneNos.erase(eneNos.begin() + ix);
}

int EdItem::getEne(int ix) const {
    return at(eneNos, ix, "guard");
}

int EdItem::ariEne(int no) const {
    auto it = std::find(eneNos.begin(), eneNos.end(), no);
    return it == eneNos.end() ? -1 : static_cast<int>(it - eneNos.begin());
}

}  // namespace orv
