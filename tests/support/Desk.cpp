/*
 * Runs the app on either the headless loop or an SDL window, behind one set of calls. The
 * constructor opens the platform and fills plat::env() before it makes the AppHost, and the
 * destructor takes them down in the opposite order. Input goes to the loop directly or into SDL's
 * event queue, and frames lets the app act on it. toField combines key presses with until to walk
 * through the title, and notes in stuck_ the wait that failed.
 */
#include "support/Desk.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Services.h"
#include "SqliteStores.h"
#include "headless/HeadlessLoop.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadName.h"
#include "sdl/SdlPlatform.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"

namespace orv::test {

// Members are destroyed in reverse order, so the stores close before their temporary folder goes.
struct Desk::Platform {
    std::unique_ptr<plat::HeadlessLoop> loop;
    std::unique_ptr<plat::SdlPlatform> sdl;
    TempDir dir;
    std::unique_ptr<plat::SqliteStores> stores;
};

Desk::Desk(Kind kind, plat::Sound* sound) : p_(std::make_unique<Platform>()), assets_(sampleAssetRoot()) {
    if (kind == Kind::HEADLESS) {
        p_->loop = std::make_unique<plat::HeadlessLoop>();
    } else {
        // SDL picks its video driver when it starts, so this must come before open.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        p_->sdl = std::make_unique<plat::SdlPlatform>();
        std::string why;
        if (!p_->sdl->open(why)) throw std::runtime_error("no window: " + why);
        p_->stores = std::make_unique<plat::SqliteStores>(p_->dir.path());
        plat::env().stores = p_->stores.get();
    }
    installText();
    // The sample game's sounds load.
    for (const auto& nm : Main::SOUND_FILE)
        if (!std::string(nm).empty()) snd_.files.insert("sound/" + std::string(nm) + ".mp3");
    plat::env().assets = &assets_;
    plat::env().sound = sound ? sound : &snd_;
    // These are statics that an earlier Desk in the same process may have changed; they are reset
    // before the new host is made.
    Game::PARAMS.clear();
    Game::xmlStrings = nullptr;
    Main::playTime = 0;
    Main::lastTime = 0;
    host_ = std::make_unique<AppHost>();
}

Desk::~Desk() {
    Main::setFlgSound(false);
    // The host goes first, while the sound and assets it was given are still in place.
    host_.reset();
    Game::PARAMS.clear();
    plat::env().sound = nullptr;
    if (plat::env().assets == &assets_) plat::env().assets = nullptr;
    if (p_->stores) plat::env().stores = nullptr;
}

void Desk::frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (p_->loop)
            p_->loop->frame();
        else
            p_->sdl->run(p_->sdl->frameNo() + 1, nullptr);
    }
}

namespace {

// When no window holds the keyboard focus, the window with SDL's id 1 is taken; ids count up from
// 1.
SDL_Window* theWindow() {
    SDL_Window* win = SDL_GetKeyboardFocus();
    if (!win) win = SDL_GetWindowFromID(1);
    if (!win) throw std::runtime_error("no window");
    return win;
}

}  // namespace

void Desk::resize(int w, int h) {
    if (p_->loop) {
        p_->loop->stage().resized(w, h);
        return;
    }
    // The window's own size change, as a drag of its edge makes it.
    SDL_SetWindowSize(theWindow(), w, h);
    // The size change reaches the app through SDL's events, so one frame is run to take it in.
    frames(1);
}

void Desk::mouse(int phase, double x, double y) {
    if (p_->loop) {
        p_->loop->touch(phase, plat::HeadlessLoop::MOUSE_FINGER, x, y);
        return;
    }
    // Where the stage point lies in the window, which may show the stage scaled.
    int wx = 0, wy = 0;
    // The renderer turns window points back into stage points, so the stage point is first
    // converted the other way. With the stage shown at twice its size and no border, (100, 50) is
    // sent as (200, 100).
    SDL_RenderLogicalToWindow(SDL_GetRenderer(theWindow()), static_cast<float>(x), static_cast<float>(y), &wx,
                              &wy);
    x = wx;
    y = wy;
    SDL_Event e{};
    e.type = phase == 0 ? SDL_MOUSEBUTTONDOWN : phase == 1 ? SDL_MOUSEMOTION : SDL_MOUSEBUTTONUP;
    // The window's own events, which the renderer turns into stage coordinates.
    e.button.windowID = SDL_GetWindowID(theWindow());
    // windowID lies at the same place in SDL's motion and button events, so setting it once serves
    // both.
    if (phase == 1) {
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
    }
    SDL_PushEvent(&e);
}

