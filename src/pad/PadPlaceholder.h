#pragma once
// Plain pad buttons below the game view, registered with the host, until the screen-fit code
// lays out the real pad.
#include <array>
#include <memory>

#include "Container.h"

namespace orv {

class HostApi;

class PadPlaceholder {
public:
    // Adds the seven buttons (Enter, Up, Right, Down, Left, soft key 1, soft key 2) to parent and
    // hands each to host.setMulti.
    PadPlaceholder(plat::Container& parent, HostApi& host);
    ~PadPlaceholder();
    plat::Container* button(int ix) { return ix >= 0 && ix < 7 ? buttons[ix].get() : nullptr; }

private:
    std::array<std::unique_ptr<plat::Container>, 7> buttons;
    std::array<std::unique_ptr<plat::Container>, 14> parts;
};

}  // namespace orv
