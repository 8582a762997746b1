#pragma once
// The battle's start transition: a sound, a fade to black, and a black square in the screen's centre
// that turns a full circle while it grows to cover the screen.
#include <memory>

#include "Container.h"
#include "co/Tween.h"
#include "scene/ThreadCommon.h"

namespace orv {

class ThreadBtlStart : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadBtlStart)
    static constexpr int SE_START = 15;
    // The square's side as a share of the screen, and the scale that makes it cover the screen.
    static constexpr int SCALE_END = 30;

    explicit ThreadBtlStart(int suuFrame);
    ~ThreadBtlStart() override;
    void finish();
    // The square while the transition runs, null before and after (for tests).
    const plat::Container* getSquare() const { return square.parent() ? &pivot : nullptr; }

protected:
    void run() override;

private:
    void removeSquare();

    int suuFrame;
    double time;
    // Turned and scaled about the screen centre; the square sits centred on it.
    plat::Container pivot{"btlStartPivot"};
    plat::Container square{"btlStartSquare"};
    plat::co::TweenProps props;
};

}  // namespace orv
