#pragma once
// The wait primitive: ends after some frames and/or on a key or a tap.
#include <array>

#include "Task.h"

namespace orv {

class TaskWait : public Task {
public:
    ORV_CLASS(TaskWait)

    void startTask(int t, bool k) { startTaskMini(t, k, -1); }
    // t < 0: no time limit (keys forced on, an earlier tap forgotten). m < 0: a new key press or a tap
    // ends it; m > 0: keys and touches are ignored for m updates; m = 0: a held key or touch ends it.
    void startTaskMini(int t, bool k, int m, bool repeat = false);
    void startTaskRepeat() { startTaskMini(0, true, -1, true); }
    int getTime() const { return time; }
    // The keys held in the snapshot that ended the wait (none when time ended it), for a waiter
    // that wakes frames later.
    const std::array<bool, 7>& getKeysAtEnd() const { return keysAtEnd; }

protected:
    void update() override;

private:
    int time = 0;
    bool key = false;
    int timeMini = -1;
    bool isRepeat = false;
    std::array<bool, 7> keysAtEnd{};
};

}  // namespace orv
