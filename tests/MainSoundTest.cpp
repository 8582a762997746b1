// Sound channels and the music and effect control, through the real frame with a recording platform.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "support/FakeSound.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

using test::FakeSound;

// Each test plays sounds through Main and Game while FakeSound records every instance it starts.
// SetUp builds the driver, points the platform at the recorder, registers every named file and
// loads the effects into their slots. Music has no loaded slot: it is opened from its file
// whenever it starts. Effects sound on channel 1 and music on channel 0, and a finished sound
// reaches its handler only when the next frame runs, so the tests call finish and then frame.
class MainSound : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"dirSound", "snd/"}});
        plat::env().sound = &snd;
        for (std::string_view v : Main::SOUND_FILE)
            if (!v.empty()) snd.files.insert("snd/" + std::string(v) + ".mp3");
        // The loader's work: effects below BGM_NO into their slots.
        for (int i = 0; i < Main::BGM_NO; ++i)
            if (!Main::SOUND_FILE[i].empty())
                Game::setSound(i, snd.load("snd/" + std::string(Main::SOUND_FILE[i]) + ".mp3"));
        // Sound counts as on only when this and the flag on the next line are both true.
        Game::loadedSound = true;
        Main::setFlgSound(true);
    }
    // The driver goes first, while the recorder that the platform still points at is alive.
    void TearDown() override { fd.reset(); }

    // Declared before fd, so it is also destroyed after it.
    FakeSound snd;
    std::unique_ptr<test::FrameDriver> fd;
};

TEST_F(MainSound, RegistryMakesOneSlotPerSoundListEntryOnTwoChannels) {
    EXPECT_EQ(Game::sounds.size(), 39u);
    EXPECT_EQ(Game::channels.size(), 2u);
    EXPECT_EQ(Main::SOUND_FILE[Main::BGM_NO], "A16_030");
    EXPECT_TRUE(Main::isSoundOn());
    Main::setFlgSound(false);
    EXPECT_FALSE(Main::isSoundOn());
    Main::setFlgSound(true);
    Game::loadedSound = false;
    EXPECT_FALSE(Main::isSoundOn());
}

// At each checked step music is 0.1 quieter than an effect: step 2 gives 0.6 and 0.5.
TEST_F(MainSound, VolumeTablesByStep) {
    struct Case {
        int step;
        double se, bgm;
    } cases[] = {{0, 0.2, 0.1}, {2, 0.6, 0.5}, {4, 1.0, 0.9}};
    for (const Case& c : cases) {
        Game::playSound(1, 0, nullptr, c.step);
        EXPECT_DOUBLE_EQ(snd.last()->vol, c.se);
        Game::startSound(0, "A16_030", nullptr, c.step);
        EXPECT_DOUBLE_EQ(snd.last()->vol, c.bgm);
    }
    // A step outside the table plays nothing and raises nothing.
    size_t n = snd.started.size();
    Game::playSound(1, 0, nullptr, 5);
    Game::startSound(0, "A16_030", nullptr, -1);
    EXPECT_EQ(snd.started.size(), n);
}

// All effects share one channel, so starting effect 8 must stop effect 0. The channel then holds
// the new instance.
TEST_F(MainSound, EffectsPlayOneAtATime) {
    Main::volSe = 4;
    Main::playSe(0);
    auto first = snd.last();
    Main::playSe(8);
    auto second = snd.last();
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->stopped);
    EXPECT_FALSE(second->stopped);
    EXPECT_EQ(second->path, "snd/A5_01028.mp3");
    EXPECT_DOUBLE_EQ(second->vol, 1.0);
    EXPECT_EQ(Game::channels[1], second);

    // Sound off: nothing plays, nothing is stopped.
    size_t n = snd.started.size();
    // With sound off, playSe returns before it touches the channel, so the effect already sounding
    // runs on. The empty and unloaded slots further down do stop it.
    Main::setFlgSound(false);
    Main::playSe(0);
    EXPECT_EQ(snd.started.size(), n);
    EXPECT_FALSE(second->stopped);
    Main::setFlgSound(true);

    // Empty, unloaded and out-of-range slots play nothing but still cut the effect that sounds; the
    // channel keeps its entry.
    Main::playSe(2);
    EXPECT_TRUE(second->stopped);
    Main::playSe(Main::BGM_NO);
    Main::playSe(-1);
    Main::playSe(1000);
    // n dates from before sound was switched off, so this covers every silent call since then.
    EXPECT_EQ(snd.started.size(), n);
    EXPECT_EQ(Game::channels[1], second);
}

