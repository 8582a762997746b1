#include "ScrCmnd.h"

#include "GameError.h"
#include "Script.h"

namespace orv {

void ScrCmnd::make(int suuArg, int suuStr) {
    if (suuArg < 0 || suuStr < 0) throw GameError("negative operand count");
    args.assign(static_cast<size_t>(suuArg), 0);
    isVars.assign(static_cast<size_t>(suuArg), false);
    strArgs.assign(static_cast<size_t>(suuStr), std::string());
}

void ScrCmnd::setArg(int ix, int val) {
    at(args, ix, "script operand") = val;
}

void ScrCmnd::setArg2(int ix, int val, bool isVar) {
    at(args, ix, "script operand") = val;
    isVars[static_cast<size_t>(ix)] = isVar;
}

int ScrCmnd::getArg(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < args.size() ? args[static_cast<size_t>(ix)] : 0;
}

bool ScrCmnd::isVar(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < isVars.size() && isVars[static_cast<size_t>(ix)];
}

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

}  // namespace orv
