#pragma once
// The general script command: one class for many opcodes, told apart by the opcode it holds.
#include <memory>

#include "ScrCmnd.h"

namespace plat::co {
class Thread;
}

namespace orv {

class ScrCmndCommon : public ScrCmnd {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    // Opcodes of the commands that the generated floors' scripts are built from.
    static constexpr int ASRT_TEXT = 0, ASRT_IF_TRUE = 11, ASRT_WAIT = 19, ASRT_MENU = 20,
                         ASRT_PLAY_SOUND = 50, ASRT_END = 99, ASRT_ADD_ITEM = 251, ASRT_FLG_ON = 270,
                         ASRT_FLG_OFF = 271, ASRT_VAL_SET = 301, ASRT_VAL_INC = 302, ASRT_VAL_DEC = 303,
                         ASRT_BTL = 1020;

    ScrCmndCommon(Script* script, int asrt) : ScrCmnd(script), asrt(asrt) {}
    int getAsrt() const override { return asrt; }
    bool doStep() override;

    // ---- Menus, screens and system values -------------------------------------------------------
    // System value 121 showed the promotion page; read and cleared by system value 122.
    static inline bool isMyad = false;
    // Hosts t in the event scene's thread host, its result for cmnd's operand noRes; true (yield).
    static bool startThread(ScrCmnd& cmnd, std::shared_ptr<plat::co::Thread> t, int noRes = 0);

private:
    // The opcodes that act on the script's flow, values, map, positions, screen and ships.
    bool doSys();
    // The part of doSys on the field: tiles, warps, positions, facings, screen effects and ships.
    bool doField();
    // The opcodes that open a menu or another screen and bring its result back.
    bool doScreen();
    // ASRT_SYS_GET and ASRT_SYS_SET.
    bool doSysVal();

    int asrt;
};

}  // namespace orv
