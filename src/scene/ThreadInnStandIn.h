#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

class Bamen;

// Stands in for the inn: one yes/no question for the stay; yes with the gold pays the fee and
// restores every companion's HP and MP. Result 1 when the party stayed, else 0.
class ThreadInnStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadInnStandIn)
    // Fee = gaku1 x living companions, limited to maxGaku when that is 0 or more; never below 0.
    void init(int gaku1, int maxGaku);
    int getFee() const { return gaku; }

protected:
    void run() override;

private:
    void answer();
    int gaku = 0;
    Bamen* host = nullptr;
};

}  // namespace orv
