#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

class Bamen;

// The rewarded-advert flow: makes sure something can be shown (loading a video first, for up to
// 20 s), shows the video, or the promotion page when the network has none to serve, and waits for
// it to close. Its host's result is 1 when the reward was earned; otherwise the player is told why.
class ThreadRewardEvent : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadRewardEvent)
    // The last step: clears the message window and traces the result.
    void finish();

protected:
    void run() override;

private:
    void procLoad();
    void procLoaded();
    void procNg();
    void procShow();
    void procShown();
    void procShown2();
    void procShowMyad();
    void procShownMyad();
    void procCancel();
    // A waited-on message, then finish.
    void say(const char* key);
    void setResult(int r);

    Bamen* hostScene = nullptr;
};

}  // namespace orv
