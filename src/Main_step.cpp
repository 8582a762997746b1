// The step-window test shared by encounters and effect timers.
#include <string>

#include "Game.h"
#include "Main.h"
#include "Num.h"

namespace orv {

bool Main::isOkStep(int now, int target, int percent) {
    int64_t d = num::mul64(target, percent) / 100;
    if (now < target - d) return false;
    if (now >= target + d) return true;
    // Here target - d <= now < target + d, so d > 0.
    int64_t p = (now - (target - d)) * 100 / (2 * d);
    bool ok = p > Game::getRandomPlus(100);
    log("Main#isOkStep now=" + std::to_string(now) + " area=" + std::to_string(target) +
        " par=" + std::to_string(percent) + " d=" + std::to_string(d) + " p=" + std::to_string(p));
    return ok;
}

}  // namespace orv
