// SDL2_mixer sound on the dummy audio driver, which plays in real time: short mp3 clips made by lame
// at test time; completions arrive once at a natural end, never after a stop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "sdl/SdlSound.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
// machine.
void put16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
}
// The low half goes first as well: 22050 is 0x5622 and is written as 22 56 00 00.
void put32(std::ofstream& f, uint32_t v) {
    put16(f, static_cast<uint16_t>(v & 0xFFFF));
    put16(f, static_cast<uint16_t>(v >> 16));
}

// A mono sine tone of the given length as an mp3, through a WAV and lame.
fs::path makeMp3(const fs::path& dir, const std::string& name, double seconds) {
    const uint32_t rate = 22050;
    // A part of a sample is cut off: 0.15 seconds give 3307 samples.
    const auto n = static_cast<uint32_t>(seconds * rate);
    fs::path wav = dir / (name + ".wav"), mp3 = dir / (name + ".mp3");
    {
        // The stream lives in its own block so that the file is flushed and closed before lame
        // reads it.
        std::ofstream f(wav, std::ios::binary);
        f.write("RIFF", 4);
        // The RIFF size counts everything after the first 8 bytes: 36 bytes of headers and 2 for
        // each sample, so 6650 for 3307 samples.
        put32(f, 36 + n * 2);
        f.write("WAVEfmt ", 8);
        // A format block of 16 bytes follows: PCM, one channel, the sample rate, the bytes per
        // second, 2 bytes per sample frame and 16 bits per sample. The rate and byte counts must
        // agree with the data written below.
        put32(f, 16);
        put16(f, 1);
        put16(f, 1);
        put32(f, rate);
        put32(f, rate * 2);
        put16(f, 2);
        put16(f, 16);
        f.write("data", 4);
        put32(f, n * 2);
        // The amplitude of 8000 is about a quarter of the 16-bit range, so nothing clips. Going
        // through int16_t keeps the bit pattern of the negative half of the wave.
        for (uint32_t i = 0; i < n; ++i)
            put16(f, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    }
    std::string cmd = "lame --quiet -b 32 '" + wav.string() + "' '" + mp3.string() + "'";
    // An empty path stands for failure, whether lame is missing or left no file. The tests check
    // for it first, so that this is not mistaken for a fault of the sound code.
    if (std::system(cmd.c_str()) != 0 || !fs::exists(mp3)) return {};
    return mp3;
}

class SdlSoundTest : public ::testing::Test {
protected:
    // Runs before each test, so the driver name that one test changes does not carry over to the
    // next.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Delivers completions until cond holds or the time is up.
    static bool pumpUntil(Sound& s, const std::function<bool()>& cond, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            s.deliver();
            if (cond()) return true;
            std::this_thread::sleep_for(5ms);
        }
        // One more delivery after the deadline catches a completion that came in during the last
        // sleep.
        s.deliver();
        return cond();
    }

    orv::test::TempDir dir;
};

TEST_F(SdlSoundTest, EffectAndMusicCompleteOnceAtTheirNaturalEnd) {
    fs::path mp3 = makeMp3(dir.path(), "tone", 0.15);
    ASSERT_FALSE(mp3.empty()) << "lame is needed (scripts/deps installs it)";
    SdlSound s;
    ASSERT_EQ(s.silentReason(), "");
    // The same checks run for an effect loaded whole and for music opened as a stream.
    for (bool music : {false, true}) {
        SoundClipPtr clip = music ? s.openStream(mp3) : s.load(mp3);
        ASSERT_NE(clip, nullptr) << s.lastError();
        SoundInstancePtr inst = clip->play(0.5);
        ASSERT_NE(inst, nullptr);
        EXPECT_DOUBLE_EQ(inst->volume(), 0.5);
        int done = 0;
        std::thread::id where;
        inst->setCompleteHandler([&](const SoundEvent& e) {
            ++done;
            where = std::this_thread::get_id();
            EXPECT_EQ(e.type, "soundComplete");
        });
        EXPECT_TRUE(pumpUntil(
            s, [&] { return done > 0; }, 3000ms))
            << "music " << music;
        // The condition is never true, which turns the call into a plain wait of 200 ms that still
        // delivers. A second completion would show up here.
        pumpUntil(
            s, [] { return false; }, 200ms);
        EXPECT_EQ(done, 1) << "music " << music;
        // The handler ran on the thread that called deliver, so handlers may touch game state
        // without a lock.
        EXPECT_EQ(where, std::this_thread::get_id());
        inst->stop();  // after the end: nothing
    }
}

