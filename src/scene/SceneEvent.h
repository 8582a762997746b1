#pragma once
// The event scene. This stretch holds its statics: the program-wide message window at the bottom of
// the screen, and the shared thread host for the threads that scripts start.
#include <memory>
#include <string>

#include "Bamen.h"

namespace orv {

class Layer;
class LayerMsg;
class SceneThread;
class TaskMsg;
class TaskWait;

class SceneEvent : public Bamen {
public:
    ORV_CLASS(SceneEvent)
    static constexpr int X_WIN = 0;
    static constexpr int Y_WIN = 160;
    static constexpr int W_WIN = 240;
    static constexpr int H_WIN = 80;
    static constexpr int PRIO_WIN = 800;
    static constexpr int PAINT_CD = 1000;

    // The window's parts; made on the first message, null before.
    static std::unique_ptr<Layer> sprWin;
    static std::unique_ptr<LayerMsg> sprMsg;
    static std::unique_ptr<TaskMsg> taskMsg;
    static std::unique_ptr<TaskWait> taskWait;
    // The shared thread host of the threads that scripts start and of the error screen; made with
    // the registry, so that an error before any event still finds it.
    static std::unique_ptr<SceneThread> snBtl;

    // Types str out in the window, the task marked waited on; the caller sets the scene pause, which
    // ends once the last page has been read.
    static TaskMsg* startText(const std::string& str);
    // Shows str at once: no typing, no wait, the scene pause untouched.
    static void paintText(const std::string& str);
    static void stopText();
    // The face picture beside the window: pos 0 left, other right; rev mirrors it.
    static void startFace(int no, int pos, bool rev);
    static void stopFace();
    static int getPrioWin();
    // Drops the window's parts (a fresh registry makes them again on the next message).
    static void clearStatics();

private:
    static void makes();
    static void paintSub(const std::string& str);
};

}  // namespace orv
