/*
 * Translates scripts between readable text and byte code, guided both ways by the operand codes of
 * scr::Layout. Assembling takes two passes: the first splits the source into tokens and ties each
 * label to a command index, the second writes the commands, so a jump may name a label further
 * down. Any fault in the source leaves through fail as a GameError, and no partial byte code is
 * returned. Disassembling also goes over the script twice, first for the jump targets and then for
 * the text.
 */
#include "srt/ScrAsm.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "GameError.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "srt/ScrLayout.h"

namespace orv {

namespace {

// Both counts are written as a single byte, the goods count less one.
constexpr int MAX_MENU = 110, MAX_GOODS = 128;
constexpr std::string_view TENIIRE = "teniire";

// quoted is kept because "end", "var", labels, numbers and command names count only as bare words;
// in quotes they are plain text.
struct Token {
    std::string text;
    bool quoted = false;
};

// no starts at 1 and counts blank and comment lines too, so messages point at the line in the
// source.
struct Line {
    int no = 0;
    std::vector<Token> toks;
};

[[noreturn]] void fail(const std::string& where, int line, const std::string& msg) {
    throw GameError(where + " line " + std::to_string(line) + ": " + msg);
}

// A quote opens a text only at the start of a token: a"b is one bare word, while "a"b gives the
// text a and then the word b. An empty pair of quotes still yields a token.
std::vector<Token> tokenize(std::string_view s, const std::string& where, int line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t' || s[i] == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            for (;;) {
                if (i >= s.size()) fail(where, line, "unterminated text");
                char c = s[i++];
                if (c == '"') break;
                if (c == '\\') {
                    if (i >= s.size()) fail(where, line, "unterminated text");
                    char e = s[i++];
                    if (e == 'n')
                        c = '\n';
                    else if (e == '\\' || e == '"')
                        c = e;
                    else
                        fail(where, line, std::string("unknown escape \\") + e);
                }
                t.text += c;
            }
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') t.text += s[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The reverse of the escapes in tokenize. A line break must be escaped, because run cuts the
// source at line ends before it looks at quotes.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// "end" and "var" are refused because command gives them a meaning of their own as operands. A
// leading digit is refused too: L12 and a.b are valid, 2a is not.
bool isLabelName(std::string_view s) {
    if (s.empty() || s == "end" || s == "var") return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    return !std::isdigit(static_cast<unsigned char>(s[0])) && s[0] != '-';
}

struct Range {
    long long lo, hi;
};

// Must agree with the widths in writeInt: one byte for b and u, two for h and j, four for the
// rest.
Range rangeOf(char c) {
    switch (c) {
        case 'b':
        case 'B':
            return {-128, 127};
        case 'u':
        case 'U':
            return {0, 255};
        case 'h':
        case 'H':
        case 'j':
            return {-32768, 32767};
        default:
            return {INT32_MIN, INT32_MAX};
    }
}

// The table limit of a literal operand, named for the message; none for most operands.
struct Limit {
    long long lo, hi;
    const char* what;
};
// slot counts the numbers and jumps of a command from 0; texts and the word "var" do not count.
// For ASRT_GET_ACT the limit is therefore on its second number.
std::optional<Limit> limitOf(int asrt, int slot) {
    using C = ScrCmnd;
    switch (asrt) {
        case C::ASRT_SET_ITEM:
        case C::ASRT_ADD_ITEM:
        case C::ASRT_GET_ITEM:
            if (slot == 0) return Limit{0, 255, "item"};
            break;
        case C::ASRT_FLG_ON:
        case C::ASRT_FLG_OFF:
        case C::ASRT_FLG_GET:
            if (slot == 0) return Limit{0, 998, "flag"};
            break;
        case C::ASRT_VAL_GET:
        case C::ASRT_VAL_SET:
        case C::ASRT_VAL_INC:
        case C::ASRT_VAL_DEC:
            if (slot == 0) return Limit{0, 159, "game value"};
            break;
        case C::ASRT_PAL_ON:
        case C::ASRT_PAL_OFF:
        case C::ASRT_PAL_GET:
            if (slot == 0) return Limit{0, 19, "companion slot"};
            break;
        case C::ASRT_GET_ACT:
            if (slot == 1) return Limit{0, 19, "companion slot"};
            break;
        case C::ASRT_PAL_HPMP:
            // Negative: every companion present.
            if (slot == 2) return Limit{INT32_MIN, 19, "companion slot"};
            break;
        default:
            break;
    }
    return std::nullopt;
}

// Good for one run only, since the labels and the output collect in members and run moves the
// output away. where and textOf are held by reference and must outlive it.
class Assembler {
public:
    Assembler(const std::string& where, const ScrAsm::TextOf& textOf) : where(where), textOf(textOf) {}

