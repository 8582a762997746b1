#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "co/Thread.h"

namespace plat::co {

// What a tween drives: a plain holder of display properties that the owner copies to its object
// in the update callback.
struct TweenProps {
    double rotation = 0;  // degrees
    double scaleX = 1, scaleY = 1;
    double x = 0, y = 0;
    double alpha = 1;
};

enum class TweenProp { Rotation, ScaleX, ScaleY, X, Y, Alpha };

// A transition: maps the elapsed share 0..1 to the covered share 0..1.
using Ease = double (*)(double);
// "linear" or "easeInOutSine"; any other name raises std::invalid_argument.
Ease easeByName(std::string_view name);

// A property tween, stepped once a frame by the executor as a cooperative thread, so a thread can
// join it. A tween of d seconds takes round(d x framesPerSecond) updates (at least 1), the first
// in the pass after its start; the start values are taken at that first update.
class Tween : public Thread {
public:
    static inline int framesPerSecond = 40;

    // target may be null: a tween without properties runs for its callbacks.
    Tween(TweenProps* target, double seconds, std::string_view transition);
    // Only before start().
    Tween& to(TweenProp p, double value);
    Tween& onUpdate(std::function<void()> f);
    Tween& onComplete(std::function<void()> f);
    // No further update or completion; the tween ends at its next pass (at once inside its own
    // update callback).
    void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    int frames() const { return frames_; }
    int elapsed() const { return done_; }
    const char* className() const override { return "Tween"; }

protected:
    void run() override;

private:
    void step();

    TweenProps* target_;
    Ease ease_;
    int frames_;
    int done_ = 0;
    std::array<bool, 6> has_{};
    std::array<double, 6> from_{}, to_{};
    std::function<void()> onUpdate_, onComplete_;
    bool stopped_ = false;
};

}  // namespace plat::co
