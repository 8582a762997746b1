// Player-made dungeon floors: each floor of the editor's model built as a cave from its settings,
// with the dungeon's fixed exit on its stairs and its boxes, guarded or not, on flags 700-799.
#include <algorithm>
#include <string>
#include <vector>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "edit/Editor.h"
#include "edit/Floor.h"
#include "scene/SceneField.h"
#include "scene/SceneField_srt.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

namespace {

using C = ScrCmndCommon;
using fieldsrt::add;

void trace(const std::string& where, const std::string& text) {
    Main::log("<SceneField#" + where + "> " + text);
}

// Throws when no model is loaded, so callers can use the reference without a check.
const Editor& editor() {
    if (!Main::editor) throw GameError("a player-made floor without a dungeon model");
    return *Main::editor;
}

}  // namespace

// Takes its layout from the model but shares carving, placement and stairs with the cave. A
// negative prevMap means moving within the dungeon: opened boxes, floor and mode are kept.
void SceneField::makeEdFloor(Map& m, int prevMap) {
    const Editor& ed = editor();
    // A new visit: every box closed again, floor 0, mode 1.
    if (prevMap >= 0) {
        for (int f = FLG_ED_FIRST; f <= FLG_ED_LAST; ++f) Main::setFlg(f, false);
        Main::setVal(VAL_FLOOR, 0);
        Main::setVal(VAL_DUNG_MODE, 1);
        Main::setVal(VAL_FLOOR_LAST, 0);
    }
    isRnd = true;
    const int suuFloor = ed.getSuuFloor();
    if (suuFloor <= 0) throw GameError("the player-made dungeon has no floors");
    suuFloorRnd = suuFloor;
    if (Main::getVal(VAL_FLOOR) < 0 || Main::getVal(VAL_FLOOR) >= suuFloor) {
        trace("makeEdFloor", "floor " + std::to_string(Main::getVal(VAL_FLOOR)) + " outside the " +
                                 std::to_string(suuFloor) + " floors: floor 0");
        Main::setVal(VAL_FLOOR, 0);
    }
    const int ix = Main::getVal(VAL_FLOOR);
    const Floor* f = ed.getFloor(ix);
    if (!f) throw GameError("player-made floor " + std::to_string(ix) + " is empty");
    // -1 stands for the neighbouring floor, so only the ends lead out to the fixed map: floor 0
    // backwards, the last floor onwards. A dungeon of one floor has both exits.
    const int prev = ix == 0 ? ED_BACK_NO : -1;
    const int next = ix == suuFloor - 1 ? ED_BACK_NO : -1;
    static const std::vector<int> backs{ED_BACK_X, ED_BACK_Y};

    const FloorBuild build(m);
    makeRandomMap(f->getX0(), f->getY0(), f->getTrueW() + Floor::X_AJUST, f->getTrueH(), f->getDiff(),
                  f->getLooks());
    makeRandomEve(prev, next, -1, -1, f->getSuuItem(), suuFloor, Main::nowMap);
    takeFloorLayers(m);
    startRandomEve(prev, next, -1, -1, &backs);
    startRandomEveItemEd(ed.getFirstFlg(ix), *f);
    // Recorded after placement, which still needs to see the floor before.
    Main::setVal(VAL_FLOOR_LAST, ix);
}

// Gives each placed box a script: an optional fight, then the sound, the flag and the find.
void SceneField::startRandomEveItemEd(int firstNoFlg, const Floor& floor) {
    const Editor& ed = editor();
    // Ownership is tested before the mode, so the player's own dungeon gives no items in any mode;
    // modes 4 and 3 give none to others, each with its own note.
    const bool own = ed.getID() == Main::playerID0 + std::to_string(Main::playerID1);
    const int mode = ed.getMode();
    trace("startRandomEveItemEd", "dungeon mode " + std::to_string(mode) + (own ? ", the player's own" : ""));
    // Only the box found, with a note why nothing is given.
    const char* noGift = own ? "teniirez0" : mode == 4 ? "teniirez1" : mode == 3 ? "teniirez2" : nullptr;
    // Flags count the boxes made, not the list index: starting at 710 with the second position
    // missing, the first box owns 710 and the third 711.
    int flg = firstNoFlg;
    // Placement and the model may disagree on the number of boxes; the smaller one keeps both
    // lookups in range.
    const size_t n = std::min(posRndItms.size(), static_cast<size_t>(floor.getSuuItem()));
    for (size_t i = 0; i < n; ++i) {
        if (!posRndItms[i]) continue;
        if (flg > FLG_ED_LAST) {
            trace("startRandomEveItemEd", "box " + std::to_string(i) + " would own flag " +
                                              std::to_string(flg) + ", past " + std::to_string(FLG_ED_LAST) +
                                              ": not made");
            continue;
        }
        const EdItem& box = floor.getItem(static_cast<int>(i));
        const int item = box.getItem();
        auto srt = fieldsrt::newSrt();
        if (box.getSuuEne() > 0) {
            add(*srt, C::ASRT_TEXT, {}, {"！"});
            add(*srt, C::ASRT_BTL, {0, static_cast<int>(i), BG_ED_BOX, 1});
            // Won: on to the opening at command 4; lost or fled: the box stays shut.
            fieldsrt::addIfVar0Is0(*srt, 4);
            // Commands count from 0: text, battle, test, and this end as 3. The sound below is
            // then command 4, the test's target, so a command added above shifts that number.
            add(*srt, C::ASRT_END, {});
        }
        add(*srt, C::ASRT_PLAY_SOUND, {4});
        // The box page shows only while this flag is off, so the box is gone for good even when
        // nothing is given.
        add(*srt, C::ASRT_FLG_ON, {flg});
        const std::string found = Game::getString("teniire", {std::to_string(item)});
        if (noGift) {
            // The script text gets a backslash and an n as two characters, not a line break.
            add(*srt, C::ASRT_TEXT, {}, {found + "\\n" + Game::getString(noGift)});
        } else {
            add(*srt, C::ASRT_ADD_ITEM, {item, 1});
            add(*srt, C::ASRT_TEXT, {}, {found});
        }
        const Pos& p = *posRndItms[i];
        // The event number follows the list index, unlike the flag: the third box is event 18 even
        // if the second was skipped.
        setEveRnd(2, 16 + static_cast<int>(i), p[0], p[1], flg, std::move(srt));
        ++flg;
    }
}

}  // namespace orv
