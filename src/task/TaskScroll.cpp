/*
 * Chains one-tile scrolls of the map: startMas() starts the first, and update() starts another
 * each time the map reports one finished. For 3 tiles, two of the starts come from update().
 */
#include "task/TaskScroll.h"

#include <algorithm>

#include "Map.h"

namespace orv {

void TaskScroll::startMas(Map* m, int dir, int suu, int kyori) {
    scrDir = dir;
    scrSuu = std::max(suu, 1);
    scrKyori = kyori;
    map = m;
    if (map && scrKyori >= 1) map->startScroll(scrDir, scrSuu);
    startPrio(0);
}

void TaskScroll::stop() {
    // Checked before Task::stop(), so stopping a task that is not running leaves the map's scroll
    // alone.
    if (isAlive() && map) map->stopScroll();
    Task::stop();
}

void TaskScroll::update() {
    if (!map || scrKyori < 1) {
        stop();
        return;
    }
    if (!map->updateScroll()) return;
    if (--scrKyori <= 0) {
        stop();
        return;
    }
    map->startScroll(scrDir, scrSuu);
}

}  // namespace orv
