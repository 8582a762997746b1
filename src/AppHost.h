#pragma once
// The host object at the root of the app: the start-up timeline with its splash, the lifecycle,
// the back key, the pad's touch slots (fingers, the mouse and the keyboard all feed them), links,
// the clipboard and the advert pass-throughs.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Container.h"
#include "HostApi.h"
#include "HostSettings.h"
#include "Label.h"

namespace orv {

class Ads;
class Muki;
class Myad;
class Orvel;

class AppHost : public HostApi, public plat::Container {
public:
    ORV_CLASS(AppHost)
    static constexpr int SUU_BTN = 10;
    static constexpr int SUU_KEY_SLOT = 10;
    static constexpr const char* NM_BTN = "abcd";
    static constexpr int W_AD = 300;
    static constexpr int H_AD = 250;
    static constexpr int Y_AD = 20;
    // The frames of the timeline that carry scripts, and the splash clips' lengths.
    static constexpr int FR_SETUP = 1;
    static constexpr int FR_START = 11;
    static constexpr int FR_SHOW = 21;
    static constexpr int LEN_FADE_IN = 30;
    static constexpr int LEN_FADE_OUT = 20;

    // Puts itself on the platform's stage and follows its frames.
    explicit AppHost(HostSettings settings = {});
    ~AppHost() override;

    // ---- Build switches (all off in this build) -----------------------------------------------
    bool DEBUG = false;
    bool DBG_AD = false;
    bool DBG_LOG = false;
    bool FLG_ZH = false;
    int TM_MYAD = 15;

    // ---- Timeline -----------------------------------------------------------------------------
    void onSetupFrame();
    void onStartFrame();
    void onShowFrame();
    void initOrvel();
    // From the splash clips: 0 moves one frame on and stops there, anything else plays on.
    void endFade(int which);
    int currentFrame() const { return curFrame; }
    bool isPlaying() const { return playing; }
    std::string getLang() const;

    Orvel* getOrvel() { return orvel.get(); }
    Ads* getAds() { return ads.get(); }
    Muki* getMuki() { return muki.get(); }
    bool isBackActive() const { return flgBackActive; }
    const HostSettings& getSettings() const { return settings; }
    // The pad slot of each touch point slot: 0 empty, k + 1 holding logical key k.
    const std::array<int, SUU_BTN>& getBtns() const { return btns; }
    // The same for held keyboard keys, which have slots of their own so that they never take a
    // touch point from the mouse or a finger.
    const std::array<int, SUU_KEY_SLOT>& getKeyBtns() const { return keyBtns; }
    // How long a notice of the host stays over the game view.
    static constexpr int NOTICE_FRAMES = 160;
    // The notice shown over the game view (hidden when there is none): a page that could not be
    // opened, with its address.
    const plat::Container& getNotice() const { return notice; }
    const plat::Label& getNoticeLine(int i) const { return noticeLines[i == 0 ? 0 : 1]; }

    // ---- Operations the game calls ------------------------------------------------------------
    // Newest first, the oldest dropped past MAX_DBG_LINES, like the breadcrumb trail.
    static constexpr size_t MAX_DBG_LINES = 200;
    void log(const std::string& text) override;
    const std::deque<std::string>& getDbgLines() const { return dbgLines; }
    std::array<bool, 7> getTouchs() override;
    void setBackActive(bool on) override { flgBackActive = on; }
    void endApp() override;
    void goMarket(const std::string& lang) override;
    void goHyouka(const std::string& lang) override;
    void goRenraku(const std::string& lang) override;
    void setClipText(const std::string& text) override;
    std::optional<std::string> getClipText() override;
    int setMuki(int ptn) override;
    void setMulti(plat::Container* clip, int ix) override;
    void clearTouch(int ix) override;
    void clearTouchs() override;
    void readyAd(const std::string& lang) override;
    void setViewAd(bool show) override;
    void reloadAd() override {}
    bool isAdMob() override;
    bool isLoadingAds() override;
    void loadInters() override;
    bool isLoadingInters() override;
    bool isReadyInters() override;
    bool viewInterStitial() override;
    int getStatusReward() override;
    bool viewReward() override;
    void loadReward() override;
    bool isLoadingReward() override;
    bool showMyadWebview(const std::string& lang) override;

private:
    struct Touch {
        int type;  // plat::TouchEvent::Type
        int id;    // a touch point id, or a keyboard slot when key is set
        plat::Container* target;
        bool key = false;
    };
    void enterFrame();
    void gotoFrame(int f);
    void applyTouch(const Touch& t);
    int& slotOf(const Touch& t);
    void onBackKey(plat::KeyEvent& e);
    void onPadKey(plat::KeyEvent& e);
    void releaseHeldKeys();
    // Opens a link; when no browser opens it, the player is told where the page is.
    void openPage(const std::string& url);
    void showNotice(const std::string& line0, const std::string& line1);
    // The lowest keyboard slot no held key uses; -1 when all are in use.
    int freeKeySlot() const;

    HostSettings settings;
    std::unique_ptr<Orvel> orvel;
    std::unique_ptr<Muki> muki;
    std::unique_ptr<Ads> ads;
    std::unique_ptr<Myad> myad;
    bool flgBackActive = false;
    std::array<int, SUU_BTN> btns{};
    std::vector<Touch> touchs;
    // Releases of taps shorter than a frame, applied after the snapshot that saw the press.
    std::vector<Touch> lateUps;
    // The inner button of each logical key's pad clip, where the keyboard's presses land.
    std::array<plat::Container*, 7> padTargets{};
    struct HeldKey {
        int slot;
        plat::Container* target;
    };
    std::map<int, HeldKey> heldKeys;
    std::array<int, SUU_KEY_SLOT> keyBtns{};
    std::deque<std::string> dbgLines;

    int curFrame = 0;
    bool playing = true;
    plat::Container fadeIn{"mvFadeIn_1"};
    plat::Container fadeOut{"mvFade2"};
    plat::Container fadeInMark, fadeOutMark;
    int fadeInFrame = 0;
    int fadeOutFrame = 0;

    plat::Container notice{"notice"};
    std::array<plat::Label, 2> noticeLines;
    int noticeFrames = 0;

    int frameListener = 0;
    std::vector<int> keyListeners;
    std::vector<int> appListeners;
};

}  // namespace orv
