#pragma once
#include <string>

#include "scene/ThreadCommon.h"

namespace orv {

class Bamen;

// Stands in for the player profile screen: answers at once. With the default answer 1 the default
// name is taken as typed (trimmed and cut to the limit) and the character stays as it is.
class ThreadNameStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadNameStandIn)
    ThreadNameStandIn(Bamen* snOya, std::string defo, int len, std::string msg)
        : snOya(snOya), defo(std::move(defo)), len(len), msg(std::move(msg)) {}
    void init(int mode) { this->mode = mode; }
    // What the screen answers: 1 confirmed, 0 back, -1 later.
    static inline int answer = 1;

protected:
    void run() override;

private:
    Bamen* snOya;
    std::string defo;
    int len;
    std::string msg;
    int mode = 0;
};

}  // namespace orv
