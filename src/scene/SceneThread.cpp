#include "scene/SceneThread.h"

namespace orv {

bool SceneThread::update() {
    switch (phase) {
        case 0:
            if (thread) thread->start();
            phase = 1;
            return true;
        case 2:
            if (!thread || thread->isEnded())
                phase = 8;
            else if (thread->isWaitingSelf())
                phase = 3;
            // Running, waiting with a time limit or joining: left alone.
            return true;
        case 4:
            phase = 2;
            thread->notify();
            return true;
        case 8:
            stop();
            return true;
    }
    return false;
}

}  // namespace orv
