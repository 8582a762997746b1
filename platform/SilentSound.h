#pragma once
// Sound with no device: clips load from readable files, play without a sound and never end by
// themselves.
#include <string>
#include <utility>

#include "Sound.h"

namespace plat {

class SilentSound : public Sound {
public:
    SoundClipPtr load(const std::string& path) override;
    SoundClipPtr openStream(const std::string& path) override;
    void deliver() override {}
    std::string silentReason() const override { return reason_; }
    void setSilentReason(std::string why) { reason_ = std::move(why); }

private:
    std::string reason_ = "headless";
};

}  // namespace plat
