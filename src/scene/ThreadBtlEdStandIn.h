#pragma once
#include "scene/ThreadCommon.h"

namespace orv {

// Stands in for the battle inside the player-made dungeon: no battle is shown, it ends at once with
// the outcome the switch below names (won unless a test says otherwise) and the field result that
// outcome gives.
class ThreadBtlEdStandIn : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadBtlEdStandIn)
    // 0 won, 1 lost, 2 escaped.
    static inline int outcome = 0;
    void init(int noEneGroup, int noBack, bool escapable);
    int getGroup() const { return noEneGroup; }
    int getBack() const { return noBack; }
    bool isEscapable() const { return escapable; }
    // The field result of outcome r: 123 won, 125 escaped, lost 9 (game over) or 1 under flag 997.
    static int fieldResultOf(int r);

protected:
    void run() override;

private:
    int noEneGroup = 0;
    int noBack = 0;
    bool escapable = false;
};

}  // namespace orv
