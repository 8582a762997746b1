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

// A save stopped before each of its file changes in turn: the slot holds the save before or the
// new one, and its index row always comes from the same save as its blob.
TEST(SaveKill, AStopBeforeAnyChangeOfASaveKeepsTheRowWithItsBlob) {
    test::TempDir dir;
    test::PointRound first = test::killAtChange(dir.path(), 1 << 30);
    ASSERT_TRUE(first.past) << first.what;
    ASSERT_EQ(first.rc, 0) << first.what;
    int last = first.seed, points = 0;
    for (int at = 0;; ++at) {
        test::PointRound r = test::killAtChange(dir.path(), at);
        ASSERT_EQ(r.rc, 0) << "stopped before change " << at << ": " << r.what;
        // Either the save before or this one.
        EXPECT_TRUE(r.seed == last || r.seed == last + 1) << at << ": " << r.seed << " after " << last;
        last = r.seed;
        if (r.past) break;
        ++points;
    }
    // A save is a journal, its syncs, the database pages and the journal's end: many points.
    EXPECT_GE(points, 4);
}

}  // namespace
}  // namespace orv
