#pragma once
// Row edits for tests that bend one loaded table row.
#include "Cell.h"

namespace orv::test {

// The row with column col replaced by c (the row grown with absent cells when it is shorter).
inline Row withCell(const Row& r, size_t col, Cell c) {
    Row out;
    for (size_t i = 0; i < std::max(r.size(), col + 1); ++i)
        out.push_back(i == col ? c : i < r.size() ? r[i] : Cell());
    return out;
}

}  // namespace orv::test
