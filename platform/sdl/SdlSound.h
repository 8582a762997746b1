#pragma once
// Sound through SDL2_mixer: effects decoded into memory and played on mixer channels, music streamed
// from its file. The mixer reports the end of a sound on its audio thread, and also when a sound is
// halted; those reports are queued and turned into completion events by deliver() on the frame thread,
// for instances that played to their end and were not stopped before delivery.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SilentSound.h"
#include "Sound.h"

union SDL_Event;

namespace plat {

class SdlSound : public Sound {
public:
    static constexpr int MIXER_CHANNELS = 16;

    // Opens the audio device; without one the object is silent (silentReason() says why): sounds
    // load from readable files and play without a sound, as they do once the device is lost.
    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    SoundClipPtr load(const std::string& path) override;
    SoundClipPtr openStream(const std::string& path) override;
    void deliver() override;
    std::string silentReason() const override { return reason_; }
    // Why the last load or stream gave nothing.
    const std::string& lastError() const { return error_; }

    class Instance;

private:
    friend class SdlChunkClip;
    friend class SdlMusicClip;
    friend class Instance;
    static void onChannelFinished(int channel);
    static void onMusicFinished();

    static int onEvent(void* self, SDL_Event* e);
    // The device went away: what plays goes quiet, and from now on clips are silent.
    void lose(const std::string& why);

    bool open_ = false;
    std::atomic<bool> lost_{false};
    SilentSound silent_;
    bool subsystem_ = false;
    std::string reason_;
    std::string error_;
    // Instances started on each mixer channel (the last entry is for music), oldest first; the mixer
    // reports exactly one end for each start, in order.
    std::vector<std::deque<std::shared_ptr<Instance>>> started_;
    std::mutex mu_;
    std::vector<int> ended_;  // guarded by mu_; channel numbers, MIXER_CHANNELS for music
};

}  // namespace plat
