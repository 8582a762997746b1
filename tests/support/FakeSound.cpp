#include "support/FakeSound.h"

namespace orv::test {
namespace {

class Clip : public plat::SoundClip {
public:
    Clip(FakeSound* owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    plat::SoundInstancePtr play(double volume) override {
        if (owner_->noInstance) return nullptr;
        auto inst = std::make_shared<FakeSound::Instance>();
        inst->path = path_;
        inst->vol = volume;
        owner_->started.push_back(inst);
        return inst;
    }
    std::string describe() const override { return "[object Sound]"; }

private:
    FakeSound* owner_;
    std::string path_;
};

}  // namespace

plat::SoundClipPtr FakeSound::load(const std::string& path) {
    return files.count(path) ? std::make_shared<Clip>(this, path) : nullptr;
}

plat::SoundClipPtr FakeSound::openStream(const std::string& path) {
    streamed.push_back(path);
    return files.count(path) ? std::make_shared<Clip>(this, path) : nullptr;
}

void FakeSound::deliver() {
    auto ended = std::move(pending_);
    pending_.clear();
    for (auto& inst : ended) {
        if (inst->stopped || inst->ended) continue;
        inst->ended = true;
        if (inst->handler) inst->handler(plat::SoundEvent{});
    }
}

}  // namespace orv::test
