/*
 * Shows a message as one step of a cooperative thread and carries on with the caller's step
 * afterwards.
 */
#include "scene/ThreadText.h"

#include <optional>

#include "Softkey.h"
#include "scene/SceneThread.h"

namespace orv {

void ThreadText::message(const std::string& text, plat::co::Step step) {
    Softkey::push(std::nullopt, std::nullopt);
    SceneThread::startText(text);
    wait();
    next([step = std::move(step)] {
        // Popped first, because step may push keys of its own, as askRows does.
        Softkey::pop();
        step();
    });
}

}  // namespace orv
