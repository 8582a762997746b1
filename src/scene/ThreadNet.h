#pragma once
#include "co/Thread.h"

namespace orv {

// The online request thread. Mode 91 is the error report; no game server is reached yet, so a
// request ends without a result (its host's result stays -1, "not sent").
class ThreadNet : public plat::co::Thread {
public:
    const char* className() const override { return "ThreadNet"; }
    void init(int para) { mode = para; }
    int getMode() const { return mode; }

protected:
    void run() override {}

private:
    int mode = 0;
};

}  // namespace orv
