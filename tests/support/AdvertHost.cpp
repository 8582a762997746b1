/*
 * Connects the game's host calls to Ads and Myad and turns their callbacks into game state. Key
 * and trace calls go to keys when it is set, otherwise to the base class. Closing a video only
 * lifts the scene pause, while a page also stores its outcome.
 */
#include "support/AdvertHost.h"

#include <algorithm>

#include "Bamen.h"
#include "Orvel.h"

namespace orv::test {

AdvertHost::AdvertHost(plat::Stage* stage, RecordingHost* keys)
    : ads(false, nullptr, stage, this, "a", "", "i", "r", nullptr), myad(stage, this, nullptr), keys(keys) {}

void AdvertHost::log(const std::string& text) {
    if (keys)
        keys->log(text);
    else
        RecordingHost::log(text);
}

std::array<bool, 7> AdvertHost::getTouchs() {
    return keys ? keys->getTouchs() : RecordingHost::getTouchs();
}

void AdvertHost::clearTouch(int ix) {
    if (keys)
        keys->clearTouch(ix);
    else
        RecordingHost::clearTouch(ix);
}

void AdvertHost::clearTouchs() {
    if (keys)
        keys->clearTouchs();
    else
        RecordingHost::clearTouchs();
}

bool AdvertHost::showMyadWebview(const std::string& lang) {
    const bool ok = myad.show(lang, 15, "https://promo.test/2", "https://promo.test/1");
    // A reward is requested whether or not the page opened; the caller still gets the page's own
    // result.
    ads.loadReward();
    return ok;
}

void AdvertHost::endInter() {
    Bamen::setPause(false);
}

void AdvertHost::rewardClosed() {
    Bamen::setPause(false);
}

void AdvertHost::reward(bool ok) {
    Orvel::resReward = ok;
}

void AdvertHost::endMyad(int s) {
    Orvel::stsMyad = s;
    Bamen::setPause(false);
}

bool AdvertHost::traced(const std::string& text) const {
    const auto& t = keys ? keys->traces : traces;
    return std::find(t.begin(), t.end(), text) != t.end();
}

}  // namespace orv::test
