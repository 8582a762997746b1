// Sound channels: music streamed on channel 0, preloaded effects on channel 1.
#include <exception>
#include <optional>
#include <string>

#include "AssetRoot.h"
#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"

namespace orv {
namespace {

plat::Sound* platformSound() {
    return plat::env().sound;
}

// The music file as the platform opens it: under the asset root like every other file (the working
// folder is not the asset root); an address that would leave it opens nothing. Without a root (unit
// tests) the address is used as it is.
std::optional<std::string> musicPath(const std::string& address) {
    const plat::AssetRoot* a = plat::env().assets;
    if (!a) return address;
    auto p = a->resolve(address);
    if (!p) return std::nullopt;
    return p->string();
}

template <class A>
double volumeOf(const A& table, int setting) {
    return at(table, setting, "volume setting");
}

void traceError(const char* where) {
    try {
        throw;
    } catch (const GameError& e) {
        Main::log(std::string(where) + " " + e.what() + "\n" + e.backtrace());
    } catch (const std::exception& e) {
        Main::log(std::string(where) + " " + e.what());
    } catch (...) {
        Main::log(std::string(where) + " unknown error");
    }
}

// The completion arrives between frames, outside every trap: an error ends only the handler.
Game::SoundHandler guarded(Game::SoundHandler h) {
    return [h = std::move(h)](const plat::SoundEvent& ev) {
        try {
            h(ev);
        } catch (...) {
            traceError("<Game#soundComplete>");
        }
    };
}

}  // namespace

void Game::makeSound(int suu, int suuChannel) {
    sounds.assign(static_cast<size_t>(suu > 0 ? suu : 0), nullptr);
    channels.assign(static_cast<size_t>(suuChannel > 0 ? suuChannel : 0), nullptr);
    // New slots are empty until the loader fills them again.
    loadedSound = false;
    toldSilent = false;
}

void Game::recovSound() {
    // Before the registry made the lists they are empty, so early calls play nothing and fail nothing.
    // A silent platform is named once in the trace, at the first sound the game asks for.
    if (toldSilent) return;
    plat::Sound* ps = platformSound();
    std::string why = ps ? ps->silentReason() : "no sound service";
    if (why.empty()) return;
    toldSilent = true;
    Main::log("<Game#recovSound> sound is off: " + why);
}

void Game::setSound(int ix, plat::SoundClipPtr sound) {
    at(sounds, ix, "sound slot") = std::move(sound);
}

void Game::stopSound(int channel) {
    recovSound();
    try {
        if (channel < 0 || static_cast<size_t>(channel) >= channels.size()) return;
        if (const plat::SoundInstancePtr& inst = channels[static_cast<size_t>(channel)]) inst->stop();
    } catch (...) {
        traceError("<Game#stopSound>");
    }
}

void Game::playSound(int channel, int ix, SoundHandler handler, int volSe) {
    recovSound();
    try {
        if (ix < 0 || static_cast<size_t>(ix) >= sounds.size() || !sounds[static_cast<size_t>(ix)]) return;
        plat::SoundInstancePtr& entry = at(channels, channel, "sound channel");
        double vol = volumeOf(VOL_SES, volSe);
        entry = sounds[static_cast<size_t>(ix)]->play(vol);
        if (!entry) {
            if (handler) Main::log("<Game#playSound> no free sound instance");
            return;
        }
        if (handler) entry->setCompleteHandler(guarded(std::move(handler)));
    } catch (...) {
        traceError("<Game#playSound>");
    }
}

void Game::startSound(int channel, const std::string& fnm, SoundHandler handler, int volBgm) {
    recovSound();
    try {
        std::string dir = getParam("dirSound", "");
        std::string file = dir + fnm + ".mp3";
        Main::addLog("dirSound:" + dir);
        Main::addLog("fnm:" + fnm);
        Main::addLog("req:[object URLRequest " + file + "]");
        plat::Sound* ps = platformSound();
        std::optional<std::string> path = musicPath(file);
        plat::SoundClipPtr clip = ps && path ? ps->openStream(*path) : nullptr;
        Main::addLog("sound:" + (clip ? clip->describe() : std::string("null")));
        plat::SoundInstancePtr& entry = at(channels, channel, "sound channel");
        double vol = volumeOf(VOL_BGMS, volBgm);
        stopSound(channel);
        entry = clip ? clip->play(vol) : nullptr;
        Main::addLog("channel:" + (entry ? entry->describe() : std::string("null")));
        if (handler && entry) entry->setCompleteHandler(guarded(std::move(handler)));
    } catch (...) {
        traceError("<Game#startSound>");
    }
}

}  // namespace orv
