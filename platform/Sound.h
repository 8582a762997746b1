#pragma once
// Sound as the game sees it: clips (effects decoded into memory, or music streamed from a file), the
// instances that play them, and the completion event, which is always delivered on the frame thread.
#include <functional>
#include <memory>
#include <string>

namespace plat {

// What a completion handler receives.
struct SoundEvent {
    std::string type = "soundComplete";
};

// One start of a clip. Stopping it is final; its completion handler runs only when it plays to its
// natural end, never after a stop.
class SoundInstance {
public:
    using Handler = std::function<void(const SoundEvent&)>;
    virtual ~SoundInstance() = default;
    virtual void stop() = 0;
    virtual bool isStopped() const = 0;
    virtual double volume() const = 0;
    // Replaces the handler; an empty one removes it.
    virtual void setCompleteHandler(Handler h) = 0;
    // For the breadcrumb trail.
    virtual std::string describe() const = 0;
};
using SoundInstancePtr = std::shared_ptr<SoundInstance>;

class SoundClip {
public:
    virtual ~SoundClip() = default;
    // Starts the clip once from its beginning at volume 0-1; null when no instance is free.
    virtual SoundInstancePtr play(double volume) = 0;
    virtual std::string describe() const = 0;
};
using SoundClipPtr = std::shared_ptr<SoundClip>;

class Sound {
public:
    virtual ~Sound() = default;
    // An effect read whole into memory; null when the file is missing or cannot be decoded.
    virtual SoundClipPtr load(const std::string& path) = 0;
    // A music clip that is read from its file as it plays; null when the file cannot be opened.
    virtual SoundClipPtr openStream(const std::string& path) = 0;
    // Runs the completion handlers of the instances that ended since the last call. The platform
    // loop calls it on the frame thread, between frames.
    virtual void deliver() = 0;
    // Empty when sound works; otherwise why the game is silent (no audio device, ...).
    virtual std::string silentReason() const = 0;
};

}  // namespace plat
