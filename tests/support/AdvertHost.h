#pragma once
// A host whose advert bridge is the real advert service and promotion page over the scripted
// providers, forwarding as the app's host does; its callbacks act as the document object's (the
// outcome flags, the scene pause). Keys and trace lines may go to another host, so a frame driver's
// key helpers still reach the game while this host is installed.
#include <string>

#include "Ads.h"
#include "Myad.h"
#include "support/FrameDriver.h"

namespace plat {
class Stage;
}

namespace orv::test {

class AdvertHost : public RecordingHost, public IAds, public IMyad {
public:
    // keys: the host whose keys the game reads and which gets the trace lines; null: this one.
    explicit AdvertHost(plat::Stage* stage, RecordingHost* keys = nullptr);

    void log(const std::string& text) override;
    std::array<bool, 7> getTouchs() override;
    void clearTouch(int ix) override;
    void clearTouchs() override;

    bool isAdMob() override { return ads.isAdMob(); }
    int getStatusReward() override { return ads.getStatusReward(); }
    bool viewReward() override { return ads.viewReward(); }
    void loadReward() override { ads.loadReward(); }
    bool isLoadingReward() override { return ads.isLoadingReward(); }
    bool showMyadWebview(const std::string& lang) override;

    void pauseGame() override { ++pauses; }
    void restartGame() override { ++restarts; }
    void hideLogo() override {}
    void endInter() override;
    void rewardClosed() override;
    void reward(bool ok) override;
    void myadError() override { endMyad(-1); }
    void myadCancel() override { endMyad(0); }
    void myadLoaded() override { endMyad(1); }

    // Whether a trace line (of this host or of keys) equals text.
    bool traced(const std::string& text) const;

    Ads ads;
    Myad myad;
    int pauses = 0, restarts = 0;

private:
    void endMyad(int s);
    RecordingHost* keys;
};

}  // namespace orv::test
