#include "Orvel.h"

#include "Bamen.h"
#include "Clock.h"
#include "Env.h"
#include "Game.h"
#include "HostApi.h"
#include "Layer.h"
#include "Main.h"
#include "U16.h"
#include "layer/LayerImg.h"
#include "scene/SceneMain.h"

namespace orv {
namespace {

int64_t now() {
    plat::Clock* c = plat::env().clock;
    return c ? c->nowMs() : 0;
}

bool isIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

Orvel::Orvel(const std::string& lang) : plat::Container("orvel") {
    clearStatics();
    base = std::make_unique<Game>(lang);
    addChild(base.get());
}

void Orvel::clearStatics() {
    resReward = false;
    fid.reset();
    stsMyad = -1;
    soundHeld = false;
}

Orvel::~Orvel() {
    soundHeld = false;
    base.reset();
}

void Orvel::setRoot(HostApi* host) {
    base->setRoot(host);
}

bool Orvel::viewInter() {
    HostApi* host = Main::game ? Main::game->getAfa() : nullptr;
    return host && host->viewInterStitial();
}

void Orvel::pauseGame() {
    // The sound stops every time: an advert may have paused the game before the app lost focus.
    Main::stopSe();
    Main::pauseBgm();
    if (flgPause) return;
    flgPause = true;
    soundHeld = true;
    int64_t t = now();
    Main::playTime += t - Main::lastTime;
    Main::lastTime = t;
}

void Orvel::restartGame() {
    if (!flgPause) return;
    flgPause = false;
    soundHeld = false;
    Main::restartBgm();
    Main::lastTime = now();
}

void Orvel::hideLogo() {
    // The banner now shows over the view: the title's logo goes and everything under it is drawn
    // again.
    if (SceneMain::sprLogo) SceneMain::sprLogo->del();
    Layer::repaintAll();
}

void Orvel::endInter() {
    Bamen::setPause(false);
    Main::log("Orvel#endInter");
}

void Orvel::rewardClosed() {
    Main::log(std::string("Orvel#rewardClosed pase=") + (Bamen::isPause() ? "true" : "false"));
    Bamen::setPause(false);
}

void Orvel::reward(bool ok) {
    resReward = ok;
}

void Orvel::endMyad(int sts) {
    stsMyad = sts;
    Bamen::setPause(false);
    restartGame();
}

void Orvel::kaiten(int ptn, int w, int h) {
    base->changeMuki2(ptn, w, h);
    Bamen::setPause(false);
}

void Orvel::refit(int ptn, int w, int h) {
    base->changeMuki2(ptn, w, h);
}

int Orvel::getX() {
    return static_cast<int>(base->x);
}

int Orvel::getY() {
    return static_cast<int>(base->y);
}

int Orvel::getWidth() {
    return static_cast<int>(base->contentWidth() * base->scaleX);
}

int Orvel::getHeight() {
    return static_cast<int>(base->contentHeight() * base->scaleY);
}

void Orvel::myadError() {
    endMyad(-1);
}

void Orvel::myadCancel() {
    endMyad(0);
}

void Orvel::myadLoaded() {
    endMyad(1);
}

std::optional<std::string> Orvel::shoutai(const std::string& arg) {
    size_t eq = arg.find('=');
    std::optional<std::string> id;
    if (eq != std::string::npos) {
        size_t end = arg.find('=', eq + 1);
        std::string between = arg.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
        // The id is later sent to the server: take it only in the player-id alphabet and length.
        bool ok = !between.empty() && between.size() <= MAX_LEN_FID;
        for (char c : between) ok = ok && isIdChar(c);
        if (ok) id = between;
    }
    fid = id;
    // Neither the argument nor the id goes to the trace.
    Main::log("Orvel#shoutai str.length=" + std::to_string(u16::length(arg)) +
              " fid=" + (id ? "set" : "null"));
    return id;
}

}  // namespace orv
