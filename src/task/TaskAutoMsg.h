#pragma once
// A short text in a window of its own, shown at once and removed by itself after some frames.
#include <memory>
#include <string>

#include "Task.h"

namespace orv {

class Layer;
class LayerMsg;

class TaskAutoMsg : public Task {
public:
    ORV_CLASS(TaskAutoMsg)
    static constexpr int PAINT_CD = 1000;

    // time 0: until stop().
    explicit TaskAutoMsg(const std::string& msg, int time = 0, int x = 0, int y = 0, int w = 240, int h = 28);
    ~TaskAutoMsg() override;
    void stop() override;
    Layer* getWin() const { return sprWin.get(); }
    LayerMsg* getMsg() const { return sprMsg.get(); }

protected:
    void update() override;

private:
    int time;
    std::unique_ptr<Layer> sprWin;
    std::unique_ptr<LayerMsg> sprMsg;
};

}  // namespace orv
