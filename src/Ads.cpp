/*
 * Runs banner, interstitial and rewarded adverts through the platform's advert extension, and
 * reports their progress to the game through orvel. startAdMob() requests initialisation; its
 * callback opens the gate flgAdMobOK and asks for the banner view, which is then configured and
 * loaded. Full-screen adverts are created on their first load and reused afterwards, and their
 * events drive the loading, reload and error flags that the ready and status queries read.
 * Exceptions from the extension are caught here and become a false result, a status or a trace
 * line.
 */
#include "Ads.h"

#include <exception>

#include "Advert.h"
#include "Env.h"
#include "Main.h"
#include "Muki.h"
#include "Num.h"
#include "Stage.h"
#include "Timer.h"

namespace orv {

// wAd and hAd hold the caller's banner size only until onBanner() replaces them with the view's
// own. The alive token holds this object's address for guarded() to watch.
Ads::Ads(bool dbgAd, plat::Container* mvLog, plat::Stage* stage, IAds* orvel, std::string idApp,
         std::string idBanner, std::string idInters, std::string idReward, Muki* muki, int yAd, int wAd,
         int hAd)
    : dbgAd(dbgAd),
      mvLog(mvLog),
      stage(stage),
      orvel(orvel),
      idApp(std::move(idApp)),
      idBanner(std::move(idBanner)),
      idInters(std::move(idInters)),
      idReward(std::move(idReward)),
      muki(muki),
      yBanner(yAd),
      wAd(wAd),
      hAd(hAd),
      alive(std::make_shared<Ads*>(this)) {}

Ads::~Ads() = default;

// Wraps a callback so that it does nothing once this object is gone. The extension and the timers
// may hold callbacks longer than Ads lives; the wrapper has only a weak reference to the alive
// token, so it neither extends that life nor runs f after it.
template <class F>
auto Ads::guarded(F f) {
    std::weak_ptr<Ads*> weak = alive;
    return [weak, f](auto&&... args) {
        if (weak.lock()) f(args...);
    };
}

void Ads::trace(const std::string& text) {
    // Like every other trace line: only with the debug log and the "trace" switch on.
    if (mvLog) Main::log(text);
}

plat::AdvertExtension* Ads::ext() const {
    return plat::env().adverts;
}

// No extension and an extension that throws both count as unsupported. The load methods test this
// before using their own ext() pointer, so it is not null past that test.
bool Ads::isAdMob() const {
    plat::AdvertExtension* e = ext();
    if (!e) return false;
    try {
        return e->isSupported();
    } catch (...) {
        return false;
    }
}

// With dbgAd on, the configured id is ignored and kind selects the member of the test set.
// Anything but an "Android" implementation, including no extension at all, takes the iOS set.
std::string Ads::unitId(const std::string& id, const char* TestIds::*kind) const {
    if (!dbgAd) return id;
    plat::AdvertExtension* e = ext();
    const TestIds& set = e && e->implementation() == "Android" ? TEST_IDS_ANDROID : TEST_IDS_IOS;
    return set.*kind;
}

namespace {
// Rethrows the exception to get at its text, so p must not be null; callers pass the current
// exception from inside a catch block.
std::string what(std::exception_ptr p) {
    try {
        std::rethrow_exception(p);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown";
    }
}
}  // namespace

// ---- Set-up and the banner ------------------------------------------------------------------------

bool Ads::startAdMob() {
    plat::AdvertExtension* e = ext();
    try {
        trace("AdMob extension " + (e ? e->version() : std::string("none")));
        if (!isAdMob()) return false;
        e->setup();
        e->initialise(guarded([this](const std::vector<plat::AdAdapterStatus>& a) { onInitialised(a); }));
        // Records that no banner is wanted yet, so one that finishes loading early is not placed
        // until setViewAdMob(true).
        setViewAdMob(false);
        return true;
    } catch (...) {
        trace("startAdMob " + what(std::current_exception()));
        return false;
    }
}

void Ads::onInitialised(const std::vector<plat::AdAdapterStatus>& adapters) {
    // Set whatever states the adapters report; those are only traced. Showing and loading stay
    // refused until this point.
    flgAdMobOK = true;
    for (const auto& a : adapters)
        trace("adapter " + a.name + " " + std::to_string(a.state) + " " + std::to_string(a.latencyMs) + " " +
              a.description);
    try {
        if (plat::AdvertExtension* e = ext())
            e->createBannerView(guarded([this](plat::AdBannerView& v) { onBanner(v); }));
    } catch (...) {
        trace("createBannerView " + what(std::current_exception()));
    }
}

void Ads::onBanner(plat::AdBannerView& v) {
    // Without a banner id the banner pointer stays null, while the full-screen adverts still work.
    if (idBanner.empty()) return;
    try {
        v.setAdSize(W_RECT, H_RECT);
        v.setAdUnitId(unitId(idBanner, &TestIds::banner));
        plat::AdEvents ev;
        // When the banner is not wanted, it just stays loaded for a later setViewAdMob(true). When
        // it is, the logo is hidden even if placing it fails.
        ev.loaded = guarded([this] {
            loadedAdmob = true;
            flgLoadingBanner = false;
            if (!flgViewAd) return;
            try {
                placeBanner();
            } catch (...) {
                trace("banner " + what(std::current_exception()));
            }
            if (orvel) orvel->hideLogo();
        });
        ev.error = guarded([this](int code) {
            flgLoadingBanner = false;
            trace("banner error " + std::to_string(code));
        });
        v.setEvents(std::move(ev));
        v.load();
        // Only the address is kept, so the view has to outlive its use here. Its size is in dp,
        // which placeBanner() scales.
        banner = &v;
        wAd = v.widthDp();
        hAd = v.heightDp();
    } catch (...) {
        trace("banner " + what(std::current_exception()));
    }
}

// False means that muki gave no position. True does not imply a banner on screen: before one is
// loaded, only the position is worked out.
bool Ads::placeBanner() {
    Muki::AdParams p;
    if (!muki || !muki->setAdPos(p, yBanner, wAd, hAd)) return false;
    if (loadedAdmob && banner) {
        // Converts dp to pixels, with 160 dpi as one to one: at 320 dpi k is 2, so a height of 50
        // dp becomes 100 pixels. p.x and p.y are passed unscaled.
        double k = (stage ? stage->screenDpi : 160) / 160;
        banner->setViewParams(p.x, p.y, num::toInt(wAd * k), num::toInt(hAd * k));
    }
    return true;
}

bool Ads::setViewAdMob(bool show) {
    // Stored before the checks, so a request made too early still counts when the banner's loaded
    // event arrives.
    flgViewAd = show;
    if (!isAdMob() || !flgAdMobOK) return false;
    try {
        if (show) {
            if (!loadedAdmob && !idBanner.empty()) flgLoadingBanner = true;
            // With no position available show turns false, and a loaded banner is hidden instead.
            show = placeBanner();
        }
        if (loadedAdmob && banner) {
            if (show)
                banner->show();
            else
                banner->hide();
            return show;
        }
        return false;
    } catch (...) {
        trace("setViewAdMob " + what(std::current_exception()));
        return false;
    }
}

void Ads::endAdMob() {
    trace("endAdMob");
}

// ---- Interstitials --------------------------------------------------------------------------------

bool Ads::isReadyInters() const {
    // After a failed show the advert may still count as loaded; flgNeedReloadInters makes it
    // unready, so loadInters() does not return early but loads again.
    if (!isAdMob() || !flgAdMobOK || !inters || flgNeedReloadInters) return false;
    try {
        return inters->isLoaded();
    } catch (...) {
        return false;
    }
}

void Ads::loadInters() {
    // Cleared first, so that an early return does not leave a load marked as running.
    flgLoadingInters = false;
    plat::AdvertExtension* e = ext();
    try {
        if (!isAdMob() || !flgAdMobOK || !e->supportsInterstitials() || isReadyInters()) return;
        flgLoadingInters = true;
        if (!inters) {
            plat::AdFullScreen* ad = e->createInterstitial();
            ad->setAdUnitId(unitId(idInters, &TestIds::inters));
            plat::AdEvents ev;
            ev.loaded = guarded([this] {
                flgLoadingInters = false;
                flgNeedReloadInters = false;
            });
            ev.error = guarded([this](int code) {
                flgLoadingInters = false;
                trace("interstitial error " + std::to_string(code));
            });
            ev.shown = guarded([this] {
                flgShowingInters = true;
                if (orvel) orvel->pauseGame();
            });
            ev.dismissed = guarded([this] {
                // The game was not paused by a shown event in this case, so it must not be
                // restarted either.
                if (!flgShowingInters) {
                    trace("interstitial dismissed without being shown");
                    return;
                }
                flgShowingInters = false;
                if (orvel) {
                    orvel->restartGame();
                    orvel->endInter();
                }
            });
            // Ends it as a dismissal does, so the screen waiting for it goes on.
            ev.failedToShow = guarded([this] {
                flgShowingInters = false;
                if (orvel) {
                    orvel->restartGame();
                    orvel->endInter();
                }
            });
            ad->setEvents(std::move(ev));
            // Assigned only after the id and events are set: if a step above throws, inters stays
            // null and the next call builds it again.
            inters = ad;
        }
        inters->load();
    } catch (...) {
        trace("loadInters " + what(std::current_exception()));
        flgLoadingInters = false;
    }
}

bool Ads::viewInterStitial() {
    if (!isReadyInters()) return false;
    try {
        bool ok = inters->show();
        if (!ok) flgNeedReloadInters = true;
        return ok;
    } catch (...) {
        trace("viewInterStitial " + what(std::current_exception()));
        return false;
    }
}

// ---- Rewarded videos ------------------------------------------------------------------------------

int Ads::getStatusReward() const {
    // The order decides the answer: an error outranks a running load, and a running load outranks
    // a loaded video. After a time-out the status is therefore STS_NO_FILL, although the load
    // itself continues.
    if (!isAdMob() || !flgAdMobOK) return STS_NONE;
    if (errorReward == ERR_NO_FILL) return STS_NO_FILL;
    if (errorReward != ERR_NONE) return STS_NONE;
    if (flgLoadingReward) return STS_LOADING;
    bool loaded = false;
    try {
        loaded = reward && reward->isLoaded();
    } catch (...) {
    }
    if (!loaded || flgNeedReloadReward) return STS_NOT_LOADED;
    return STS_READY;
}

void Ads::loadReward() {
    flgLoadingReward = false;
    plat::AdvertExtension* e = ext();
    try {
        if (!isAdMob() || !flgAdMobOK || !e->supportsRewarded()) return;
        if (reward && reward->isLoaded() && !flgNeedReloadReward) return;
        // A new attempt forgets the last error, which would otherwise hide STS_LOADING in
        // getStatusReward().
        errorReward = ERR_NONE;
        flgLoadingReward = true;
        // Timers are dropped on a later load, once they have stopped, not from within their own
        // callback.
        std::erase_if(rewardTimers, [](const auto& t) { return !t->running(); });
        auto timer = std::make_unique<plat::Timer>(TM_LOAD_REWARD, 1);
        // Whichever load set the flag: the wait counts as a no-fill; the load goes on.
        timer->onTimer(guarded([this] {
            if (!flgLoadingReward) return;
            flgLoadingReward = false;
            errorReward = ERR_NO_FILL;
        }));
        timer->start();
        rewardTimers.push_back(std::move(timer));
        if (!reward) {
            plat::AdFullScreen* ad = e->createRewarded();
            ad->setAdUnitId(unitId(idReward, &TestIds::reward));
            plat::AdEvents ev;
            // A video that arrives after the time-out is ready: it clears the time-out's no-fill,
            // or the status would stay 2 while the video counts as loaded.
            ev.loaded = guarded([this] {
                flgLoadingReward = false;
                flgNeedReloadReward = false;
                errorReward = ERR_NONE;
            });
            ev.error = guarded([this](int code) {
                errorReward = code == plat::AD_ERROR_NO_FILL ? ERR_NO_FILL : ERR_OTHER;
                flgLoadingReward = false;
                trace("reward error " + std::to_string(code));
            });
            ev.shown = guarded([this] {
                if (orvel) orvel->pauseGame();
            });
            ev.reward = guarded([this](const std::string& type, int amount) {
                trace("reward " + type + " " + std::to_string(amount));
                resultReward(true);
            });
            // Closing carries no result of its own: without an earlier reward event, orvel hears
            // only rewardClosed() and restartGame().
            ev.dismissed = guarded([this] {
                if (!orvel) return;
                orvel->rewardClosed();
                orvel->restartGame();
            });
            // Sends the negative result first, then the same closing calls as a dismissal.
            ev.failedToShow = guarded([this] {
                resultReward(false);
                if (!orvel) return;
                orvel->rewardClosed();
                orvel->restartGame();
            });
            ad->setEvents(std::move(ev));
            reward = ad;
        }
        reward->load();
    } catch (...) {
        trace("loadReward " + what(std::current_exception()));
        flgLoadingReward = false;
    }
}

// True means that the show was accepted; the outcome follows through the events. A refused show
// sets flgNeedReloadReward, so getStatusReward() reports STS_NOT_LOADED until a load succeeds.
bool Ads::viewReward() {
    if (!isAdMob() || !flgAdMobOK || !reward) return false;
    try {
        if (!reward->isLoaded()) return false;
        bool ok = reward->show();
        if (!ok) flgNeedReloadReward = true;
        return ok;
    } catch (...) {
        trace("viewReward " + what(std::current_exception()));
        return false;
    }
}

void Ads::resultReward(bool ok) {
    if (orvel) orvel->reward(ok);
}

}  // namespace orv
