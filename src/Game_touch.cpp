// Touch on the game view: the primary pointer, taps, the two halves and the touch repeat.
#include "Game.h"
#include "Main.h"

namespace orv {

void Game::startTouch() {
    initTouch();
    cntTouchRepeat = 0;
    // The primary touch point acts as the pointer on the view; the others belong to the pad.
    addTouchListener([this](const plat::TouchEvent& e) {
        if (e.id != 0) return;
        plat::Affine inv;
        if (!globalMatrix().invert(inv)) return;
        double x, y;
        inv.apply(e.stageX, e.stageY, x, y);
        // The screen bitmap takes no pointer input of its own: touches on it are touches of the view.
        bool onView = e.target == this || e.target == &gamen;
        switch (e.type) {
            case plat::TouchEvent::BEGIN:
                onTouchDown(onView, x, y);
                break;
            case plat::TouchEvent::MOVE:
                onTouchMove(onView, x, y);
                break;
            case plat::TouchEvent::END:
            case plat::TouchEvent::OUT:
                onTouchUp(onView, x, y);
                break;
            case plat::TouchEvent::OVER:
                break;
        }
    });
}

void Game::initTouch() {
    flgTouchSelected = false;
    flgTouch = false;
}

void Game::setTouchHalves(double x) {
    // In view pixels: the logical centre line is at SCR_W2 * zmImg and belongs to neither half.
    const double mid = SCR_W2 * zmImg;
    flgTouchedPrev = x < mid;
    flgTouchedNext = x > mid;
}

void Game::onTouchDown(bool targetIsView, double x, double y) {
    if (!targetIsView) return;
    flgTouchSelected = false;
    flgTouch = true;
    cntTouchRepeat = KEYWAIT_FIRST;
    xTouch = x;
    yTouch = y;
    setTouchHalves(x);
}

void Game::onTouchMove(bool targetIsView, double x, double y) {
    if (!targetIsView || !flgTouch) return;
    xTouch = x;
    yTouch = y;
    setTouchHalves(x);
}

void Game::onTouchUp(bool targetIsView, double x, double y) {
    sv_flgTouchedPrev = flgTouchedPrev;
    sv_flgTouchedNext = flgTouchedNext;
    flgTouchedPrev = false;
    flgTouchedNext = false;
    if (!targetIsView || !flgTouch) return;
    flgTouch = false;
    xTouch = x;
    yTouch = y;
    flgTouchSelected = true;
    xTouchSelected = x;
    yTouchSelected = y;
    cntTouchRepeat = 0;
}

bool Game::isTouch() const {
    return Main::useTouch && flgTouch;
}

bool Game::isTouchSelected() const {
    return Main::useTouch && flgTouchSelected;
}

bool Game::isTouchRepeat() const {
    return Main::useTouch && flgTouch && (cntTouchRepeat >= KEYWAIT_FIRST - 1 || cntTouchRepeat <= 0);
}

bool Game::isPrevKeyOrTouch() const {
    return isPressedUp() || isPressedLeft() || flgTouchedPrev;
}

bool Game::isNextKeyOrTouch() const {
    return isPressedDown() || isPressedRight() || flgTouchedNext;
}

bool Game::isPrevKeyOrTouchThread() const {
    return isPrevKeyOrTouch() || sv_flgTouchedPrev;
}

bool Game::isNextKeyOrTouchThread() const {
    return isNextKeyOrTouch() || sv_flgTouchedNext;
}

void Game::clearTouchThread() {
    sv_flgTouchedPrev = false;
    sv_flgTouchedNext = false;
}

}  // namespace orv
