#pragma once
// The title walked with keys as a player meets it on a first start (the start screen, new game,
// the sound question, the look and the name, the difficulty) into the field.
#include <functional>
#include <string>

#include "headless/HeadlessLoop.h"
#include "support/HostRun.h"

namespace orv::test {

// How the player answers the title's first-start questions.
inline constexpr const char* ERROR_RAISED = "the game raised an error: ";

struct TitleAnswers {
    bool sound = false;
    // The row of the difficulty list: 0 easy .. 3 very hard.
    int difficulty = 1;
};

// What walks the title: the loop that runs the frames, and one press of a key (a plat::key code)
// as the pad delivers it, frames included.
struct TitleKeys {
    plat::HeadlessLoop& loop;
    std::function<void(int code)> press;
};
// The start-up has ended: the title alone on its start screen, the loading bar gone.
bool startUpEnded();
// The keyboard of a whole-app run.
TitleKeys keysOf(HostRun& run);

// Runs the game from its first frame to the title's difficulty list, answering the questions
// before it with keys; "" when it is up and waits for keys, else what went wrong.
std::string titleToDifficulty(const TitleKeys& k, const TitleAnswers& a);
std::string titleToDifficulty(HostRun& run, const TitleAnswers& a);
// Picks the difficulty with keys, reads what the title shows after it and waits until the field
// plays; "" then, else what went wrong (ERROR_RAISED and the error when the game raised one).
std::string difficultyToField(const TitleKeys& k, const TitleAnswers& a);
std::string difficultyToField(HostRun& run, const TitleAnswers& a);
// What of the title is left once the field plays: its layers in the layer list, its menu taken
// from the pool, soft keys other than the field's one pair; "" when nothing.
std::string titleLeftovers();

}  // namespace orv::test
