/*
 * Ends a battle in a single step: the static outcome picks the result, which goes to the current
 * scene, while the field result derived from it goes to the field scene.
 */
#include "scene/ThreadBtlEdStandIn.h"

#include "Bamen.h"
#include "Main.h"
#include "scene/SceneMain.h"

namespace orv {

namespace {
constexpr int FLG_NO_GAMEOVER = 997;
}

void ThreadBtlEdStandIn::init(int group, int back, bool esc) {
    noEneGroup = group;
    noBack = back;
    escapable = esc;
}

int ThreadBtlEdStandIn::fieldResultOf(int r) {
    if (r == 0) return 123;
    if (r == 2) return 125;
    return Main::getFlg(FLG_NO_GAMEOVER) ? 1 : 9;
}

void ThreadBtlEdStandIn::run() {
    ThreadCommon::run();
    // Any outcome other than 1 or 2 counts as won, so 7 gives field result 123.
    const int r = outcome == 1 || outcome == 2 ? outcome : 0;
    if (Bamen* sn = Bamen::getNowScene()) sn->setResult(r);
    if (SceneMain::snField) SceneMain::snField->setResult(fieldResultOf(r));
    Main::log("end|" + std::to_string(r) + " field|" + std::to_string(fieldResultOf(r)));
}

}  // namespace orv
