// The pool of scripts and the stack of running ones; an event starts by pushing its root script.
#include "Bamen.h"
#include "Main.h"
#include "ScrCmnd.h"
#include "Script.h"

namespace orv {

std::array<std::unique_ptr<Script>, Main::SUU_SCRIPT> Main::srtObjs;

void Main::makeSrt() {
    for (auto& s : srtObjs) s = std::make_unique<Script>(10, 20, 20);
    srts.fill(nullptr);
    suuSrt = 0;
    eveSrt = nullptr;
    flgEvent = false;
    needRepaintMap = false;
    eveMapLink = {};
}

Script* Main::getNextSrt() {
    if (suuSrt < 0 || suuSrt >= SUU_SCRIPT) return nullptr;
    Script* s = srtObjs[static_cast<size_t>(suuSrt)].get();
    if (s) s->clear();
    return s;
}

Script* Main::getNowSrt() {
    return suuSrt > 0 && suuSrt <= SUU_SCRIPT ? srts[static_cast<size_t>(suuSrt - 1)] : nullptr;
}

void Main::startSrt(Script* srt) {
    if (!srt || suuSrt < 0 || suuSrt >= SUU_SCRIPT) return;
    srts[static_cast<size_t>(suuSrt++)] = srt;
    srt->init();
}

bool Main::endSrt() {
    if (suuSrt > 0) srts[static_cast<size_t>(--suuSrt)] = nullptr;
    return suuSrt <= 0;
}

void Main::startEventSrt(Script* srt) {
    // The map's side (touch path, characters, the player's walking script) is the field's.
    startSrt(srt);
    flgEvent = true;
    Bamen::setPause(false);
    eveSrt = srt;
}

}  // namespace orv
