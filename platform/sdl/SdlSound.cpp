#include "SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>

namespace plat {
namespace {

// The mixer's callbacks carry no user data; only one SdlSound is open at a time.
std::atomic<SdlSound*> active{nullptr};
// Counts openings, so an instance that outlives its SdlSound never touches a newer one.
int openings = 0;

int mixVolume(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

class SdlSound::Instance : public SoundInstance {
public:
    Instance(SdlSound* owner, int channel, double vol, std::shared_ptr<void> keep)
        : owner_(owner), opening_(openings), channel_(channel), vol_(vol), keep_(std::move(keep)) {}

    void stop() override {
        if (stopped_ || ended_) return;
        stopped_ = true;
        if (active.load() != owner_ || opening_ != openings) return;
        auto& q = owner_->started_[static_cast<size_t>(channel_)];
        // Halt only while this is the newest start there: an older one has ended and its channel may
        // already play another sound.
        if (q.empty() || q.back().get() != this) return;
        if (channel_ == MIXER_CHANNELS) {
            if (Mix_PlayingMusic()) Mix_HaltMusic();
        } else if (Mix_Playing(channel_)) {
            Mix_HaltChannel(channel_);
        }
    }
    bool isStopped() const override { return stopped_; }
    double volume() const override { return vol_; }
    void setCompleteHandler(Handler h) override { handler_ = std::move(h); }
    std::string describe() const override { return "[object SoundChannel]"; }

    // The mixer reported the end; a stopped instance gets no event.
    void ended() {
        keep_.reset();
        if (stopped_ || ended_) return;
        ended_ = true;
        if (Handler h = handler_) h(SoundEvent{});
    }
    void release() { keep_.reset(); }

private:
    SdlSound* owner_;
    int opening_;
    int channel_;
    double vol_;
    bool stopped_ = false;
    bool ended_ = false;
    Handler handler_;
    std::shared_ptr<void> keep_;  // the decoded chunk or the open music, alive while it plays
};

class SdlChunkClip : public SoundClip {
public:
    SdlChunkClip(SdlSound* owner, Mix_Chunk* c)
        : owner_(owner), opening_(openings), chunk_(c, [](Mix_Chunk* p) { Mix_FreeChunk(p); }) {}

    SoundInstancePtr play(double volume) override {
        if (active.load() != owner_ || opening_ != openings) return nullptr;
        int ch = Mix_GroupAvailable(-1);
        if (ch < 0) return nullptr;
        Mix_Volume(ch, mixVolume(volume));
        if (Mix_PlayChannel(ch, chunk_.get(), 0) < 0) return nullptr;
        auto inst = std::make_shared<SdlSound::Instance>(owner_, ch, volume, chunk_);
        owner_->started_[static_cast<size_t>(ch)].push_back(inst);
        return inst;
    }
    std::string describe() const override { return "[object Sound]"; }

private:
    SdlSound* owner_;
    int opening_;
    std::shared_ptr<Mix_Chunk> chunk_;
};

class SdlMusicClip : public SoundClip {
public:
    SdlMusicClip(SdlSound* owner, Mix_Music* m)
        : owner_(owner), opening_(openings), music_(m, [](Mix_Music* p) { Mix_FreeMusic(p); }) {}

    SoundInstancePtr play(double volume) override {
        if (active.load() != owner_ || opening_ != openings) return nullptr;
        // The mixer plays one music at a time: a new one ends the old.
        auto& q = owner_->started_[SdlSound::MIXER_CHANNELS];
        if (!q.empty()) q.back()->stop();
        Mix_VolumeMusic(mixVolume(volume));
        if (Mix_PlayMusic(music_.get(), 0) < 0) return nullptr;  // 0: once, no repeat
        auto inst = std::make_shared<SdlSound::Instance>(owner_, SdlSound::MIXER_CHANNELS, volume, music_);
        q.push_back(inst);
        return inst;
    }
    std::string describe() const override { return "[object Sound]"; }

private:
    SdlSound* owner_;
    int opening_;
    std::shared_ptr<Mix_Music> music_;
};

SdlSound::SdlSound() : started_(MIXER_CHANNELS + 1) {
    if (active.load()) {
        reason_ = "another sound device is open";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason_ = std::string("no audio: ") + SDL_GetError();
        return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason_ = std::string("no audio device: ") + Mix_GetError();
        return;
    }
    open_ = true;
    ++openings;
    Mix_AllocateChannels(MIXER_CHANNELS);
    active.store(this);
    Mix_ChannelFinished(&SdlSound::onChannelFinished);
    Mix_HookMusicFinished(&SdlSound::onMusicFinished);
    SDL_AddEventWatch(&SdlSound::onEvent, this);
}

int SdlSound::onEvent(void* self, SDL_Event* e) {
    // Output devices only; a microphone coming and going is none of ours.
    // It may come on the audio thread: the frame thread closes the mixer at its next delivery.
    if (e->type == SDL_AUDIODEVICEREMOVED && !e->adevice.iscapture)
        static_cast<SdlSound*>(self)->lost_ = true;
    return 0;
}

void SdlSound::lose(const std::string& why) {
    if (!open_) return;
    reason_ = why;
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    {
        std::lock_guard<std::mutex> lock(mu_);
        ended_.clear();
    }
    for (auto& q : started_) {
        for (auto& inst : q) inst->release();
        q.clear();
    }
    active.store(nullptr);
    Mix_CloseAudio();
    open_ = false;
}

SdlSound::~SdlSound() {
    if (subsystem_) SDL_DelEventWatch(&SdlSound::onEvent, this);
    if (open_) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Sounds still referenced by the game are freed with their clips; they no longer play.
        for (auto& q : started_) {
            for (auto& inst : q) inst->release();
            q.clear();
        }
        active.store(nullptr);
        Mix_CloseAudio();
    }
    // Mix_Quit is left out: clips the game still holds free their decoders later.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::onChannelFinished(int channel) {
    SdlSound* s = active.load();
    if (!s || channel < 0 || channel >= MIXER_CHANNELS) return;
    std::lock_guard<std::mutex> lock(s->mu_);
    s->ended_.push_back(channel);
}

void SdlSound::onMusicFinished() {
    SdlSound* s = active.load();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mu_);
    s->ended_.push_back(MIXER_CHANNELS);
}

SoundClipPtr SdlSound::load(const std::string& path) {
    if (!open_) return silent_.load(path);
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        error_ = Mix_GetError();
        return nullptr;
    }
    return std::make_shared<SdlChunkClip>(this, c);
}

SoundClipPtr SdlSound::openStream(const std::string& path) {
    if (!open_) return silent_.openStream(path);
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        error_ = Mix_GetError();
        return nullptr;
    }
    return std::make_shared<SdlMusicClip>(this, m);
}

void SdlSound::deliver() {
    if (lost_) lose("audio device lost");
    if (!open_) return;
    std::vector<int> ended;
    {
        std::lock_guard<std::mutex> lock(mu_);
        ended.swap(ended_);
    }
    for (int ch : ended) {
        auto& q = started_[static_cast<size_t>(ch)];
        if (q.empty()) continue;
        std::shared_ptr<Instance> inst = std::move(q.front());
        q.pop_front();
        inst->ended();
    }
}

}  // namespace plat