void Desk::focus(bool on) {
    if (p_->loop) {
        if (on)
            p_->loop->app().activate();
        else
            p_->loop->deactivate();
        return;
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = on ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void Desk::padCentre(int ix, double& x, double& y) {
    // Both stay -1 when the button is not found, which is how a caller can tell.
    x = y = -1;
    plat::Container* clip = stage().findByName(AppHost::NM_BTN + std::to_string(ix));
    plat::Container* btn = clip ? clip->getChildByName("btn") : nullptr;
    if (!btn) return;
    plat::Affine m = btn->globalMatrix();
    m.apply(btn->contentWidth() / 2.0, btn->contentHeight() / 2.0, x, y);
}

void Desk::key(int code, bool down) {
    plat::KeyEvent e;
    e.code = code;
    e.down = down;
    plat::deliverKey(e);
}

void Desk::press(int code, int held) {
    key(code, true);
    // With held = 0 no frame runs here, so the app gets down and up together.
    frames(held);
    key(code, false);
    frames(1);
}

plat::Stage& Desk::stage() {
    return p_->loop ? p_->loop->stage() : p_->sdl->stage();
}

plat::Application& Desk::app() {
    return p_->loop ? p_->loop->app() : p_->sdl->app();
}

// Returns false in every case, so a caller can record the place and fail in one statement.
bool Desk::stuck(const std::string& where) {
    stuck_ = where + " (title phase " + std::to_string(Main::snMain ? Main::snMain->getPhase() : -1) + ", " +
             std::to_string(Bamen::getSuuNow()) + " scenes)";
    return false;
}

bool Desk::toField(bool sound) {
    auto title = [] { return Main::snMain ? Main::snMain->getPhase() : -1; };
    // The title waits in phase ph with nothing over it.
    auto at = [&](int ph) {
        // Exactly one scene means that nothing lies over the title, and isPause that it is
        // waiting. Both are needed before a key is pressed, since the phase number alone does not
        // show that.
        return until([&] { return Bamen::getSuuNow() == 1 && title() == ph && Bamen::isPause(); }, 1500);
    };
    auto shown = [] {
        return SceneEvent::sprMsg && SceneEvent::sprMsg->isAlive() ? SceneEvent::sprMsg->getMsg() : "";
    };
    auto read = [&] {
        // Stops when the message is gone or the game no longer waits; the limit of 30 keeps a
        // message that stays from hanging the run.
        for (int i = 0; i < 30 && Bamen::isPause() && !shown().empty(); ++i) press(plat::key::ENTER);
    };
    auto naming = [&] {
        auto* sn = static_cast<SceneMain*>(Main::snMain.get());
        SceneThread* s = sn ? sn->getSub() : nullptr;
        // Null until the title's sub-scene is the current one and its thread is the name entry, so
        // the wait below can poll it from the start.
        return s && Bamen::getNowScene() == s ? dynamic_cast<ThreadName*>(s->thread.get()) : nullptr;
    };
    auto inField = [] { return SceneField::get() && Bamen::getNowScene() == SceneField::get(); };
    if (!at(78)) return stuck("at(78)");
    press(plat::key::ENTER);
    if (!at(123)) return stuck("at(123)");
    frames(1);
    press(plat::key::ENTER);  // a new game
    if (!at(502)) return stuck("at(502)");
    frames(1);
    if (!sound) press(plat::key::DOWN);
    press(plat::key::ENTER);
    if (!until([&] { return naming() && naming()->getMenu() && Bamen::isPause(); }))
        return stuck("until([&] { return naming() && naming()-");
    frames(1);
    press(plat::key::F2);  // the name later
    if (!at(604)) return stuck("at(604)");
    read();
    if (!at(605)) return stuck("at(605)");
    frames(1);
    press(plat::key::ENTER);  // the first difficulty, which asks nothing more
    // The game may go straight to the field or stop at phase 608 first; read then presses through
    // a message if one is shown.
    if (!until([&] { return inField() || (title() == 608 && Bamen::isPause()); }))
        return stuck("until([&] { return inField() || (title()");
    read();
    if (!until(inField)) return stuck("until(inField)");
    frames(30);
    // Being in the field is not enough: after 30 frames it must also have settled in phase 105.
    return SceneField::get()->getPhase() == 105 || stuck("field phase");
}

}  // namespace orv::test
