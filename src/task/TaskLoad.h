#pragma once
// The loading bar: a strip at the top of the screen whose bar creeps forward by itself, can be pushed
// by the work, and shows full for a short hold once the work completes it.
#include <string>

#include "Task.h"

namespace orv {

class Layer;

class TaskLoad : public Task {
public:
    ORV_CLASS(TaskLoad)
    static constexpr int W_BAR = 120;
    static constexpr int PAINT_CD = 2000;

    explicit TaskLoad(Layer* spr) : sprLoad(spr) {}

    void init(int timeFrame, const std::string& msg);
    void start() override;
    void stop() override;
    void setCnt(int n);
    void setPar(int p);
    void setLimit(int n) { limitTime = n; }
    void setComp();
    const std::string& getMsg() const { return msg; }
    void setMsg(const std::string& str);
    int getWidth() const { return wBar; }
    int getCnt() const { return cntTime; }
    bool isShown() const;

protected:
    void update() override;

private:
    void push(int w);

    Layer* sprLoad;
    int maxTime = 0;
    int cntTime = 0;
    int limitTime = 0;
    int wBar = 0;
    // The completion set the scene pause; stopping during the hold must clear it.
    bool holdPause = false;
    std::string msg;
};

}  // namespace orv
