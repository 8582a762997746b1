#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

class Bamen;

// Stands in for answering a friend invitation: the invitation counts as handled, nothing is sent.
class ThreadFriendStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadFriendStandIn)
    ThreadFriendStandIn(Bamen* snOya, int para) : snOya(snOya), para(para) {}
    int getPara() const { return para; }

protected:
    void run() override;

private:
    Bamen* snOya;
    int para;
};

}  // namespace orv
