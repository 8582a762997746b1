#pragma once
// The whole app run headless on the sample game from its first frame, through the title with keys
// as a player meets it on a first start into the field; keys are then delivered as the window
// delivers them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bitmap.h"
#include "support/FakeSound.h"
#include "support/HostRun.h"
#include "support/TitleWalk.h"

namespace orv::test {

class TitlePlay : public ::testing::Test {
protected:
    // The title waits on its difficulty list: whatever a test puts in the play state now (the
    // place, the party, flags) is where the field starts.
    void SetUp() override;
    void TearDown() override;
    // Picks the difficulty, then runs until the field plays with nothing of the title left, and
    // n frames more.
    void play(int n = 30);
    // Play starts in Brookvale on tile (x, y), its greeting of the first visit already heard.
    void playInTown(int x, int y);

    void frames(int n) { run.loop().frames(n); }
    // Frames until pred holds (at most n); whether it did.
    bool until(const std::function<bool()>& pred, int n = 300);
    // Holds key code until an event runs (at most n frames), lets go and runs `after` frames more;
    // whether an event runs.
    bool walkIntoEvent(int code, int n = 200, int after = 1);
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
