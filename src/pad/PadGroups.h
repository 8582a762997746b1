#pragma once
// The pad's two groups and their buttons, kept for the run once the first layout made them.
#include <array>
#include <memory>

#include "Container.h"
#include "pad/MvDir.h"
#include "pad/MvEnter.h"
#include "pad/MvSoft.h"

namespace orv {

struct PadGroups {
    plat::Container baseJoyStick{"baseJoyStick"};
    plat::Container baseJoyBtns{"baseJoyBtns"};
    std::array<std::unique_ptr<MvDir>, 4> dirs;
    std::array<std::unique_ptr<MvSoft>, 2> softs;
    std::unique_ptr<MvEnter> enter;
};

}  // namespace orv
