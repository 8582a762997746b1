// The seven logical keys through real frames: snapshots, the shared repeat tick, the hold-back and
// the key entry points with and without a host.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "Task.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// Asks one query in every frame, after the snapshot, the way menus and cursors do.
struct Probe : Task {
    ORV_CLASS(Probe)
    std::function<void(int)> act;
    std::function<bool()> query;
    std::string seen;
    // The length of seen is the number of the current frame, since one mark is added per update.
    // act runs first, so a change it makes already shows in the same frame's answer.
    void update() override {
        if (act) act(static_cast<int>(seen.size()));
        seen += query() ? 'x' : '.';
    }
};

struct KeyCase {
    const char* name;
    std::map<int, std::string> held;  // logical key -> 'x' for every frame it is held, from frame 0
    std::function<bool()> query;
    std::string expect;
    std::function<void(int)> act = {};  // runs in the given frame just before the query
    bool paused = false;
};

// One counter serves the repeat of all keys: it ticks when the first key goes down at frame 0,
// stays quiet for five frames, then ticks in every frame from 6 on. A key that joins at frame 10
// finds the counter running and repeats at once. A fresh press for isAnyKeyNoRepeat needs a frame
// with nothing held before it, which is why overlapping keys give a single mark.
const std::vector<KeyCase>& keyCases() {
    static const std::vector<KeyCase> cases{
        {"DownHeldRepeatsAtFrames0And6On", {{3, "xxxxxxxxxxx"}}, Game::isPressedRepeatDown, "x.....xxxxx"},
        {"TasksSeeTheSnapshotUnderThePause",
         {{3, "xxxxxxxx"}},
         Game::isPressedRepeatDown,
         "x.....xx",
         {},
         true},
        {"SecondKeyFollowsTheRunningSchedule",
         {{3, "xxxxxxxxxxxxxxx"}, {2, "..........xxxxx"}},
         Game::isPressedRepeatRight,
         "..........xxxxx"},
        {"HoldBackLastsUntilAFreshPress",
         {{3, "xxxxxxxxxx....xxxxxxxx"}},
         Game::isPressedRepeatDown,
         "x.....x.......x.....xx",
         [](int f) {
             // The hold-back silences a key that is still down. Down is released at frames 10 to
             // 13, pressed anew at 14, and the full schedule starts over with the next tick at 20.
             if (f == 7) Game::startKeyRepeat(true);
         }},
        {"ReleasingTheHoldBackTicksAtOnce",
         {{3, "xxxxxxxxx"}},
         Game::isPressedRepeatDown,
         "x.x...xxx",
         [](int f) {
             // Lifting the hold-back gives a tick at frame 2 but does not restart the count: the
             // steady repeat still begins at frame 6.
             if (f == 2) Game::startKeyRepeat(false);
         }},
        {"EnterHeldThreeFramesIsFreshOnce", {{0, "xxx.x"}}, Game::isPressedNoRepeatEnter, "x...x"},
        {"Soft1FreshPress", {{5, "xx.x"}}, Game::isPressedNoRepeatSoft1, "x..x"},
        {"Soft2FreshPress", {{6, ".xxx"}}, Game::isPressedNoRepeatSoft2, ".x.."},
        {"AnyKeyFollowsEveryKey", {{1, "xx...."}, {4, ".xx..x"}}, Game::isAnyKey, "xxx..x"},
        {"AFreshPressNeedsAllKeysReleased", {{3, "xxxx.x"}, {1, "..xxx."}}, Game::isAnyKeyNoRepeat, "x....."},
        {"AnyRepeatNeedsAKeyHeld", {{1, "xxxxxxx..x"}}, Game::isPressedAnyRepeat, "x.....x..x"},
        {"UpRepeat", {{1, "xxxxxxx"}}, Game::isPressedRepeatUp, "x.....x"},
        {"LeftRepeat", {{4, "xxxxxxx"}}, Game::isPressedRepeatLeft, "x.....x"},
    };
    return cases;
}

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeySchedule : public testing::TestWithParam<KeyCase> {};

// The keys are set before frame() runs, so the snapshot taken in it already holds them when the
// probe asks. The expected string sets the number of frames.
TEST_P(KeySchedule, QueryPerFrame) {
    const KeyCase& c = GetParam();
    test::FrameDriver fd;
    Probe probe;
    probe.act = c.act;
    probe.query = c.query;
    probe.start();
    Bamen::setPause(c.paused);
    for (size_t f = 0; f < c.expect.size(); ++f) {
        // A row shorter than the expected string means that the key is released for the remaining
        // frames.
        for (auto& [k, row] : c.held) fd.key(k, f < row.size() && row[f] == 'x');
        fd.frame();
    }
    EXPECT_EQ(probe.seen, c.expect);
    // The pause is static and would otherwise stop the scenes of the next case.
    Bamen::setPause(false);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeySchedule, testing::ValuesIn(keyCases()),
                         [](const testing::TestParamInfo<KeyCase>& i) { return i.param.name; });

using Query = bool (*)();
// Ordered by logical key number, so the index into this table, the number given to the driver and
// the position in heldKeys() are the same.
const Query held[7] = {Game::isPressedEnter, Game::isPressedUp,    Game::isPressedRight, Game::isPressedDown,
                       Game::isPressedLeft,  Game::isPressedSoft1, Game::isPressedSoft2};

std::string heldKeys() {
    std::string s;
    for (Query q : held) s += q() ? 'x' : '.';
    return s;
}

TEST(Keys, EachPadKeyAnswersOnlyItsOwnQuery) {
    test::FrameDriver fd;
    // The frame after the release must show no key at all, which also keeps one round from leaking
    // into the next.
    for (int k = 0; k < 7; ++k) {
        fd.key(k, true);
        fd.frame();
        std::string expect(7, '.');
        expect[k] = 'x';
        EXPECT_EQ(heldKeys(), expect) << "key " << k;
        fd.key(k, false);
        fd.frame();
        EXPECT_EQ(heldKeys(), ".......");
    }
}