TEST_F(SdlSoundTest, AStoppedInstanceNeverCompletes) {
    fs::path mp3 = makeMp3(dir.path(), "tone", 0.3);
    ASSERT_FALSE(mp3.empty());
    SdlSound s;
    ASSERT_EQ(s.silentReason(), "");
    SoundClipPtr fx = s.load(mp3), mus = s.openStream(mp3);
    ASSERT_TRUE(fx && mus);
    int done = 0;
    auto count = [&](const SoundEvent&) { ++done; };
    SoundInstancePtr a = fx->play(1), b = mus->play(1);
    ASSERT_TRUE(a && b);
    a->setCompleteHandler(count);
    b->setCompleteHandler(count);
    // The clips last 300 ms, so both are stopped well before their natural end.
    std::this_thread::sleep_for(30ms);
    a->stop();
    b->stop();
    EXPECT_TRUE(a->isStopped());
    // Twice the length of the clip: a completion that the stop failed to suppress would have
    // arrived by then.
    pumpUntil(
        s, [] { return false; }, 600ms);
    EXPECT_EQ(done, 0);

    // A new music ends the old one, which then does not complete; the new one does.
    SoundInstancePtr c = mus->play(1);
    c->setCompleteHandler(count);
    // Music plays one piece at a time, so this second play stops c, although both come from the
    // same clip.
    SoundInstancePtr d = mus->play(1);
    int dDone = 0;
    d->setCompleteHandler([&](const SoundEvent&) { ++dDone; });
    EXPECT_TRUE(c->isStopped());
    EXPECT_TRUE(pumpUntil(
        s, [&] { return dDone > 0; }, 3000ms));
    EXPECT_EQ(done, 0);
}

TEST_F(SdlSoundTest, MissingOrBrokenFilesGiveNothing) {
    { std::ofstream(dir.path() / "bad.mp3") << std::string(5000, '\x55'); }
    SdlSound s;
    ASSERT_EQ(s.silentReason(), "");
    EXPECT_EQ(s.load((dir.path() / "none.mp3").string()), nullptr);
    // The null clip comes with a text in lastError that tells why.
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_EQ(s.openStream((dir.path() / "none.mp3").string()), nullptr);
    EXPECT_EQ(s.load((dir.path() / "bad.mp3").string()), nullptr);
    // Unlike load, this result is left open, because a stream may be decoded only as it plays.
    SoundClipPtr m = s.openStream((dir.path() / "bad.mp3").string());
    if (m) m->play(1);  // a decoder may accept it; it must then play nothing harmful
    s.deliver();
}

TEST_F(SdlSoundTest, ClipsOfAClosedDevicePlayNothing) {
    fs::path mp3 = makeMp3(dir.path(), "tone", 0.05);
    ASSERT_FALSE(mp3.empty());
    SoundClipPtr old;
    SoundInstancePtr playing;
    {
        // The device lives only in this block, while the clip and the instance, declared outside,
        // outlive it.
        SdlSound a;
        old = a.load(mp3);
        ASSERT_NE(old, nullptr);
        playing = old->play(1);
    }
    SdlSound b;
    // A device is open again, but the clip belongs to the one that was closed, so it yields no
    // instance.
    EXPECT_EQ(old->play(1), nullptr);
    playing->stop();
    b.deliver();
}

TEST_F(SdlSoundTest, WithoutAnAudioDeviceTheGameIsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSound s;
    // The constructor does not fail without a device. It notes the reason, and that text is how a
    // caller tells silence from sound.
    EXPECT_NE(s.silentReason(), "");
    // Silence does not hide a missing file: the load still gives null.
    EXPECT_EQ(s.load("x.mp3"), nullptr);
    // A readable file still loads and plays, without a sound.
    const std::string mp3 = makeMp3(dir.path(), "quiet", 0.05);
    ASSERT_FALSE(mp3.empty());
    for (SoundClipPtr c : {s.load(mp3), s.openStream(mp3)}) {
        ASSERT_NE(c, nullptr);
        SoundInstancePtr i = c->play(1);
        // A silent clip gives a real instance, so callers need no special case for a machine
        // without sound.
        ASSERT_NE(i, nullptr);
        i->stop();
    }
    s.deliver();
}

