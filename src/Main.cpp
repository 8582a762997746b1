#include "Main.h"

#include "Bamen.h"
#include "Battler.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Orvel.h"
#include "Softkey.h"
#include "Task.h"
#include "edit/Editor.h"
#include "layer/LayerBox.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAzk.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadEquip.h"
#include "scene/ThreadFormation.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadLoad.h"
#include "scene/ThreadLvup.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

Main::Main(Game* g) {
    game = g;
    clearStatics();
    // 1. The trace line.
    log("Main");
    // 2. The system picture, built into the program.
    bmpSys = makeBmpSys();
    // 3-5. Background-restore layers, screen-copy slot 0 and the picture registry.
    makeViewParts();
    makeRegistry();
    // 6. Layer pool and soft-key stack.
    Layer::make(50);
    Softkey::make(SUU_SOFTKEY);
    // 7. The root layer: black over the whole screen, the first and lowest layer.
    sprRoot = std::make_unique<LayerBox>();
    sprRoot->initBox(LayerBox::ASRT_FILL, 0, 0, Game::SCR_W, Game::SCR_H, JGraphics::BLACK);
    sprRoot->start();
    // 8-9. Task pool, scene stack, step counters.
    Task::make(100);
    Bamen::make(20);
    initStep();
    // 10. Loading bar and screen fade.
    makeLoadParts();
    // 11. Pooled list menus.
    makeMenus();
    // 12. Companions and the rest of the play state.
    makePlayState();
    // Store access, the slot index and the settings.
    makeSaveState();
    // 13, 16. Pooled scripts, battle participants, values, flags, warps and ships.
    makeGameState();
    // 14. Sound set.
    Game::makeSound(static_cast<int>(SOUND_FILE.size()), 2);
    // 15. Shared panel layers, not started.
    makePanelLayers();
    // Rows, cursor hooks and panels by code, and the selection statics they read.
    resetSelection();
    registerRows();
    registerHooks();
    registerPanels();
    // 17-18. Monster-picture cache and the dungeon editor model.
    initBmpEne(SUU_BMP_ENE);
    clearBmpEneWork();
    editor = std::make_unique<Editor>();
    // 19. The title scene, last.
    if (startTitle) {
        snMain = std::make_unique<SceneMain>();
        snMain->start();
    }
}

void Main::clearStatics() {
    clearOwnStatics();
    Game::clearStatics();
    Orvel::clearStatics();
    Battler::clearStatics();
    SceneField::clearStatics();
    SceneEvent::clearStatics();
    SceneThread::clearStatics();
    SceneMain::clearStatics();
    SceneMainMenu::clearStatics();
    ThreadBtl::clearStatics();
    ThreadNet::clearStatics();
    ThreadJob::clearStatics();
    ThreadFriend::clearStatics();
    ThreadName::clearStatics();
    ThreadLvup::clearStatics();
    ThreadFormation::clearStatics();
    ThreadLoad::clearStatics();
    ThreadEquip::clearStatics();
    ThreadAzk::clearStatics();
    ScrCmndCommon::clearStatics();
}

void Main::clearOwnStatics() {
    logs.clear();
    flgSkipLog = false;
    msgErr.clear();
    useTouch = true;
    // The settings stay: the stored config sets them before play.
    // The event under way and its map.
    flgEvent = false;
    eveType = 0;
    eveSrt = nullptr;
    eveChr = eveAite = nullptr;
    eveMap = nullptr;
    needRepaintMap = false;
    playTime = lastTime = 0;
    nowBgm = -1;
    ngPlayBgm = false;
    clss.reset();
    // The painters and hooks by code: the constructor registers its own again.
    painters.clear();
    menuPainters.clear();
    menuHooks.clear();
}

Main::~Main() {
    // The field's map, characters and scenes before the lists they sit in.
    SceneField::drop();
    Bamen::make(0);
    snMain.reset();
    SceneMain::clearStatics();
    // The battle's sprites before the layer and task lists they may be in.
    ThreadBtl::clearStatics();
    dropGameState();
    dropMenus();
    dropViewParts();
    dropRegistry();
    if (game) game = nullptr;
}

void Main::update() {
    updateStep();
    Bamen::updateScene();
    Task::updateTask();
}

void Main::initStep() {
    waitStep.fill(0);
    onStep.fill(false);
    cntStep.fill(0);
}

void Main::updateStep() {
    for (size_t i = 0; i < PTN_STEP.size(); ++i) {
        onStep[i] = false;
        if (--waitStep[i] < 0) {
            waitStep[i] = PTN_STEP[i];
            onStep[i] = true;
            cntStep[i] = (cntStep[i] + 1) % 4;
        }
    }
}

bool Main::isStep(int ptn) {
    return ptn >= 0 && ptn < 4 && onStep[ptn];
}

int Main::getCnt(int ptn) {
    return ptn >= 0 && ptn < 4 ? cntStep[ptn] : 0;
}

void Main::paintMenu1(JGraphics* grp, int cd, int x, int y, int w, int h, int colum, int row, int pos,
                      MenuItem* itm) {
    auto it = menuPainters.find(cd);
    if (it != menuPainters.end()) it->second(grp, cd, x, y, w, h, colum, row, pos, itm);
}

void Main::updateMenu(int cd, int pos, int itmCd) {
    auto it = menuHooks.find(cd);
    if (it != menuHooks.end()) it->second(cd, pos, itmCd);
}

}  // namespace orv
