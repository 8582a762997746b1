#pragma once
// Companion storage: companions are left here (MD_2AZK) or taken back into the party (MD_2PAL).
// The host scene's result is 1 once anybody moved, else 0.
#include <memory>
#include <string>

#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class Bamen;
class LayerMenu;
class TaskMenuNormal;

class ThreadAzk : public ThreadCommon {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ORV_THREAD_CLASS(ThreadAzk)
    static constexpr int MD_2AZK = 1, MD_2PAL = 2;
    static constexpr int CD_AZK = 1014, CD_PAL = 1022, CD_SIDE = 6004;
    static constexpr int ROWS_AZK = 4, ROWS_PAL = 6;
    static constexpr int W_SIDE = 110;
    // The companion slot (depositing) or storage place (withdrawing) being handled.
    static inline int noAite = 0;

    explicit ThreadAzk(int md);
    ~ThreadAzk() override;
    int getMode() const { return mode; }
    // The list while it is shown.
    TaskMenuNormal* getMenu() const { return menu.get(); }

protected:
    void run() override;

private:
    using Step = void (ThreadAzk::*)();
    void setResult(int r);
    void message(const std::string& text, Step step);
    // Loads the queued pictures as a child, then step.
    void load(Step step, const char* name);
    void makeMenu(int cd, int rows, int x);
    void releaseMenu();
    void waitMenu(Step step, const char* name);
    void endAzk();
    // Deposit.
    void procAzk();
    void procAzk1();
    void selAzk();
    void confAzk();
    // Withdraw.
    void procPal();
    void procPal1();
    void selPal();
    void endPal();
    void backToList();
    void showDetail();
    void detail();
    // The next (d 1) or previous (d -1) occupied usable place from noAite, wrapping.
    int stepPlace(int d) const;

    int mode;
    Bamen* snOya = nullptr;
    MenuLease menu;
    std::unique_ptr<LayerMenu> sprMenu;
};

}  // namespace orv
