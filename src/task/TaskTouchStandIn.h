#pragma once
// Stand-in for the target marker of a touch route until the field tasks land: it keeps the tile and
// the animation asked for, and an end animation ends the task after the real marker's frame count.
#include "Task.h"

namespace orv {

class Map;

class TaskTouchStandIn : public Task {
public:
    ORV_CLASS(TaskTouchStandIn)
    enum class Anim { None, Keiro, Comp, Cancel, NG };
    // Frames each end animation runs before the task ends.
    static constexpr int FRAMES_COMP = 14, FRAMES_CANCEL = 11, FRAMES_NG = 19;

    TaskTouchStandIn(Map* map, int mx, int my) : map(map), mx(mx), my(my) {}
    void setPos(int x, int y) {
        mx = x;
        my = y;
    }
    void startKeiro() { startAnim(Anim::Keiro, 0); }
    void startComp() { startAnim(Anim::Comp, FRAMES_COMP); }
    void startCancel() { startAnim(Anim::Cancel, FRAMES_CANCEL); }
    void startNG() { startAnim(Anim::NG, FRAMES_NG); }
    Anim getAnim() const { return anim; }
    int getMx() const { return mx; }
    int getMy() const { return my; }
    Map* getMap() const { return map; }

protected:
    void update() override {
        if (left > 0 && --left == 0) stop();
    }

private:
    void startAnim(Anim a, int frames) {
        if (!isAlive()) return;
        anim = a;
        left = frames;
    }
    Map* map;
    int mx, my;
    Anim anim = Anim::None;
    int left = 0;
};

}  // namespace orv
