/*
 * Plays the transition by tweening a plain set of properties and copying them to a pivot container
 * on each update. run joins the tween, so finish takes the square away only after the tween has
 * ended.
 */
#include "scene/ThreadBtlStart.h"

#include "Game.h"
#include "Main.h"

namespace orv {

ThreadBtlStart::ThreadBtlStart(int n) : suuFrame(n), time(static_cast<double>(n) / Game::FPS) {
    pivot.hitEnabled = false;
    square.hitEnabled = false;
}

ThreadBtlStart::~ThreadBtlStart() {
    removeSquare();
}

void ThreadBtlStart::run() {
    ThreadCommon::run();
    Main::playSe(SE_START);
    Main::fadeout(suuFrame - 5, false);
    // The screen at device size: the logical screen at the image zoom.
    const int w = static_cast<int>(Game::SCR_W * Game::zmImg);
    // A width of 960 gives a side of 32, and 32 times SCALE_END is 960 again.
    const int side = w / SCALE_END;
    square.setRect(side, side, 0xFF000000u);
    square.x = square.y = -side / 2.0;
    pivot.x = pivot.y = w / 2.0;
    pivot.rotation = 0;
    pivot.scaleX = pivot.scaleY = 1;
    pivot.addChild(&square);
    if (Main::game) Main::game->addChild(&pivot);
    props = {};
    using P = plat::co::TweenProp;
    auto tw = std::make_shared<plat::co::Tween>(&props, time, "linear");
    tw->to(P::Rotation, 360).to(P::ScaleX, SCALE_END).to(P::ScaleY, SCALE_END);
    tw->onUpdate([this] {
        pivot.rotation = props.rotation;
        pivot.scaleX = props.scaleX;
        pivot.scaleY = props.scaleY;
    });
    tw->start();
    join(tw);
    NEXT(finish);
}

void ThreadBtlStart::finish() {
    removeSquare();
}

void ThreadBtlStart::removeSquare() {
    // Called from finish and again from the destructor, so each removal first checks for a parent.
    // Both containers are members and must leave the display tree before they are destroyed.
    if (pivot.parent()) pivot.parent()->removeChild(&pivot);
    if (square.parent()) square.parent()->removeChild(&square);
}

}  // namespace orv
