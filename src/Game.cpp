#include "Game.h"

#include "Clock.h"
#include "Env.h"
#include "HostApi.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Stage.h"
#include "co/Executor.h"
#include "pad/PadGroups.h"

namespace orv {

Game::Game(const std::string& lang) : plat::Container("game") {
    langStart = lang;
    setRect(SCR_W * 2, SCR_H * 2, 0xFF000000u);
    imgHc.clear();
    grp = std::make_unique<JGraphics>(SCR_W, SCR_H);
    gamen.setBitmap(&grp->getBitmapData());
    addChild(&gamen);
    startTouch();
    makeKeys();
    makeInput();
    softs = {};
    softLabels = {};
    selectedSoft = -1;
    makePr();
    plat::Env& env = plat::env();
    if (!plat::co::isReady() && env.clock) {
        plat::co::initialize(std::make_unique<plat::co::Executor>(*env.clock));
        if (env.stage)
            execListener = env.stage->addFrameListener([] {
                if (plat::co::Executor* ex = plat::co::executor()) ex->pass();
            });
    }
    main = std::make_unique<Main>(this);
    if (env.stage) frameListener = env.stage->addFrameListener([this] { update(); });
}

Game::~Game() {
    plat::Env& env = plat::env();
    if (env.stage) {
        env.stage->removeFrameListener(frameListener);
        if (execListener) env.stage->removeFrameListener(execListener);
    }
    main.reset();
    if (pad) softs = {};
    pad.reset();
    if (execListener) plat::co::shutdown();
    if (flaRoot && hostApi == flaRoot) hostApi = nullptr;
    dropInput();
    if (Main::game == this) Main::game = nullptr;
}

std::string Game::getParam(const std::string& key, const std::string& defo) {
    auto it = PARAMS.find(key);
    return it == PARAMS.end() || it->second.empty() ? defo : it->second;
}

void Game::makeDirData() {
    dirDt = getParam("dirData", "");
    dirDt += VER_DT;
    dirDt += "/";
    std::string lang = getLang();
    if (lang != "ja") dirDt += lang + "/";
}

void Game::update() {
    updateKeys();
    Main::update();
    Layer::paintSprite(grp.get());
}

}  // namespace orv
