#pragma once
// The operand layout of every loadable opcode: the one table that the loader, the assembler and
// the disassembler read.
#include <span>
#include <string_view>

namespace orv::scr {

// One character per operand field, in byte order:
//   b s8, u u8, h s16, i s32 (literal); B U H I the same followed by a flag byte (0 literal, any
//   other value: the operand names a script variable); j s16 jump target (a command index, 999
//   ends the script); t text (u16 byte count, UTF-8); m s8 count n then n texts (no slot of its
//   own); g s8 count c, then int slot g = c + 1, then g u8 goods.
// Integer fields fill integer slots 0, 1, ... and texts fill text slots 0, 1, ... in that order.
struct Layout {
    int asrt;
    std::string_view name;  // the constant's name without ASRT_
    std::string_view codes;
};

// All loadable opcodes, by opcode.
std::span<const Layout> layouts();
// Null for an opcode that has no layout (unknown, or defined but not loadable).
const Layout* layoutOf(int asrt);
const Layout* layoutByName(std::string_view name);

constexpr bool isIntCode(char c) {
    return c == 'b' || c == 'u' || c == 'h' || c == 'i' || c == 'B' || c == 'U' || c == 'H' || c == 'I' ||
           c == 'j';
}
constexpr bool hasFlag(char c) {
    return c == 'B' || c == 'U' || c == 'H' || c == 'I';
}

}  // namespace orv::scr
