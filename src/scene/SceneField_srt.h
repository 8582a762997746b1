#pragma once
// Building the scripts of floor events command by command.
#include <initializer_list>
#include <memory>
#include <string>

namespace orv {

class Script;
class ScrCmnd;

namespace fieldsrt {

// Appends command asrt with these arguments and texts; an opcode without a layout raises GameError.
ScrCmnd& add(Script& srt, int asrt, std::initializer_list<int> args,
             std::initializer_list<std::string> strs = {});
// Jump to target when script variable 0 holds 0.
void addIfVar0Is0(Script& srt, int target);
std::unique_ptr<Script> newSrt();

}  // namespace fieldsrt
}  // namespace orv
