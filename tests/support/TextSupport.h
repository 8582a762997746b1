#pragma once
// The SDL text and picture services for tests and benchmarks: made once per process and put into
// the platform's environment (they need no display).
#include <string>

#include "Bitmap.h"

namespace orv::test {

// Installs text and pictures into plat::env(); false when this build has no SDL platform.
bool installText();
// Writes bmp as a PNG under the build tree's test output folder; returns the path, empty on failure.
std::string writePng(const plat::Bitmap& bmp, const std::string& name);

}  // namespace orv::test
