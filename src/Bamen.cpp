/*
 * Keeps a stack of scenes and steps the one on top. start() pushes a scene and stop() pops the top
 * one; unless paused, updateScene() runs the top scene from phase to phase until its update()
 * returns true. The stack holds plain pointers and owns no scene, which is why the destructor must
 * take a dying scene out. The depth is suuNow, not the vector's size: popped slots stay as null
 * and are filled again.
 */
#include "Bamen.h"

#include <algorithm>

#include "GameError.h"
#include "Main.h"

namespace orv {

void Bamen::make(int suuMax) {
    scenes.clear();
    scenes.reserve(suuMax > 0 ? suuMax : 0);
    suuNow = 0;
    pause = false;
}

Bamen::~Bamen() {
    if (suuNow <= 0) return;
    // Only the live part is searched; std::remove closes the gap and keeps the order of the other
    // scenes.
    const auto end = scenes.begin() + suuNow;
    const auto kept = std::remove(scenes.begin(), end, this);
    std::fill(kept, end, nullptr);
    suuNow = static_cast<int>(kept - scenes.begin());
}

Bamen* Bamen::getNowScene() {
    return suuNow > 0 ? scenes[suuNow - 1] : nullptr;
}

bool Bamen::updateScene() {
    if (suuNow <= 0 || pause) return false;
    Bamen* scene = scenes[suuNow - 1];
    try {
        // A scene may move on 1000 times in one call; the next false logs "limit" and ends the
        // frame, so a phase loop cannot hang the program.
        int budget = 1000;
        while (!scene->update()) {
            scene->setPhase(scene->getPhase() + 1);
            if (--budget < 0) {
                Main::addLog("limit");
                break;
            }
        }
    } catch (...) {
        Main::msgErr = errorText(std::current_exception(), std::string(scene->className()) + " phase " +
                                                               std::to_string(scene->getPhase()));
        Main::startThreadError();
    }
    return true;
}

void Bamen::start() {
    pause = false;
    if (static_cast<size_t>(suuNow) < scenes.size())
        scenes[suuNow] = this;
    else
        scenes.push_back(this);
    suuNow++;
    addLog(toString());
    phase = 0;
    result = -1;
}

void Bamen::startUnderTop() {
    if (suuNow <= 0) return start();
    Bamen* top = scenes[suuNow - 1];
    // start() clears the pause, so its value is saved here and put back at the end.
    const bool held = pause;
    start();
    // Then swapped with the scene that was on top.
    scenes[suuNow - 2] = this;
    scenes[suuNow - 1] = top;
    pause = held;
}

void Bamen::stop() {
    if (suuNow <= 0) return;
    scenes[--suuNow] = nullptr;
    if (Bamen* top = getNowScene()) top->addLog(top->toString());
}

void Bamen::addLog(const std::string& str) {
    if (!skipLog) Main::addLog(str);
}

}  // namespace orv
