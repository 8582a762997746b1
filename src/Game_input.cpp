// Stand-in for the text input box until the box itself exists: closing only marks it closed.
#include "Game.h"

namespace orv {

void Game::stopInput() {
    if (!isInput) return;
    isInput = false;
}

}  // namespace orv
