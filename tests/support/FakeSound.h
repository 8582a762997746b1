#pragma once
// A sound platform for tests: records every load, stream, start and stop, and ends an instance
// naturally on request; the end is delivered, like the real one, by deliver().
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Sound.h"

namespace orv::test {

class FakeSound : public plat::Sound {
public:
    struct Instance : plat::SoundInstance {
        FakeSound* owner = nullptr;
        std::string path;
        double vol = 0;
        bool stopped = false;
        bool ended = false;
        Handler handler;
        void stop() override;
        bool isStopped() const override { return stopped; }
        double volume() const override { return vol; }
        void setCompleteHandler(Handler h) override { handler = std::move(h); }
        std::string describe() const override { return "[object SoundChannel]"; }
    };

    // Files that load, as addresses under the asset root ("sound/x.mp3" also matches
    // "/root/sound/x.mp3"); every other path gives nothing.
    std::set<std::string> files;
    // Each start, in order.
    std::vector<std::shared_ptr<Instance>> started;
    std::vector<std::string> streamed;
    // With this set, clips give no instance (no free channel).
    bool noInstance = false;
    // What the game asked for and what happened, in order: "start NAME VOLUME" (volume in
    // percent), "stop NAME" (the first stop of a sounding instance only), "end NAME" (played to its
    // end and delivered). NAME is the file name without folder and extension.
    std::vector<std::string> asks;

    // How often the sound of that name was started.
    int starts(std::string_view name) const;
    // The asks recorded from position `from` on.
    std::vector<std::string> asksFrom(size_t from) const;

    FakeSound() = default;
    FakeSound(const FakeSound&) = delete;
    FakeSound& operator=(const FakeSound&) = delete;
    // The game may keep instances after the test's platform is gone: they stop recording.
    ~FakeSound() override;

    plat::SoundClipPtr load(const std::string& path) override;
    plat::SoundClipPtr openStream(const std::string& path) override;
    void deliver() override;
    std::string silentReason() const override { return ""; }

    // The instance plays to its end; its handler runs at the next deliver().
    void finish(const std::shared_ptr<Instance>& inst) { pending_.push_back(inst); }
    std::shared_ptr<Instance> last() const { return started.empty() ? nullptr : started.back(); }

private:
    bool exists(const std::string& path) const;
    std::vector<std::shared_ptr<Instance>> pending_;
};

}  // namespace orv::test
