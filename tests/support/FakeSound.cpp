/*
 * Hands out clips that make no noise: playing one adds an instance to `started` and a line to
 * `asks`, so a test reads back what the game did. An instance passed to finish() keeps sounding
 * until deliver() ends it and runs its handler. Clips and instances point back to their platform,
 * and only the instances are detached when it goes, so a clip must not be played after that.
 */
#include "support/FakeSound.h"

#include <cmath>

namespace orv::test {
namespace {

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}

class Clip : public plat::SoundClip {
public:
    Clip(FakeSound* owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    plat::SoundInstancePtr play(double volume) override {
        if (owner_->noInstance) return nullptr;
        auto inst = std::make_shared<FakeSound::Instance>();
        inst->owner = owner_;
        inst->path = path_;
        inst->vol = volume;
        owner_->started.push_back(inst);
        owner_->asks.push_back("start " + nameOf(path_) + " " + std::to_string(std::lround(volume * 100)));
        return inst;
    }
    std::string describe() const override { return "[object Sound]"; }

private:
    FakeSound* owner_;
    std::string path_;
};

}  // namespace

void FakeSound::Instance::stop() {
    // An instance that has already ended or been stopped adds no line, and neither does one whose
    // platform is gone.
    if (!stopped && !ended && owner) owner->asks.push_back("stop " + nameOf(path));
    stopped = true;
}

FakeSound::~FakeSound() {
    for (auto& inst : started) inst->owner = nullptr;
}

int FakeSound::starts(std::string_view name) const {
    int n = 0;
    for (const auto& inst : started)
        if (nameOf(inst->path) == name) ++n;
    return n;
}

std::vector<std::string> FakeSound::asksFrom(size_t from) const {
    return from < asks.size() ? std::vector<std::string>(asks.begin() + static_cast<long>(from), asks.end())
                              : std::vector<std::string>{};
}

bool FakeSound::exists(const std::string& path) const {
    if (files.count(path)) return true;
    // The slash test keeps the match to whole folder names: "sound/x.mp3" (11 characters) matches
    // "/root/sound/x.mp3" (17) because character 5 is a slash, but not "/root/mysound/x.mp3".
    for (const std::string& f : files)
        if (path.size() > f.size() && path.compare(path.size() - f.size(), f.size(), f) == 0 &&
            path[path.size() - f.size() - 1] == '/')
            return true;
    return false;
}

plat::SoundClipPtr FakeSound::load(const std::string& path) {
    return exists(path) ? std::make_shared<Clip>(this, path) : nullptr;
}

plat::SoundClipPtr FakeSound::openStream(const std::string& path) {
    streamed.push_back(path);
    return exists(path) ? std::make_shared<Clip>(this, path) : nullptr;
}

void FakeSound::deliver() {
    // The queue is emptied before any handler runs, so a finish() called from a handler waits for
    // the next deliver() and leaves this loop's list alone.
    auto ended = std::move(pending_);
    pending_.clear();
    for (auto& inst : ended) {
        if (inst->stopped || inst->ended) continue;
        // Set before the handler runs, so a stop() from inside it records nothing after the "end"
        // line.
        inst->ended = true;
        asks.push_back("end " + nameOf(inst->path));
        if (inst->handler) inst->handler(plat::SoundEvent{});
    }
}

}  // namespace orv::test
