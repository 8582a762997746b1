/*
 * Stands in for real audio by handing out clips that hold only a path and instances that hold only
 * a volume and a stopped flag. Both ways of getting a clip go through one file check, so a bad
 * path gives null here too.
 */
#include "SilentSound.h"

#include <filesystem>

namespace plat {
namespace {

class SilentInstance : public SoundInstance {
public:
    explicit SilentInstance(double vol) : vol_(vol) {}
    void stop() override { stopped_ = true; }
    bool isStopped() const override { return stopped_; }
    double volume() const override { return vol_; }
    // Dropped, since an instance here has no natural end that could raise the event.
    void setCompleteHandler(Handler) override {}
    std::string describe() const override { return "[object SoundChannel]"; }

private:
    double vol_;
    bool stopped_ = false;
};

class SilentClip : public SoundClip {
public:
    explicit SilentClip(std::string path) : path_(std::move(path)) {}
    SoundInstancePtr play(double volume) override { return std::make_shared<SilentInstance>(volume); }
    std::string describe() const override { return "[object Sound " + path_ + "]"; }

private:
    std::string path_;
};

SoundClipPtr clipIfReadable(const std::string& path) {
    std::error_code ec;
    // With the error code a failed lookup answers false instead of throwing, so a missing path or
    // a folder gives null.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return std::make_shared<SilentClip>(path);
}

}  // namespace

SoundClipPtr SilentSound::load(const std::string& path) {
    return clipIfReadable(path);
}

SoundClipPtr SilentSound::openStream(const std::string& path) {
    return clipIfReadable(path);
}

}  // namespace plat
