#include "scene/ThreadEdit.h"

#include "Bamen.h"
#include "Layer.h"
#include "Main.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"

namespace orv {

ThreadEdit::ThreadEdit() : snSub(std::make_unique<SceneThread>()) {}

ThreadEdit::~ThreadEdit() = default;

void ThreadEdit::init(int t, int a) {
    type = t;
    asrt = a;
    sumiMsgReplay = false;
}

void ThreadEdit::run() {
    ThreadCommon::run();
    SceneEvent::stopText();
    if (Bamen* sn = Bamen::getNowScene()) sn->setResult(0);
    Main::setVal(NO_VAL_OWN, asrt == 3 ? 1 : 0);
    if (asrt == 3) asrt = 1;
    if (asrt == 1) {
        startBrowse();
        return;
    }
    if (asrt == 2) {
        Main::setFlg(FLG_RATE, false);
        startRate();
        return;
    }
    startEditor();
}

void ThreadEdit::finish() {
    Main::spr->del();
    Layer::repaintAll();
    Main::log("<ThreadEdit#finish> asrt=" + std::to_string(asrt));
}

void ThreadEdit::startEditor() {
    finish();
}

void ThreadEdit::startFloorList() {
    finish();
}

}  // namespace orv
