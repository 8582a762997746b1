#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

class Bamen;

// Stands in for taking data over from the server by code: it always fails, so the title menu
// returns.
class ThreadNetkaraStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadNetkaraStandIn)
    explicit ThreadNetkaraStandIn(Bamen* snOya) : snOya(snOya) {}

protected:
    void run() override;

private:
    Bamen* snOya;
};

}  // namespace orv
