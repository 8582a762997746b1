#pragma once
// Party formation: the player picks the battle members (at most four, their job sizes adding up to
// at most five, one of them alive), then the order of the reserve. Leaving is possible only while
// the battle members are chosen, and gives every battle flag back. It sets no result.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class Layer;
class LayerMenu;
class TaskMenuNormal;

class ThreadFormation : public ThreadCommon {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ORV_THREAD_CLASS(ThreadFormation)
    static constexpr int CD_PANEL = 8600, CD_LIST = 1000;
    static constexpr int W_PANEL = 80;
    static constexpr int SUU_PAGE_ROW = 4;

    // "frmsnk" while the battle members are chosen, "fsnk" while the reserve is ordered.
    static inline std::string strTitle;
    // The companion slots picked so far in the current stage, in order.
    static inline std::vector<int> aryPals;

    ThreadFormation();
    ~ThreadFormation() override;

    // The list while it is shown.
    TaskMenuNormal* getMenu() const { return menu.get(); }
    // The companions not picked yet, in party order.
    const std::vector<int>& getZans() const { return aryZans; }
    int getKeiSize() const { return keiSize; }

protected:
    void run() override;

private:
    // Steps.
    void procOpen();
    void procBtlStart();
    void procBtlAnswer();
    void procErrEnd();
    void procZanStart();
    void procZanShown();
    void procZanAnswer();

    // The stage's result once the battle members stand: the reserve, or the close.
    void confirmBtl();
    void settleZan();
    void close();
    // A waited-on message over the list, which stays shown without input; then step.
    void message(const std::string& text, plat::co::Step step);
    // The list of aryZans with the cursor on pos (the last row when shorter), shown; input only
    // when active.
    void showList(int pos, bool active);
    void dropList();
    // The thread's own soft-key pair, replaced.
    void setSoft(std::optional<std::string> left, std::optional<std::string> right);
    void dropSoft();
    // Waits on the list and the soft keys.
    void waitList();
    static int sizeOf(int no);

    std::vector<int> aryZans;
    // The battle members as confirmed, in pick order.
    std::vector<int> aryBtl;
    int keiSize = 0;
    std::array<bool, Main::SUU_PAL> svFlgs{};
    int svSuuSuzu = 0;
    int posMenu = 0;
    MenuLease menu;
    std::unique_ptr<Layer> sprPanel;
    bool softPushed = false;
};

}  // namespace orv
