#pragma once
// The base of every script command: integer operands that are literal or name a script variable,
// and text operands.
#include <string>
#include <vector>

namespace orv {

class Script;

class ScrCmnd {
public:
    // Opcodes of the commands that scripts built in code use.
    static constexpr int ASRT_MUKI_P_DIR = 128;
    static constexpr int ASRT_WORP = 600;
    static constexpr int ASRT_SETPOS_P = 612;
    static constexpr int ASRT_SHIP_SET = 1057;

    explicit ScrCmnd(Script* script) : script(script) {}
    virtual ~ScrCmnd() = default;
    ScrCmnd(const ScrCmnd&) = delete;
    ScrCmnd& operator=(const ScrCmnd&) = delete;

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
    Script* script;
    std::vector<int> args;
    std::vector<bool> isVars;
    std::vector<std::string> strArgs;
};

}  // namespace orv