    plat::ByteArray run(std::string_view src) {
        std::vector<Line> cmds;
        int no = 0;
        size_t start = 0;
        // The "<=" lets a last line without a line break through. For "a\nb" the starts are 0 and
        // 2; then no break is found, start becomes 4 and the loop ends.
        while (start <= src.size()) {
            size_t end = src.find('\n', start);
            std::string_view raw =
                src.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            ++no;
            start = end == std::string_view::npos ? src.size() + 1 : end + 1;
            // Skipped before tokenize, so a comment may hold an unclosed quote.
            if (!raw.empty() && raw[0] == '#') continue;
            Line l{no, tokenize(raw, where, no)};
            // A line may carry several labels, with or without a command after them. Each gets the
            // index the next command will have: after three commands, "a: b: X" sets both a and b
            // to 3.
            while (!l.toks.empty() && !l.toks[0].quoted && l.toks[0].text.size() > 1 &&
                   l.toks[0].text.back() == ':') {
                std::string name = l.toks[0].text.substr(0, l.toks[0].text.size() - 1);
                if (!isLabelName(name)) fail(where, no, "bad label " + name);
                if (!labels.emplace(name, static_cast<int>(cmds.size())).second)
                    fail(where, no, "label " + name + " given twice");
                l.toks.erase(l.toks.begin());
            }
            if (!l.toks.empty()) cmds.push_back(std::move(l));
        }
        // A label after the last command would point past the end of the script. The line reported
        // is the last one of the source.
        for (const auto& [name, ix] : labels)
            if (ix >= static_cast<int>(cmds.size())) fail(where, no, "label " + name + " labels no command");
        for (const Line& l : cmds) command(l);
        return std::move(out);
    }

private:
    long long number(const Token& t, int line, Range r) {
        long long v = 0;
        const char* b = t.text.data();
        const char* e = b + t.text.size();
        auto [p, ec] = std::from_chars(b, e, v);
        // The whole word has to be a decimal number: "12x" stops early and fails on p != e, and a
        // value too big for long long fails through ec.
        if (t.quoted || b == e || ec != std::errc() || p != e)
            fail(where, line, "'" + t.text + "' is not a number");
        if (v < r.lo || v > r.hi)
            fail(where, line, t.text + " is outside " + std::to_string(r.lo) + ".." + std::to_string(r.hi));
        return v;
    }

    std::string text(const Token& t, int line) {
        // Quoted texts and bare words beginning with TENIIRE pass as they are; any other word is a
        // key. With an empty textOf every key fails.
        if (t.quoted || t.text.starts_with(TENIIRE)) return t.text;
        auto s = textOf ? textOf(t.text) : std::nullopt;
        if (!s) fail(where, line, "no text for key " + t.text);
        return *s;
    }

    void writeInt(char c, long long v) {
        switch (c) {
            case 'b':
            case 'B':
            case 'u':
            case 'U':
                out.writeByte(static_cast<int>(v));
                break;
            case 'h':
            case 'H':
            case 'j':
                out.writeShort(static_cast<int>(v));
                break;
            default:
                out.writeInt(static_cast<int32_t>(v));
        }
    }

