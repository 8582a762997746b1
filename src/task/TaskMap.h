#pragma once
// One marker of the map view: a square that pulses (an outline that grows and fades, or a filled
// one that only fades), with an optional label kept on the screen.
#include <memory>
#include <optional>
#include <string>

#include "Task.h"

namespace orv {

class LayerBox;
class LayerText;

class TaskMap : public Task {
public:
    ORV_CLASS(TaskMap)
    static constexpr int MAX_CNT = 10;
    static constexpr int TYPE_DRAW = 0, TYPE_FILL = 1;

    TaskMap(int type, int col, int x, int y, int size, std::optional<std::string> nm = std::nullopt,
            int x2 = 0, int y2 = 0);
    ~TaskMap() override;
    void start() override;
    // Takes the box and the label off the screen with the task.
    void stop() override;

    const LayerBox& getBox() const { return *spr; }
    const LayerText* getLabel() const { return txt.get(); }
    int getSizeNow() const { return sizeNow; }

protected:
    void update() override;

private:
    void initSize();

    std::unique_ptr<LayerBox> spr;
    int type;
    int x, y;
    int size0, sizeNow;
    int cnt = 0;
    int alpha;
    std::optional<std::string> nm;
    int x2, y2;
    std::unique_ptr<LayerText> txt;
};

}  // namespace orv
