#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Container.h"

namespace plat {

// Small touch point ids, handed out lowest first, so that points in use never share a pad slot.
class TouchIds {
public:
    explicit TouchIds(int capacity) : used_(capacity > 0 ? capacity : 0, false) {}
    // -1 when every id is in use.
    int acquire();
    void release(int id);
    bool inUse(int id) const { return id >= 0 && id < capacity() && used_[id]; }
    int capacity() const { return static_cast<int>(used_.size()); }

private:
    std::vector<bool> used_;
};

// The root of the display: owns the per-frame event, the keyboard focus and the touch points.
// Frame listeners run in the order they were added; one added during a frame first runs in the
// next frame; an exception ends only the listener that raised it, for that frame.
class Stage : public Container {
public:
    using Listener = std::function<void()>;
    static constexpr int MAX_TOUCH_POINTS = 10;

    explicit Stage(int w = 480, int h = 720) : Container("stage"), stageW_(w), stageH_(h) {}
    ~Stage() override;

    int addFrameListener(Listener f);
    void removeFrameListener(int id);
    void dispatchFrame();
    // Where exceptions of a listener go (the trace); by default they are dropped.
    void setErrorSink(std::function<void(std::exception_ptr)> sink) { errorSink_ = std::move(sink); }
    size_t listenerCount() const { return listeners_.size(); }

    // ---- Size -------------------------------------------------------------------------------
    int stageWidth() const { return stageW_; }
    int stageHeight() const { return stageH_; }
    void setSize(int w, int h) {
        stageW_ = w;
        stageH_ = h;
    }
    // The window was resized by the player: the stage takes the new size and the resize listeners
    // run (the layout follows). The same size changes nothing.
    void resized(int w, int h);
    int addResizeListener(Listener f);
    void removeResizeListener(int id);

    // ---- Keyboard ---------------------------------------------------------------------------
    Container* focus() const { return focus_; }
    void setFocus(Container* c) { focus_ = c; }
    // Key listeners from the focus up to the stage, then the focus's default action unless
    // prevented.
    void dispatchKey(KeyEvent& e);
    // Typed text and an input method's composition go to the focus when it edits text.
    void dispatchText(const std::string& utf8);
    void dispatchEditing(const std::string& utf8);

    // ---- Touch points -----------------------------------------------------------------------
    // Touch events are delivered only once the app has switched to touch-point input.
    void setTouchPoints(bool on) { touchPoints_ = on; }
    bool touchPoints() const { return touchPoints_; }
    TouchIds& touchIds() { return ids_; }
    // A point goes down, moves (over and out as it crosses containers) and is lifted. The end
    // goes to the container under the point and also to the one it began on, so a finger that slid
    // off a button still releases it.
    void touchBegin(int id, double sx, double sy);
    void touchMove(int id, double sx, double sy);
    void touchEnd(int id, double sx, double sy);

    // ---- Orientation, scaling and density -----------------------------------------------------
    enum class Orientation { DEFAULT, ROTATED_RIGHT, ROTATED_LEFT, UPSIDE_DOWN };
    enum class ScaleMode { SHOW_ALL, NO_BORDER, NO_SCALE };
    // How the device would scale and align the stage; the platforms always show stage pixels
    // as they are, so these are only recorded.
    ScaleMode scaleMode = ScaleMode::SHOW_ALL;
    std::string align;
    // Screen density in dots per inch.
    double screenDpi = 160;
    Orientation orientation() const { return orientation_; }
    const std::vector<Orientation>& supportedOrientations() const { return supported_; }
    void setSupportedOrientations(std::vector<Orientation> o) { supported_ = std::move(o); }
    // Asks the device to turn. Without a turner of its own the stage turns itself: it becomes
    // portrait (upright orientations) or landscape (lying ones), tells the resize hook, and raises
    // the change event at the start of the next frame. Asking for the orientation it already has
    // changes nothing.
    void setOrientation(Orientation o);
    // Replaces the turning (a test's device that turns late, never, or without resizing).
    void setTurner(std::function<void(Orientation)> t) { turner_ = std::move(t); }
    // The window follows the stage's new size.
    void setResizeHook(std::function<void(int, int)> h) { resizeHook_ = std::move(h); }
    // The device has turned: the orientation is o and the change listeners run now.
    void orientationChanged(Orientation o);
    int addOrientationListener(Listener f);
    void removeOrientationListener(int id);

protected:
    void subtreeLeaving(Container* c) override;

private:
    void bubble(TouchEvent::Type type, int id, Container* target, double sx, double sy);
    struct Entry;
    void runListeners(const std::vector<Entry>& list);
    int addEntry(std::vector<Entry>& list, Listener f);
    static void dropEntry(std::vector<Entry>& list, int id);
    Container* targetAt(double sx, double sy);

    struct Entry {
        int id;
        Listener f;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    std::function<void(std::exception_ptr)> errorSink_;
    int stageW_, stageH_;
    Container* focus_ = nullptr;
    bool touchPoints_ = false;
    TouchIds ids_{MAX_TOUCH_POINTS};
    struct Point {
        Container* begin;
        Container* over;
    };
    std::map<int, Point> points_;
    Orientation orientation_ = Orientation::DEFAULT;
    std::vector<Orientation> supported_{Orientation::DEFAULT, Orientation::ROTATED_RIGHT,
                                        Orientation::ROTATED_LEFT};
    std::function<void(Orientation)> turner_;
    std::function<void(int, int)> resizeHook_;
    bool turnPending_ = false;
    Orientation turnedTo_ = Orientation::DEFAULT;
    std::vector<Entry> orientationListeners_;
    std::vector<Entry> resizeListeners_;
};

// Maps the platform's raw finger ids (large numbers) to small touch point ids of the stage.
class FingerMap {
public:
    explicit FingerMap(TouchIds& ids) : ids_(ids) {}
    // A new id for a finger going down; -1 when all are taken. A finger already down keeps its id.
    int down(int64_t raw);
    // The id of a finger that is down, else -1.
    int find(int64_t raw) const;
    // Frees the finger's id and returns it (-1 when it was not down).
    int up(int64_t raw);
    // Lifts every finger that is down, off the stage, so what it held is let go (the window lost
    // the focus and will not hear their releases).
    void liftAll(Stage& stage);

private:
    TouchIds& ids_;
    std::map<int64_t, int> map_;
};

}  // namespace plat
