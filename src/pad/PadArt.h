#pragma once
// The pictures of the on-screen pad, drawn once from plain shapes with smoothed edges.
#include "Bitmap.h"

namespace orv::pad {

// One arm of the direction cross, pointing up, and its pressed overlay.
constexpr int ARM_W = 52;
constexpr int ARM_H = 54;
// Distance from the cross's centre to the inner end of an arm; the arms never overlap.
constexpr int ARM_GAP = 28;
constexpr int SOFT_W = 100;
constexpr int SOFT_H = 40;
constexpr int ENTER_W = 100;
constexpr int ENTER_H = 100;
constexpr int GLYPH_W = 48;
constexpr int GLYPH_H = 40;

const plat::Bitmap& dirArm();
const plat::Bitmap& dirArmDown();
const plat::Bitmap& softKey();
const plat::Bitmap& softKeyDown();
const plat::Bitmap& enterKey();
const plat::Bitmap& enterKeyDown();
// The return arrow shown on Enter.
const plat::Bitmap& enterGlyph();

}  // namespace orv::pad
