/*
 * Gives a button its touch area and pressed overlay at the same offset, then connects it in one of
 * two ways: the host takes it under its key, or its own touch listener calls joy.
 */
#include "pad/PadButton.h"

#include "Game.h"
#include "HostApi.h"

namespace orv {

PadButton::PadButton(int key, const plat::Bitmap& art, const plat::Bitmap& down, double ox, double oy)
    : key_(key) {
    btn.setBitmap(&art);
    btn.x = ox;
    btn.y = oy;
    mvDown.setBitmap(&down);
    mvDown.x = ox;
    mvDown.y = oy;
    mvDown.hitEnabled = false;
    addChild(&btn);
    addChild(&mvDown);
}

void PadButton::attach(HostApi* host, std::function<void(bool)> joy, bool overPresses) {
    if (host) {
        // The host gets only the button and its key; joy and overPresses are dropped.
        host->setMulti(this, key_);
        return;
    }
    setName(Game::NM_BTN + std::to_string(key_));
    mvDown.visible = false;
    btn.addTouchListener([joy = std::move(joy), overPresses](const plat::TouchEvent& e) {
        switch (e.type) {
            case plat::TouchEvent::BEGIN:
                joy(true);
                break;
            case plat::TouchEvent::OVER:
                if (overPresses) joy(true);
                break;
            case plat::TouchEvent::END:
            // Leaving the button releases it as well, so a finger that slides off doesn't keep the
            // key held.
            case plat::TouchEvent::OUT:
                joy(false);
                break;
            case plat::TouchEvent::MOVE:
                break;
        }
    });
}

}  // namespace orv
