/*
 * Builds one arm of the direction cross as logical key i + 1, its art wholly above the origin, so
 * the rotation swings it around the cross's centre.
 */
#include "pad/MvDir.h"

#include "Game.h"
#include "pad/PadArt.h"

namespace orv {

MvDir::MvDir(int i, Game* game, HostApi* host)
    : PadButton(i + 1, pad::dirArm(), pad::dirArmDown(), -pad::ARM_W / 2.0, -(pad::ARM_GAP + pad::ARM_H)),
      ix(i) {
    scaleX = scaleY = SCALE;
    rotation = 90.0 * i;
    attach(
        host,
        [game, i](bool down) {
            if (game) game->joyDirDown(i, down);
        },
        true);
}

}  // namespace orv
