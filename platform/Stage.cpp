/*
 * Turns platform input into events on the container tree and runs the frame, resize and
 * orientation listeners. Key and touch events climb from the focus or the touched container
 * through its parents. The focus and the touch points are raw pointers into the tree, so
 * subtreeLeaving must clear them when a branch goes. An exception from a listener goes to the
 * error sink and the rest still run. FingerMap gives raw fingers the small ids that the touch
 * calls expect.
 */
#include "Stage.h"

#include <algorithm>
#include <utility>

namespace plat {

int TouchIds::acquire() {
    for (int i = 0; i < capacity(); ++i) {
        if (!used_[i]) {
            used_[i] = true;
            return i;
        }
    }
    return -1;
}

void TouchIds::release(int id) {
    if (id >= 0 && id < capacity()) used_[id] = false;
}

Stage::~Stage() {
    focus_ = nullptr;
    points_.clear();
}

// One rising counter serves the three listener lists, so each list stays sorted by id, which
// dispatchFrame relies on.
int Stage::addEntry(std::vector<Entry>& list, Listener f) {
    int id = nextId_++;
    list.push_back(Entry{id, std::move(f)});
    return id;
}

void Stage::dropEntry(std::vector<Entry>& list, int id) {
    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
}

int Stage::addFrameListener(Listener f) {
    return addEntry(listeners_, std::move(f));
}

void Stage::removeFrameListener(int id) {
    dropEntry(listeners_, id);
}

void Stage::dispatchFrame() {
    // A turn of the stage itself is reported as the frame begins, as a device reports it between
    // frames.
    if (turnPending_) {
        // Cleared before the listeners run, so a turn that one of them asks for stays pending for
        // the next frame.
        turnPending_ = false;
        orientationChanged(turnedTo_);
    }
    // Listeners may add or remove listeners; walk by id so neither skips nor repeats one. Ones
    // added during this frame wait for the next.
    int lastId = 0;
    // With nextId_ at 6, a listener added during this frame gets id 6, fails the test below 6 and
    // waits.
    const int endId = nextId_;
    for (;;) {
        // Searches afresh each round, because a listener may have changed the vector and made
        // iterators invalid.
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [&](const Entry& e) { return e.id > lastId && e.id < endId; });
        if (it == listeners_.end()) break;
        lastId = it->id;
        // A copy, because a listener that removes itself would otherwise destroy the function
        // while it runs.
        Listener f = it->f;
        try {
            f();
        } catch (...) {
            if (errorSink_) {
                try {
                    errorSink_(std::current_exception());
                } catch (...) {
                }
            }
        }
    }
}

void Stage::dispatchKey(KeyEvent& e) {
    Container* start = focus_ ? focus_ : this;
    for (Container* c = start; c; c = c->parent()) c->fireKey(e);
    // Reads the focus again: a key listener may have moved or cleared it.
    if (!e.prevented && focus_) focus_->keyDefault(e);
}

void Stage::dispatchText(const std::string& utf8) {
    if (focus_ && focus_->isTextInput()) focus_->textInput(utf8);
}

void Stage::dispatchEditing(const std::string& utf8) {
    if (focus_ && focus_->isTextInput()) focus_->textEditing(utf8);
}

Container* Stage::targetAt(double sx, double sy) {
    Container* t = hitTest(sx, sy);
    return t ? t : this;
}

void Stage::bubble(TouchEvent::Type type, int id, Container* target, double sx, double sy) {
    TouchEvent e;
    e.type = type;
    e.id = id;
    e.target = target;
    e.stageX = sx;
    e.stageY = sy;
    for (Container* c = target; c; c = c->parent()) c->fireTouch(e);
}

void Stage::touchBegin(int id, double sx, double sy) {
    if (!touchPoints_ || id < 0) return;
    Container* t = targetAt(sx, sy);
    points_[id] = Point{t, t};
    bubble(TouchEvent::BEGIN, id, t, sx, sy);
}

