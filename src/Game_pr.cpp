// The promotion panel: the slot of the banner advert over the title screens.
#include "Game.h"
#include "HostApi.h"
#include "Main.h"

namespace orv {
namespace {

HostApi* afa() {
    return Main::game ? Main::game->getAfa() : nullptr;
}

}  // namespace

void Game::makePr() {
    // The advert service draws the banner itself; the panel only holds its place.
    pr.visible = false;
    addChild(&pr);
}

void Game::startPr(int) {
    if (HostApi* h = afa()) h->setViewAd(true);
}

void Game::stopPr() {
    if (HostApi* h = afa()) h->setViewAd(false);
}

void Game::reloadPr() {
    if (HostApi* h = afa()) h->reloadAd();
}

}  // namespace orv
