/*
 * Keeps a pool of reusable menus and runs the one a scene has borrowed. A holder takes a menu with
 * getMember, fills it through init, addItem and a subclass's layout, and starts it; release makes
 * it free again. Each update tries a choice first, then a direction key, then the touch, and moves
 * the focus along the items' links or straight to the touched item. A choice sets result, which
 * ends the wait and makes later updates do nothing until init or startSub clears it.
 */
#include "task/TaskMenu.h"

#include <algorithm>
#include <cmath>

#include "Game.h"
#include "GameError.h"
#include "Main.h"

namespace orv {

// ---- The pool --------------------------------------------------------------------------------

void TaskMenu::addMember(std::unique_ptr<TaskMenu> mem) {
    if (!mem || suuMember >= SUU_MEMBER) return;
    member.push_back(std::move(mem));
    suuMember = static_cast<int>(member.size());
}

void TaskMenu::clearMember() {
    member.clear();
    suuMember = 0;
    // lastTicket is not reset with the pool, so a ticket from the old pool cannot match one from
    // the new.
    ++generation;
}

TaskMenu* TaskMenu::getMember() {
    for (auto& m : member)
        if (!m->used) {
            m->used = true;
            m->ticket = ++lastTicket;
            return m.get();
        }
    const std::string line = "<TaskMenu#getMember> over flow";
    Main::log(line);
    Main::addLog(line);
    throw GameError("no free menu in the pool");
}

void TaskMenu::release() {
    stop();
    used = false;
    ticket = 0;
}

int TaskMenu::getSuuUsed() {
    int n = 0;
    for (const auto& m : member) n += m->used;
    return n;
}

void TaskMenu::releaseAll() {
    for (auto& m : member)
        if (m->used) m->release();
}

// ---- Contents --------------------------------------------------------------------------------

TaskMenu::TaskMenu(int suuMax) : items(static_cast<size_t>(std::max(suuMax, 0))) {}

void TaskMenu::init() {
    suuItem = 0;
    nowItem = nullptr;
    result = -1;
    curPos = -1;
    for (auto& it : items) it.clear();
}

void TaskMenu::addItem(int c) {
    if (suuItem >= getSuuMax()) return;
    MenuItem& it = items[static_cast<size_t>(suuItem)];
    it.setNo(suuItem);
    it.setCd(c);
    // nowItem and the neighbour links point into items, so its size must stay fixed after
    // construction.
    if (suuItem == 0) nowItem = &it;
    ++suuItem;
}

void TaskMenu::setPos(int i) {
    if (suuItem > 0) focus(&items[static_cast<size_t>(std::clamp(i, 0, suuItem - 1))]);
    curPos = getPos();
}

MenuItem* TaskMenu::getItemPos(int i) {
    return &at(items, i, "menu item");
}

MenuItem* TaskMenu::getResultItem() {
    return result >= 0 && result < suuItem ? &items[static_cast<size_t>(result)] : nullptr;
}

int TaskMenu::getResultCd() {
    MenuItem* it = getResultItem();
    return it ? it->getCd() : -1;
}

// ---- Running ---------------------------------------------------------------------------------

void TaskMenu::startSub() {
    result = -1;
    // The item a touch may confirm is the one focused now, not item 0: a touch already held when
    // the menu opens must not choose an item other than the one it lands on.
    curPos = getPos();
    Game::startKeyRepeat(true);
    if (Main::game) Main::game->initTouch();
    startWait();
}

void TaskMenu::stop() {
    if (Main::game) Main::game->initTouch();
    Task::stop();
}

int TaskMenu::paceScroll(int pos) {
    // Any other position is remembered too, so that the next scroll steps at once.
    if (pos != -2 && pos != -3) {
        svDirPos = pos;
        return pos;
    }
    if (pos != svDirPos) {
        cntWaitScrMax = MAX_WAIT_SCR;
        cntWaitScr = MAX_WAIT_SCR;
        svDirPos = pos;
        return pos;
    }
    // The -1 in the frames between makes update() skip the step. A scroll held from frame 0 steps
    // at frames 0, 8, 12, 14 and 16, as the wait halves from 8 down to 2.
    if (--cntWaitScr > 0) return -1;
    if (cntWaitScrMax > 2) cntWaitScrMax /= 2;
    cntWaitScr = cntWaitScrMax;
    return pos;
}

void TaskMenu::update() {
    if (result >= 0 || suuItem <= 0 || !nowItem) return;
    if (Game::isPressedNoRepeatEnter() || isTouchSelected()) {
        result = nowItem->getNo();
        endWait();
        return;
    }
    int dir = -1;
    if (Game::isPressedRepeatDown())
        dir = 2;
    else if (Game::isPressedRepeatUp())
        dir = 0;
    else if (Game::isPressedRepeatRight())
        dir = 1;
    else if (Game::isPressedRepeatLeft())
        dir = 3;
    if (dir >= 0) {
        MenuItem* nb = nowItem->getTonari(dir);
        if (!nb->isSame(nowItem)) {
            const int old = getPos();
            focus(nb);
            moveFocus(dir, old);
            curPos = getPos();
        }
        return;
    }
    Game* g = Main::game;
    if (g && g->isTouch()) {
        const int pos = paceScroll(getTouchPos(static_cast<int>(std::floor(g->getTouchX())),
                                               static_cast<int>(std::floor(g->getTouchY()))));
        const int old = getPos();
        if (pos == -2) {
            MenuItem* nb = nowItem->getTonari(0);
            // The links wrap round but a held scroll must not: from item 0 the link may lead to
            // the last item, whose number is not smaller, so the focus stays.
            if (nb->getNo() < old) {
                focus(nb);
                moveFocus(0, old);
            }
        } else if (pos == -3) {
            MenuItem* nb = nowItem->getTonari(2);
            if (nb->getNo() > old) {
                focus(nb);
                moveFocus(2, old);
            }
        } else if (pos >= 0 && pos < suuItem && pos != old) {
            focus(&items[static_cast<size_t>(pos)]);
            moveFocus(-1, old);
        }
        // No item is open to confirmation while this touch is held. Once it lifts, curPos takes
        // the focus again, so in TaskMenuNormal touching another item focuses it and a second
        // touch confirms it.
        curPos = -1;
        return;
    }
    curPos = getPos();
}

}  // namespace orv
