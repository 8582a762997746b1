/*
 * Reads the system clocks as milliseconds and splits whole seconds into calendar fields, in UTC
 * for the manual clock and in the machine's time zone for the system one.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>

namespace plat {

LocalDate ManualClock::localDate() const {
    // The virtual epoch is read as UTC so that runs are reproducible on every machine.
    std::time_t t = static_cast<std::time_t>(now_ / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::monoMs() const {
    using namespace std::chrono;
    // The steady clock's epoch is unspecified, so only the difference between two readings means
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalDate SystemClock::localDate() const {
    std::time_t t = static_cast<std::time_t>(nowMs() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace plat
