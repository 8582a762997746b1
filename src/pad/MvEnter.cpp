/*
 * Assembles the Enter button as logical key 0, with the arrow glyph laid centred over the round
 * key.
 */
#include "pad/MvEnter.h"

#include "Game.h"
#include "pad/PadArt.h"

namespace orv {

MvEnter::MvEnter(Game* game, HostApi* host)
    : PadButton(0, pad::enterKey(), pad::enterKeyDown(), -pad::ENTER_W / 2.0, -pad::ENTER_H / 2.0) {
    grpTxt.setBitmap(&pad::enterGlyph());
    grpTxt.x = -pad::GLYPH_W / 2.0;
    grpTxt.y = -pad::GLYPH_H / 2.0;
    // Touches on the arrow must count for the touch area under it.
    grpTxt.hitEnabled = false;
    addChild(&grpTxt);
    // The glyph was added after the overlay, so the overlay goes on top again to tint both.
    raiseDown();
    attach(
        host,
        [game](bool down) {
            if (game) game->joyEnterDown(down);
        },
        false);
}

}  // namespace orv
