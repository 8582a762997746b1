#pragma once
// The promotion page's header bar: a close/confirm button, the countdown text and a progress mark.
#include "Container.h"
#include "Label.h"

namespace orv {

class MvMyad : public plat::Container {
public:
    static constexpr int W = 480;
    static constexpr int H = 48;
    static constexpr int W_BTN = 72;
    static constexpr int H_BTN = 36;

    MvMyad();
    plat::Container btn{"btn"};
    plat::Label txt;
    plat::Container prog{"prog"};
};

}  // namespace orv
