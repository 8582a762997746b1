#include "support/EdDungeon.h"

#include <memory>
#include <string>

#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "edit/Editor.h"

namespace orv::test {

void makeEdDungeon() {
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
    if (std::string why = ed.validate(); !why.empty()) throw GameError("fixture dungeon: " + why);
}

void overBudgetGuards() {
    EdItem& box = Main::editor->getFloor(0)->getItem(0);
    box.delEnes();
    for (int g : {0, 1, 2}) box.addEne(g);
}

}  // namespace orv::test
