/*
 * Plays scripted advert events back on the platform clock. Loads, shows, initialisation and banner
 * creation go through later(), which stamps a callback with its due time; deliver(), run by the
 * stage's frame listener, calls those that are due. The banner and both full-screen adverts share
 * this one queue through their owner, so their events keep a common order.
 */
#include "ScriptedAdverts.h"

#include <algorithm>

#include "Clock.h"
#include "Env.h"
#include "Stage.h"

namespace orv::test {
namespace {
// Without a clock time stands at 0, so only callbacks queued with no delay come due.
int64_t now() {
    plat::Clock* c = plat::env().clock;
    return c ? c->monoMs() : 0;
}
// Calling an empty std::function throws, so events the game left unset are skipped.
template <class F, class... A>
void fire(const F& f, A... a) {
    if (f) f(a...);
}
}  // namespace

ScriptedAdverts::ScriptedAdverts() : saved_(plat::env().adverts) {
    plat::env().adverts = this;
    if (plat::Stage* st = plat::env().stage) listener_ = st->addFrameListener([this] { deliver(); });
}

ScriptedAdverts::~ScriptedAdverts() {
    if (plat::Stage* st = plat::env().stage) st->removeFrameListener(listener_);
    plat::env().adverts = saved_;
}

void ScriptedAdverts::later(int64_t ms, std::function<void()> f) {
    due_.push_back(Due{now() + ms, seq_++, std::move(f)});
}

void ScriptedAdverts::deliver() {
    // The search starts afresh after each callback, so one queued with delay 0 from inside a
    // callback still runs in this call.
    for (;;) {
        auto it = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
            // Equal times fall back on queueing order: with showMs 0, shown still comes before
            // dismissed.
            return a.at != b.at ? a.at < b.at : a.seq < b.seq;
        });
        if (it == due_.end() || it->at > now()) return;
        // Taken out and erased before the call, because f may queue more and so invalidate the
        // iterator.
        auto f = std::move(it->f);
        due_.erase(it);
        f();
    }
}

void ScriptedAdverts::initialise(std::function<void(const std::vector<plat::AdAdapterStatus>&)> done) {
    if (initMs < 0) return;
    later(initMs, [done] { done({plat::AdAdapterStatus{"scripted", 1, 5, "ready"}}); });
}

void ScriptedAdverts::createBannerView(std::function<void(plat::AdBannerView&)> delivered) {
    later(0, [this, delivered] { delivered(banner); });
}

plat::AdFullScreen* ScriptedAdverts::createInterstitial() {
    ++interCreates;
    return &inters;
}

plat::AdFullScreen* ScriptedAdverts::createRewarded() {
    ++rewardCreates;
    return &reward;
}

void ScriptedBanner::load() {
    ++loads;
    owner_.later(loadMs, [this] {
        if (fill)
            fire(events.loaded);
        else
            fire(events.error, plat::AD_ERROR_NO_FILL);
    });
}

void ScriptedFullScreen::load() {
    ++loads;
    if (fill == Load::NEVER) return;
    owner_.later(loadMs, [this] {
        // The script is read at delivery, so changing fill between FILL and NO_FILL during the
        // wait still counts.
        if (fill == Load::FILL) {
            loaded_ = true;
            fire(events.loaded);
        } else {
            fire(events.error, fill == Load::NO_FILL ? plat::AD_ERROR_NO_FILL : errorCode);
        }
    });
}

void ScriptedFullScreen::completeLoad() {
    loaded_ = true;
    fire(events.loaded);
}

bool ScriptedFullScreen::show() {
    if (!loaded_ || showAs == Show::REFUSE) return false;
    ++shows;
    // One load pays for one show, even a failing one; the next needs a new load.
    loaded_ = false;
    if (showAs == Show::FAIL) {
        owner_.later(0, [this] { fire(events.failedToShow); });
        return true;
    }
    owner_.later(0, [this] { fire(events.shown); });
    if (showMs >= 0) owner_.later(showMs, [this] { dismiss(); });
    return true;
}

void ScriptedFullScreen::dismiss() {
    if (rewardFirst) fire(events.reward, std::string("coins"), 1);
    fire(events.dismissed);
}

}  // namespace orv::test
