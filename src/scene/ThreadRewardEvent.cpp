/*
 * Chooses a path from the reward status: 1 shows the video, 2 shows the promotion page, 8 ends
 * with a message, and other values load first and then ask again. Steps queue their successor with
 * NEXT, which runs once a wait has been released. Both display paths clear their outcome before
 * showing and read it afterwards, then end in finish, directly or after a message.
 */
#include "scene/ThreadRewardEvent.h"

#include "Bamen.h"
#include "Game.h"
#include "HostApi.h"
#include "Main.h"
#include "Orvel.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"

namespace orv {

void ThreadRewardEvent::run() {
    Main::log(std::string("ThreadRewardEvent run debug=") + (Main::isDebug() ? "true" : "false"));
    ThreadCommon::run();
    SceneEvent::stopText();
    hostScene = Bamen::getNowScene();
    // Stays 0 unless procShown2 or procShownMyad sets 1, so the other ways out report no reward.
    // hostScene has to be set first, or setResult does nothing.
    setResult(0);
    if (Main::isDebug()) {
        if (HostApi* host = Game::getHostApi()) host->viewReward();
        NEXT(procShown);
        return;
    }
    int sts = getStatusReward();
    Main::log("ThreadRewardEvent status " + std::to_string(sts));
    switch (sts) {
        case 1:
            NEXT(procShow);
            break;
        case 8:
            // A load started elsewhere is not awaited.
            say("rewardNg");
            break;
        case 2:
            NEXT(procShowMyad);
            break;
        default:
            NEXT(procLoad);
            break;
    }
}

void ThreadRewardEvent::setResult(int r) {
    if (hostScene) hostScene->setResult(r);
}

// Both branches reach procLoaded; if no load could be started, the status is asked again without
// waiting.
void ThreadRewardEvent::procLoad() {
    if (loadReward())
        waitLoadReward([this] { NEXT(procLoaded); }, 20);
    else
        NEXT(procLoaded);
}

// Any status but 1 or 2 ends the flow here, so a failed load is not started a second time.
void ThreadRewardEvent::procLoaded() {
    int sts = getStatusReward();
    if (sts == 1)
        NEXT(procShow);
    else if (sts == 2)
        NEXT(procShowMyad);
    else
        NEXT(procNg);
}

void ThreadRewardEvent::procNg() {
    Main::log("ThreadRewardEvent procNg");
    say("rewardNg");
}

void ThreadRewardEvent::procShow() {
    // A flag left over from an earlier video never counts.
    Orvel::resReward = false;
    HostApi* host = Game::getHostApi();
    if (!host || !host->viewReward()) {
        NEXT(procNg);
        return;
    }
    // Released when the video has closed.
    Bamen::setPause(true);
    wait();
    NEXT(procShown);
}

// The outcome is read one step later, after a further wait of up to 10 s.
void ThreadRewardEvent::procShown() {
    waitLoadReward([this] { NEXT(procShown2); }, 10);
}

void ThreadRewardEvent::procShown2() {
    if (!Orvel::resReward) {
        NEXT(procCancel);
        return;
    }
    setResult(1);
    next(nullptr, "");
    finish();
}

void ThreadRewardEvent::procShowMyad() {
    Orvel::resReward = false;
    HostApi* host = Game::getHostApi();
    if (!host) {
        NEXT(procNg);
        return;
    }
    // Must be set before the page opens: only 1 counts as earned, so a page that closes without
    // reporting leads to procCancel.
    Orvel::stsMyad = -1;
    if (!host->showMyadWebview(Game::getLang())) {
        NEXT(procNg);
        return;
    }
    // Released by the page's one callback.
    Bamen::setPause(true);
    wait();
    NEXT(procShownMyad);
}

void ThreadRewardEvent::procShownMyad() {
    if (Orvel::stsMyad != 1) {
        NEXT(procCancel);
        return;
    }
    setResult(1);
    next(nullptr, "");
    finish();
}

void ThreadRewardEvent::procCancel() {
    say("rewardFail");
}

// Queues finish itself, so a caller must not queue another step after it.
void ThreadRewardEvent::say(const char* key) {
    Main::log(std::string("ThreadRewardEvent say ") + key);
    SceneThread::startText(Game::getString(key));
    wait();
    NEXT(finish);
}

void ThreadRewardEvent::finish() {
    SceneEvent::stopText();
    Main::log("ThreadRewardEvent result " + std::to_string(hostScene ? hostScene->getResult() : 0));
    next(nullptr, "");
}

}  // namespace orv
