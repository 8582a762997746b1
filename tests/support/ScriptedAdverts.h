#pragma once
// A scripted advert extension: each advert loads (fill, no fill, an error, or never until told)
// after a delay, and a show is accepted, refused or fails, with or without the reward before the
// dismissal. Events are queued on the platform clock and delivered once a frame, between frames
// as a device delivers them. Installs itself as env().adverts while it lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Advert.h"

namespace orv::test {

class ScriptedAdverts;

class ScriptedFullScreen : public plat::AdFullScreen {
public:
    enum class Load { FILL, NO_FILL, ERROR, NEVER };
    enum class Show { OK, REFUSE, FAIL };
    explicit ScriptedFullScreen(ScriptedAdverts& owner) : owner_(owner) {}

    // ---- The script -------------------------------------------------------------------------
    Load fill = Load::FILL;
    int64_t loadMs = 100;
    Show showAs = Show::OK;
    // Whether the reward event comes before the dismissal (rewarded videos).
    bool rewardFirst = true;
    int64_t showMs = 100;
    // Error code of Load::ERROR.
    int errorCode = 0;

    // ---- What happened ----------------------------------------------------------------------
    std::string unitId;
    int loads = 0;
    int shows = 0;
    // A load still waiting (Load::NEVER) completes now with a fill.
    void completeLoad();
    // The user closes it now (after a show).
    void dismiss();

    void setAdUnitId(const std::string& id) override { unitId = id; }
    void setEvents(plat::AdEvents ev) override { events = std::move(ev); }
    void load() override;
    bool isLoaded() const override { return loaded_; }
    bool show() override;
    plat::AdEvents events;

private:
    ScriptedAdverts& owner_;
    bool loaded_ = false;
};

class ScriptedBanner : public plat::AdBannerView {
public:
    explicit ScriptedBanner(ScriptedAdverts& owner) : owner_(owner) {}
    bool fill = true;
    int64_t loadMs = 100;
    std::string unitId;
    int w = 0, h = 0;
    int loads = 0;
    bool visibleNow = false;
    int x = 0, y = 0, pw = 0, ph = 0;

    void setAdSize(int aw, int ah) override {
        w = aw;
        h = ah;
    }
    void setAdUnitId(const std::string& id) override { unitId = id; }
    void setEvents(plat::AdEvents ev) override { events = std::move(ev); }
    void load() override;
    int widthDp() const override { return w; }
    int heightDp() const override { return h; }
    void setViewParams(int ax, int ay, int aw, int ah) override {
        x = ax;
        y = ay;
        pw = aw;
        ph = ah;
    }
    void show() override { visibleNow = true; }
    void hide() override { visibleNow = false; }
    plat::AdEvents events;

private:
    ScriptedAdverts& owner_;
};

class ScriptedAdverts : public plat::AdvertExtension {
public:
    ScriptedAdverts();
    ~ScriptedAdverts() override;
    ScriptedAdverts(const ScriptedAdverts&) = delete;
    ScriptedAdverts& operator=(const ScriptedAdverts&) = delete;

    bool supported = true;
    std::string impl = "Android";
    // Milliseconds until the network reports itself initialised; negative: never.
    int64_t initMs = 0;
    bool interstitials = true;
    bool rewarded = true;

    // The adverts it will hand out (made on the game's first create call).
    ScriptedBanner banner{*this};
    ScriptedFullScreen inters{*this};
    ScriptedFullScreen reward{*this};
    int interCreates = 0, rewardCreates = 0;

    // Runs f once the platform clock has moved ms on (0: at the next delivery).
    void later(int64_t ms, std::function<void()> f);
    // Delivers what is due now; the stage does it once a frame.
    void deliver();

    bool isSupported() override { return supported; }
    std::string version() override { return "scripted 1"; }
    std::string implementation() override { return impl; }
    void setup() override {}
    void initialise(std::function<void(const std::vector<plat::AdAdapterStatus>&)> done) override;
    void createBannerView(std::function<void(plat::AdBannerView&)> delivered) override;
    bool supportsInterstitials() override { return interstitials; }
    bool supportsRewarded() override { return rewarded; }
    plat::AdFullScreen* createInterstitial() override;
    plat::AdFullScreen* createRewarded() override;

private:
    struct Due {
        int64_t at;
        uint64_t seq;
        std::function<void()> f;
    };
    std::vector<Due> due_;
    uint64_t seq_ = 0;
    int listener_ = 0;
    plat::AdvertExtension* saved_;
};

}  // namespace orv::test
