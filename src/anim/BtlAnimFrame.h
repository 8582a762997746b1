#pragma once
// One frame of an effect animation: how long it stays, its sound effect and its sprites.
#include <memory>
#include <vector>

#include "anim/BtlAnimSpr.h"

namespace orv {

class BtlAnimFrame {
public:
    // Room made at once; more sprites may be added, but only the first 16 are shown.
    static constexpr int SUU_SPR = 16;

    // Shown for time frames (0 or less: the animation starts over), no sound, no sprites.
    explicit BtlAnimFrame(int time) { init(time); }
    void init(int time);
    // Any negative number plays nothing.
    void setSound(int no) { sound = no; }
    int getSound() const { return sound; }
    int getTime() const { return time; }
    void addSprInf(std::unique_ptr<BtlAnimSpr> spr);
    int getSuuSpr() const { return static_cast<int>(sprInfs.size()); }
    const BtlAnimSpr* getSprInf(int ix) const;

private:
    int time = 0;
    int sound = -1;
    std::vector<std::unique_ptr<BtlAnimSpr>> sprInfs;
};

}  // namespace orv
