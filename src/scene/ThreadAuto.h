#pragma once
// Auto-battle modes: each companion's mode (0 the player commands, 1 automatic with magic, 2
// automatic with weapons only) turns on by one per choice of its row, or for everyone at once from
// the first row's mode. It sets no result.
#include <memory>

#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class Layer;
class LayerMenu;
class TaskMenuNormal;

class ThreadAuto : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadAuto)
    static constexpr int CD_PANEL = 8610, CD_LIST = 1010;
    static constexpr int W_PANEL = 80;
    static constexpr int SUU_PAGE_ROW = 5;
    static constexpr int SUU_MODE = 3;

    ThreadAuto();
    ~ThreadAuto() override;
    // The list while it is shown.
    TaskMenuNormal* getMenu() const { return menu.get(); }
    // The mode after mode.
    static int nextMode(int mode) { return mode + 1 >= SUU_MODE ? 0 : mode + 1; }

protected:
    void run() override;

private:
    void procAnswer();
    void waitList();

    MenuLease menu;
    std::unique_ptr<Layer> sprPanel;
};

}  // namespace orv
