// Random encounters: after each step of the controlled character, the map's encounter areas, the
// step counter and the party's need of experience decide whether a battle starts, against which
// group and on which background.
#include <algorithm>
#include <string>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "Num.h"
#include "Pal.h"
#include "edit/Editor.h"
#include "edit/Floor.h"
#include "scene/SceneField.h"
#include "scene/ThreadBtl.h"
#include "task/TaskChar.h"

namespace orv {

namespace {

// Falls back to one shared empty list when the column lies past the row's end or holds another
// type, so callers can loop over the result without a check. The result is a reference into the
// row or to that static list, which is why checkEncount2 may keep pointers to it.
const std::vector<int>& listAt(const Row& r, int c) {
    static const std::vector<int> none;
    return static_cast<size_t>(c) < r.size() && r[c].type() == Cell::Type::List ? r[c].ints() : none;
}

bool isNullAt(const Row& r, int c) {
    return static_cast<size_t>(c) >= r.size() || r[c].isNull();
}

// A null tile column lets the group appear on any tile, while an empty list shuts it out of all of
// them.
bool fits(int group, int tip) {
    const Row& g = at(Main::GROUP_INF, group, "enemy group");
    if (isNullAt(g, Main::GI_TIP)) return true;
    const auto& tips = listAt(g, Main::GI_TIP);
    return std::find(tips.begin(), tips.end(), tip) != tips.end();
}

}  // namespace

void SceneField::initEnc() {
    Main::stepNow = 0;
}

// A GameError from a bad table index ends the check as "no battle"; a step counted before the
// throw stays counted.
bool SceneField::checkEncount(const TaskChar* chr) {
    if (!chr || !map) return false;
    try {
        // The player-made dungeon's floors bring their own test with them.
        if (Main::nowMap < 0) return checkEncountEd();
        return checkEncount2(*chr);
    } catch (const GameError& e) {
        Main::log(std::string("<SceneField#checkEncount> GameError ") + e.what());
        return false;
    }
}

bool SceneField::checkEncount2(const TaskChar& chr) {
    const int x = chr.getMapX(), y = chr.getMapY();
    // A step onto a tile with a layer 1 value below 255 neither counts nor starts a battle.
    if (map->getSou(1, x, y) < 255) return false;
    // Counted before the areas are looked at, so steps taken outside them still go toward the next
    // battle.
    Main::stepNow = num::add(Main::stepNow, 1);
    const int tip = at(at(Main::masinf, 0, "tile set"), map->getSou(0, x, y), "tile")[0];

    const Row& mapInf = at(Main::MAP_INF, Main::nowMap, "map");
    std::vector<Area> areas;
    if (isRnd) {
        const Row& fl = at(Main::INF_RND, at(listAt(mapInf, Main::MI_RND), Main::getVal(151), "floor"),
                           "generated floor");
        // The null range means the whole floor, and the -1 leaves the background to the map row or
        // the tile.
        areas.push_back({nullptr, &listAt(fl, Main::IR_GROUP), fl[Main::IR_HOSUU].asInt(), -1});
    } else {
        if (isNullAt(mapInf, Main::MI_AREA)) return false;
        for (int a : listAt(mapInf, Main::MI_AREA)) {
            const Row& ar = at(Main::AREA_INF, a, "encounter area");
            areas.push_back({isNullAt(ar, Main::AI_RANGE) ? nullptr : &listAt(ar, Main::AI_RANGE),
                             &listAt(ar, Main::AI_GROUP), ar[Main::AI_HOSUU].asInt(),
                             ar[Main::AI_BG].asInt()});
        }
    }
    const Area* area = nullptr;
    std::vector<int> fitting;
    // The first area that is switched on, holds the position and has a group for this tile wins,
    // so table order decides between overlapping areas. The range is left, top, right, bottom,
    // both ends included.
    for (const Area& a : areas) {
        if (a.hosuu == 0 || a.groups->empty()) continue;
        if (a.range) {
            const auto& r = *a.range;
            if (r.size() < 4 || x < r[0] || x > r[2] || y < r[1] || y > r[3]) continue;
        }
        fitting.clear();
        for (int g : *a.groups)
            if (fits(g, tip)) fitting.push_back(g);
        if (fitting.empty()) continue;
        area = &a;
        break;
    }
    if (!area) return false;

    // One such item equipped in the party skips the step test, so a step that gets this far starts
    // a battle.
    if (Main::getSuuItmEquipParty(Main::NO_ITEM_SUZU) <= 0) {
        int steps = Main::stepNow;
        int ship = getNowNoShip();
        // stepPar is a percentage: at 50, 10 steps weigh as 5, while stepNow itself keeps the full
        // count.
        if (ship >= 0)
            steps = static_cast<int>(
                num::floorDiv(num::mul64(steps, at(Main::INF_SHIP, ship, "ship").stepPar), 100));
        int64_t reach = area->hosuu;
        int expArea = getExpArea(*area->groups);
        int need8 = getExpNeed() >> 3;
        // With hosuu 20 and need8 100, an area average of 80 gives 20 * 100 / 80 = 25, and one of
        // 40 gives 50, held to 40. An average of 100 or more leaves 20.
        if (expArea <= 0)
            reach = reach * 2;
        else if (need8 > expArea)
            reach = std::min(reach * need8 / expArea, int64_t{area->hosuu} * 2);
        if (!Main::isOkStep(steps, num::wrap(reach), Main::STEP_PAR)) return false;
    }

    const int group = fitting[static_cast<size_t>(Game::getRandomPlus(static_cast<int>(fitting.size())))];
    // The map's background goes first, then the area's, then the tile's; a tile past TIP2BG takes
    // entry 0.
    int bg = mapInf[Main::MI_BG].asInt();
    if (bg < 0) bg = area->bg;
    if (bg < 0)
        bg = Main::TIP2BG[tip >= 0 && tip < static_cast<int>(Main::TIP2BG.size()) ? static_cast<size_t>(tip)
                                                                                  : 0];
    if (Main::startBtl(group, bg, true))
        ThreadBtl::isEncount = true;
    else
        // A later scripted battle must not take itself for this encounter.
        Main::log("<SceneField#checkEncount> no script group=" + std::to_string(group));
    // The count restarts even when no script was found, so the next step does not try again at
    // once.
    initEnc();
    return true;
}

bool SceneField::checkEncountEd() {
    if (!Main::editor) return false;
    const Editor& ed = *Main::editor;
    const int ix = Main::getVal(VAL_FLOOR);
    const Floor* f = ix >= 0 && ix < ed.getSuuFloor() ? ed.getFloor(ix) : nullptr;
    if (!f || f->getSuuEne() == 0) return false;
    Main::stepNow = num::add(Main::stepNow, 1);
    if (!Main::isOkStep(Main::stepNow, f->getEnc(), Main::STEP_PAR)) return false;
    std::vector<const Pal*> all;
    for (int i = 0; i < f->getSuuEne(); ++i) {
        const int no = f->getEne(i);
        if (no < 0 || no >= ed.getSuuPal()) {
            Main::log("<SceneField#checkEncountEd> roster index " + std::to_string(no) + " past the roster");
            continue;
        }
        if (const Pal* p = ed.getPal(no)) all.push_back(p);
    }
    std::vector<const Pal*> enes;
    int size = 0;
    // With sizes 2, 3, 1 in shuffled order and a budget of 4, the 3 ends the list and the 1 is not
    // tried.
    for (const Pal* p : Game::shuffle(all)) {
        size += at(Main::INF_JOB, p->job, "job")[Main::IJ_SIZE].asInt();
        // The first that takes the sum over the budget ends the list; three at most.
        if (size > Main::MAX_SIZE || static_cast<int>(enes.size()) >= Main::SUU_PARTY - 1) break;
        enes.push_back(p);
    }
    if (Main::startBtlEd(-1, std::move(enes), BG_ED_BOX, true))
        ThreadBtl::isEncount = true;
    else
        Main::log("<SceneField#checkEncountEd> no script");
    initEnc();
    return true;
}

// Averages the groups' experience: groups worth 30 and 51 give 40. A negative enemy slot is empty,
// and an empty list returns early because the sum is divided by its size.
int SceneField::getExpArea(const std::vector<int>& groups) {
    if (groups.empty()) return 0;
    int64_t sum = 0;
    for (int g : groups) {
        const Row& row = at(Main::GROUP_INF, g, "enemy group");
        for (int k = 0; k < 4; ++k) {
            int e = row[Main::GI_ENE + k].asInt();
            if (e >= 0) sum += at(Main::ENE_INF, e, "enemy")[Main::IE_EXP].asInt();
        }
    }
    return num::wrap(sum / static_cast<int64_t>(groups.size()));
}

// Takes the smallest full gap between two levels among living members below the top level,
// whatever they have already earned toward it. If nobody qualifies, MAX_INT comes back.
int SceneField::getExpNeed() {
    int need = Game::MAX_INT;
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        if (!Main::isPal(i)) continue;
        const Pal& p = *Main::getPal(i);
        if (!p.isAlive() || p.lv >= Pal::MAX_LV) continue;
        need = std::min<int64_t>(need, int64_t{p.getExpOfLv(p.lv + 1)} - p.getExpOfLv(p.lv));
    }
    return need;
}

}  // namespace orv
