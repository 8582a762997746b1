#include "Ads.h"

#include "Main.h"

namespace orv {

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
      yAd(yAd),
      wAd(wAd),
      hAd(hAd) {}

void Ads::trace(const std::string& text) {
    // Like every other trace line: only with the debug log and the "trace" switch on.
    if (mvLog) Main::log(text);
}

bool Ads::startAdMob() {
    // The advert extension is not supported here.
    return supported;
}

void Ads::endAdMob() {
    trace("endAdMob");
}

bool Ads::setViewAdMob(bool show) {
    wantBanner = show;
    return false;
}

void Ads::loadInters() {
    loadingInters = false;
}

void Ads::onInterShown() {
    if (orvel) orvel->pauseGame();
}

void Ads::onInterClosed() {
    if (!orvel) return;
    orvel->restartGame();
    orvel->endInter();
}

void Ads::onRewardShown() {
    if (orvel) orvel->pauseGame();
}

void Ads::onRewardEarned() {
    if (orvel) orvel->reward(true);
}

void Ads::onRewardClosed() {
    if (!orvel) return;
    orvel->rewardClosed();
    orvel->restartGame();
}

void Ads::onRewardFailedToShow() {
    if (!orvel) return;
    orvel->reward(false);
    onRewardClosed();
}

}  // namespace orv
