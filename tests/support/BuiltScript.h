#pragma once
// Reading a built script back: its opcodes in order and one command's arguments; and starting one
// as the field starts an event.
#include <memory>
#include <string>
#include <vector>

namespace orv {
class Script;
}

namespace orv::test {

std::vector<int> ops(const Script& s);
std::vector<int> args(const Script& s, int ix);
// Assembles src and runs it as an event's root script, as the field starts one; null when it does
// not assemble.
std::unique_ptr<Script> startEvent(const std::string& src);

}  // namespace orv::test
