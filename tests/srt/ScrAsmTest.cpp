// The readable script form: every sample script survives assemble, load, disassemble in every
// language, and the assembler refuses what the loader or the rules would not take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ByteArray.h"
#include "GameError.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "srt/ScrAsm.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
// ORV_SOURCE_DIR has to be a string literal supplied by the build, so the samples come from the
// source tree whatever the working directory is.
const fs::path SRC = fs::path(ORV_SOURCE_DIR) / "data" / "src";

// Binary mode keeps line endings as stored. A file that cannot be opened reads as an empty string,
// with no error raised here.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// KEY<TAB>TEXT lines of a text table.
std::map<std::string, std::string> readTexts(const fs::path& p) {
    std::map<std::string, std::string> out;
    std::istringstream in(readText(p));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        // Only the first tab splits the line, so later tabs stay in the text. A line without a tab
        // is dropped, and a repeated key keeps its last text.
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

std::string disassembleBytes(plat::ByteArray b) {
    Script s(10, 10, 10);
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(s.setByData(b));
    return ScrAsm::disassemble(s);
}

TEST(ScrAsm, EverySampleScriptRoundTripsInEveryLanguage) {
    int scripts = 0;
    for (const char* lang : {"en", "ja", "zh", "zht", "es", "id"}) {
        auto texts = readTexts(SRC / "text" / (std::string(lang) + ".tsv"));
        auto textOf = [&](const std::string& k) -> std::optional<std::string> {
            auto it = texts.find(k);
            return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        for (const auto& e : fs::directory_iterator(SRC / "scripts")) {
            const std::string name = e.path().filename().string() + " " + lang;
            plat::ByteArray b = ScrAsm::assemble(readText(e.path()), name, textOf);
            const std::string listing = disassembleBytes(b);
            // The listing needs no texts of its own and gives the same bytes again.
            plat::ByteArray again = ScrAsm::assemble(listing, name, nullptr);
            // Equal bytes show that the listing lost nothing. The next check shows that the
            // listing is stable: disassembling the reassembled bytes gives the same text.
            EXPECT_EQ(again.bytes(), b.bytes()) << name << "\n" << listing;
            EXPECT_EQ(disassembleBytes(again), listing) << name;
            ++scripts;
        }
    }
    // Six languages times at least seven scripts. Without this floor, an empty scripts directory
    // would pass with nothing checked.
    EXPECT_GE(scripts, 6 * 7);
}

TEST(ScrAsm, TheFormSpellsOutLabelsVariablesTextsAndCountedLists) {
    auto textOf = [](const std::string& k) -> std::optional<std::string> {
        if (k == "hi") return std::string("Hello \"you\"\\");
        return std::nullopt;
    };
    // The MENU line mixes a key that is looked up, a quoted literal and the bare word teniire12,
    // which textOf does not know but which still comes out as text.
    plat::ByteArray b = ScrAsm::assemble(
        "# a comment\n"
        "top: TEXT hi\n"
        "    MENU 4 hi \"no\" teniire12\n"
        "    SHOP 2 0 255\n"
        "\n"
        "    IF_TRUE top var -3 2147483647\n"
        "    GOTO end\n",
        "x", textOf);
    const std::string listing = disassembleBytes(b);
    // The listing is a normal form: top becomes L0 on its own line, the comment and blank line
    // vanish, and quotes and backslashes are escaped again.
    EXPECT_EQ(listing,
              "L0:\n"
              "    TEXT \"Hello \\\"you\\\"\\\\\"\n"
              "    MENU 4 \"Hello \\\"you\\\"\\\\\" \"no\" \"teniire12\"\n"
              "    SHOP 2 0 255\n"
              "    IF_TRUE L0 var -3 2147483647\n"
              "    GOTO end\n");
    // MENU carries its count byte, SHOP the goods count less one.
    Script s(10, 10, 10);
    // Fatal on failure, since the checks below dereference commands by index: 0 TEXT, 1 MENU, 2
    // SHOP, 3 IF_TRUE, 4 GOTO.
    ASSERT_TRUE(s.setByData(b));
    EXPECT_EQ(s.getScrCmnd(1)->getSuuStrs(), 3);
    EXPECT_EQ(s.getScrCmnd(2)->getArg(1), 2);
    // The target end is no label of this source; it is held as 999 and listed as end again.
    EXPECT_EQ(s.getScrCmnd(4)->getArg(0), 999);
}

TEST(ScrAsm, RefusedSourcesNameTheLine) {
    // msg is a fragment that may stand anywhere in the error text, so a case spells out the line
    // number only where it matters.
    struct Case {
        const char* src;
        const char* msg;
    };
    // Several values sit one past a limit, such as 256 for 0..255 and 128 for -128..127. GOTO 3
    // shows that a jump needs a label, not a number.
    const Case cases[] = {
        {"FLY 1", "line 1: no loadable command FLY"},
        {"END\nMUKI_GET", "line 2: no loadable command MUKI_GET"},
        {"SET_ITEM 256 1", "item 256"},
        {"GET_ITEM -1 0", "item -1"},
        {"FLG_ON 999", "flag 999"},
        {"VAL_SET 160 1", "game value 160"},
        {"PAL_ON 20", "companion slot 20"},
        {"MENU 0", "a menu has 1-110 choices"},
        {"SHOP 0", "a shop lists 1-128 items"},
        {"SHOP 0 256", "256 is outside 0..255"},
        {"GOTO nowhere", "jump to no label: nowhere"},
        {"GOTO 3", "jump to no label: 3"},
        {"a:\nEND\nb:", "label b labels no command"},
        {"a: END\na: END", "line 2: label a given twice"},
        {"PLAY_SOUND 128", "128 is outside -128..127"},
        {"PLAY_SOUND var x", "'x' is not a number"},
        {"SET_VAL 0", "SET_VAL needs more operands"},
        {"END 1", "END has too many operands"},
        {"TEXT missing", "no text for key missing"},
        {"TEXT \"open", "unterminated text"},
    };
    for (const Case& c : cases) {
        try {
            // This lookup knows no key, which is what makes TEXT missing fail.
            ScrAsm::assemble(c.src, "s.txt", [](const std::string&) { return std::nullopt; });
            // Reached only if assemble returned normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.src << " was taken";
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find(c.msg), std::string::npos) << c.src << ": " << e.what();
            // rfind with position 0 matches only at the start, so the message must open with the
            // source name passed to assemble, followed by the line.
            EXPECT_EQ(std::string(e.what()).rfind("s.txt line ", 0), 0u) << e.what();
        }
    }
    // A flagged operand may name any variable; the table limits hold for literals only.
    EXPECT_NO_THROW(ScrAsm::assemble("FLG_ON var 2000\nPAL_HPMP 0 5 -1", "s.txt", nullptr));
}

}  // namespace
}  // namespace orv
