// The step sequencer with a small listener: waits held while the owner moves, loops and stops, an
// array replaced from inside the listener, stop and re-enable, bad arrays; the task that owns one.
#include "Puppet.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Main.h"
#include "support/FrameDriver.h"
#include "task/TaskPuppet.h"

namespace orv {
namespace {

// Commands: 5, 6 and 7 only mark; 8 n: busy for n frames; 9: swaps in `next`; 10: stops the sequencer.
struct Lis : PuppetListener {
    int frame = 0;
    int busy = 0;
    bool held = false;
    int dels = 0;
    std::optional<int> answer;  // what puppet returns instead of the next index
    std::vector<int> next;
    std::vector<std::pair<int, int>> ran;  // (frame, command)

    bool isMoving() override { return held || busy > 0; }
    int puppet(Puppet& pup, const std::vector<int>& srt, int ix) override {
        const int v = srt[static_cast<size_t>(ix)];
        ran.emplace_back(frame, v);
        if (answer) return *answer;
        switch (v) {
            case 8:
                busy = srt[static_cast<size_t>(ix) + 1];
                return ix + 2;
            case 9:
                pup.setAry(next);
                return 1000;  // ignored: the new array starts at 0
            case 10:
                pup.stop();
                return ix + 1;
            default:
                return ix + 1;
        }
    }
    void delPuppet() override { ++dels; }
};

struct PuppetTest : ::testing::Test {
    Lis lis;
    Puppet pup;
    void play(std::vector<int> ary) {
        pup.setAry(std::move(ary));
        pup.start(&lis);
    }
    // One frame: the owner's step goes on, then the sequencer's frame of work.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++lis.frame;
            if (lis.busy > 0) --lis.busy;
            pup.doNext();
        }
    }
    std::vector<int> framesOf(int cmd) const {
        std::vector<int> out;
        for (auto [f, c] : lis.ran)
            if (c == cmd) out.push_back(f);
        return out;
    }
};

TEST_F(PuppetTest, WaitsLoopsAndStops) {
    play({Puppet::CMND_WAIT, 3, 5, Puppet::CMND_LOOP});
    frame(10);
    EXPECT_EQ(framesOf(5), (std::vector<int>{4, 7, 10}));
    EXPECT_TRUE(pup.isEnabled());

    // A wait of 0 or less does not end the run; CMND_DEL stops and tells the listener.
    lis = Lis{};
    play({5, Puppet::CMND_WAIT, 0, 6, Puppet::CMND_WAIT, -4, 7, Puppet::CMND_DEL, 5});
    frame();
    EXPECT_EQ(lis.ran, (std::vector<std::pair<int, int>>{{1, 5}, {1, 6}, {1, 7}}));
    EXPECT_FALSE(pup.isEnabled());
    EXPECT_EQ(lis.dels, 1);
}

TEST_F(PuppetTest, NothingRunsOrCountsWhileTheOwnerMoves) {
    // A step started by a command ends the frame's run; the next entry runs once the step is over.
    play({8, 2, 5, 6});
    frame(4);
    EXPECT_EQ(framesOf(5), (std::vector<int>{3}));
    EXPECT_EQ(framesOf(6), (std::vector<int>{3}));

    // A wait of 3 held for three frames by a busy owner ends three frames late.
    lis = Lis{};
    play({Puppet::CMND_WAIT, 3, 5});
    frame();
    lis.held = true;
    frame(3);
    lis.held = false;
    frame(2);
    EXPECT_TRUE(framesOf(5).empty());
    frame();
    EXPECT_EQ(framesOf(5), (std::vector<int>{7}));
}

TEST_F(PuppetTest, AnArrayReplacedInsideTheListenerRunsFromItsStartInTheSameFrame) {
    lis.next = {6, Puppet::CMND_WAIT, 1, 7};
    play({9, 5, 5});
    frame();
    EXPECT_EQ(lis.ran, (std::vector<std::pair<int, int>>{{1, 9}, {1, 6}}));
    frame();
    EXPECT_EQ(framesOf(7), (std::vector<int>{2}));
    EXPECT_TRUE(framesOf(5).empty());
    EXPECT_EQ(*pup.getAry(), lis.next);
}

