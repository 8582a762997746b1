#pragma once
// The advert service: drives the platform's advert extension (banner, interstitial, rewarded
// video), keeps each kind's load state and reports full-screen adverts through IAds. Without an
// extension (the desktop) every question answers "not available".
#include <memory>
#include <string>
#include <vector>

#include "Obj.h"

namespace plat {
class AdBannerView;
class AdFullScreen;
class AdvertExtension;
class Container;
class Stage;
class Timer;
struct AdAdapterStatus;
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
    // Rewarded-video status codes.
    static constexpr int STS_NONE = 9;
    static constexpr int STS_NO_FILL = 2;
    static constexpr int STS_LOADING = 8;
    static constexpr int STS_NOT_LOADED = 0;
    static constexpr int STS_READY = 1;
    // errorReward values.
    static constexpr int ERR_NONE = -1;
    static constexpr int ERR_NO_FILL = 3;
    static constexpr int ERR_OTHER = -2;
    static constexpr int TM_LOAD_REWARD = 20000;
    // The banner's medium-rectangle size in density-independent units.
    static constexpr int W_RECT = 300;
    static constexpr int H_RECT = 250;

    // The network's test ids, used in place of the unit ids while the test switch is on.
    // Placeholders: a deployment that uses the switch replaces them with the published ones.
    struct TestIds {
        const char* app;
        const char* banner;
        const char* inters;
        const char* reward;
    };
    static constexpr TestIds TEST_IDS_ANDROID{"test-android-app", "test-android-banner",
                                              "test-android-interstitial", "test-android-rewarded"};
    static constexpr TestIds TEST_IDS_IOS{"test-ios-app", "test-ios-banner", "test-ios-interstitial",
                                          "test-ios-rewarded"};

    Ads(bool dbgAd, plat::Container* mvLog, plat::Stage* stage, IAds* orvel, std::string idApp,
        std::string idBanner, std::string idInters, std::string idReward, Muki* muki, int yAd = 20,
        int wAd = 300, int hAd = 250);
    ~Ads() override;

    bool isAdMob() const;
    bool isAdMobOK() const { return flgAdMobOK; }
    bool startAdMob();
    void endAdMob();
    bool setViewAdMob(bool show);
    bool isLoadingAds() const { return flgLoadingBanner || flgLoadingInters || flgLoadingReward; }
    void loadInters();
    bool isLoadingInters() const { return flgLoadingInters; }
    bool isReadyInters() const;
    bool viewInterStitial();
    void loadReward();
    bool isLoadingReward() const { return flgLoadingReward; }
    int getStatusReward() const;
    bool viewReward();
    void resultReward(bool ok);

    // For tests: the banner's size and the last rewarded-video load's outcome.
    int getWAd() const { return wAd; }
    int getHAd() const { return hAd; }
    int getErrorReward() const { return errorReward; }

private:
    void trace(const std::string& text);
    plat::AdvertExtension* ext() const;
    void onInitialised(const std::vector<plat::AdAdapterStatus>& adapters);
    void onBanner(plat::AdBannerView& view);
    bool placeBanner();
    // The unit id to ask for: the test id of the kind while the test switch is on.
    std::string unitId(const std::string& id, const char* TestIds::*kind) const;
    // Runs f only while this service lives (the extension may outlive it).
    template <class F>
    auto guarded(F f);

    bool dbgAd;
    plat::Container* mvLog;
    plat::Stage* stage;
    IAds* orvel;
    std::string idApp, idBanner, idInters, idReward;
    Muki* muki;

    bool flgAdMobOK = false;
    plat::AdBannerView* banner = nullptr;
    bool loadedAdmob = false;
    bool flgViewAd = false;
    bool flgLoadingBanner = false;
    int yBanner, wAd, hAd;
    plat::AdFullScreen* inters = nullptr;
    bool flgLoadingInters = false;
    bool flgShowingInters = false;
    bool flgNeedReloadInters = false;
    plat::AdFullScreen* reward = nullptr;
    bool flgLoadingReward = false;
    bool flgNeedReloadReward = false;
    int errorReward = ERR_NONE;
    // One time-out per load start; a finished one is dropped at the next start.
    std::vector<std::unique_ptr<plat::Timer>> rewardTimers;
    std::shared_ptr<Ads*> alive;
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
