// The play state of values, flags, warps, gold, ships and scripts: made afresh with the registry.
#include "Battler.h"
#include "Bitmap.h"
#include "Main.h"
#include "Script.h"
#include "anim/BtlAnim.h"
#include "task/TaskMap.h"

namespace orv {

// Resets the play state to its starting values. Tasks are stopped while taskMaps still holds them
// and released afterwards.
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
    needEnd = false;
    verStart.clear();
    stepNow = 0;
    edEnes.clear();
    playerID0.clear();
    playerID1 = 0;
    playerChr = 9;
    posSave = -1;
    initShip();
    shipXs.fill(0);
    shipYs.fill(0);
    makeSrt();
    Battler::make();
    animTasks.clear();
    bdMap.reset();
    stopTaskMaps();
    taskMaps.reset();
}

// Drops what a running game holds without setting new starting values; makeGameState does that.
void Main::dropGameState() {
    animTasks.clear();
    bdMap.reset();
    stopTaskMaps();
    taskMaps.reset();
    // The script slots and the event's pointers are cleared before srtObjs releases the scripts,
    // so none of them is left pointing at a freed one.
    srts.fill(nullptr);
    suuSrt = 0;
    eveSrt = nullptr;
    eveChr = eveAite = nullptr;
    eveMap = nullptr;
    for (auto& s : srtObjs) s.reset();
}

}  // namespace orv
