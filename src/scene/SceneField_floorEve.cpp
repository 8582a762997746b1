// Floor events of generated dungeons: where the stairs, boxes and maze room edges go, and the scripts
// built for them at every build.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "Event.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "Random.h"
#include "Script.h"
#include "edit/Editor.h"
#include "scene/SceneField.h"
#include "scene/SceneField_srt.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

namespace {

using C = ScrCmndCommon;

// The box page: the treasure box of the system picture, shown while its flag (condition kind 3) is off.
constexpr int IMG_BOX = 11, JOUKEN_FLG = 3;
constexpr std::array<int, 2> BOX_SRC{0, 224};

using fieldsrt::add;
using fieldsrt::addIfVar0Is0;
using fieldsrt::newSrt;

// Rows are indexed y first, and the width is read from row 0, so all rows must be equally long.
// The y test comes first and keeps rows[0] from being read on an empty floor.
void setTip(SceneField::Rows& rows, int x, int y, int tip) {
    if (y < 0 || x < 0 || static_cast<size_t>(y) >= rows.size() || static_cast<size_t>(x) >= rows[0].size()) {
        Main::log("<SceneField#setTip> (" + std::to_string(x) + ", " + std::to_string(y) +
                  ") outside the floor");
        return;
    }
    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = tip;
}

// Yields -1, no background, for a map number outside the table, which includes the negative
// numbers of player-made dungeons.
int mapBg() {
    const int m = Main::nowMap;
    if (m < 0 || static_cast<size_t>(m) >= Main::MAP_INF.size()) return -1;
    const Row& r = Main::MAP_INF[static_cast<size_t>(m)];
    return r.numOr0(Main::MI_BG);
}

}  // namespace

// Chooses the positions and draws their tiles; the scripts come later from startRandomEve and
// startRandomEveItem, which read posRndPrev, posRndNext and posRndItms. The party's position in
// nowPosX and nowPosY must still be set, because one of the two ways is laid on it.
void SceneField::makeRandomEve(int /*prev*/, int next, int /*flg*/, int /*boss*/, int suuItem, int suuFloor,
                               int /*svMap*/) {
    const bool down = Main::getVal(VAL_FLOOR) >= Main::getVal(VAL_FLOOR_LAST);
    const Pos start{Main::nowPosX, Main::nowPosY};
    const bool on = hasWayOn(next, suuFloor);
    // Going deeper, or staying level, the party arrives on the way back and the way on is drawn at
    // random. Going up, it arrives on the way on.
    if (down) {
        posRndPrev = start;
        if (on) posRndNext = getPosRoom(POS_EVE_OFS1[0], POS_EVE_OFS1[1]);
    } else {
        // Swaps one offset for the other: with POS_EVE_OFS0 at (1, 1) and POS_EVE_OFS1 at (3, 2),
        // a start of (10, 10) puts the way back at (12, 11).
        posRndPrev =
            Pos{start[0] - POS_EVE_OFS0[0] + POS_EVE_OFS1[0], start[1] - POS_EVE_OFS0[1] + POS_EVE_OFS1[1]};
        if (on) posRndNext = start;
    }
    // RND_WORP holds pairs, the way back first: ixWorp 1 uses entry 2 here and entry 3 for the way
    // on.
    if (posRndPrev)
        setTip(maprand1, (*posRndPrev)[0], (*posRndPrev)[1], RND_WORP[2 * static_cast<size_t>(ixWorp)]);
    if (posRndNext)
        setTip(maprand1, (*posRndNext)[0], (*posRndNext)[1], RND_WORP[2 * static_cast<size_t>(ixWorp) + 1]);
    for (int i = 0; i < suuItem; ++i) {
        const Pos& ofs = POS_ITM_OFSS[static_cast<size_t>(Game::getRandomPlus(2))];
        std::optional<Pos> p = getPosRoom(ofs[0], ofs[1]);
        if (!p) break;
        // Appended in order, because startRandomEveItem matches box i to entry i of the item list.
        posRndItms.push_back(p);
        setTip(maprand0, (*p)[0], (*p)[1], 49);
    }
}