TEST_F(MainSound, MusicLoopsByRestartingFromItsCompletion) {
    Main::volBgm = 2;
    Main::playBgm(1);
    ASSERT_EQ(snd.started.size(), 1u);
    auto first = snd.last();
    EXPECT_EQ(first->path, "snd/B16_005.mp3");
    EXPECT_DOUBLE_EQ(first->vol, 0.5);
    EXPECT_EQ(Main::nowBgm, 1);
    // A search from the end that may only match at position 0 is a prefix test; whatever the log
    // holds after this text is not compared.
    EXPECT_EQ(
        Main::getLogs().rfind(
            "channel:[object SoundChannel],sound:[object Sound],req:[object URLRequest snd/B16_005.mp3],"
            "fnm:B16_005,dirSound:snd/,",
            0),
        0u);

    // The same music again changes nothing.
    Main::playBgm(1);
    EXPECT_EQ(snd.started.size(), 1u);

    snd.finish(first);
    EXPECT_EQ(snd.started.size(), 1u);  // delivered between frames, not at once
    fd->frame();
    ASSERT_EQ(snd.started.size(), 2u);
    EXPECT_EQ(snd.last()->path, "snd/B16_005.mp3");
    EXPECT_EQ(snd.streamed.size(), 2u);  // the file is opened again for each loop
    EXPECT_EQ(Main::nowBgm, 1);

    // Another music stops the old one first; a stopped one never completes.
    auto second = snd.last();
    // Three starts in all are expected: the first play, its loop and music 3. A completion let
    // through from the stopped instance would add a fourth.
    Main::playBgm(3);
    EXPECT_TRUE(second->stopped);
    snd.finish(second);
    fd->frame();
    ASSERT_EQ(snd.started.size(), 3u);
    EXPECT_EQ(snd.last()->path, "snd/A16_116.mp3");
}

// Pausing stops the instance but keeps nowBgm, which is what restartBgm reads to know what to
// play. Stopping sets nowBgm to -1, and after that restart, pause and a second stop find nothing
// to act on.
TEST_F(MainSound, PauseKeepsTheMusicRestartPlaysItAgainStopForgetsIt) {
    Main::playBgm(0);
    auto a = snd.last();
    Main::pauseBgm();
    EXPECT_TRUE(a->stopped);
    EXPECT_EQ(Main::nowBgm, 0);
    Main::restartBgm();
    ASSERT_EQ(snd.started.size(), 2u);
    EXPECT_EQ(snd.last()->path, a->path);

    // While the hold is set, restartBgm starts nothing, so the count stays at 2.
    Main::setNgPlayBgm(true);
    Main::pauseBgm();
    Main::restartBgm();
    EXPECT_EQ(snd.started.size(), 2u);
    Main::setNgPlayBgm(false);

    Main::stopBgm();
    EXPECT_EQ(Main::nowBgm, -1);
    Main::restartBgm();
    Main::pauseBgm();
    Main::stopBgm();
    EXPECT_EQ(snd.started.size(), 2u);
}

TEST_F(MainSound, HeldBackMusicStaysCurrentButSilentUntilRestarted) {
    using V = std::vector<std::string>;
    Main::setNgPlayBgm(true);
    EXPECT_TRUE(Main::isNgPlayBgm());
    Main::playBgm(3);
    EXPECT_EQ(Main::getBgm(), 3);
    Main::restartBgm();
    // Releasing the hold starts nothing by itself.
    Main::setNgPlayBgm(false);
    fd->frame();
    EXPECT_TRUE(snd.asks.empty());
    Main::restartBgm();
    EXPECT_EQ(snd.asks, V{"start A16_116 50"});

    // A music that ends while held back becomes current again without a sound.
    Main::setNgPlayBgm(true);
    snd.finish(snd.last());
    fd->frame();
    // asks is one running list: entry 0 is the start above and entry 1 this end. No start follows
    // it, because the loop's restart is held back too.
    EXPECT_EQ(snd.asksFrom(1), V{"end A16_116"});
    EXPECT_EQ(Main::getBgm(), 3);
    Main::setNgPlayBgm(false);
    Main::playBgm(3);  // still current: no restart
    EXPECT_EQ(snd.starts("A16_116"), 1);
    // restartBgm ignores that music 3 is already current, unlike playBgm, so it is the call that
    // brings the sound back as entry 2.
    Main::restartBgm();
    EXPECT_EQ(snd.asksFrom(2), V{"start A16_116 50"});
}

