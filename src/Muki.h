#pragma once
// The orientation service: turns a layout pattern into a device orientation, waits for the stage
// to turn (or gives up) and then has the view and the pad laid out. It also places the banner.
#include <functional>

#include "Obj.h"
#include "Stage.h"

namespace orv {

// What the orientation service calls back (the document object).
class IMuki {
public:
    struct Pos {
        int x = 0;
        int y = 0;
    };
    virtual ~IMuki() = default;
    // Lays out pattern ptn on a stage of w x h pixels.
    virtual void kaiten(int ptn, int w, int h) = 0;
    // The same layout on a stage the player resized: nothing waited for it, so it releases nothing.
    virtual void refit(int ptn, int w, int h) { (void)ptn, (void)w, (void)h; }
    // The game view's top left and size on the stage (fractions cut).
    virtual int getX() = 0;
    virtual int getY() = 0;
    virtual Pos getPos() { return Pos{getX(), getY()}; }
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
};

class Muki : public Obj {
public:
    ORV_CLASS(Muki)
    using Orientation = plat::Stage::Orientation;
    // Frames the stage gets to settle after a turn, and before a request is given up.
    static constexpr int CNT_SETTLE = 20;
    static constexpr int CNT_WAIT = 99;

    // The banner's position record of the advert extension: width and height are read (0: use
    // the given size), x and y written.
    struct AdParams {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    Muki(plat::Stage* stage, IMuki* callback, std::function<void()> resizeAdAfterRotate, bool debug = false);
    ~Muki() override;
    Muki(const Muki&) = delete;
    Muki& operator=(const Muki&) = delete;

    // Stage pixels become device pixels: the fitting is the layout's work.
    void init();
    // 0: the orientation is not supported, pattern 6 laid out at once; 1: no turn needed, ptn laid
    // out at once; 2: the turn was asked for and the layout follows.
    int setMuki(int ptn);
    bool setAdPos(AdParams& params, int yAd, int wAd, int hAd);

    static Orientation orientationOf(int ptn);
    static bool isTate(Orientation o) {
        return o != Orientation::ROTATED_RIGHT && o != Orientation::ROTATED_LEFT;
    }
    bool isSupportedMuki(Orientation o) const;
    Orientation getSvMuki() const { return svMuki; }

private:
    void layout(int ptn);
    void refit();
    void orientationChange(int ptn, Orientation o0, Orientation o1, int w0, int h0);
    void dropOrientationChange();
    void dropFrame(int& slot);

    plat::Stage* stage;
    IMuki* callback;
    std::function<void()> resizeAdAfterRotate;
    bool debug;
    Orientation svMuki = Orientation::DEFAULT;
    int funcOrientationChange = 0;
    int funcOrientationChangeEnterFrame = 0;
    int funcTimeOutEnterFrame = 0;
    // A desktop window resized by the player lays the last pattern out again on the new stage,
    // answering nothing that waits.
    int funcResize = 0;
    int lastPtn = -1;
    bool eventArrived = false;
    // The watchers' counts (the stage runs copies of its listeners, so they live here).
    int cntSettle = 0;
    int cntTimeOut = 0;
};

}  // namespace orv
