// The map view's markers: visited places, the party, the ships and the story hints on the world
// picture, the party on a map's overview; their colours, styles and label places.
#include <algorithm>
#include <cmath>
#include <map>

#include "Game.h"
#include "Main.h"
#include "Num.h"
#include "task/TaskMap.h"

namespace orv {

std::unique_ptr<std::vector<std::unique_ptr<TaskMap>>> Main::taskMaps;

namespace {

constexpr int KIND_HERE = 0, KIND_PLACE = 1, KIND_PARTY = 2, KIND_SHIP = 3, KIND_HINT = 4;

// Label offsets by the labelled map's number.
const std::map<int, int> X_OFS_JA{{64, 20}};
const std::map<int, int> X_OFS_ES{{64, 20}, {38, -25}, {33, -10}, {25, 10}, {45, -10}};
const std::map<int, int> Y_OFS{{4, -10}, {38, -10}, {68, 2}};

int ofsOf(const std::map<int, int>& m, int noMap) {
    auto it = m.find(noMap);
    return it == m.end() ? 0 : it->second;
}

int style() {
    return Main::getVal(Main::VAL_MAP_TYPE);
}

int colOf(int kind) {
    const auto& row = Main::COL_TASK_MAP[static_cast<size_t>(kind)];
    return row[style() == 0 ? 0 : 1];
}

// The centre of a tile in the world picture (two pixels a tile) and in the overview.
int posWorld(int mapPos) {
    return mapPos * 2 + 1;
}

int posDung(int mapPos, double zoom) {
    return num::toInt((mapPos * 16.0 + 8) * zoom);
}

// Starts a new list; false when the style shows no markers.
bool newList() {
    Main::stopTaskMaps();
    Main::taskMaps = std::make_unique<std::vector<std::unique_ptr<TaskMap>>>();
    return style() < 2;
}

}  // namespace

void Main::changeMapType() {
    const int v = getVal(VAL_MAP_TYPE) + 1;
    setVal(VAL_MAP_TYPE, v > 2 ? 0 : v);
}

void Main::stopTaskMaps() {
    if (!taskMaps) return;
    for (auto& t : *taskMaps)
        if (t) t->stop();
    taskMaps->clear();
}

void Main::addTaskMap(int col, int x, int y, int size, int noMap) {
    std::optional<std::string> nm;
    int x2 = x, y2 = y;
    if (noMap >= 0) {
        if (static_cast<size_t>(noMap) < MAP_INF.size() &&
            static_cast<size_t>(MI_NAME) < MAP_INF[noMap].size() &&
            MAP_INF[static_cast<size_t>(noMap)][MI_NAME].type() == Cell::Type::Text)
            nm = MAP_INF[static_cast<size_t>(noMap)][MI_NAME].str();
        x2 += ofsOf(Game::getLang() == "es" ? X_OFS_ES : X_OFS_JA, noMap);
        y2 += ofsOf(Y_OFS, noMap);
    }
    auto t = std::make_unique<TaskMap>(style() == 0 ? TaskMap::TYPE_DRAW : TaskMap::TYPE_FILL, col, x, y,
                                       size, std::move(nm), x2, y2);
    t->start();
    if (!taskMaps) taskMaps = std::make_unique<std::vector<std::unique_ptr<TaskMap>>>();
    taskMaps->push_back(std::move(t));
}

void Main::startTaskMaps() {
    if (!newList()) return;
    for (const auto& w : worps) {
        if (w[0] != NO_FIELD_ALL) continue;
        addTaskMap(colOf(w[3] == nowMap ? KIND_HERE : KIND_PLACE), posWorld(w[1]), posWorld(w[2]), 3,
                   style() == 1 ? w[3] : -1);
    }
    int muki = 0, x = 0, y = 0;
    if (nowMap == NO_FIELD_ALL && getControl && getControl(muki, x, y))
        addTaskMap(colOf(KIND_PARTY), posWorld(x), posWorld(y), 3);
    for (size_t i = 0; i < shipMaps.size(); ++i)
        if (shipMaps[i] == NO_FIELD_ALL)
            addTaskMap(colOf(KIND_SHIP), posWorld(shipXs[i]), posWorld(shipYs[i]), 1);
    for (const auto& h : HINTS)
        if (getFlg(h[0])) addTaskMap(colOf(KIND_HINT), posWorld(h[1]), posWorld(h[2]), 5);
}

void Main::startTaskMapDung(double zoom) {
    if (!newList()) return;
    int muki = 0, x = 0, y = 0;
    if (getControl && getControl(muki, x, y))
        addTaskMap(colOf(KIND_PARTY), posDung(x, zoom), posDung(y, zoom), 3);
}

}  // namespace orv