// Works for the one room being shown: the start room gets the way back, the goal room the way on,
// and a room whose turn comes up in aryRoom gets a box.
void SceneField::makeRandomEve2(int /*prev*/, int next, int /*flg*/, int /*boss*/,
                                const std::vector<int>* itms, const std::vector<int>* /*backs*/) {
    const Pos cur{xRndMap2, yRndMap2};
    if (cur == startPosRndMap2) {
        // The middle of the whole room map: with blocks 5 wide, 15 / 2 = 7, the middle of the
        // centre block's columns 5 to 9.
        posRndPrev = Pos{wRndMap2b / 2, hRndMap2b / 2};
        setTip(maprand1, (*posRndPrev)[0], (*posRndPrev)[1], 217);
    }
    if (cur == goalPosRndMap2 && hasWayOn(next, suuFloorRnd)) {
        posRndNext = makeRandomEve2sub();
        // In a maze of one room both ways lie in it, and on a shared tile the way back would win.
        // The centre block's inner tiles hold only the way back in blocks of 3, so the way on goes
        // to another free tile of the room.
        if (posRndPrev && *posRndNext == *posRndPrev) {
            if (std::optional<Pos> other = otherFreeTile(*posRndPrev))
                posRndNext = other;
            else
                Main::log("<SceneField#makeRandomEve2> no other free tile for the way on");
        }
        setTip(maprand1, (*posRndNext)[0], (*posRndNext)[1], 233);
    }
    if (!itms) return;
    int count = static_cast<int>(itms->size());
    // Outside mode 0 the list holds pairs of flag and item, so 6 entries make 3 boxes.
    if (Main::getVal(VAL_DUNG_MODE) != 0) count /= 2;
    if (count > MAX_RND_ITEM) {
        Main::log("<SceneField#makeRandomEve2> " + std::to_string(count) + " boxes held to " +
                  std::to_string(MAX_RND_ITEM));
        count = MAX_RND_ITEM;
    }
    for (int i = 0; i < count; ++i) {
        // Box i belongs to the room at place i of aryRoom, so coming back to a room finds the same
        // box as long as the maze is not carved anew.
        std::optional<Pos> r = getPosRoom2(i);
        if (!r) break;
        if (*r != cur) continue;
        // Places before i stay empty so that the index still matches the item list: box 2 makes a
        // list of three with only the last one filled.
        posRndItms.resize(static_cast<size_t>(i) + 1);
        posRndItms[static_cast<size_t>(i)] = makeRandomEve2sub();
        setTip(maprand0, (*posRndItms.back())[0], (*posRndItms.back())[1], 49);
        break;
    }
}

// Draws a tile of the centre block without its outer ring. With nw 5 the block spans columns 5 to
// 9 and x falls in 6 to 8; a draw of 0.7 gives 6 + 2 = 8. Both block sides must be at least 3, or
// the clamp's upper bound drops below 0.
SceneField::Pos SceneField::makeRandomEve2sub() {
    const int nw = wRndMap2, nh = hRndMap2;
    const double u = plat::uniformRandom().next(), v = plat::uniformRandom().next();
    // A draw outside [0, 1) from a faulty source still lands inside the centre block.
    const int x = nw + 1 + std::clamp(static_cast<int>(u * (nw - 2)), 0, nw - 3);
    const int y = nh + 1 + std::clamp(static_cast<int>(v * (nh - 2)), 0, nh - 3);
    return {x, y};
}

