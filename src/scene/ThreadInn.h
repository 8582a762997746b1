#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class Bamen;
class LayerMenuText;
class TaskMenuNormal;

// The inn: a stay that restores every companion for a fee, then a cure of poison for a second fee;
// where the host serves adverts, revive items and double-experience battles for a watched video.
// The host scene's result is 1 after a paid stay or cure, else 0.
class ThreadInn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadInn)
    static constexpr int GAKU_DOKU = 8;
    static constexpr int NOITM_REV = 255;
    static constexpr int EXP2X_FROM = 20, EXP2X_TO = 30;
    // Menu row codes.
    static constexpr int CD_STAY = 0, CD_REV = 200823, CD_EXP2X = 230701, CD_LEAVE = 1;
    // The fee box across the bottom of the screen; the menu across its top. Both span the screen so
    // that the map leaves their bands alone.
    static constexpr int H_FEE = 40;

    ThreadInn();
    ~ThreadInn() override;
    // Fee = gaku1 x living companions, limited to maxGaku when that is 0 or more; never below 0.
    void init(int gaku1, int maxGaku);
    // The fee now offered.
    int getFee() const { return gaku; }
    // The menu while it takes input, else null.
    TaskMenuNormal* getMenu() const { return menu.get(); }
    // Revive-item pieces for a draw of 0 to 9.
    static int piecesOf(int draw);

protected:
    void run() override;

private:
    void procTop();
    void procTopChosen();
    void procStay();
    void procStayed();
    void procStayEnd();
    void procDoku();
    void procDokuChosen();
    void procRev();
    void procRevGive();
    void procExp2x();
    void procExp2xGive();

    void setResult(int r);
    void showFee();
    // A text menu at the top with Back on the left soft key; the thread waits for the choice.
    void startMenu(const std::vector<int>& cds, const std::vector<std::string>& texts);
    // The menu's choice (-1 for Back); the menu, its soft keys and the fee box go.
    int closeMenu();
    static int countDoku();

    int gaku = 0;
    Bamen* host = nullptr;
    MenuLease menu;
};

}  // namespace orv
