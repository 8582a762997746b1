#pragma once
// The readable form of script byte code, one command a line, both ways:
//   - a command is its constant name without ASRT_, then its operands in layout order;
//   - "var n" gives a variable-capable operand that names script variable n;
//   - "name:" before a command labels its index; a jump target is a label, or "end" for 999;
//   - a text is a key looked up per language, or a quoted literal ("..." with \" \\ \n); a bare
//     word beginning with "teniire" is literal too;
//   - MENU takes its result variable and then its choices, SHOP and BUY their result variable and
//     then the goods: the counts are implied;
//   - blank lines and lines whose first character is '#' are skipped.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ByteArray.h"

namespace orv {

class Script;

class ScrAsm {
public:
    // The text of a key, or nullopt when the key has none.
    using TextOf = std::function<std::optional<std::string>(const std::string& key)>;

    // Byte code of src. Raises GameError naming where and the line for anything the loader or the
    // rules would not take: unknown names, operands out of their field's range, items of 256 and
    // more, flags of 999 and more, game values of 160 and more, companion slots of 20 and more,
    // menus of 0 or over 110 choices, shops without goods, jumps to no label.
    static plat::ByteArray assemble(std::string_view src, const std::string& where, const TextOf& textOf);
    // The assembler form of a loaded or built script; texts come out quoted, jump targets inside
    // the script as labels L<index>. Assembling it again gives the same byte code.
    static std::string disassemble(const Script& srt);
};

}  // namespace orv
