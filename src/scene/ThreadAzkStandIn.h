#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

// Stands in for companion storage (1 put a companion in, 2 take one out): it ends at once with 0
// and moves nobody.
class ThreadAzkStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadAzkStandIn)
    static constexpr int MD_2AZK = 1, MD_2PAL = 2;
    explicit ThreadAzkStandIn(int md) : md(md) {}
    int getMode() const { return md; }

protected:
    void run() override;

private:
    int md;
};

}  // namespace orv
