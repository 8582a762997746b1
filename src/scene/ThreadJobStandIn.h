#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

class Bamen;

// Stands in for the companion office's screens (the lineage view of the lineage book among them):
// it ends at once with 0 and changes nothing.
class ThreadJobStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadJobStandIn)
    ThreadJobStandIn(Bamen* snOya, int mode, int job) : snOya(snOya), mode(mode), job(job) {}
    int getMode() const { return mode; }
    int getJob() const { return job; }
    // The mode and job of the last run.
    static inline int lastMode = -1;
    static inline int lastJob = -1;

protected:
    void run() override;

private:
    Bamen* snOya;
    int mode;
    int job;
};

}  // namespace orv
