#pragma once
#include <cstdint>

namespace plat {

// Local calendar time as the game reads it (dates in saves, play-time banking).
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The only source of time for the game. Nothing reads the system clock directly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
    virtual LocalDate localDate() const = 0;
    // Milliseconds that never run backwards when the wall clock is set: for measuring spans.
    virtual int64_t monoMs() const = 0;
};

// The system's wall clock: the windowed game's time, and the stamp of files named for the moment
// they were made.
class SystemClock : public Clock {
public:
    int64_t nowMs() const override;
    LocalDate localDate() const override;
    int64_t monoMs() const override;
};

// A clock that moves only when told to; the headless platform and tests use it.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMs = 0) : now_(startMs) {}
    int64_t nowMs() const override { return now_; }
    LocalDate localDate() const override;
    int64_t monoMs() const override { return mono_; }
    // Time passing moves both clocks; setting the wall clock moves only the wall clock.
    void advance(int64_t ms) {
        now_ += ms;
        mono_ += ms;
    }
    void set(int64_t ms) { now_ = ms; }

private:
    int64_t now_;
    int64_t mono_ = 0;
};

}  // namespace plat
