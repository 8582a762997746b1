#pragma once
// Equip-after-purchase: the companions who may wear the item just bought, in party order; each one
// chosen puts a piece on, until none is left or the player backs out. It sets no result.
#include <memory>
#include <vector>

#include "Layer.h"
#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class LayerMenu;
class TaskMenuNormal;

class ThreadEquip : public ThreadCommon {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ORV_THREAD_CLASS(ThreadEquip)
    static constexpr int CD_MENU_PAL = 1050, ROWS_PAGE = 5;
    static constexpr int SE_EQUIP = 11;
    // The companion panel, which the list's cursor hook repaints.
    static inline std::unique_ptr<Layer> sprDetail;

    explicit ThreadEquip(int item);
    ~ThreadEquip() override;

    // The companion list while it is shown.
    TaskMenuNormal* getMenu() const { return menu.get(); }
    const std::vector<int>& getPals() const { return aryPals; }

protected:
    void run() override;

private:
    void procSel();
    void waitList();
    void close();
    // The list takes input again, the item box redrawn.
    void backToList();

    int noItm;
    std::vector<int> aryPals;
    MenuLease menu;
    std::unique_ptr<Layer> sprItem;
};

}  // namespace orv
