/*
 * Fills Main::editor with dungeons for tests: a small one that passes validation, a change that
 * gives its first box more guards, and one with every floor filled.
 */
#include "support/EdDungeon.h"

#include <memory>
#include <string>

#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "edit/Editor.h"

namespace orv::test {

void makeEdDungeon() {
    // The editor must already exist here, while makeLargestEdDungeon makes its own.
    Editor& ed = *Main::editor;
    ed.init();
    ed.setID("otherAuthor1");
    ed.setMode(Editor::COMP);
    for (int i = 0; i < 5; ++i) {
        auto p = std::make_unique<Pal>();
        p->init(ED_ROSTER[i].job, "R" + std::to_string(i), true);
        p->setLv(ED_ROSTER[i].lv);
        p->plus = ED_ROSTER[i].plus;
        ed.setPal(i, std::move(p));
    }
    ed.addFloor(std::make_unique<Floor>());
    Floor& f0 = *ed.getFloor(0);
    f0.addItem(EdItem(10));
    f0.addItem(EdItem(11));
    for (int g : {0, 2}) f0.getItem(0).addEne(g);
    Floor& f1 = *ed.getFloor(1);
    for (int e : {2, 3, 4}) f1.addEne(e);
    f1.setEnc(10);
    // validate returns the reason for a refusal, so a fixture that no longer fits the rules stops
    // the test here with that reason.
    if (std::string why = ed.validate(); !why.empty()) throw GameError("fixture dungeon: " + why);
}

void overBudgetGuards() {
    // Needs makeEdDungeon first: this is the box it gave guards 0 and 2, which now gets 0, 1 and
    // 2.
    EdItem& box = Main::editor->getFloor(0)->getItem(0);
    box.delEnes();
    for (int g : {0, 1, 2}) box.addEne(g);
}

void makeLargestEdDungeon() {
    Main::editor = std::make_unique<Editor>();
    Editor& ed = *Main::editor;
    for (int i = 0; i < 20; ++i) {
        auto p = std::make_unique<Pal>();
        p->init(5, "ＷＷＷＷＷ", true);
        p->setLv(99);
        p->plus = 99;
        ed.setPal(i, std::move(p));
    }
    ed.setNm("ＷＷＷＷＷＷＷＷＷＷ");
    ed.setMuzu(4);
    for (int f = 0; f < Editor::MAX_FLOOR; ++f) {
        auto fl = std::make_unique<Floor>();
        fl->setW(50);
        fl->setH(50);
        fl->setPos(f % 9);
        fl->setLooks(f % 5);
        for (int e = 0; e < 10; ++e) fl->addEne(e);
        for (int j = 0; j < 10; ++j) {
            // Item numbers cycle through 10 to 14: floor 3, box 4 gets 10 + 7 % 5 = 12. Only a
            // floor's first box has a guard, a different one on each floor.
            EdItem box(10 + (f + j) % 5);
            if (j == 0) box.addEne(10 + f);
            fl->addItem(box);
        }
        ed.addFloor(std::move(fl));
    }
}

}  // namespace orv::test
