#pragma once
#include <exception>
#include <functional>
#include <vector>

namespace plat {

// The root of the display: owns the per-frame event. Listeners run in the order they were added; an
// exception ends only the listener that raised it, for that frame.
class Stage {
public:
    using Listener = std::function<void()>;

    int addFrameListener(Listener f);
    void removeFrameListener(int id);
    void dispatchFrame();
    // Where exceptions of a listener go (the trace); by default they are dropped.
    void setErrorSink(std::function<void(std::exception_ptr)> sink) { errorSink_ = std::move(sink); }
    size_t listenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        int id;
        Listener f;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    std::function<void(std::exception_ptr)> errorSink_;
};

}  // namespace plat
