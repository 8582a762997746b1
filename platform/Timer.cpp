/*
 * Runs its handlers inside the stage's frame callback: start() hooks a listener there, and stop(),
 * the destructor or the last tick removes it. Each frame the listener compares the clock with the
 * next due time. The count survives stop() and a later start(); only reset() clears it.
 */
#include "Timer.h"

#include "Clock.h"
#include "Env.h"
#include "Stage.h"

namespace plat {

// Shared with the frame listener, so a timer destroyed in its own tick handler ends safely.
struct Timer::State {
    int64_t delay;
    int repeat;
    int count = 0;
    bool running = false;
    int64_t due = 0;
    int listener = 0;
    Stage* stage = nullptr;
    Fn tick, complete;

    void unhook() {
        if (listener && stage) stage->removeFrameListener(listener);
        listener = 0;
        stage = nullptr;
    }
};

namespace {
int64_t now() {
    Clock* c = env().clock;
    return c ? c->monoMs() : 0;
}
}  // namespace

Timer::Timer(int64_t delayMs, int repeatCount) : st_(std::make_shared<State>()) {
    // At least 1: with a delay of 0 the due time would never move on and the catch-up loop would
    // not end.
    st_->delay = delayMs > 0 ? delayMs : 1;
    st_->repeat = repeatCount > 0 ? repeatCount : 0;
}

Timer::~Timer() {
    st_->running = false;
    st_->unhook();
}

void Timer::onTimer(Fn f) {
    st_->tick = std::move(f);
}

void Timer::onComplete(Fn f) {
    st_->complete = std::move(f);
}

void Timer::start() {
    if (st_->running) return;
    st_->running = true;
    st_->due = now() + st_->delay;
    Stage* stage = env().stage;
    if (!stage || st_->listener) return;
    std::weak_ptr<State> weak = st_;
    st_->stage = stage;
    st_->listener = stage->addFrameListener([weak] {
        // Ticks that fell due since the last frame, each in turn.
        while (auto s = weak.lock()) {
            if (!s->running || now() < s->due) return;
            ++s->count;
            // Advances from the due time, not from now, so lateness does not add up: with delay
            // 10, started at 0, a frame at 35 ticks for 10, 20 and 30 and leaves 40.
            s->due += s->delay;
            bool last = s->repeat > 0 && s->count >= s->repeat;
            if (last) {
                s->running = false;
                s->unhook();
            }
            // Copies, so a handler may replace itself while it runs.
            Fn tick = s->tick, complete = s->complete;
            if (tick) tick();
            if (last && complete) complete();
            if (last) return;
        }
    });
}

void Timer::stop() {
    st_->running = false;
    st_->unhook();
}

void Timer::reset() {
    stop();
    st_->count = 0;
}

bool Timer::running() const {
    return st_->running;
}

int Timer::currentCount() const {
    return st_->count;
}

}  // namespace plat
