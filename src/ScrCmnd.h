#pragma once
// The base of every script command: integer operands that are literal or name a script variable,
// and text operands.
#include <string>
#include <vector>

namespace plat {
class ByteArray;
}

namespace orv {

class Script;

class ScrCmnd {
public:
    // Every opcode; five (119, 120, 123, 125, 127) are defined but not loadable.
    static constexpr int ASRT_TEXT = 0, ASRT_GOTO = 8, ASRT_IF_TRUE = 11, ASRT_IF_FALSE = 12,
                         ASRT_IF_BIGGER = 13, ASRT_IF_SMALLER = 14, ASRT_IF_BIGGER_EQU = 15,
                         ASRT_IF_SMALLER_EQU = 16, ASRT_WAIT = 19, ASRT_MENU = 20, ASRT_SOFT = 21,
                         ASRT_SET_VAL = 30, ASRT_CALC_VAL_ADD = 31, ASRT_CALC_VAL_SUB = 32,
                         ASRT_CALC_VAL_MUL = 33, ASRT_CALC_VAL_DIV = 34, ASRT_RANDOM = 39,
                         ASRT_PLAY_SOUND = 50, ASRT_PLAY_MUSIC = 52, ASRT_STOP_MUSIC = 53,
                         ASRT_GET_MUSIC = 54, ASRT_START_MUSIC = 55, ASRT_END_GAME = 98, ASRT_END = 99,
                         ASRT_FADE = 103, ASRT_FACE = 105, ASRT_FACE_OFF = 107, ASRT_MUKI = 118,
                         ASRT_MUKI_GET = 119, ASRT_MUKI_TO = 120, ASRT_MUKI_DIR = 121, ASRT_MUKI2 = 122,
                         ASRT_MUKI2_TO = 123, ASRT_MUKI2_DIR = 124, ASRT_MUKI2_GET = 125,
                         ASRT_MUKI_P_TO = 127, ASRT_MUKI_P_DIR = 128, ASRT_MUKI_P_GET = 129,
                         ASRT_SET_ACT = 210, ASRT_GET_ACT = 211, ASRT_GOLD_SET = 230, ASRT_GOLD_GET = 231,
                         ASRT_SET_ITEM = 250, ASRT_ADD_ITEM = 251, ASRT_GET_ITEM = 252, ASRT_PAL_ON = 260,
                         ASRT_PAL_OFF = 261, ASRT_PAL_GET = 262, ASRT_FLG_ON = 270, ASRT_FLG_OFF = 271,
                         ASRT_FLG_GET = 272, ASRT_PAL_HPMP = 290, ASRT_VAL_GET = 300, ASRT_VAL_SET = 301,
                         ASRT_VAL_INC = 302, ASRT_VAL_DEC = 303, ASRT_SOUNO_AITE = 400,
                         ASRT_SOUNO_JIBUN = 402, ASRT_SCRIPT = 450, ASRT_GET_TIP = 500, ASRT_SET_TIP = 501,
                         ASRT_WORP = 600, ASRT_VISIT = 601, ASRT_SETPOS = 610, ASRT_SETPOS2 = 611,
                         ASRT_SETPOS_P = 612, ASRT_GETPOS = 620, ASRT_GETPOS2 = 621, ASRT_GETPOS_P = 622,
                         ASRT_ANIM = 800, ASRT_EFFECT = 802, ASRT_SCR_DIR = 810, ASRT_SYS_GET = 900,
                         ASRT_SYS_SET = 901, ASRT_SHOP = 1000, ASRT_BUY = 1001, ASRT_SELL = 1002,
                         ASRT_INN = 1005, ASRT_NAME = 1007, ASRT_SAVE = 1008, ASRT_NET = 1009,
                         ASRT_CHGJOB = 1010, ASRT_CLS = 1011, ASRT_BTL = 1020, ASRT_EDIT = 1030,
                         ASRT_SHIP_ON = 1050, ASRT_SHIP_OFF = 1055, ASRT_SHIP_SET = 1057,
                         ASRT_SHIP_DEL = 1059;
    // The fade kinds of ASRT_FADE.
    static constexpr int FADE_TYPE_IN = 0, FADE_TYPE_OUT = 1;
    // The jump target that ends a script.
    static constexpr int STEP_END = 999;

    explicit ScrCmnd(Script* script) : script(script) {}
    virtual ~ScrCmnd() = default;
    ScrCmnd(const ScrCmnd&) = delete;
    ScrCmnd& operator=(const ScrCmnd&) = delete;

    // The opcode this command stands for; -1 for a bare base command.
    virtual int getAsrt() const { return -1; }
    // Reads the operands of getAsrt() from bin at its position, in the one layout table's order.
    // Raises plat::EofError when bin ends inside them and GameError on a negative list count.
    virtual void setByData(plat::ByteArray& bin);
    // Runs the command; true when the script must yield.
    virtual bool doStep() { return false; }

    void make(int suuArg, int suuStr);
    int getSuuArgs() const { return static_cast<int>(args.size()); }
    int getSuuStrs() const { return static_cast<int>(strArgs.size()); }
    void setArg(int ix, int val);
    void setArg2(int ix, int val, bool isVar);
    // The stored value, without a variable look-up.
    int getArg(int ix) const;
    // The operand's meaning: the script variable it names, or the literal.
    int getArg2(int ix) const;
    bool isVar(int ix) const;
    void setStr(int ix, const std::string& s);
    const std::string& getStr(int ix) const;
    Script* getScript() const { return script; }

protected:
    // ---- Play-state commands -------------------------------------------------------------------
    // True when no lies in 0..suu-1; otherwise a trace line says the command changed nothing.
    bool okNo(int no, int suu, const char* what) const;
    // The event map's pages chosen again at once, so that later commands of the run see the change.
    static void updateEveMap();

    Script* script;
    std::vector<int> args;
    std::vector<bool> isVars;
    std::vector<std::string> strArgs;
};

}  // namespace orv
