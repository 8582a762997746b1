#pragma once
// The advert extension: an ad network's banner view, interstitials and rewarded videos. Events
// arrive between frames on the platform thread. Neither desktop platform has one (env().adverts
// stays null); tests supply a scripted one.
#include <functional>
#include <string>
#include <vector>

namespace plat {

// The error code of a load the network had no advert for.
constexpr int AD_ERROR_NO_FILL = 3;

struct AdAdapterStatus {
    std::string name;
    int state = 0;
    int latencyMs = 0;
    std::string description;
};

// Handlers of one advert's events; unset ones are not called.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(int code)> error;
    std::function<void()> shown;
    std::function<void()> failedToShow;
    std::function<void()> dismissed;
    // Rewarded videos only: the reward's type and amount.
    std::function<void(const std::string& type, int amount)> reward;
};

class AdBannerView {
public:
    virtual ~AdBannerView() = default;
    // Size in density-independent units.
    virtual void setAdSize(int w, int h) = 0;
    virtual void setAdUnitId(const std::string& id) = 0;
    virtual void setEvents(AdEvents events) = 0;
    virtual void load() = 0;
    virtual int widthDp() const = 0;
    virtual int heightDp() const = 0;
    // Where the banner stands on the screen, in pixels.
    virtual void setViewParams(int x, int y, int w, int h) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

// An interstitial or a rewarded video. A shown advert is used up: it no longer reports itself
// loaded, and the next load loads a new one into the same object.
class AdFullScreen {
public:
    virtual ~AdFullScreen() = default;
    virtual void setAdUnitId(const std::string& id) = 0;
    virtual void setEvents(AdEvents events) = 0;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    // False when the request was refused.
    virtual bool show() = 0;
};

class AdvertExtension {
public:
    virtual ~AdvertExtension() = default;
    // The extension works on this device and serves the network's platform.
    virtual bool isSupported() = 0;
    virtual std::string version() = 0;
    // The implementation's name ("Android", "iOS", ...).
    virtual std::string implementation() = 0;
    // Sets the network's platform up; initialise reports once the network is ready.
    virtual void setup() = 0;
    virtual void initialise(std::function<void(const std::vector<AdAdapterStatus>&)> done) = 0;
    // The view is delivered later; the extension owns it.
    virtual void createBannerView(std::function<void(AdBannerView& view)> delivered) = 0;
    virtual bool supportsInterstitials() = 0;
    virtual bool supportsRewarded() = 0;
    // Owned by the extension; each call makes a new object.
    virtual AdFullScreen* createInterstitial() = 0;
    virtual AdFullScreen* createRewarded() = 0;
};

}  // namespace plat
