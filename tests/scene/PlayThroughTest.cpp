// The sample game played through on keys alone, from the first frame of the real program to its
// ending and back to the title, in segments per area: each continues, in a process of its own, from
// the save the one before wrote. Normal in the suite (a fixture chain in CMakeLists.txt), Easy and
// Hard by hand (ctest -C Playthrough -L playthrough); under the sanitizers only the first segment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/PlayStory.h"
#include "support/Sanitized.h"

namespace orv {
namespace {

using test::SANITIZED;

int difficulty() {
    const char* d = std::getenv("ORV_PLAY_DIFFICULTY");
    return d && *d >= '0' && *d <= '3' ? *d - '0' : 1;
}

void playSegment(const std::string& name) {
    const auto root = test::playFolder(difficulty(), "");
    test::PlayThrough p(test::segmentFolder(root, name), {false, difficulty()});
    EXPECT_EQ(test::playSegment(p, name), "");
    ASSERT_FALSE(p.milestones.empty());
    // Every milestone shows a painted screen: the field's tiles and people, or the end screen's menu.
    for (const test::Milestone& m : p.milestones)
        EXPECT_GE(m.colours, m.name == "the_end" ? 3 : 16) << m.name;
    const test::Milestone& last = p.milestones.back();
    EXPECT_EQ(last.name, name == "Shrine" ? "title" : "saved");
    EXPECT_GT(last.won, 0);
    std::cout << "[segment] " << name << " on difficulty " << difficulty() << ": " << last.frame
              << " frames, " << last.won << " battles won, " << last.lost << " lost\n";
}

TEST(PlayThrough, DISABLED_Hollow) {
    playSegment("Hollow");
}

TEST(PlayThrough, DISABLED_Tower) {
    if (SANITIZED) GTEST_SKIP() << "the first segment only under the sanitizers";
    playSegment("Tower");
}

TEST(PlayThrough, DISABLED_Mine) {
    if (SANITIZED) GTEST_SKIP() << "the first segment only under the sanitizers";
    playSegment("Mine");
}

TEST(PlayThrough, DISABLED_Shrine) {
    if (SANITIZED) GTEST_SKIP() << "the first segment only under the sanitizers";
    playSegment("Shrine");
}

}  // namespace
}  // namespace orv
