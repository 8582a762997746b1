#pragma once
// Stand-in for the step sequencer task until it lands: plays a built-in integer array once a frame
// with the sequencer's own commands (wait, loop, stop) and hands every other value to its listener.
#include <cstddef>

#include "Task.h"

namespace orv {

class TaskPuppetStandIn : public Task {
public:
    ORV_CLASS(TaskPuppetStandIn)
    static constexpr int CMND_WAIT = -1;
    static constexpr int CMND_LOOP = -2;
    static constexpr int CMND_DEL = -3;

    class Listener {
    public:
        virtual ~Listener() = default;
        // Carries out srt[ix] and its operands; returns the index of the next entry.
        virtual int puppet(TaskPuppetStandIn& pup, const int* srt, int ix) = 0;
    };

    void setID(int val) { id = val; }
    int getID() const { return id; }
    // Plays srt (len entries, built into the program) from its start.
    void startTask(Listener* lis, const int* srt, int len);
    void stop() override;
    bool isEnabled() const { return enabled; }
    void startWait(int frames) { cntWait = frames; }

protected:
    void update() override;

private:
    void doNext();

    const int* srt = nullptr;
    int len = 0;
    int cnt = 0;
    int cntWait = 0;
    int id = 0;
    bool enabled = false;
    Listener* chr = nullptr;
};

}  // namespace orv
