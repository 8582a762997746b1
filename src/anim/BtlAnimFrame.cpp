#include "anim/BtlAnimFrame.h"

#include "GameError.h"

namespace orv {

void BtlAnimFrame::addSprInf(std::unique_ptr<BtlAnimSpr> spr) {
    if (static_cast<int>(sprs.size()) >= MAX_SPRS)
        throw GameError("animation frame has more than 16 sprites");
    sprs.push_back(std::move(spr));
}

const BtlAnimSpr* BtlAnimFrame::getSpr(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < sprs.size() ? sprs[static_cast<size_t>(ix)].get() : nullptr;
}

}  // namespace orv
