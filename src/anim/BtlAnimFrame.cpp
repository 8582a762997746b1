/*
 * Stores the time, sound and sprites of one frame for BtlAnim to read; init makes a used frame
 * silent and empty again, destroying its sprites.
 */
#include "anim/BtlAnimFrame.h"

namespace orv {

void BtlAnimFrame::init(int t) {
    time = t;
    sound = -1;
    sprInfs.clear();
    sprInfs.reserve(SUU_SPR);
}

void BtlAnimFrame::addSprInf(std::unique_ptr<BtlAnimSpr> spr) {
    sprInfs.push_back(std::move(spr));
}

const BtlAnimSpr* BtlAnimFrame::getSprInf(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < sprInfs.size() ? sprInfs[static_cast<size_t>(ix)].get()
                                                               : nullptr;
}

}  // namespace orv
