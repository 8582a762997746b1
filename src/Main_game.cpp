// The play state of values, flags, warps, gold, ships and scripts: made afresh with the registry.
#include "Bitmap.h"
#include "Main.h"
#include "Script.h"
#include "anim/BtlAnim.h"

namespace orv {

void Main::makeGameState() {
    initVals();
    initFlgs();
    tmStartDropUp = 0;
    nowMap = nowPosX = nowPosY = 0;
    kindControl = 0;
    mukiControl = -1;
    initWorp();
    initCmnd();
    useKioku = true;
    gold = 0;
    fieldLink = {};
    initShip();
    shipXs.fill(0);
    shipYs.fill(0);
    makeSrt();
    animTasks.clear();
    bdMap.reset();
}

void Main::dropGameState() {
    animTasks.clear();
    bdMap.reset();
    srts.fill(nullptr);
    suuSrt = 0;
    eveSrt = nullptr;
    for (auto& s : srtObjs) s.reset();
}

}  // namespace orv
