// The labels of the two soft-key buttons, as the soft-key stack sets them.
#include "Game.h"

namespace orv {

void Game::setSoftKey1(const std::string& label) {
    softLabels[0] = label;
}

void Game::setSoftKey2(const std::string& label) {
    softLabels[1] = label;
}

void Game::clearSoftKey() {
    softLabels[0].reset();
    softLabels[1].reset();
    selectedSoft = -1;
}

}  // namespace orv
