#include "Main.h"

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Softkey.h"
#include "Task.h"

namespace orv {

Main::Main(Game* g) {
    game = g;
    logs.clear();
    flgSkipLog = false;
    msgErr.clear();
    useTouch = true;
    Layer::make(50);
    Softkey::make(SUU_SOFTKEY);
    Task::make(100);
    Bamen::make(20);
    initStep();
    makeViewParts();
    makeMenus();
    makePlayState();
    makeSaveState();
    nowBgm = -1;
    ngPlayBgm = false;
    Game::makeSound(static_cast<int>(SOUND_FILE.size()), 2);
    makeGameState();
}

Main::~Main() {
    dropGameState();
    dropMenus();
    dropViewParts();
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

void Main::paintSprite(JGraphics* grp, int x, int y, int w, int h, int cd) {
    auto it = painters.find(cd);
    if (it != painters.end()) it->second(grp, x, y, w, h);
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
