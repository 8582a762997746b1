#pragma once
// The colour fade: moves the game view's colour transform linearly to a target over some frames.
#include "Task.h"

namespace orv {

class Game;

class TaskColTran : public Task {
public:
    ORV_CLASS(TaskColTran)
    explicit TaskColTran(Game* g) : game(g) {}

    // The start is the view's transform at this moment, its offsets cut to whole numbers. With no
    // frames (time 0 or less) the target is set at once.
    void init(int time, double toMulR, double toMulG, double toMulB, double toMulA, int toOfsR, int toOfsG,
              int toOfsB, int toOfsA);
    int getCount() const { return cnt; }

protected:
    void update() override;

private:
    Game* game;
    int time = 0;
    int cnt = 0;
    double fromMul[4]{1, 1, 1, 1};
    int fromOfs[4]{};
    double toMul[4]{1, 1, 1, 1};
    int toOfs[4]{};
};

}  // namespace orv