TEST_F(SdlSoundTest, GameMusicLoopsAndStopsThroughTheRealFrame) {
    ASSERT_FALSE(makeMp3(dir.path(), "A16_030", 0.12).empty());
    ASSERT_FALSE(makeMp3(dir.path(), "A5_05158", 0.05).empty());
    orv::test::FrameDriver fd(std::map<std::string, std::string>{{"dirSound", dir.path().string() + "/"}});
    SdlSound s;
    ASSERT_EQ(s.silentReason(), "");
    // The environment holds a plain pointer to this local object, so it has to be cleared before
    // the test returns.
    env().sound = &s;
    orv::Game::setSound(0, s.load((dir.path() / "A5_05158.mp3").string()));
    orv::Main::setFlgSound(true);
    orv::Main::playSe(0);
    // Effects use channel 1 and music channel 0, so the effect does not disturb the music followed
    // below.
    ASSERT_NE(orv::Game::channels[1], nullptr);

    orv::Main::playBgm(0);
    std::set<SoundInstancePtr> seen;  // held, so no address is reused
    // Runs game frames until the time is up or enough different music instances were seen. Each
    // restart puts a new instance in channel 0, so the size of the set counts the starts.
    auto frames = [&](std::chrono::milliseconds limit, size_t want) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && seen.size() < want) {
            fd.frame();
            if (orv::Game::channels[0]) seen.insert(orv::Game::channels[0]);
            std::this_thread::sleep_for(5ms);
        }
    };
    // Three instances mean two restarts. The clip lasts 0.12 seconds, so 5 seconds leave ample
    // room.
    frames(5000ms, 3);
    EXPECT_GE(seen.size(), 3u) << "the music restarts from its completion";
    orv::Main::stopBgm();
    size_t n = seen.size();
    // With a sleep of 5 ms per frame 1000 instances cannot be reached in 400 ms, so this runs the
    // full time. The set must not grow once the music is stopped.
    frames(400ms, 1000);
    EXPECT_EQ(seen.size(), n);
    fd.frame();
    env().sound = nullptr;
    // The game keeps its clips and channels in static storage. They are emptied here while s still
    // exists, so nothing of this device is left for the next test.
    orv::Game::sounds.clear();
    orv::Game::channels.clear();
}

TEST_F(SdlSoundTest, ALostDeviceGoesSilentAndLaterSoundsStillLoad) {
    const std::string mp3 = makeMp3(dir.path(), "lost", 0.3);
    ASSERT_FALSE(mp3.empty());
    SdlSound s;
    ASSERT_EQ(s.silentReason(), "");
    SoundClipPtr clip = s.load(mp3);
    ASSERT_NE(clip, nullptr);
    SoundInstancePtr playing = clip->play(1);
    ASSERT_NE(playing, nullptr);
    // The output device is unplugged; a microphone going away changes nothing.
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    // SDL uses one event type for both directions; iscapture is 1 for a recording device and 0 for
    // an output.
    e.adevice.iscapture = 1;
    SDL_PushEvent(&e);
    // The removal is noticed inside deliver, so the state changes only on the thread that calls
    // it.
    s.deliver();
    EXPECT_EQ(s.silentReason(), "");
    e.adevice.iscapture = 0;
    SDL_PushEvent(&e);
    s.deliver();
    EXPECT_NE(s.silentReason(), "");
    // What played is quiet and ends nothing; new sounds load and play silently.
    playing->stop();
    // A clip loaded before the loss gives no instance any more, while one loaded afterwards gives
    // a silent one. A caller therefore has to expect null from clips it already holds.
    EXPECT_EQ(clip->play(1), nullptr);
    SoundClipPtr again = s.load(mp3);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->play(1), nullptr);
    s.deliver();
}

}  // namespace
}  // namespace plat
