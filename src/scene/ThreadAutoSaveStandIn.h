#pragma once
// Stands in for the save thread's quick saves from the field (5 after a battle, 6 on quitting):
// saves into the slot in use with the registry's save functions. No slot menu: with no slot in use
// nothing is saved. The hosting scene's result is 1 when saved, else 0.
#include "scene/ThreadCommon.h"

namespace orv {

class ThreadAutoSaveStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadAutoSaveStandIn)
    explicit ThreadAutoSaveStandIn(int mode) : mode(mode) {}
    int getMode() const { return mode; }

protected:
    void run() override;

private:
    int mode;
};

}  // namespace orv