void Stage::touchMove(int id, double sx, double sy) {
    auto it = points_.find(id);
    if (!touchPoints_ || it == points_.end()) return;
    Container* t = targetAt(sx, sy);
    Container* old = it->second.over;
    // The old container is null if its branch left the tree; then OVER comes without an OUT.
    if (t != old) {
        it->second.over = t;
        if (old) bubble(TouchEvent::OUT, id, old, sx, sy);
        bubble(TouchEvent::OVER, id, t, sx, sy);
    }
    bubble(TouchEvent::MOVE, id, t, sx, sy);
}

void Stage::touchEnd(int id, double sx, double sy) {
    auto it = points_.find(id);
    if (it == points_.end()) return;
    Point p = it->second;
    // Forgotten even when touch input has been switched off, so no stale point remains.
    points_.erase(it);
    if (!touchPoints_) return;
    Container* t = targetAt(sx, sy);
    bubble(TouchEvent::END, id, t, sx, sy);
    // A shared ancestor hears END twice here, once for each target.
    if (p.begin && p.begin != t) bubble(TouchEvent::END, id, p.begin, sx, sy);
}

void Stage::subtreeLeaving(Container* c) {
    if (focus_ && c->contains(focus_)) focus_ = nullptr;
    for (auto& [id, p] : points_) {
        // Only the pointers are cleared; the point stays, so the finger can still move and lift.
        if (p.begin && c->contains(p.begin)) p.begin = nullptr;
        if (p.over && c->contains(p.over)) p.over = nullptr;
    }
}

void Stage::setOrientation(Orientation o) {
    if (turner_) {
        // State stays as it is until orientationChanged reports the turn.
        turner_(o);
        return;
    }
    if (o == orientation_) return;
    bool lying = o == Orientation::ROTATED_RIGHT || o == Orientation::ROTATED_LEFT;
    // From 480x720, ROTATED_RIGHT swaps to 720x480; ROTATED_LEFT after that is lying too and keeps
    // the size.
    if ((stageW_ > stageH_) != lying) {
        std::swap(stageW_, stageH_);
        if (resizeHook_) resizeHook_(stageW_, stageH_);
    }
    orientation_ = o;
    // Two turns before a frame raise one event, with the last orientation.
    turnPending_ = true;
    turnedTo_ = o;
}

void Stage::resized(int w, int h) {
    if (w <= 0 || h <= 0 || (w == stageW_ && h == stageH_)) return;
    stageW_ = w;
    stageH_ = h;
    runListeners(resizeListeners_);
}

int Stage::addResizeListener(Listener f) {
    return addEntry(resizeListeners_, std::move(f));
}

void Stage::removeResizeListener(int id) {
    dropEntry(resizeListeners_, id);
}

void Stage::orientationChanged(Orientation o) {
    orientation_ = o;
    runListeners(orientationListeners_);
}

void Stage::runListeners(const std::vector<Entry>& list) {
    // Unlike in dispatchFrame, a listener removed by an earlier one still runs this time.
    auto copy = list;  // a listener may remove itself
    for (auto& l : copy) {
        try {
            l.f();
        } catch (...) {
            if (errorSink_) {
                try {
                    errorSink_(std::current_exception());
                } catch (...) {
                }
            }
        }
    }
}

int Stage::addOrientationListener(Listener f) {
    return addEntry(orientationListeners_, std::move(f));
}

void Stage::removeOrientationListener(int id) {
    dropEntry(orientationListeners_, id);
}

int FingerMap::down(int64_t raw) {
    auto it = map_.find(raw);
    if (it != map_.end()) return it->second;
    int id = ids_.acquire();
    // When no id is free the finger is not recorded, so find and up answer -1 for it.
    if (id >= 0) map_[raw] = id;
    return id;
}

int FingerMap::find(int64_t raw) const {
    auto it = map_.find(raw);
    return it == map_.end() ? -1 : it->second;
}

void FingerMap::liftAll(Stage& stage) {
    // Emptied before any END goes out, so listeners already see no finger down.
    auto held = std::move(map_);
    map_.clear();
    for (const auto& [raw, id] : held) {
        ids_.release(id);
        stage.touchEnd(id, -1, -1);
    }
}

int FingerMap::up(int64_t raw) {
    auto it = map_.find(raw);
    if (it == map_.end()) return -1;
    int id = it->second;
    map_.erase(it);
    ids_.release(id);
    return id;
}

}  // namespace plat
