#pragma once
// Equip-after-purchase. Only its companion panel, which the cursor hook repaints, is here so far;
// the screen that starts it is not built yet.
#include <memory>

#include "Layer.h"

namespace orv {

class ThreadEquip {
public:
    static inline std::unique_ptr<Layer> sprDetail;
};

}  // namespace orv
