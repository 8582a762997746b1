// Music and effect control.
#include <string>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Orvel.h"

namespace orv {
namespace {

// While the app is in the background (or an advert has the screen) nothing sounds; the music asked
// for meanwhile starts from its beginning when the game comes back.
bool held() {
    return Orvel::isSoundHeld();
}

}  // namespace

void Main::playBgm(int ix) {
    if (ix == nowBgm) return;
    if (ix < -1 || ix >= static_cast<int>(SOUND_FILE.size()) - BGM_NO)
        throw GameError("music number out of range: " + std::to_string(ix));
    stopBgm();
    if (flgSound) {
        nowBgm = ix;
        restartBgm();
    }
}

void Main::restartBgm() {
    if (!flgSound || nowBgm < 0 || ngPlayBgm || held()) return;
    Game::startSound(0, std::string(at(SOUND_FILE, BGM_NO + nowBgm, "music")), soundCompleteHandler, volBgm);
}

void Main::soundCompleteHandler(const plat::SoundEvent&) {
    // Music loops by starting the same piece again from the beginning of its file.
    int ix = nowBgm;
    nowBgm = -1;
    playBgm(ix);
}

void Main::pauseBgm() {
    if (nowBgm != -1) Game::stopSound(0);
}

void Main::stopBgm() {
    if (nowBgm == -1) return;
    nowBgm = -1;
    Game::stopSound(0);
}

void Main::playSe(int ix) {
    if (!flgSound || held()) return;
    stopSe();
    Game::playSound(1, ix, nullptr, volSe);
}

void Main::stopSe() {
    Game::stopSound(1);
}

bool Main::isSoundOn() {
    return flgSound && Game::loadedSound;
}

}  // namespace orv
