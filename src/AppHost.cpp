/*
 * Runs the app from a splash timeline and turns raw input into a seven-key state for the game.
 * Frame ticks step the timeline, which first registers the key and lifecycle listeners, later
 * builds the game view with its orientation and advert services, and finally shows that view.
 * Finger, mouse and keyboard events only join a queue; getTouchs() applies them to the slots and
 * returns one snapshot, so key state changes there or through the clear calls. The advert, link
 * and clipboard calls are thin pass-throughs that tolerate a service not yet created.
 */
#include "AppHost.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "Ads.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Muki.h"
#include "Myad.h"
#include "Orvel.h"
#include "Services.h"
#include "Stage.h"

namespace orv {
namespace {

// Desktop keys that hold a logical key: arrows and WASD the directions, Enter, Space and Z Enter,
// F1/Q and F2/E the soft keys.
int padKeyOf(int code) {
    // The results index both padTargets and the array getTouchs() returns, so a renumbering must
    // reach those and the soft-key test in applyTouch().
    switch (code) {
        case plat::key::ENTER:
        case plat::key::SPACE:
        case 'z':
            return 0;
        case plat::key::UP:
        case 'w':
            return 1;
        case plat::key::RIGHT:
        case 'd':
            return 2;
        case plat::key::DOWN:
        case 's':
            return 3;
        case plat::key::LEFT:
        case 'a':
            return 4;
        case plat::key::F1:
        case 'q':
            return 5;
        case plat::key::F2:
        case 'e':
            return 6;
        default:
            return -1;
    }
}

}  // namespace

AppHost::AppHost(HostSettings s) : plat::Container("root"), settings(std::move(s)) {
    plat::Stage* st = plat::env().stage;
    // The splash: a plain panel with a mark, faded in over its clip's 30 frames and out over 20.
    int w = st ? st->stageWidth() : 480, h = st ? st->stageHeight() : 720;
    for (auto* clip : {&fadeIn, &fadeOut}) {
        clip->setRect(w, h, 0xFF1B2433u);
        clip->visible = false;
        addChild(clip);
    }
    // The mark is centred: on a 480 by 720 stage it sits at x 192, y 312.
    for (auto* mark : {&fadeInMark, &fadeOutMark}) {
        mark->setRect(96, 96, 0xFFE8C060u);
        mark->x = (w - 96) / 2.0;
        mark->y = (h - 96) / 2.0;
    }
    fadeIn.addChild(&fadeInMark);
    fadeOut.addChild(&fadeOutMark);
    notice.visible = false;
    notice.hitEnabled = false;
    if (st) {
        st->addChild(this);
        // The tick from this listener is what advances the timeline, so without a stage the host
        // stays at frame 0.
        frameListener = st->addFrameListener([this] { enterFrame(); });
    }
}

// The listeners capture this and the notice is a member hanging on the stage, so all of them are
// detached before the members go. The services then go in reverse order of creation, because the
// adverts were given raw pointers to the orientation object and the game view.
AppHost::~AppHost() {
    if (notice.parent()) notice.parent()->removeChild(&notice);
    plat::Env& env = plat::env();
    if (env.stage) {
        env.stage->removeFrameListener(frameListener);
        for (int id : keyListeners) env.stage->removeListener(id);
    }
    if (env.app)
        for (int id : appListeners) env.app->removeListener(id);
    touchs.clear();
    lateUps.clear();
    heldKeys.clear();
    // Another host may have been registered since; only this one's own registration is withdrawn.
    if (Game::getHostApi() == this) Game::setHostApi(nullptr);
    myad.reset();
    ads.reset();
    muki.reset();
    orvel.reset();
}

// ---- Timeline ---------------------------------------------------------------------------------

void AppHost::enterFrame() {
    // The first tick enters frame 1 and already counts as the first fade step. Frame 2 follows on
    // tick 30, the fade-out ends on tick 50, frame 3 comes on tick 51, the start script on tick 59
    // and the show script on tick 69.
    if (noticeFrames > 0 && --noticeFrames == 0) notice.visible = false;
    if (curFrame == 0)
        gotoFrame(FR_SETUP);
    else if (playing && curFrame < FR_SHOW)
        gotoFrame(curFrame + 1);
    // The splash clips play on the frames that hold them.
    if (curFrame == 1 && fadeInFrame < LEN_FADE_IN) {
        ++fadeInFrame;
        fadeIn.alpha = static_cast<double>(fadeInFrame) / LEN_FADE_IN;
        if (fadeInFrame == LEN_FADE_IN) endFade(0);
    } else if (curFrame == 2 && fadeOutFrame < LEN_FADE_OUT) {
        ++fadeOutFrame;
        fadeOut.alpha = 1.0 - static_cast<double>(fadeOutFrame) / LEN_FADE_OUT;
        if (fadeOutFrame == LEN_FADE_OUT) endFade(1);
    }
}

// The frame number is stored before its script runs, so a script sees the frame it belongs to.
// Each splash clip is visible on its own frame only.
void AppHost::gotoFrame(int f) {
    curFrame = f;
    fadeIn.visible = f == 1;
    fadeOut.visible = f == 2;
    if (f == FR_SETUP)
        onSetupFrame();
    else if (f == FR_START)
        onStartFrame();
    else if (f == FR_SHOW)
        onShowFrame();
}

// The fade-in's end steps to frame 2 and holds there, since the fade-out needs 20 ticks on that
// one frame. The fade-out's end merely lets the next tick move on.
void AppHost::endFade(int which) {
    if (which == 0) {
        gotoFrame(curFrame + 1);
        playing = false;
    } else {
        playing = true;
    }
}

void AppHost::onSetupFrame() {
    DEBUG = DBG_AD = DBG_LOG = FLG_ZH = false;
    TM_MYAD = DEBUG ? 3 : 15;
    // Frame 1 is held until the fade-in ends, otherwise the next tick would already move to frame
    // 2.
    playing = false;
    plat::Env& env = plat::env();
    if (env.stage) {
        keyListeners.push_back(env.stage->addKeyListener([this](plat::KeyEvent& e) { onBackKey(e); }));
        keyListeners.push_back(env.stage->addKeyListener([this](plat::KeyEvent& e) { onPadKey(e); }));
        env.stage->setTouchPoints(true);
    }
    // Until the game switches this off, the back key leaves the app.
    setBackActive(true);
    if (env.app) {
        // The services do not exist before the start frame, yet these events can arrive during the
        // splash, hence the null tests.
        appListeners.push_back(env.app->onActivate([this] {
            if (orvel) orvel->restartGame();
        }));
        appListeners.push_back(env.app->onDeactivate([this] {
            // A key let go while the app is inactive may send no key-up, which would leave its
            // button held on return.
            releaseHeldKeys();
            if (orvel) orvel->pauseGame();
        }));
        appListeners.push_back(env.app->onExiting([this] {
            if (ads) ads->endAdMob();
        }));
    }
    btns.fill(0);
    keyBtns.fill(0);
    touchs.clear();
}

void AppHost::onStartFrame() {
    initOrvel();
}

void AppHost::initOrvel() {
    plat::Env& env = plat::env();
    Game::URL_SHOUTAI = settings.URL_SHOUTAI;
    // The game view comes first because the orientation and advert services keep working with its
    // raw pointer, and the adverts also take the orientation object. It stays hidden until the
    // show frame, ten frames later.
    orvel = std::make_unique<Orvel>(getLang());
    orvel->visible = false;
    if (env.stage) env.stage->addChild(orvel.get());
    orvel->setRoot(this);
    muki = std::make_unique<Muki>(env.stage, orvel.get(), [] { Main::log("AppHost#resizeAdAfterRotate"); });
    muki->init();
    ads = std::make_unique<Ads>(DBG_AD, nullptr, env.stage, orvel.get(), settings.ID_APP, settings.ID_ADMOB,
                                settings.ID_ADMOB2, settings.ID_ADMOB_REWARD, muki.get(), Y_AD, W_AD, H_AD);
    // Stands in for the title's first step, which lays out the upright pattern, until the title
    // scene does it.
    Game::changeMuki(this, 6);
    if (env.app)
        appListeners.push_back(env.app->onInvoke([](const std::vector<std::string>& args) {
            if (!args.empty()) Orvel::shoutai(args[0]);
        }));
}

void AppHost::onShowFrame() {
    if (orvel) orvel->visible = true;
    playing = false;
}

// The first entry of the language list wins, the single language value serves when the list is
// empty, and "en" when there is no application object.
std::string AppHost::getLang() const {
    plat::Application* app = plat::env().app;
    if (!app) return "en";
    if (!app->languages.empty()) return app->languages.front();
    return app->language;
}

// ---- Back key and keyboard ----------------------------------------------------------------------

void AppHost::onBackKey(plat::KeyEvent& e) {
    if (!e.down) return;
    plat::Stage* st = plat::env().stage;
    if (e.code == plat::key::BACK) {
        // The default is suppressed on every press, repeats included, even when the key ends up
        // pressing nothing.
        e.preventDefault();
        if (flgBackActive) {
            endApp();
            return;
        }
    } else if (e.code != plat::key::BACKSPACE || flgBackActive ||
               (st && st->focus() && st->focus()->isTextInput())) {
        // Backspace deletes in a text box, and backs out only where Escape would.
        return;
    }
    if (e.repeat) return;
    // In play a desk has no hardware back key: Escape and Backspace press the soft key that
    // backs out, when one is shown.
    int k = -1;
    // Label 0 belongs to logical key 5 and label 1 to key 6. If both match, the first is taken.
    for (int i = 0; i < 2; ++i) {
        const std::optional<std::string>& l = Game::softLabels[static_cast<size_t>(i)];
        if (l && (*l == Game::getString("modoru") || *l == Game::getString("yameru"))) {
            k = 5 + i;
            break;
        }
    }
    if (k < 0) return;
    plat::Container* target = padTargets[static_cast<size_t>(k)];
    if (!target) return;
    for (plat::Container* c = target; c; c = c->parent())
        if (!c->visible) return;
    int slot = freeKeySlot();
    if (slot < 0) return;
    // A tap: the snapshot holds it once.
    touchs.push_back(Touch{plat::TouchEvent::BEGIN, slot, target, true});
    // The release is queued at once. getTouchs() parks it until the following snapshot, so the
    // game still sees the key down once.
    touchs.push_back(Touch{plat::TouchEvent::END, slot, target, true});
}

// With slots 0 and 2 held, the answer is 1.
int AppHost::freeKeySlot() const {
    for (int slot = 0; slot < SUU_KEY_SLOT; ++slot)
        if (std::none_of(heldKeys.begin(), heldKeys.end(),
                         [slot](const auto& h) { return h.second.slot == slot; }))
            return slot;
    return -1;
}

void AppHost::onPadKey(plat::KeyEvent& e) {
    int k = padKeyOf(e.code);
    if (k < 0) return;
    plat::Stage* st = plat::env().stage;
    if (!e.down) {
        // Releases are handled before the text-field test, so a key pressed in play is still let
        // go if the focus has moved since. A release whose press was ignored finds no entry and is
        // dropped.
        auto it = heldKeys.find(e.code);
        if (it == heldKeys.end()) return;
        touchs.push_back(Touch{plat::TouchEvent::END, it->second.slot, it->second.target, true});
        heldKeys.erase(it);
        return;
    }
    // Typing into a text field is not pad input.
    if (e.repeat || heldKeys.count(e.code) || !st || (st->focus() && st->focus()->isTextInput())) return;
    plat::Container* target = padTargets[k];
    // A key presses its button only where a finger could: a hidden soft key takes no keys.
    for (plat::Container* c = target; c; c = c->parent())
        if (!c->visible) return;
    if (!target) return;
    int slot = freeKeySlot();
    if (slot < 0) return;
    // Entries go by physical key, so the up arrow and W hold separate slots and letting one go
    // leaves the other pressing. The target is kept so that the release reaches the clip the press
    // went to.
    heldKeys[e.code] = HeldKey{slot, target};
    touchs.push_back(Touch{plat::TouchEvent::BEGIN, slot, target, true});
}

void AppHost::releaseHeldKeys() {
    for (auto& [code, h] : heldKeys) touchs.push_back(Touch{plat::TouchEvent::END, h.slot, h.target, true});
    heldKeys.clear();
}

// ---- Pad touch slots ----------------------------------------------------------------------------

void AppHost::setMulti(plat::Container* clip, int ix) {
    if (!clip) return;
    // The name carries the key number: index 3 gives "abcd3", which applyTouch() finds and parses
    // back. Changing the name later would disconnect the button.
    clip->setName(NM_BTN + std::to_string(ix));
    if (plat::Container* d = clip->getChildByName("mvDown")) d->visible = false;
    plat::Container* btn = clip->getChildByName("btn");
    if (!btn) btn = clip;
    btn->addTouchListener([this](const plat::TouchEvent& e) {
        if (e.type == plat::TouchEvent::MOVE) return;  // the pad reacts to crossings, not moves
        touchs.push_back(Touch{e.type, e.id, e.target});
    });
    if (ix >= 0 && ix < 7) padTargets[ix] = btn;
}

// Touch ids are folded into ten slots, negatives included: 13 gives slot 3 and -1 gives slot 9.
// Keyboard ids come from freeKeySlot() and are already in range.
int& AppHost::slotOf(const Touch& t) {
    return t.key ? keyBtns[static_cast<size_t>(t.id)]
                 : btns[static_cast<size_t>((t.id % SUU_BTN + SUU_BTN) % SUU_BTN)];
}

// Sliding onto a button counts as a press and sliding off as a release, so a finger can roll
// across the directions without lifting.
void AppHost::applyTouch(const Touch& t) {
    bool press = t.type == plat::TouchEvent::BEGIN || t.type == plat::TouchEvent::OVER;
    bool slide = t.type == plat::TouchEvent::OVER || t.type == plat::TouchEvent::OUT;
    int& slot = slotOf(t);
    plat::Container* clip = t.target;
    const std::string prefix = NM_BTN;
    while (clip && clip->name().rfind(prefix, 0) != 0) clip = clip->parent();
    // An event outside every pad button empties all the touch point slots, while held keyboard
    // keys stay.
    if (!clip) {
        btns.fill(0);
        return;
    }
    const std::string& nm = clip->name();
    int k = -1;
    auto [p, ec] = std::from_chars(nm.data() + prefix.size(), nm.data() + nm.size(), k);
    // The whole rest of the name must be a number. Anything else becomes -1, and -1 or a number
    // above 6 can only empty the slot.
    if (ec != std::errc() || p != nm.data() + nm.size()) k = -1;
    // Soft keys ignore slides both ways: they need a real press, and a finger that slides off one
    // keeps holding it until it lifts or crosses another button.
    if (slide && (k == 5 || k == 6)) return;
    if (k < 0 || k > 6) press = false;
    slot = press ? k + 1 : 0;
    if (plat::Container* d = clip->getChildByName("mvDown")) d->visible = press;
}

std::array<bool, 7> AppHost::getTouchs() {
    // Releases held back from the last snapshot come first.
    std::vector<Touch> queue;
    // The swap empties lateUps first, since the loop below adds this snapshot's own held-back
    // releases to it.
    queue.swap(lateUps);
    queue.insert(queue.end(), touchs.begin(), touchs.end());
    touchs.clear();
    // A slot pressed and let go between two snapshots (a quick tap, a key sent by a tool) is held
    // in this one and let go in the next, so that the tap is seen once.
    std::vector<const int*> pressed;
    for (const Touch& t : queue) {
        // The slot's address identifies it across both arrays, so touch point 2 and keyboard slot
        // 2 are never confused.
        const int* slot = &slotOf(t);
        const bool up = t.type == plat::TouchEvent::END || t.type == plat::TouchEvent::OUT;
        if (up && *slot > 0 && std::find(pressed.begin(), pressed.end(), slot) != pressed.end()) {
            lateUps.push_back(t);
            continue;
        }
        // A later press of the same slot makes a held-back release stale.
        if (!up) std::erase_if(lateUps, [&](const Touch& l) { return &slotOf(l) == slot; });
        // Only a press that changed the slot counts as new. For example, BEGIN and END on key 3 in
        // one batch set the slot to 4 and park the END, so this snapshot reports key 3 and the
        // next one does not.
        const int before = *slot;
        applyTouch(t);
        if (*slot > 0 && *slot != before) pressed.push_back(slot);
    }
    std::array<bool, 7> keys{};
    for (const auto* slots : {&btns, &keyBtns})
        for (int b : *slots)
            if (b > 0 && b <= 7) keys[b - 1] = true;
    return keys;
}

// Every slot holding the key is emptied, so a finger still resting on it no longer reports it
// until a new press or slide. Events already queued are left alone.
void AppHost::clearTouch(int ix) {
    for (auto* slots : {&btns, &keyBtns})
        for (int& b : *slots)
            if (b == ix + 1) b = 0;
}

void AppHost::clearTouchs() {
    btns.fill(0);
    keyBtns.fill(0);
    // These releases belong to presses just cleared. Events still in touchs are kept and apply at
    // the next snapshot.
    lateUps.clear();
}

// ---- Exit, links, clipboard, orientation, debug log -----------------------------------------------

void AppHost::endApp() {
    if (ads) ads->endAdMob();
    if (plat::Application* app = plat::env().app) app->exit();
}

void AppHost::goMarket(const std::string& lang) {
    // The language is appended as the first query parameter, so this address must not already
    // carry a query.
    openPage(settings.URL_SUPPORT + "?l=" + lang);
}

void AppHost::openPage(const std::string& url) {
    if (plat::openLink(url)) return;
    // A desktop may have no browser to hand the page to.
    log("AppHost#openPage not opened");
    showNotice(Game::getString("helpNg"), url);
}

void AppHost::showNotice(const std::string& line0, const std::string& line1) {
    plat::Stage* st = plat::env().stage;
    if (!st) return;
    const std::string lang = Game::getLang();
    for (size_t i = 0; i < noticeLines.size(); ++i) {
        plat::Label& l = noticeLines[i];
        l.hitEnabled = false;
        l.setFormat(plat::FontSpec{"", false, 20, lang});
        l.setText(i == 0 ? line0 : line1);
    }
    // Over the foot of the game view, as wide as the view; a line too long for it is squeezed.
    const double vx = orvel ? orvel->getX() : 0, vy = orvel ? orvel->getY() : 0;
    const double vw = orvel && orvel->getWidth() > 0 ? orvel->getWidth() : st->stageWidth();
    const double vh = orvel && orvel->getHeight() > 0 ? orvel->getHeight() : st->stageHeight();
    const int h = 64;
    notice.setRect(static_cast<int>(vw), h, 0xE0101828u);
    notice.x = vx;
    notice.y = vy + vh - h;
    for (size_t i = 0; i < noticeLines.size(); ++i) {
        plat::Label& l = noticeLines[i];
        const double w = l.contentWidth();
        l.scaleX = w > vw - 16 ? (vw - 16) / w : 1;
        l.x = (vw - w * l.scaleX) / 2;
        l.y = 8 + 26.0 * static_cast<double>(i);
        if (!l.parent()) notice.addChild(&l);
    }
    notice.visible = true;
    // On top of everything, the pad included.
    if (notice.parent() == st) st->removeChild(&notice);
    st->addChild(&notice);
    // A new notice restarts the countdown that enterFrame() runs.
    noticeFrames = NOTICE_FRAMES;
}

void AppHost::goHyouka(const std::string& lang) {
    // Unlike the other two addresses, this one must already hold a query, because the language is
    // joined with an ampersand.
    openPage(settings.URL_MARKET + "&l=" + lang);
}

void AppHost::goRenraku(const std::string& lang) {
    openPage(settings.urlRenraku() + "?l=" + lang);
}

void AppHost::setClipText(const std::string& text) {
    if (plat::Clipboard* cb = plat::env().clipboard) cb->setText(text);
}

std::optional<std::string> AppHost::getClipText() {
    plat::Clipboard* cb = plat::env().clipboard;
    return cb ? cb->getText() : std::nullopt;
}

int AppHost::setMuki(int ptn) {
    return muki ? muki->setMuki(ptn) : 0;
}

void AppHost::log(const std::string& text) {
    // A desktop has no development text panel: a traced run writes its lines to standard error.
    if (Game::getParam("trace", "false") == "true") std::fprintf(stderr, "%s\n", text.c_str());
    if (!DBG_LOG) return;
    dbgLines.push_front(text);
    if (dbgLines.size() > MAX_DBG_LINES) dbgLines.pop_back();
}

// ---- Adverts and the promotion page -------------------------------------------------------------

void AppHost::readyAd(const std::string&) {
    bool ok = ads && ads->startAdMob();
    log(std::string("readyAd ") + (ok ? "ok" : "failed"));
}

void AppHost::setViewAd(bool show) {
    // The logo is hidden only when the advert service reports success for the call.
    if (ads && ads->setViewAdMob(show) && orvel) orvel->hideLogo();
}

bool AppHost::isAdMob() {
    return DEBUG || (ads && ads->isAdMob());
}

bool AppHost::isLoadingAds() {
    return ads && ads->isLoadingAds();
}

void AppHost::loadInters() {
    if (ads) ads->loadInters();
}

bool AppHost::isLoadingInters() {
    return ads && ads->isLoadingInters();
}

bool AppHost::isReadyInters() {
    return ads && ads->isReadyInters();
}

bool AppHost::viewInterStitial() {
    return ads && ads->viewInterStitial();
}

int AppHost::getStatusReward() {
    if (DEBUG) return 2;
    // Before the start frame there is no advert service, and the status is then STS_NONE.
    return ads ? ads->getStatusReward() : Ads::STS_NONE;
}

bool AppHost::viewReward() {
    return ads && ads->viewReward();
}

void AppHost::loadReward() {
    if (ads) ads->loadReward();
}

bool AppHost::isLoadingReward() {
    return ads && ads->isLoadingReward();
}

bool AppHost::showMyadWebview(const std::string& lang) {
    // The promotion page is created on first use and kept for later calls.
    if (!myad) myad = std::make_unique<Myad>(plat::env().stage, orvel.get(), nullptr);
    bool ok = myad->show(lang, TM_MYAD, settings.URL_MYAD2, settings.URL_MYAD);
    // A rewarded video is requested whether or not the page could be shown.
    loadReward();
    return ok;
}

}  // namespace orv
