#pragma once
// The marker on the target tile of a touch route: spins while the route is walked, grows and fades
// when it is done, shrinks when it is cancelled, fades as a refusal when there is no route.
#include <memory>

#include "Task.h"

namespace orv {

class LayerImg;
class Map;

class TaskTouch : public Task {
public:
    ORV_CLASS(TaskTouch)
    static constexpr int SIZE = 24;
    static constexpr int NO_IMG_OK = 39;
    static constexpr int NO_IMG_NG = 40;
    static constexpr int PRIO_SPR = 9999;
    // The animation under way; the frames each end animation runs before the task ends.
    enum class Anim { None, Keiro, Comp, Cancel, NG };
    static constexpr int FRAMES_COMP = 14, FRAMES_CANCEL = 11, FRAMES_NG = 19;

    TaskTouch(Map* map, int mx, int my);
    void setPos(int mx, int my);
    void startKeiro();
    void startComp();
    void startCancel();
    void startNG();
    void stop() override;
    // The one picture every marker shares.
    static LayerImg* getSpr() { return sprTouch.get(); }
    static void dropSpr();
    int getZoom() const { return zm; }
    int getAlpha() const { return alpha; }
    int getAngle() const { return angle; }
    Anim getAnim() const { return anim; }
    int getMx() const { return pmxSpr / 16; }
    int getMy() const { return pmySpr / 16; }
    Map* getMap() const { return map; }

protected:
    void update() override;

private:
    void begin(int img);
    void updatePos();

    static std::unique_ptr<LayerImg> sprTouch;
    Map* map;
    int pmxSpr = 0, pmySpr = 0;
    int zm = 100, zmSpd = 0;
    int angle = 0, angleSpd = 0;
    int alpha = 0, alphaSpd = 0;
    Anim anim = Anim::None;
};

}  // namespace orv
