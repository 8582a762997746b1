#pragma once
// Another author's player-made dungeon in real play (mode 2), two floors:
// - floor 0: two boxes (items 10 and 11); box 0 guarded by roster companions 0 and 2, of job sizes 3
//   and 1 (overBudgetGuards puts 1, of size 3, between them);
// - floor 1: no box, encounter entries 2, 3 and 4 (sizes 1, 2 and 1), an encounter every 10 steps.
// The roster: five levelled companions owned by the model, three of them with plus counts.
namespace orv::test {

struct EdRosterEntry {
    int job, lv, plus;
};
constexpr EdRosterEntry ED_ROSTER[5]{{120, 10, 2}, {125, 12, 0}, {5, 8, 3}, {41, 6, 0}, {7, 5, 1}};

// Replaces Main::editor's content with the dungeon above; the model passes its check.
void makeEdDungeon();
// Main::editor becomes a new model at the editor's limits: 20 roster monsters of job 5 at level and
// plus 99 named with five full-width characters, 10 floors of 50 x 50, each with roster 0-9 on its
// encounter list and 10 boxes, box 0 of floor f guarded by roster 10 + f. It passes its check.
void makeLargestEdDungeon();
// Box 0's guards become 0, 1 and 2 (sizes 3, 3 and 1): more than the editor lets a box hold, so
// the model fails its check from then on; for the battle's size budget once the floor is built.
void overBudgetGuards();

}  // namespace orv::test
