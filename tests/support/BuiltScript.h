#pragma once
// Reading a built script back: its opcodes in order and one command's arguments.
#include <vector>

namespace orv {
class Script;
}

namespace orv::test {

std::vector<int> ops(const Script& s);
std::vector<int> args(const Script& s, int ix);

}  // namespace orv::test