// Builds one script for each way that has a position. A target map of 0 or more leaves the
// dungeon's map; a negative one changes the floor number and warps to the same map, which is built
// again. Conditions tested here are settled at build time, not when the script runs.
void SceneField::startRandomEve(int prev, int next, int flg, int boss, const std::vector<int>* backs) {
    const int floor = Main::getVal(VAL_FLOOR), mode = Main::getVal(VAL_DUNG_MODE);
    if (posRndPrev) {
        auto srt = newSrt();
        const bool exit = prev >= 0 && backs;
        // Has to come first, since the jump inside it counts from step 0 of this script.
        if (exit) addSrtEdBack(*srt, 0);
        if (prev < 0 && floor > 0) add(*srt, C::ASRT_VAL_DEC, {VAL_FLOOR});
        add(*srt, C::ASRT_WAIT, {1});
        add(*srt, ScrCmnd::ASRT_WORP, {prev >= 0 ? prev : Main::nowMap});
        if (exit) {
            add(*srt, ScrCmnd::ASRT_SETPOS_P, {(*backs)[0], (*backs)[1]});
            add(*srt, ScrCmnd::ASRT_MUKI_P_DIR, {2});
            add(*srt, C::ASRT_VAL_SET, {VAL_FLOOR, 0});
        }
        // Switched off on leaving, so that flags set by this floor's boxes do not hide boxes on
        // the next.
        clearFlgsRandom(*srt);
        setEveRnd(1, 0, (*posRndPrev)[0], (*posRndPrev)[1], -1, std::move(srt));
    }
    if (posRndNext) {
        auto srt = newSrt();
        const bool exit = next >= 0 && backs;
        if (exit) addSrtEdBack(*srt, 0);
        // In mode 0 a closed gate gives the way on a message and nothing else: no battle, no warp.
        if (mode == 0 && flg >= 0 && !Main::getFlg(flg)) {
            add(*srt, C::ASRT_TEXT, {}, {Game::getString("madaori")});
        } else {
            const bool gateOff = flg < 0 || !Main::getFlg(flg);
            // In mode 0 the boss stands in the way each time; in mode 1 only until the gate flag
            // is on.
            if (boss >= 0 && (mode == 0 || (mode == 1 && gateOff))) {
                add(*srt, C::ASRT_TEXT, {}, {Game::getString("cnfori")});
                add(*srt, C::ASRT_MENU, {0}, {Game::getString("yameru"), Game::getString("oriru")});
                // The first choice, staying, jumps to a step far past the script's end and so
                // finishes it.
                addIfVar0Is0(*srt, 999);
                add(*srt, C::ASRT_BTL, {0, boss, mapBg(), 1});
                // A battle result of 0 skips the END. With 4 steps in place the test becomes step
                // 4, END step 5, and the jump goes to 6, the step after it. Another step put in
                // between would need a new distance.
                addIfVar0Is0(*srt, srt->getSuuStep() + 2);
                add(*srt, C::ASRT_END, {});
                if (mode == 1) {
                    if (flg >= 0)
                        add(*srt, C::ASRT_FLG_ON, {flg});
                    else
                        Main::log("<SceneField#startRandomEve> a boss in mode 1 without a gate flag");
                }
            }
            if (next < 0) add(*srt, C::ASRT_VAL_INC, {VAL_FLOOR});
            add(*srt, C::ASRT_WAIT, {1});
            add(*srt, ScrCmnd::ASRT_WORP, {next >= 0 ? next : Main::nowMap});
            if (exit) {
                add(*srt, ScrCmnd::ASRT_SETPOS_P, {(*backs)[0], (*backs)[1]});
                add(*srt, ScrCmnd::ASRT_MUKI_P_DIR, {2});
            }
            clearFlgsRandom(*srt);
        }
        setEveRnd(1, 1, (*posRndNext)[0], (*posRndNext)[1], -1, std::move(srt));
    }
}

// Adds a question before leaving someone else's player-made dungeon, and nothing on ordinary maps,
// in the player's own dungeon or in editor modes 3 and 4. The parameter first is the number its
// first step will have in the script.
void SceneField::addSrtEdBack(Script& srt, int first) {
    if (Main::nowMap >= 0 || !Main::editor) return;
    const Editor& ed = *Main::editor;
    if (ed.getID() == Main::playerID0 + std::to_string(Main::playerID1)) return;
    if (ed.getMode() == 3 || ed.getMode() == 4) return;
    add(srt, C::ASRT_TEXT, {}, {Game::getString("cnfedend")});
    add(srt, C::ASRT_MENU, {0}, {Game::getString("yes"), Game::getString("iie")});
    // From first 0 the text is step 0, the menu 1, this test 2 and END 3, so "yes" goes on at step
    // 4.
    addIfVar0Is0(srt, first + 4);
    add(srt, C::ASRT_END, {});
}