TEST_F(PuppetTest, StopThenEnableContinuesWhereItWasAndStartBeginsAgain) {
    play({5, Puppet::CMND_WAIT, 1, 6, 10, 7});
    frame();
    pup.stop();
    EXPECT_EQ(lis.dels, 1);
    frame(3);
    EXPECT_TRUE(framesOf(6).empty());
    pup.setEnabled(true);
    frame();
    // The listener stopping the sequencer ends the run at once.
    EXPECT_EQ(framesOf(6), (std::vector<int>{5}));
    EXPECT_EQ(framesOf(10), (std::vector<int>{5}));
    EXPECT_TRUE(framesOf(7).empty());
    pup.setEnabled(true);
    frame();
    EXPECT_EQ(framesOf(7), (std::vector<int>{6}));
    pup.start(&lis);
    frame();
    EXPECT_EQ(framesOf(5), (std::vector<int>{1, 7}));
}

TEST_F(PuppetTest, AnArrayRunOffItsEndStopsAtTheNextFrameOfWork) {
    play({5, Puppet::CMND_WAIT, 2});
    frame();
    EXPECT_TRUE(pup.isEnabled());
    frame();
    EXPECT_TRUE(pup.isEnabled());
    frame();
    EXPECT_FALSE(pup.isEnabled());
    EXPECT_EQ(lis.dels, 1);
}

TEST(PuppetBadInput, EndlessLoopsMissingOperandsBadIndexesAndNoListener) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    auto traced = [&](const std::string& part) {
        for (const auto& t : fd.host().traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    };
    Lis lis;
    Puppet pup;

    // A loop that never waits ends the frame after 1000 entries and goes on next frame.
    pup.setAry({Puppet::CMND_WAIT, 0, Puppet::CMND_LOOP});
    pup.start(&lis);
    pup.doNext();
    EXPECT_TRUE(traced("1000 entries without a wait"));
    EXPECT_TRUE(pup.isEnabled());

    // A wait missing its frames stops after the command before it.
    pup.setAry({5, Puppet::CMND_WAIT});
    pup.start(&lis);
    pup.doNext();
    EXPECT_EQ(lis.ran.size(), 1u);
    EXPECT_FALSE(pup.isEnabled());
    EXPECT_TRUE(traced("wait without its frames"));

    // A listener answering an index outside the array stops it.
    for (int bad : {-1, 3}) {
        lis.answer = bad;
        pup.setAry({5, 6});
        pup.start(&lis);
        pup.doNext();
        EXPECT_FALSE(pup.isEnabled()) << bad;
    }
    EXPECT_TRUE(traced("outside 0-2"));
    // The end itself is a valid answer: the array has run off its end.
    lis.answer = 2;
    pup.start(&lis);
    pup.doNext();
    EXPECT_TRUE(pup.isEnabled());

    // Enabled without ever being started: the player script is asked back and nothing runs.
    Puppet unbound;
    unbound.setAry({5});
    unbound.doNext();
    EXPECT_FALSE(traced("<Main#recovPuppet>"));
    unbound.setEnabled(true);
    unbound.doNext();
    EXPECT_TRUE(traced("<Main#recovPuppet>"));
    EXPECT_FALSE(unbound.isEnabled());
}

TEST(TaskPuppetTest, EndsOneFrameAfterItsSequencerAndStopsBoth) {
    test::FrameDriver fd;
    Lis lis;
    TaskPuppet task;
    task.startTask(&lis, {5});
    fd.frame();
    EXPECT_EQ(lis.ran.size(), 1u);
    EXPECT_TRUE(task.isAlive());
    fd.frame();
    EXPECT_FALSE(task.getPup().isEnabled());
    EXPECT_TRUE(task.isAlive());
    fd.frame();
    EXPECT_FALSE(task.isAlive());

    task.startTask(&lis, {Puppet::CMND_WAIT, 5, Puppet::CMND_LOOP});
    fd.frame();
    const int dels = lis.dels;
    task.stop();
    EXPECT_FALSE(task.isAlive());
    EXPECT_FALSE(task.getPup().isEnabled());
    EXPECT_EQ(lis.dels, dels + 1);
}

}  // namespace
}  // namespace orv
