#pragma once
#include <array>
#include <optional>
#include <string>

#include "Obj.h"

namespace plat {
class Container;
}

namespace orv {

// The host object's operations as the game calls them by name; the host implements it.
class HostApi : public Obj {
public:
    ~HostApi() override = default;
    // Shows a trace line on the development panel (only while the host's debug log is on).
    virtual void log(const std::string& text) = 0;
    // The pad's seven logical keys as the host's touch routing holds them now.
    virtual std::array<bool, 7> getTouchs() = 0;

    // ---- Back key, exit, links, clipboard, orientation ----------------------------------------
    // The answers below are those of a host without the service; the host overrides them.
    virtual void setBackActive(bool) {}
    virtual void endApp() {}
    virtual void goMarket(const std::string&) {}
    virtual void goHyouka(const std::string&) {}
    virtual void goRenraku(const std::string&) {}
    virtual void setClipText(const std::string&) {}
    // Null when the clipboard holds no text.
    virtual std::optional<std::string> getClipText() { return std::nullopt; }
    virtual int setMuki(int) { return 0; }

    // ---- Pad touch slots --------------------------------------------------------------------
    virtual void setMulti(plat::Container*, int) {}
    virtual void clearTouch(int) {}
    virtual void clearTouchs() {}

    // ---- Adverts and the promotion page -------------------------------------------------------
    virtual void readyAd(const std::string&) {}
    virtual void setViewAd(bool) {}
    virtual void reloadAd() {}
    virtual bool isAdMob() { return false; }
    virtual bool isLoadingAds() { return false; }
    virtual void loadInters() {}
    virtual bool isLoadingInters() { return false; }
    virtual bool isReadyInters() { return false; }
    virtual bool viewInterStitial() { return false; }
    // 0 not loaded, 1 ready, 2 no fill or time-out, 8 loading, 9 unavailable.
    virtual int getStatusReward() { return 9; }
    virtual bool viewReward() { return false; }
    virtual void loadReward() {}
    virtual bool isLoadingReward() { return false; }
    virtual bool showMyadWebview(const std::string&) { return false; }
};

}  // namespace orv
