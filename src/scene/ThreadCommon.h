#pragma once
#include <exception>
#include <functional>
#include <string>

#include "scene/ThreadText.h"

namespace orv {

class TaskMenuNormal;

// The base of the game's own scene threads: any error in a step opens the error screen, and the
// class name and every step name go into the breadcrumb trail so a report shows the way there.
class ThreadCommon : public ThreadText {
public:
    const char* className() const override { return "ThreadCommon"; }

    // The poll steps of the advert waits.
    void checkReward();
    void checkInters();

protected:
    // Each derived thread calls this first in its own run.
    void run() override;
    void onNext(const char* name) override;
    void addLog(const std::string& str);
    template <class T>
    void addLogNull(const std::string& str, const T* obj) {
        if (!obj) addLog(str + "=NULL");
    }

    int getStatusReward();
    bool loadReward();
    void waitLoadReward(plat::co::Step func, int sec);
    void loadInters();
    void waitLoadInters(plat::co::Step func, int sec);

    // Asks whether the player wants to watch a rewarded video; cb gets 1 when the reward was earned,
    // -1 when it was not, 0 when the player declined. cb is called inside a step and names what
    // follows. keyNo names the second button's text.
    void confReward(const std::string& msg, std::function<void(int)> cb, const char* keyNo = "friendLater");
    // Shows the magic the focused companion has still to learn, then gives the companion menu the
    // input again with cdMenu and goes on with funcRet once the player has chosen.
    void showZanMgc(TaskMenuNormal* menuPal, plat::co::Step funcRet, int cdMenu);

    // The name of the step named last, for the error text.
    const std::string& lastStep() const { return lastStep_; }

    // The generic error path: the error text becomes the report's and the error screen starts.
    void procError(std::exception_ptr e, plat::co::Thread& t);

private:
    void startAdWait(plat::co::Step func, int sec, bool reward);
    // One poll of an advert wait: true when it waits another 500 ms (the caller names itself
    // again), false once it has handed over to the kept continuation.
    bool pollAdWait(bool loading);

    plat::co::Step funcLoaded;
    std::function<void(int)> cbReward;
    int cntWaitLoadAd = 0;
    std::string lastStep_;
};

// Names the thread class for the trail and the error text.
#define ORV_THREAD_CLASS(Name)               \
    const char* className() const override { \
        return #Name;                        \
    }

}  // namespace orv
