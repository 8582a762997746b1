#pragma once
// A sound platform for tests: records every load, stream, start and stop, and ends an instance
// naturally on request; the end is delivered, like the real one, by deliver().
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Sound.h"

namespace orv::test {

class FakeSound : public plat::Sound {
public:
    struct Instance : plat::SoundInstance {
        std::string path;
        double vol = 0;
        bool stopped = false;
        bool ended = false;
        Handler handler;
        void stop() override { stopped = true; }
        bool isStopped() const override { return stopped; }
        double volume() const override { return vol; }
        void setCompleteHandler(Handler h) override { handler = std::move(h); }
        std::string describe() const override { return "[object SoundChannel]"; }
    };

    // Files that load; every other path gives nothing.
    std::set<std::string> files;
    // Each start, in order.
    std::vector<std::shared_ptr<Instance>> started;
    std::vector<std::string> streamed;
    // With this set, clips give no instance (no free channel).
    bool noInstance = false;

    plat::SoundClipPtr load(const std::string& path) override;
    plat::SoundClipPtr openStream(const std::string& path) override;
    void deliver() override;
    std::string silentReason() const override { return ""; }

    // The instance plays to its end; its handler runs at the next deliver().
    void finish(const std::shared_ptr<Instance>& inst) { pending_.push_back(inst); }
    std::shared_ptr<Instance> last() const { return started.empty() ? nullptr : started.back(); }

private:
    std::vector<std::shared_ptr<Instance>> pending_;
};

}  // namespace orv::test
