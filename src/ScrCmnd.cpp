/*
 * Holds a script command's operands and fills them from the binary script. The layout found for
 * the command's opcode decides which values are read and in what order; integers go to args with a
 * matching flag in isVars, texts to strArgs. Commands then read operands by index, and getArg2
 * turns a flagged one into the current value of the script variable it names.
 */
#include "ScrCmnd.h"

#include <algorithm>

#include "ByteArray.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "Script.h"
#include "srt/ScrLayout.h"

namespace orv {

// Operands are gathered in locals and moved in at the end, so an exception halfway leaves the old
// ones in place. An opcode without a layout reads nothing.
void ScrCmnd::setByData(plat::ByteArray& bin) {
    const scr::Layout* l = scr::layoutOf(getAsrt());
    if (!l) return;
    std::vector<int> vals;
    std::vector<bool> vars;
    std::vector<std::string> texts;
    // The value is read before this is called, so its flag byte follows it in the stream: code H
    // takes a two-byte short, then one byte that is nonzero for a variable.
    auto flag = [&](int v) {
        vals.push_back(v);
        vars.push_back(bin.readUnsignedByte() != 0);
    };
    // Pushes a false flag as well, because args and isVars are indexed in step.
    auto literal = [&](int v) {
        vals.push_back(v);
        vars.push_back(false);
    };
    for (char c : l->codes) {
        switch (c) {
            case 'b':
                literal(bin.readByte());
                break;
            case 'u':
                literal(bin.readUnsignedByte());
                break;
            case 'h':
            case 'j':
                literal(bin.readShort());
                break;
            case 'i':
                literal(bin.readInt());
                break;
            case 'B':
                flag(bin.readByte());
                break;
            case 'U':
                flag(bin.readUnsignedByte());
                break;
            case 'H':
                flag(bin.readShort());
                break;
            case 'I':
                flag(bin.readInt());
                break;
            case 't':
                texts.push_back(bin.readUTF());
                break;
            case 'm': {
                int n = bin.readByte();
                if (n < 0) throw GameError("negative menu count " + std::to_string(n));
                for (int k = 0; k < n; ++k) texts.push_back(bin.readUTF());
                break;
            }
            case 'g': {
                // A negative count lists no goods.
                const int g = std::max(0, bin.readByte() + 1);
                // The stored byte is one less than the count: 2 gives three goods, -1 gives none.
                // The count itself becomes an operand ahead of the goods.
                literal(g);
                for (int k = 0; k < g; ++k) literal(bin.readUnsignedByte());
                break;
            }
            default:
                throw GameError(std::string("no operand code ") + c);
        }
    }
    args = std::move(vals);
    isVars = std::move(vars);
    strArgs = std::move(texts);
}

void ScrCmnd::make(int suuArg, int suuStr) {
    // Tested before the casts, which would turn a negative count into a huge size.
    if (suuArg < 0 || suuStr < 0) throw GameError("negative operand count");
    args.assign(static_cast<size_t>(suuArg), 0);
    isVars.assign(static_cast<size_t>(suuArg), false);
    strArgs.assign(static_cast<size_t>(suuStr), std::string());
}

// Leaves the variable flag as it was; setArg2 sets both.
void ScrCmnd::setArg(int ix, int val) {
    at(args, ix, "script operand") = val;
}

void ScrCmnd::setArg2(int ix, int val, bool isVar) {
    at(args, ix, "script operand") = val;
    isVars[static_cast<size_t>(ix)] = isVar;
}

// An index outside the list reads as 0.
int ScrCmnd::getArg(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < args.size() ? args[static_cast<size_t>(ix)] : 0;
}

bool ScrCmnd::isVar(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < isVars.size() && isVars[static_cast<size_t>(ix)];
}

// With value 5 and the flag set this returns variable 5; without the flag, or without a script, it
// returns 5 itself.
int ScrCmnd::getArg2(int ix) const {
    const int v = getArg(ix);
    return isVar(ix) && script ? script->getVal(v) : v;
}

void ScrCmnd::setStr(int ix, const std::string& s) {
    at(strArgs, ix, "script text operand") = s;
}

const std::string& ScrCmnd::getStr(int ix) const {
    return at(strArgs, ix, "script text operand");
}

// With suu 10, numbers 0 to 9 pass.
bool ScrCmnd::okNo(int no, int suu, const char* what) const {
    if (no >= 0 && no < suu) return true;
    const scr::Layout* l = scr::layoutOf(getAsrt());
    Main::log("<ScrCmnd#doStep> " + std::string(l ? l->name : "?") + ": " + what + " " + std::to_string(no) +
              " outside 0.." + std::to_string(suu - 1) + ", nothing changed");
    return false;
}

void ScrCmnd::updateEveMap() {
    if (Main::eveMap) Main::eveMap->updateAllEvent();
}

}  // namespace orv
