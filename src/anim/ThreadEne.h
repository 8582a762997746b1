#pragma once
// The idle sway of a monster sprite: narrower and taller one pixel up, then wider and flatter one
// pixel down, one second each way, until ended.
#include <memory>

#include "co/Thread.h"
#include "co/Tween.h"

namespace orv {

class LayerImg;

class ThreadEne : public plat::co::Thread {
public:
    static constexpr double TIME = 1;

    // sx0, sy0: the sprite's zoom factors now (negative when mirrored).
    ThreadEne(LayerImg* spr, double sx0, double sy0);
    // Gives the sprite back its starting zoom and y and lets go of it; the thread ends at its
    // next pass.
    void finish();
    const char* className() const override { return "ThreadEne"; }

protected:
    void run() override;

private:
    void toPose(const plat::co::TweenProps& pose, bool first);
    void apply();

    LayerImg* spr;
    double sx0, sy0, y0;
    plat::co::TweenProps pose1, pose2;
    std::unique_ptr<plat::co::TweenProps> holder;
    std::shared_ptr<plat::co::Tween> tw;
};

}  // namespace orv
