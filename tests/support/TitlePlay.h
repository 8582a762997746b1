#pragma once
// The whole app run headless on the sample game from its first frame, through the title with keys
// as a player meets it on a first start (the start screen, new game, the sound question, the look
// and the name, the difficulty) into the field; keys are then delivered as the window delivers them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bitmap.h"
#include "support/FakeSound.h"
#include "support/HostRun.h"

namespace orv::test {

// How the player answers the title's first-start questions.
struct TitleAnswers {
    bool sound = false;
    // The row of the difficulty list: 0 easy .. 3 very hard.
    int difficulty = 1;
};

// Runs run from its first frame to the title's difficulty list, answering the questions before it
// with keys; "" when it is up and waits for keys, else what went wrong.
std::string titleToDifficulty(HostRun& run, const TitleAnswers& a);
// Picks the difficulty with keys, reads what the title shows after it and waits until the field
// plays; "" then, else what went wrong.
std::string difficultyToField(HostRun& run, const TitleAnswers& a);
// What of the title is left once the field plays: its layers in the layer list, its menu taken
// from the pool, soft keys other than the field's one pair; "" when nothing.
std::string titleLeftovers();

class TitlePlay : public ::testing::Test {
protected:
    // The title waits on its difficulty list: whatever a test puts in the play state now (the
    // place, the party, flags) is where the field starts.
    void SetUp() override;
    void TearDown() override;
    // Picks the difficulty, then runs until the field plays with nothing of the title left, and
    // n frames more.
    void play(int n = 30);

    void frames(int n) { run.loop().frames(n); }
    // One press of a key code: down for a frame, up for a frame.
    void press(int code);
    static const plat::Bitmap& screen();
    // Writes the screen as a PNG into the test output folder.
    void shot(const std::string& name);

    HostRun run;
    FakeSound snd;
    // Set before SetUp (in the fixture's constructor) to answer otherwise.
    TitleAnswers answers;
};

}  // namespace orv::test
