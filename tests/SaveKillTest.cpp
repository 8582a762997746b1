// Saves survive a kill at any moment: after every kill a fresh process loads the old or the new
// state whole, and the index shows the slot.
#include <gtest/gtest.h>

#include "support/SaveKill.h"
#include "support/TempDir.h"

namespace orv {
namespace {

TEST(SaveKill, ASlotSurvivesFiftyKills) {
    test::TempDir dir;
    std::mt19937 rnd(19);
    int last = 0;
    for (int k = 0; k < 50; ++k) {
        test::KillRound r = test::killRound(dir.path(), rnd, 30000);
        ASSERT_EQ(r.rc, 0) << "kill " << k << ": " << r.what;
        // Each writer goes on from what the slot held: the seed never goes back.
        EXPECT_GE(r.seed, last) << "kill " << k;
        last = r.seed;
    }
    EXPECT_GT(last, 50);
}

}  // namespace
}  // namespace orv
