#pragma once
// The advert service. A Linux desktop has no advert network, so every query answers "not
// available"; the events a network would raise keep their callback order for when one exists.
#include <string>

#include "Obj.h"

namespace plat {
class Container;
class Stage;
}  // namespace plat

namespace orv {

class Muki;

// What the advert service calls back (the document object).
class IAds {
public:
    virtual ~IAds() = default;
    virtual void pauseGame() = 0;
    virtual void restartGame() = 0;
    virtual void hideLogo() = 0;
    virtual void endInter() = 0;
    virtual void rewardClosed() = 0;
    virtual void reward(bool ok) = 0;
};

class Ads : public Obj {
public:
    ORV_CLASS(Ads)
    // The reward status for "adverts unavailable".
    static constexpr int STS_NONE = 9;

    Ads(bool dbgAd, plat::Container* mvLog, plat::Stage* stage, IAds* orvel, std::string idApp,
        std::string idBanner, std::string idInters, std::string idReward, Muki* muki, int yAd, int wAd,
        int hAd);

    bool startAdMob();
    void endAdMob();
    bool isAdMob() const { return supported; }
    bool setViewAdMob(bool show);
    bool isLoadingAds() const { return false; }
    void loadInters();
    bool isLoadingInters() const { return loadingInters; }
    bool isReadyInters() const { return false; }
    bool viewInterStitial() { return false; }
    void loadReward() {}
    bool isLoadingReward() const { return false; }
    int getStatusReward() const { return STS_NONE; }
    bool viewReward() { return false; }

    // ---- Events of an advert network, in the order the game relies on -------------------------
    void onInterShown();
    // Dismissed, or failed after it had started showing.
    void onInterClosed();
    void onRewardShown();
    void onRewardEarned();
    void onRewardClosed();
    void onRewardFailedToShow();

private:
    void trace(const std::string& text);

    bool dbgAd;
    plat::Container* mvLog;
    plat::Stage* stage;
    IAds* orvel;
    std::string idApp, idBanner, idInters, idReward;
    Muki* muki;
    int yAd, wAd, hAd;
    // No advert extension exists on this platform.
    bool supported = false;
    bool wantBanner = false;
    bool loadingInters = false;
};

// What the promotion page calls back (the document object).
class IMyad {
public:
    virtual ~IMyad() = default;
    virtual void myadError() = 0;
    virtual void myadCancel() = 0;
    virtual void myadLoaded() = 0;
};

}  // namespace orv