// A request made with sound off still stops the music that plays, and it leaves -1 rather than the
// requested number. So switching sound on again has no music to resume.
TEST_F(MainSound, SoundOffLeavesNoMusicCurrent) {
    Main::playBgm(2);
    auto a = snd.last();
    Main::setFlgSound(false);
    Main::playBgm(4);
    EXPECT_TRUE(a->stopped);
    EXPECT_EQ(Main::nowBgm, -1);
    EXPECT_EQ(snd.started.size(), 1u);
    Main::setFlgSound(true);
    // -1 is accepted as no music, while -2 and 7 throw. The valid numbers are 0 to 6.
    Main::playBgm(-1);
    EXPECT_EQ(Main::nowBgm, -1);
    EXPECT_EQ(snd.started.size(), 1u);
    // Music numbers outside the list are refused before anything changes.
    Main::playBgm(4);
    EXPECT_THROW(Main::playBgm(7), GameError);
    EXPECT_THROW(Main::playBgm(-2), GameError);
    EXPECT_EQ(Main::nowBgm, 4);
    // The check on the number comes before the stop, so music 4 goes on playing through both
    // refusals.
    EXPECT_FALSE(snd.last()->stopped);
}

// A failed start leaves null in the channel's entry, whether the file is missing or the platform
// has no free instance. Code that reads channels must allow for null.
TEST_F(MainSound, MissingMusicFileIsSilentWithABreadcrumb) {
    snd.files.erase("snd/A16_011.mp3");
    Main::playBgm(4);
    EXPECT_TRUE(snd.started.empty());
    EXPECT_EQ(Game::channels[0], nullptr);
    EXPECT_EQ(Main::getLogs().rfind("channel:null,sound:null,", 0), 0u);
    // The entry without a name (music 6) is silent too.
    Main::playBgm(6);
    EXPECT_TRUE(snd.started.empty());

    // No free instance: the entry empties and no handler is attached.
    snd.noInstance = true;
    Game::playSound(
        1, 0, [](const plat::SoundEvent&) {}, 2);
    EXPECT_EQ(Game::channels[1], nullptr);
}

// The handler runs inside the frame, and what it throws must neither leave frame() nor show up in
// escaped(). The second frame shows that the loop still runs.
TEST_F(MainSound, AnErrorInACompletionHandlerEndsOnlyThatHandler) {
    Game::startSound(
        0, "A16_030", [](const plat::SoundEvent&) { throw std::runtime_error("boom"); }, 2);
    snd.finish(snd.last());
    EXPECT_NO_THROW(fd->frame());
    EXPECT_TRUE(fd->escaped().empty());
    fd->frame();
}

// The lists are static and may be filled by an earlier test, so they are emptied by hand. No call
// may index into them or make them grow.
TEST(GameSound, CallsBeforeTheListsExistPlayNothingAndRaiseNothing) {
    Game::sounds.clear();
    Game::channels.clear();
    EXPECT_NO_THROW(Game::stopSound(0));
    EXPECT_NO_THROW(Game::playSound(1, 3, nullptr, 2));
    EXPECT_NO_THROW(Game::startSound(0, "x", nullptr, 2));
    EXPECT_NO_THROW(Main::playSe(0));
    EXPECT_NO_THROW(Main::stopBgm());
    EXPECT_TRUE(Game::sounds.empty());
}

TEST(GameSound, StoppingTwiceOrANeverUsedChannelDoesNothing) {
    // Outlives the driver in the inner block, since the platform keeps a plain pointer to it.
    test::FakeSound snd;
    {
        test::FrameDriver fd;
        plat::env().sound = &snd;
        Game::stopSound(0);
        Game::stopSound(1);
        // Channel 9 lies beyond the two that exist, and is ignored like the unused ones.
        Game::stopSound(9);
        snd.files.insert("m.mp3");
        Game::startSound(0, "m", nullptr, 0);
        auto inst = snd.last();
        Game::stopSound(0);
        Game::stopSound(0);
        EXPECT_TRUE(inst->stopped);
        // stopSound leaves the instance in its entry, so the second stop reaches the same, already
        // stopped instance.
        EXPECT_EQ(Game::channels[0], inst);  // the entry stays
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// No recorder is installed here, so the platform has no sound. Several requests are made and the
// matching lines counted, which catches a repeated message as well as a missing one.
TEST(GameSound, ASilentPlatformIsNamedOnceInTheTrace) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    Main::setFlgSound(true);
    Main::playSe(0);
    Main::playBgm(0);
    Main::stopBgm();
    Main::playBgm(1);
    int told = 0;
    for (const std::string& t : fd.host().traces)
        if (t == "<Game#recovSound> sound is off: headless") ++told;
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace orv