    void command(const Line& l) {
        const std::string& name = l.toks[0].text;
        const scr::Layout* lay = l.toks[0].quoted ? nullptr : scr::layoutByName(name);
        if (!lay) fail(where, l.no, "no loadable command " + name);
        out.writeShort(lay->asrt);
        size_t k = 1;
        int slot = 0;
        // Hands out the next operand token and fails when the line has run out, so the branches
        // below need no check of their own.
        auto next = [&]() -> const Token& {
            if (k >= l.toks.size()) fail(where, l.no, std::string(lay->name) + " needs more operands");
            return l.toks[k++];
        };
        for (char c : lay->codes) {
            if (c == 'j') {
                const Token& t = next();
                int target = ScrCmnd::STEP_END;
                // A jump takes a bare label or the bare word "end", which stands for STEP_END. A
                // number is refused, as it can never be a label.
                if (t.quoted || t.text != "end") {
                    auto it = labels.find(t.text);
                    if (t.quoted || it == labels.end()) fail(where, l.no, "jump to no label: " + t.text);
                    target = it->second;
                }
                writeInt(c, target);
                ++slot;
            } else if (scr::isIntCode(c)) {
                bool isVar = false;
                // "var" is looked for only where the code carries a flag. "var 5" writes 5 and
                // then the flag byte 1; "5" writes 5 and then 0.
                if (scr::hasFlag(c) && k < l.toks.size() && !l.toks[k].quoted && l.toks[k].text == "var") {
                    ++k;
                    isVar = true;
                }
                long long v = number(next(), l.no, rangeOf(c));
                auto lim = limitOf(lay->asrt, slot);
                // Only literals are held to the table limit. After "var" the number names a script
                // variable, whose content is not known here.
                if (lim && !isVar && (v < lim->lo || v > lim->hi))
                    fail(where, l.no,
                         std::string(lim->what) + " " + std::to_string(v) + " is outside its table");
                writeInt(c, v);
                if (scr::hasFlag(c)) out.writeByte(isVar ? 1 : 0);
                ++slot;
            } else if (c == 't') {
                out.writeUTF(text(next(), l.no));
            } else if (c == 'm') {
                // The choices take all the tokens left on the line, so nothing can follow them in
                // a layout.
                size_t n = l.toks.size() - k;
                if (n < 1 || n > MAX_MENU)
                    fail(where, l.no, "a menu has 1-" + std::to_string(MAX_MENU) + " choices");
                out.writeByte(static_cast<int>(n));
                while (k < l.toks.size()) out.writeUTF(text(next(), l.no));
            } else if (c == 'g') {
                size_t n = l.toks.size() - k;
                if (n < 1 || n > MAX_GOODS)
                    fail(where, l.no, "a shop lists 1-" + std::to_string(MAX_GOODS) + " items");
                // The count goes out less one: a single item writes 0, and the full 128 write 127.
                out.writeByte(static_cast<int>(n) - 1);
                while (k < l.toks.size()) {
                    long long v = number(next(), l.no, {0, 255});
                    out.writeByte(static_cast<int>(v));
                }
            }
        }
        // Extra operands are an error, which also catches a text that lost its quotes and fell
        // apart into words.
        if (k != l.toks.size()) fail(where, l.no, std::string(lay->name) + " has too many operands");
    }

    const std::string& where;
    const ScrAsm::TextOf& textOf;
    std::map<std::string, int> labels;
    plat::ByteArray out;
};

}  // namespace

plat::ByteArray ScrAsm::assemble(std::string_view src, const std::string& where, const TextOf& textOf) {
    return Assembler(where, textOf).run(src);
}

std::string ScrAsm::disassemble(const Script& srt) {
    const int n = srt.getSuuStep();
    // Collected before any text is written, because a jump backwards needs its label in front of a
    // line that comes earlier.
    std::set<int> targets;
    for (int i = 0; i < n; ++i) {
        const ScrCmnd* c = srt.getScrCmnd(i);
        const scr::Layout* lay = scr::layoutOf(c->getAsrt());
        if (lay && !lay->codes.empty() && lay->codes[0] == 'j' && c->getArg(0) >= 0 && c->getArg(0) < n)
            targets.insert(c->getArg(0));
    }
    std::string out;
    for (int i = 0; i < n; ++i) {
        const ScrCmnd* c = srt.getScrCmnd(i);
        if (targets.count(i)) out += "L" + std::to_string(i) + ":\n";
        const scr::Layout* lay = scr::layoutOf(c->getAsrt());
        if (!lay) {
            out += "    # opcode " + std::to_string(c->getAsrt()) + " has no layout\n";
            continue;
        }
        out += "    ";
        out += lay->name;
        // Numbers and texts are counted separately, as ScrCmnd keeps them in two lists.
        int slot = 0, str = 0;
        for (char code : lay->codes) {
            if (code == 'j') {
                int t = c->getArg(slot++);
                out += t == ScrCmnd::STEP_END ? " end"
                       : targets.count(t)     ? " L" + std::to_string(t)
                                              : " " + std::to_string(t);
            } else if (scr::isIntCode(code)) {
                out += c->isVar(slot) ? " var " : " ";
                out += std::to_string(c->getArg(slot++));
            } else if (code == 't') {
                out += " " + quote(c->getStr(str++));
            } else if (code == 'm') {
                while (str < c->getSuuStrs()) out += " " + quote(c->getStr(str++));
            } else if (code == 'g') {
                // The goods count is read to know how many numbers follow but is not printed;
                // command counts the tokens again.
                int g = c->getArg(slot++);
                for (int k = 0; k < g; ++k) out += " " + std::to_string(c->getArg(slot++));
            }
        }
        out += "\n";
    }
    return out;
}

}  // namespace orv