TEST(Keys, HardwareKeysChangeNothingWhileTheHostFeedsTheKeys) {
    test::FrameDriver fd;
    // 40 and 13 are codes for Down and Enter when no host is attached. With a host they must be
    // ignored, or a key could be counted from two sources.
    fd.game().onKeyDown(40);
    fd.game().onKeyDown(13);
    fd.frame(2);
    EXPECT_EQ(heldKeys(), ".......");
    EXPECT_FALSE(Game::isAnyKey());
}

TEST(Keys, KeyboardCodesMapToLogicalKeysWithoutAHost) {
    test::FrameDriver fd;
    Game::setHostApi(nullptr);
    // Pairs of a key code and its logical key. Several codes may share one key, so each is pressed
    // and released alone.
    const std::vector<std::pair<int, int>> codes{{32, 0}, {88, 0}, {13, 0}, {38, 1}, {87, 1},
                                                 {39, 2}, {68, 2}, {40, 3}, {83, 3}, {37, 4},
                                                 {65, 4}, {90, 5}, {67, 6}};
    for (auto [code, k] : codes) {
        fd.game().onKeyDown(code);
        fd.frame();
        std::string expect(7, '.');
        expect[k] = 'x';
        EXPECT_EQ(heldKeys(), expect) << "code " << code;
        fd.game().onKeyUp(code);
        fd.frame();
        EXPECT_EQ(heldKeys(), ".......") << "code " << code;
    }
    // 49 and 66 lie inside the code table without a key; -1, 256 and the extremes lie outside it
    // and must be turned away before they are used as an index.
    for (int code : {-1, 0, 49, 66, 255, 256, 1000, INT_MIN, INT_MAX}) {
        fd.game().onKeyDown(code);
        fd.game().onKeyUp(code);
    }
    fd.frame();
    EXPECT_EQ(heldKeys(), ".......");
    // -1 marks a code without a key. Zero could not serve, since it is Enter's number.
    EXPECT_EQ(Game::ariKey[0], -1);
    EXPECT_EQ(Game::ariKey[255], -1);
}

TEST(Keys, PadTapShorterThanAFrameIsHeldInExactlyOneSnapshot) {
    test::FrameDriver fd;
    Game::setHostApi(nullptr);
    Game& g = fd.game();
    struct Tap {
        std::function<void(bool)> press;
        int key;
    };
    // A direction index i is logical key i + 1 and a soft index i is key 5 + i. This is why bad
    // indexes are tried below: unchecked, direction -1 would land on Enter and direction 4 on the
    // first soft key.
    const std::vector<Tap> taps{{[&](bool d) { g.joyEnterDown(d); }, 0},
                                {[&](bool d) { g.joyDirDown(0, d); }, 1},
                                {[&](bool d) { g.joyDirDown(3, d); }, 4},
                                {[&](bool d) { g.joySoftDown(0, d); }, 5},
                                {[&](bool d) { g.joySoftDown(1, d); }, 6}};
    for (const Tap& t : taps) {
        t.press(true);
        // No frame lies between press and release, so the release has to wait until one snapshot
        // has held the key.
        t.press(false);
        std::string seen;
        for (int f = 0; f < 3; ++f) {
            fd.frame();
            seen += held[t.key]() ? 'x' : '.';
        }
        EXPECT_EQ(seen, "x..") << "key " << t.key;
    }
    // Indexes that name no button do nothing.
    g.joyDirDown(-1, true);
    g.joyDirDown(4, true);
    g.joySoftDown(2, true);
    g.joySoftDown(-1, true);
    fd.frame();
    EXPECT_EQ(heldKeys(), ".......");
}

// The waiting release of the first tap must be dropped by the second press. If it were kept, the
// button would be let go after one snapshot while the finger is still on it.
TEST(Keys, PadPressAfterAnUnseenReleaseStaysHeld) {
    test::FrameDriver fd;
    Game::setHostApi(nullptr);
    Game& g = fd.game();
    g.joyDirDown(2, true);
    g.joyDirDown(2, false);
    g.joyDirDown(2, true);  // pressed again before the snapshot: the button is down
    fd.frame(3);
    EXPECT_TRUE(Game::isPressedDown());
    // A pad release after a seen press also takes effect one snapshot late, unlike a key code's
    // release, which shows in the next one.
    g.joyDirDown(2, false);
    fd.frame();
    EXPECT_TRUE(Game::isPressedDown());  // seen once more, then gone
    fd.frame();
    EXPECT_FALSE(Game::isPressedDown());
}

TEST(Keys, FreshEnterClosesTheInputBox) {
    test::FrameDriver fd;
    fd.key(0, true);
    fd.frame();
    // The flag is set by hand because just the closing rule is under test. The Enter that opened
    // the box must not close it as well, so a release and a new press are required.
    Game::isInput = true;  // opened while Enter is still held
    fd.frame(2);
    EXPECT_TRUE(Game::isInput);
    fd.key(0, false);
    fd.frame();
    EXPECT_TRUE(Game::isInput);
    fd.key(0, true);
    fd.frame();
    EXPECT_FALSE(Game::isInput);
    EXPECT_TRUE(Game::isPressedNoRepeatEnter());  // the press still counts for the frame

    Game::setHostApi(nullptr);
    Game::isInput = true;
    // Without a host the pad's Enter closes the box in the call itself, before any frame runs.
    fd.game().joyEnterDown(true);
    EXPECT_FALSE(Game::isInput);
    Game::isInput = false;
}

}  // namespace
}  // namespace orv
