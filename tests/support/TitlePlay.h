#pragma once
// The whole app run headless on the sample game up to its idle title, with a recording sound
// device and a new game made: where end-to-end tests start play as the title starts it, then
// deliver keys as the window delivers them.
#include <gtest/gtest.h>

#include <string>

#include "Bitmap.h"
#include "support/FakeSound.h"
#include "support/HostRun.h"

namespace orv::test {

class TitlePlay : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void frames(int n) { run.loop().frames(n); }
    // One press of a key code: down for a frame, up for a frame.
    void press(int code);
    static const plat::Bitmap& screen();
    // Writes the screen as a PNG into the test output folder.
    void shot(const std::string& name);

    HostRun run;
    FakeSound snd;
};

}  // namespace orv::test
