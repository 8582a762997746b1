// Stand-ins of the action resolution that the magic effects call, until it lands: the message
// buffer, the battle texts with their transcript lines, and the steps after a target, which only
// leave a trace.
#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "scene/ThreadBtl.h"

namespace orv {

void ThreadBtl::initMsg() {
    strMsg.clear();
    ariMsg = false;
}

void ThreadBtl::addMsg(const std::string& str) {
    if (ariMsg) strMsg += "\\n";  // the message line break
    strMsg += str;
    ariMsg = true;
}

bool ThreadBtl::termMsg(Battler* aite) {
    if (!ariMsg) return false;
    traceMsg("aiteismsg", {aite->nm});
    startTextAuto2(Game::getString("aiteismsg", {aite->nm, strMsg}));
    return true;
}

void ThreadBtl::traceMsg(const std::string& key, const std::vector<std::string>& args) {
    std::string line = "msg|" + key;
    for (const auto& a : args) line += "|" + a;
    Main::log(line);
}

std::string ThreadBtl::btlStr(const std::string& key, const std::vector<std::string>& args) {
    traceMsg(key, args);
    return Game::getString(key, std::vector<Game::StrArg>(args.begin(), args.end()));
}

void ThreadBtl::recMaxDmg(Battler*, int val) {
    Main::log("<ThreadBtl#recMaxDmgStandIn> " + std::to_string(val));
}

void ThreadBtl::relifeEnes() {
    Main::log("<ThreadBtl#relifeEnesStandIn>");
}

void ThreadBtl::startSrtDmg(LayerMonster*) {}

void ThreadBtl::dead() {
    Main::log("<ThreadBtl#deadStandIn>");
}

void ThreadBtl::procRecovSick() {
    Main::log("<ThreadBtl#procRecovSickStandIn>");
}

void ThreadBtl::monoOrAll() {
    Main::log("<ThreadBtl#monoOrAllStandIn>");
}

void ThreadBtl::monoOrAllNoWait() {
    Main::log("<ThreadBtl#monoOrAllNoWaitStandIn>");
}

}  // namespace orv
