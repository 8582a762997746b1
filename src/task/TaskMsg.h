#pragma once
// The message driver: types a text layer out step by step, waits at page ends with an animated page
// cursor, obeys the pause and end marks, and ends the message.
#include <memory>

#include "Task.h"

namespace orv {

class LayerImg;
class LayerMsg;
class TaskWait;

class TaskMsg : public Task {
public:
    ORV_CLASS(TaskMsg)
    // Frames during which an auto-mode page wait and an open pause ignore keys and touches.
    static constexpr int WAIT = 4;
    static constexpr int CUR_SX = 84;
    static constexpr int CUR_SY = 24;
    static constexpr int CUR_SIZE = 6;

    TaskMsg();
    ~TaskMsg() override;

    void startTask(LayerMsg* spr, int spd);
    void setAuto(bool val) { isAuto = val; }
    bool getAuto() const { return isAuto; }
    void stop() override;
    // A read message's page stays in its window, so that the window drawn again for any reason
    // shows it, until the window changes on purpose (a new text, a face) or closes: this removes it.
    void dropText();
    // 100 end, 101 continue, 102 next page, 103 resume.
    void endTask(int c);
    LayerMsg* getMsg() const { return sprMsg; }
    TaskWait* getTaskWait() const { return taskWait.get(); }
    LayerImg* getCursor() const { return sprCur.get(); }
    bool isCursorShown() const;

protected:
    void update() override;

private:
    void startAnim();
    void stopAnim();

    LayerMsg* sprMsg = nullptr;
    std::unique_ptr<TaskWait> taskWait;
    std::unique_ptr<LayerImg> sprCur;
    // The page of the last message read, in the text layer's place.
    std::unique_ptr<LayerMsg> sprRead;
    bool isAuto = false;
    int svCd = 0;
};

}  // namespace orv
