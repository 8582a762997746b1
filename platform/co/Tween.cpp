/*
 * Moves chosen properties of a TweenProps from their values at the first step to set targets, one
 * frame per step. run() takes the start values and makes the first update itself. step() then
 * names itself as the next step until the frame count is reached or stop() is called.
 */
#include "co/Tween.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace plat::co {

namespace {

double linear(double t) {
    return t;
}

// Slow at both ends: 0.25 gives about 0.15, 0.5 gives 0.5.
double easeInOutSine(double t) {
    return -(std::cos(std::numbers::pi * t) - 1) / 2;
}

double& slot(TweenProps& p, size_t i) {
    switch (static_cast<TweenProp>(i)) {
        case TweenProp::Rotation:
            return p.rotation;
        case TweenProp::ScaleX:
            return p.scaleX;
        case TweenProp::ScaleY:
            return p.scaleY;
        case TweenProp::X:
            return p.x;
        case TweenProp::Y:
            return p.y;
        case TweenProp::Alpha:
            break;
    }
    return p.alpha;
}

}  // namespace

Ease easeByName(std::string_view name) {
    if (name == "linear") return linear;
    if (name == "easeInOutSine") return easeInOutSine;
    throw std::invalid_argument("Tween: unknown transition " + std::string(name));
}

Tween::Tween(TweenProps* target, double seconds, std::string_view transition)
    : target_(target), ease_(easeByName(transition)) {
    // At 40 frames per second 0.5 s gives 20 frames; a NaN or infinite time gives 1. The limits
    // are applied before the cast, which could not hold a huge value.
    const double f = std::isfinite(seconds) ? std::round(seconds * framesPerSecond) : 1;
    frames_ = f < 1 ? 1 : f > 1e6 ? 1000000 : static_cast<int>(f);
}

Tween& Tween::to(TweenProp p, double value) {
    if (isStarted()) throw std::logic_error("Tween::to after start");
    const auto i = static_cast<size_t>(p);
    has_[i] = true;
    to_[i] = value;
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> f) {
    onUpdate_ = std::move(f);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    return *this;
}

void Tween::run() {
    if (target_)
        for (size_t i = 0; i < has_.size(); ++i)
            if (has_[i]) from_[i] = slot(*target_, i);
    step();
}

void Tween::step() {
    if (stopped_) return;
    ++done_;
    const double e = ease_(static_cast<double>(done_) / frames_);
    // The last frame writes the target value itself, so rounding in the easing leaves no
    // remainder.
    if (target_)
        for (size_t i = 0; i < has_.size(); ++i)
            if (has_[i]) slot(*target_, i) = done_ == frames_ ? to_[i] : from_[i] + (to_[i] - from_[i]) * e;
    if (onUpdate_) onUpdate_();
    // The update callback may have called stop(), which must also hold back the completion.
    if (stopped_) return;
    if (done_ >= frames_) {
        if (onComplete_) onComplete_();
        return;
    }
    next([this] { step(); });
}

}  // namespace plat::co
