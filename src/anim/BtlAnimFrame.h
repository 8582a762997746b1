#pragma once
// One frame of an effect animation: how long it stays, its sound effect and its sprites.
#include <memory>
#include <vector>

#include "anim/BtlAnimSpr.h"

namespace orv {

class BtlAnimFrame {
public:
    static constexpr int MAX_SPRS = 16;

    // Shown for time frames (0 or less: the animation starts over), no sound, no sprites.
    explicit BtlAnimFrame(int time) : time(time) {}
    void setSound(int no) { sound = no; }
    int getSound() const { return sound; }
    int getTime() const { return time; }
    // More than MAX_SPRS raises GameError.
    void addSprInf(std::unique_ptr<BtlAnimSpr> spr);
    int getSuuSprs() const { return static_cast<int>(sprs.size()); }
    const BtlAnimSpr* getSpr(int ix) const;

private:
    int time;
    int sound = -1;
    std::vector<std::unique_ptr<BtlAnimSpr>> sprs;
};

}  // namespace orv
