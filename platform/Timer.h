#pragma once
// Timers on the platform clock: a tick every delay milliseconds, a given number of times (or for
// ever), checked once a frame on the stage. The headless clock is virtual, so ticks follow frames.
#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

class Timer {
public:
    using Fn = std::function<void()>;
    // repeatCount 0: ticks until stopped.
    explicit Timer(int64_t delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void onTimer(Fn f);
    // After the last of repeatCount ticks.
    void onComplete(Fn f);
    // Starts counting the delay from now; a running timer goes on unchanged.
    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    bool running() const;
    int currentCount() const;

private:
    struct State;
    std::shared_ptr<State> st_;
};

}  // namespace plat
