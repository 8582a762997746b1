/*
 * Shows the companions in a drawn list beside a panel and keeps answering it in a loop. run()
 * builds both and waits; procAnswer handles one answer, redraws and names itself as the next step,
 * until soft key 0 takes everything down. The modes live in the companions themselves, so each
 * change holds at once and leaving undoes nothing.
 */
#include "scene/ThreadAuto.h"

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {

ThreadAuto::ThreadAuto() = default;

ThreadAuto::~ThreadAuto() {
    menu.drop();
    if (sprPanel) sprPanel->del();
}

void ThreadAuto::waitList() {
    Bamen::setPause(true);
    wait();
}

void ThreadAuto::run() {
    ThreadCommon::run();
    sprPanel = std::make_unique<Layer>();
    sprPanel->init(0, 0, W_PANEL, Game::SCR_H);
    sprPanel->startCd(CD_PANEL);
    std::vector<int> pals;
    // A negative entry is skipped before isPal sees it.
    for (int no : Main::palSort)
        if (no >= 0 && Main::isPal(no)) pals.push_back(no);
    menu.openDrawn(pals, CD_LIST,
                   {.x = W_PANEL, .y = 0, .w = Game::SCR_W - W_PANEL, .h = Game::SCR_H, .rows = SUU_PAGE_ROW},
                   0)
        .startCd(CD_LIST);
    Softkey::push(Game::getString("modoru"), Game::getString("zentai"));
    waitList();
    NEXT(procAnswer);
}

void ThreadAuto::procAnswer() {
    const int sk = Softkey::getResult();
    if (sk == 0) {
        menu.drop();
        sprPanel->del();
        Softkey::pop();
        return;
    }
    if (sk == 1) {
        const Pal* first = menu->getSuuItem() > 0 ? Main::getPal(menu->getItemPos(0)->getCd()) : nullptr;
        if (first) {
            // Everyone gets the mode after the first row's, whatever their own was: modes 2, 0 and
            // 1 all become 0.
            const int mode = nextMode(first->auto_);
            for (int no : Main::palSort)
                if (no >= 0 && Main::isPal(no)) Main::getPal(no)->auto_ = mode;
        }
        Softkey::reset();
    } else if (menu->getResult() >= 0) {
        if (Pal* p = Main::getPal(menu->getResultCd())) p->auto_ = nextMode(p->auto_);
    } else {
        // Woken with neither a soft key nor a choice, so it waits again without redrawing.
        waitList();
        NEXT(procAnswer);
        return;
    }
    menu->startCd(CD_LIST);
    menu->repaint();
    waitList();
    NEXT(procAnswer);
}

}  // namespace orv
