#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

// Stands in for the dungeon editor and the shared-dungeon browser: init keeps its arguments and
// marks own uploads (mode 3) in game value 138; the thread ends at once with 0.
class ThreadEditStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadEditStandIn)
    static constexpr int NO_VAL_OWN = 138;
    // type is kept and not used; asrt 1 browse, 2 rate, 3 own uploads, other the editor.
    void init(int type, int asrt);
    int getType() const { return type; }
    int getAsrt() const { return asrt; }

protected:
    void run() override;

private:
    int type = 0;
    int asrt = 0;
};

}  // namespace orv
