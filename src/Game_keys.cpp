// The seven logical keys: the per-frame snapshot, the shared repeat tick and the key entry points.
#include <algorithm>

#include "Game.h"
#include "HostApi.h"

namespace orv {

void Game::makeKeys() {
    ariKey.fill(-1);
    for (size_t k = 0; k < ANY_KEYS.size(); ++k)
        for (int code : ANY_KEYS[k]) ariKey[code] = static_cast<int>(k);
    aryKey.fill(false);
    svAryKey.fill(false);
    cntKeyRepeat = 0;
    onKeyRepeat = false;
    needNoRepeat = false;
    stockAryKey.fill(false);
    aryJoyUps.fill(false);
}

void Game::noRepeat() {
    svAryKey = aryKey;
}

void Game::updateKeys() {
    noRepeat();
    if (hostApi) {
        // The pad's touch slots are the only source; keyboard events feed them in the host.
        aryKey = hostApi->getTouchs();
        if (isInput && isPressedNoRepeatEnter()) stopInput();
    } else {
        aryKey = stockAryKey;
        for (size_t k = 0; k < aryJoyUps.size(); ++k)
            if (aryJoyUps[k]) {
                stockAryKey[k] = false;
                aryJoyUps[k] = false;
            }
    }

    // One counter for all keys: only a press after everything was released restarts the delay.
    onKeyRepeat = false;
    if (isAnyKeyNoRepeat()) {
        cntKeyRepeat = KEYWAIT_FIRST;
        onKeyRepeat = true;
        needNoRepeat = false;
    } else if (!needNoRepeat) {
        if (--cntKeyRepeat < 0) {
            cntKeyRepeat = 0;
            onKeyRepeat = true;
        }
    }

    if (cntTouchRepeat > 0) --cntTouchRepeat;
}

void Game::startKeyRepeat(bool on) {
    needNoRepeat = on;
    onKeyRepeat = !on;
}

bool Game::isAnyKey() {
    return std::any_of(aryKey.begin(), aryKey.end(), [](bool b) { return b; });
}

bool Game::isAnyKeyNoRepeat() {
    return isAnyKey() && std::none_of(svAryKey.begin(), svAryKey.end(), [](bool b) { return b; });
}

void Game::onKeyDown(int code) {
    if (code < 0 || code >= static_cast<int>(ariKey.size()) || ariKey[code] < 0) return;
    stockAryKey[ariKey[code]] = true;
}

void Game::onKeyUp(int code) {
    if (code < 0 || code >= static_cast<int>(ariKey.size()) || ariKey[code] < 0) return;
    stockAryKey[ariKey[code]] = false;
}

namespace {

// A press holds the key now (and cancels a release still waiting for the snapshot, or the key would
// drop while the button is held); a release waits for the next snapshot.
void joyKey(std::array<bool, 7>& stock, std::array<bool, 7>& ups, int k, bool downed) {
    if (downed) {
        stock[k] = true;
        ups[k] = false;
    } else {
        ups[k] = true;
    }
}

}  // namespace

void Game::joyEnterDown(bool downed) {
    joyKey(stockAryKey, aryJoyUps, 0, downed);
    if (downed && isInput) stopInput();
}

void Game::joyDirDown(int ix, bool downed) {
    if (ix < 0 || ix > 3) return;
    joyKey(stockAryKey, aryJoyUps, ix + 1, downed);
}

void Game::joySoftDown(int ix, bool downed) {
    if (ix < 0 || ix > 1) return;
    joyKey(stockAryKey, aryJoyUps, 5 + ix, downed);
}

}  // namespace orv