// Adds one step per flag; the flags change only when the script runs.
void SceneField::clearFlgsRandom(Script& srt) {
    for (int f = FLG_RND_FIRST; f <= FLG_RND_LAST; ++f) add(srt, C::ASRT_FLG_OFF, {f});
}

void SceneField::startRandomEveItem(const std::vector<int>* itms) {
    if (!itms) return;
    // The position must be filled, which both loops below test before the call.
    auto box = [&](size_t i, int flg, int item) {
        const Pos& p = *posRndItms[i];
        auto srt = newSrt();
        add(*srt, C::ASRT_PLAY_SOUND, {4});
        // The box page shows only while this flag is off, so switching it on is what makes the box
        // disappear.
        add(*srt, C::ASRT_FLG_ON, {flg});
        add(*srt, C::ASRT_ADD_ITEM, {item, 1});
        add(*srt, C::ASRT_TEXT, {}, {Game::getString("teniire", {std::to_string(item)})});
        Main::log("<SceneField#startRandomEveItem> item " + std::to_string(item) + " flag " +
                  std::to_string(flg));
        setEveRnd(2, 16 + static_cast<int>(i), p[0], p[1], flg, std::move(srt));
    };
    if (Main::getVal(VAL_DUNG_MODE) == 0) {
        int flg = FLG_RND_FIRST;
        for (size_t i = 0; i < posRndItms.size() && i < itms->size(); ++i)
            if (posRndItms[i]) box(i, flg++, (*itms)[i]);
        return;
    }
    // Here entries 2i and 2i + 1 are the flag and item of box i; a single entry left at the end is
    // ignored.
    size_t p = 0;
    for (size_t i = 0; i < posRndItms.size() && p + 1 < itms->size(); ++i, p += 2)
        if (posRndItms[i]) box(i, (*itms)[p], (*itms)[p + 1]);
}

// Lines each open side with warp events across the middle block's edge tiles. The number ranges
// start 16 apart, so a block side longer than 16 would run into the next side's numbers.
void SceneField::startRandomEve2() {
    const int nw = wRndMap2, nh = hRndMap2;
    for (int i = 0; i < nw; ++i) {
        if (cnctUp) startRandomEve2sub(nw + i, 0, 32 + i);
        if (cnctDown) startRandomEve2sub(nw + i, 3 * nh - 1, 64 + i);
    }
    for (int i = 0; i < nh; ++i) {
        if (cnctRight) startRandomEve2sub(3 * nw - 1, nh + i, 48 + i);
        if (cnctLeft) startRandomEve2sub(0, nh + i, 80 + i);
    }
}

// Warps to the map the party is already on; changeMap hands the facing to the floor builder, which
// tells the rooms apart.
void SceneField::startRandomEve2sub(int x, int y, int no) {
    auto srt = newSrt();
    add(*srt, C::ASRT_WAIT, {1});
    add(*srt, ScrCmnd::ASRT_WORP, {Main::nowMap});
    setEveRnd(1, no, x, y, -1, std::move(srt));
}

// Works only while mapRnd points at the map being built. A negative boxFlg gives a page without a
// picture, anything else the box page tied to that flag.
void SceneField::setEveRnd(int sou, int no, int x, int y, int boxFlg, std::unique_ptr<Script> srt) {
    if (!mapRnd)
        throw GameError("floor event " + std::to_string(sou) + "-" + std::to_string(no) + " outside a build");
    Map& m = *mapRnd;
    m.setEve(sou, no, x, y);
    if (boxFlg < 0) {
        m.setEvePtn(sou, no, 0, false, -1, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0, nullptr);
    } else {
        m.setEvePtn(sou, no, 0, false, IMG_BOX, BOX_SRC[0], BOX_SRC[1], 16, 16, 0, false, 3, 0, 0, 0, 0,
                    nullptr);
        m.addEveJouken(sou, no, 0, JOUKEN_FLG, boxFlg, 0);
    }
    // The page gets a bare pointer, so srtsRnd must keep the script alive for as long as the map's
    // events can run it. Growing that vector moves the owners, not the scripts.
    m.getEvent(sou, no)->getOwnPtn(0)->setSrt2(srt.get());
    srtsRnd.push_back(std::move(srt));
}

}  // namespace orv
