#pragma once
#include "Container.h"

namespace orv::test {

// Draws a tree of plain containers (fills and bitmaps) the slow, exact way.
void renderTreeReference(const plat::Container& root, plat::Bitmap& out);

}  // namespace orv::test
