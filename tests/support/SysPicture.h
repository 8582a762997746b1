#pragma once
// A small system picture drawn by the tests in place of the real art: the window background strip
// at (120, 0), the 12 x 12 frame block at (120, 84) and the four page-cursor frames at (84, 24).
#include "Bitmap.h"

namespace orv::test {

// Logical size 136 x 96 (the registry scales it by 2 when stored).
plat::Bitmap makeSysPicture();
// Stores it in registry slot 4 and builds the window skin in slot 9 from it.
void installSysPicture();

}  // namespace orv::test
