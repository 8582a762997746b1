#pragma once
// The document object: holds the game view and turns the host's and the advert services'
// callbacks into pauses, play-time banking and the results scene threads read.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Ads.h"
#include "Container.h"
#include "Muki.h"
#include "Obj.h"

namespace orv {

class Game;
class HostApi;

class Orvel : public Obj, public plat::Container, public IAds, public IMyad, public IMuki {
public:
    ORV_CLASS(Orvel)
    // An invite id longer than this is refused.
    static constexpr size_t MAX_LEN_FID = 32;

    static inline bool resReward = false;
    static inline std::optional<std::string> fid;
    static inline int stsMyad = -1;

    explicit Orvel(const std::string& lang);
    ~Orvel() override;
    // The results and the invite id back to their start-up state (the registry's list calls it).
    static void clearStatics();
    Game& getBase() { return *base; }
    bool isPaused() const { return flgPause; }
    // The live document object is paused: the music and effect control starts nothing meanwhile.
    static bool isSoundHeld() { return soundHeld; }

    void setRoot(HostApi* host);
    // Asks the host to show an interstitial; false without a host or when none was shown.
    static bool viewInter();

    // IAds
    void pauseGame() override;
    void restartGame() override;
    void hideLogo() override;
    void endInter() override;
    void rewardClosed() override;
    void reward(bool ok) override;

    // IMuki
    void kaiten(int ptn, int w, int h) override;
    void refit(int ptn, int w, int h) override;
    int getX() override;
    int getY() override;
    int getWidth() override;
    int getHeight() override;

    // IMyad
    void myadError() override;
    void myadCancel() override;
    void myadLoaded() override;

    // Takes the friend-invite id out of a launch argument: the text between its first "=" and the
    // next (or the end). Null without "=", and for an id that is empty, longer than MAX_LEN_FID or
    // has a character outside the player-id alphabet.
    static std::optional<std::string> shoutai(const std::string& arg);

private:
    void endMyad(int sts);

    std::unique_ptr<Game> base;
    bool flgPause = false;
    static inline bool soundHeld = false;
};

}  // namespace orv
