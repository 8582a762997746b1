/*
 * Builds and tears down the game view and runs its frame. The constructor sets up the screen, the
 * input and the promotion panel, then the Main object, and hooks update to the stage when there is
 * one. From then on each frame takes the key snapshot, runs the game and paints. An error from
 * either pass goes through noteEscaped, which limits repeats in the log, and is then thrown on.
 * The destructor unhooks the listeners before it drops what they use.
 */
#include "Game.h"

#include "Clock.h"
#include "Env.h"
#include "GameError.h"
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
    makePr();
    plat::Env& env = plat::env();
    // Only the view that starts the executor can get an execListener, and the destructor shuts the
    // executor down on that mark alone.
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

void Game::clearStatics() {
    aryKey.fill(false);
    svAryKey.fill(false);
    cntKeyRepeat = 0;
    onKeyRepeat = false;
    needNoRepeat = false;
    cntTouchRepeat = 0;
    softs = {};
    softLabels = {};
    selectedSoft = -1;
    toldSilent = false;
}

std::string Game::getParam(const std::string& key, const std::string& defo) {
    auto it = PARAMS.find(key);
    return it == PARAMS.end() || it->second.empty() ? defo : it->second;
}

void Game::makeDirData() {
    // No separator is put between the parameter and the version: "data/" with language en gives
    // data/144/en/, while ja stops at data/144/.
    dirDt = getParam("dirData", "");
    dirDt += VER_DT;
    dirDt += "/";
    std::string lang = getLang();
    if (lang != "ja") dirDt += lang + "/";
}

void Game::update() {
    // An error still ends this frame's handler; it is only made visible on its way out.
    try {
        updateKeys();
        Main::update();
    } catch (...) {
        noteEscaped("update", std::current_exception());
        throw;
    }
    try {
        Layer::paintSprite(grp.get());
    } catch (...) {
        noteEscaped("paint", std::current_exception());
        throw;
    }
}

void Game::noteEscaped(const char* pass, std::exception_ptr e) {
    constexpr int64_t QUIET_MS = 1000;
    constexpr size_t MAX_KEPT = 32;
    const std::string text = errorText(e, "");
    const size_t nl = text.find('\n');
    const std::string head = "<Game#update> " + std::string(pass) + " " + text.substr(0, nl);
    plat::Clock* clock = plat::env().clock;
    const int64_t now = clock ? clock->nowMs() : 0;
    auto it = escapedAt.find(head);
    // A suppressed repeat leaves the stored time alone, so an error raised at 0, 40 and 1000 ms is
    // logged at 0 and 1000. Refreshing the time here would silence one that is raised every frame.
    if (it != escapedAt.end() && now - it->second < QUIET_MS) return;
    if (escapedAt.size() >= MAX_KEPT)
        std::erase_if(escapedAt, [now](const auto& p) { return now - p.second >= QUIET_MS; });
    if (escapedAt.size() >= MAX_KEPT) escapedAt.clear();
    escapedAt[head] = now;
    Main::addLog(head);
    // The trace line carries the backtrace too.
    Main::log(nl == std::string::npos ? head : head + text.substr(nl));
}

}  // namespace orv
