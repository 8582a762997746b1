// The pool of scripts and the stack of running ones; an event starts by pushing its root script.
#include "Bamen.h"
#include "ByteArray.h"
#include "Main.h"
#include "Map.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"

namespace orv {

std::array<std::unique_ptr<Script>, Main::SUU_SCRIPT> Main::srtObjs;

void Main::makeSrt() {
    for (auto& s : srtObjs) s = std::make_unique<Script>(10, 20, 20);
    srts.fill(nullptr);
    suuSrt = 0;
    eveSrt = nullptr;
    flgEvent = false;
    needRepaintMap = false;
    eveChr = eveAite = nullptr;
    eveMap = nullptr;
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

Script* Main::startSrtObj(const plat::ByteArray& bytes) {
    Script* s = getNextSrt();
    if (!s) return nullptr;
    // The loader reads from the first byte and moves the position: a copy keeps the page's bytes as
    // they are.
    plat::ByteArray bin;
    bin.bytes() = bytes.bytes();
    s->setByData(bin);
    return s;
}

void Main::startEventSrt(Script* srt, TaskChar* chr, TaskChar* aite, Map* map) {
    if (map) map->completeKeiro();
    needRepaintMap = false;
    startSrt(srt);
    eveChr = chr;
    eveAite = aite;
    eveMap = map;
    flgEvent = true;
    Bamen::setPause(false);
    if (map) map->pauseAllChr();
    if (TaskChar* c = SceneField::chrControl) c->stopMoveSrt();
    eveSrt = srt;
}

}  // namespace orv
