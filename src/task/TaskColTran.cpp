#include "task/TaskColTran.h"

#include "Game.h"

namespace orv {

void TaskColTran::init(int t, double mr, double mg, double mb, double ma, int orr, int og, int ob, int oa) {
    time = t;
    cnt = 0;
    toMul[0] = mr;
    toMul[1] = mg;
    toMul[2] = mb;
    toMul[3] = ma;
    toOfs[0] = orr;
    toOfs[1] = og;
    toOfs[2] = ob;
    toOfs[3] = oa;
    if (!game) return;
    const auto& c = game->getColTran();
    fromMul[0] = c.mulR;
    fromMul[1] = c.mulG;
    fromMul[2] = c.mulB;
    fromMul[3] = c.mulA;
    fromOfs[0] = c.ofsR;
    fromOfs[1] = c.ofsG;
    fromOfs[2] = c.ofsB;
    fromOfs[3] = c.ofsA;
    // No frames to move over: the target holds at once (a fade-in over 0 frames must not leave the
    // screen black); update() still stops the task in its first frame and ends its wait.
    if (time <= 0) game->setColTran(mr, mg, mb, ma, orr, og, ob, oa);
}

void TaskColTran::update() {
    if (cnt >= time) {
        stop();
        return;
    }
    ++cnt;
    // The product before the division keeps whole steps exact (255 over 3 frames: 170, 85, 0).
    double m[4], o[4];
    for (int i = 0; i < 4; ++i) {
        m[i] = fromMul[i] + (toMul[i] - fromMul[i]) * cnt / time;
        o[i] = fromOfs[i] + (static_cast<double>(toOfs[i]) - fromOfs[i]) * cnt / time;
    }
    if (game) game->setColTran(m[0], m[1], m[2], m[3], o[0], o[1], o[2], o[3]);
}

}  // namespace orv
