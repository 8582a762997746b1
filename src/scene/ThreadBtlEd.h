#pragma once
// The battle inside the player-made dungeon: the enemies are companions of the dungeon's roster, and
// nothing is recorded, recruited, dropped or paid; experience only in other authors' dungeons played
// for real; a defeat leads out to the dungeon gate instead of ending the game.
#include <string>

#include "scene/ThreadBtl.h"

namespace orv {

class ThreadBtlEd : public ThreadBtl {
public:
    ORV_THREAD_CLASS(ThreadBtlEd)
    // type >= 0: the guards of that box on the current floor; -1: the companions of Main::edEnes.
    void init(int type, int noBack, bool escapable) override;
    bool isExp() override;
    int getRepBySize(const Battler& act) override;
    bool isWantEscape() override { return false; }
    // The defeat's own handling; no field result is written (answers -1).
    int gameover(int r) override;

protected:
    std::string getViewNm(const Battler& ene) override;
    bool isSkip() override;
    bool isOkPal() override { return false; }

private:
    void initEnesEd(int type);
};

}  // namespace orv
