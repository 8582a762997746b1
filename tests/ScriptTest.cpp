// The script interpreter on byte code: the loader's stops, jumps, comparisons, variable arithmetic,
// yields and the re-evaluation after every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

#include "ByteArray.h"
#include "Main.h"
#include "Map.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "srt/ScrAsm.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

// Runs scripts through one interpreter and checks the variables, the step, the trace lines and the
// page of a map event. Source text is assembled to bytes, the loader turns bytes into commands,
// and update runs them until a command yields, the script ends or the command limit is hit; it
// returns true here only after a yield. Commands built in code can be mixed in with loaded ones.
// The single event on the shared event map shows whether a run chose the pages again, since its
// page follows flag 90.
struct ScriptRun : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the frame driver is there
    // before the script and the map and outlives both.
    test::FrameDriver fd{{{"trace", "true"}}};
    Script srt{10, 20, 20};
    std::unique_ptr<Map> map;

    // The event map holds one event: page 0 while flag 90 is clear, else page 1.
    void SetUp() override {
        test::loadPlayState();
        map = std::make_unique<Map>(240, 240, 256, 256, 96);
        map->initOld(Map::Rows(8, std::vector<int>(8, 1)), Map::Rows(8, std::vector<int>(8, 255)), nullptr,
                     nullptr, nullptr, Main::masinf[0], Main::masinf[1], false);
        map->setEve(0, 0, 1, 1);
        for (int p = 0; p < 2; ++p)
            map->setEvePtn(0, 0, p, false, -1, 0, 0, 16, 16, 2, false, 0, 0, 0, 2, 0, nullptr);
        map->addEveJouken(0, 0, 0, 3, 90, 0);
        map->updateAllEvent();
        // Main only borrows the map; the fixture keeps ownership.
        Main::eveMap = map.get();
    }
    void TearDown() override {
        map.reset();
        Main::clearData();
    }
    int page() const { return map->getChr(0, 0)->getPtnNo(); }

    // Assembles src, loads it into srt and pushes it.
    void load(const std::string& src) {
        // Loading appends to the commands already there, so a test that loads more than once calls
        // clear first. The init that follows resets the step and the variables but keeps the
        // commands.
        plat::ByteArray b = ScrAsm::assemble(src, "fixture", nullptr);
        ASSERT_TRUE(srt.setByData(b));
        srt.init();
    }
    static plat::ByteArray raw(std::initializer_list<int> bytes) {
        plat::ByteArray b;
        for (int v : bytes) b.writeByte(v);
        return b;
    }
    // Counts the trace lines that contain the part, over everything traced since the fixture was
    // built.
    int traced(const std::string& part) {
        const auto& t = fd.host().traces;
        return static_cast<int>(
            std::count_if(t.begin(), t.end(), [&](const std::string& s) { return s.find(part) != s.npos; }));
    }
};

// A command built in code that yields, or ends its script from inside.
struct Yield : ScrCmnd {
    using ScrCmnd::ScrCmnd;
    // Returning true is the yield; false lets the run go on to the next command.
    bool doStep() override { return true; }
};
// Flips flag 90, as the flag commands will.
struct FlipFlag : ScrCmnd {
    using ScrCmnd::ScrCmnd;
    bool doStep() override {
        Main::setFlg(90, !Main::getFlg(90));
        return false;
    }
};
struct EndHere : ScrCmnd {
    using ScrCmnd::ScrCmnd;
    // It returns false like an ordinary command, so only the setEnd call can be what stops the
    // run.
    bool doStep() override {
        script->setEnd();
        return false;
    }
};

TEST_F(ScriptRun, AssembledFixturesLeaveTheirVariables) {
    // The arithmetic cases fix the rounding and the overflow: division rounds down, so -7 / 2
    // gives -4 and not -3, division by 0 gives 0, and results wrap at 32 bits, so 2147483647 + 1
    // gives INT_MIN.
    struct Case {
        const char* name;
        const char* src;
        std::map<int, int> vars;
    };
    // Variable 9 is set to 1 only when the jump under test was not taken.
    const Case cases[] = {
        {"15 jumps on equal", "SET_VAL 0 4\nIF_BIGGER_EQU t var 0 4\nSET_VAL 9 1\nt: END", {{0, 4}}},
        {"13 does not on equal", "SET_VAL 0 4\nIF_BIGGER t var 0 4\nSET_VAL 9 1\nt: END", {{0, 4}, {9, 1}}},
        {"16 jumps on equal", "SET_VAL 0 4\nIF_SMALLER_EQU t var 0 4\nSET_VAL 9 1\nt: END", {{0, 4}}},
        {"14 does not on equal", "SET_VAL 0 4\nIF_SMALLER t var 0 4\nSET_VAL 9 1\nt: END", {{0, 4}, {9, 1}}},
        {"14 is signed", "SET_VAL 0 -1\nIF_SMALLER t var 0 1\nSET_VAL 9 1\nt: END", {{0, -1}}},
        {"13 is signed", "SET_VAL 0 -1\nIF_BIGGER t var 0 1\nSET_VAL 9 1\nt: END", {{0, -1}, {9, 1}}},
        {"11 on a fresh variable", "IF_TRUE t var 5 0\nSET_VAL 9 1\nt: END", {}},
        {"12 on unequal", "IF_FALSE t 3 4\nSET_VAL 9 1\nt: END", {}},
        {"12 on equal", "IF_FALSE t 3 3\nSET_VAL 9 1\nt: END", {{9, 1}}},
        {"-7 / 2", "SET_VAL 0 -7\nCALC_VAL_DIV 0 2", {{0, -4}}},
        {"7 / -2", "SET_VAL 0 7\nCALC_VAL_DIV 0 -2", {{0, -4}}},
        {"6 / 3", "SET_VAL 0 6\nCALC_VAL_DIV 0 3", {{0, 2}}},
        {"division by 0", "SET_VAL 0 7\nCALC_VAL_DIV 0 0", {{0, 0}}},
        {"INT_MIN / -1", "SET_VAL 0 -2147483648\nCALC_VAL_DIV 0 -1", {{0, INT_MIN}}},
        {"2^31 - 1 + 1", "SET_VAL 0 2147483647\nCALC_VAL_ADD 0 1", {{0, INT_MIN}}},
        {"-2^31 - 1", "SET_VAL 0 -2147483648\nCALC_VAL_SUB 0 1", {{0, INT_MAX}}},
        {"2^16 * 2^16 wraps", "SET_VAL 0 65536\nCALC_VAL_MUL 0 65536", {{0, 0}}},
        {"-3 * 5", "SET_VAL 0 -3\nCALC_VAL_MUL 0 5", {{0, -15}}},
        {"operand from a variable", "SET_VAL 1 6\nSET_VAL 0 2\nCALC_VAL_MUL 0 var 1", {{0, 12}, {1, 6}}},
        {"a counting loop", "top: CALC_VAL_ADD 0 1\nIF_SMALLER top var 0 10", {{0, 10}}},
        {"GOTO end skips the rest", "GOTO end\nSET_VAL 9 1", {}},
    };
    for (const Case& c : cases) {
        srt.clear();
        load(c.src);
        EXPECT_FALSE(srt.update()) << c.name;
        // Variables a case does not list must read 0, two negative indexes included, so a stray
        // write in this range fails as well.
        for (int ix = -2; ix < 12; ++ix) {
            auto it = c.vars.find(ix);
            EXPECT_EQ(srt.getVal(ix), it == c.vars.end() ? 0 : it->second) << c.name << " variable " << ix;
        }
    }
}

TEST_F(ScriptRun, AnyNonZeroFlagByteNamesAVariable) {
    for (int flag : {1, 2, 255}) {
        srt.clear();
        // Set without calling init afterwards, which would clear it. If the flag byte were
        // ignored, variable 0 would end up as the plain number 3 instead of 41.
        srt.setVal(3, 41);
        // SET_VAL 0 <3, flag>: variable 0 = variable 3.
        plat::ByteArray b = raw({0, 30, 0, 0, 0, 0, 3, flag});
        ASSERT_TRUE(srt.setByData(b));
        EXPECT_TRUE(srt.getScrCmnd(0)->isVar(1));
        srt.update();
        EXPECT_EQ(srt.getVal(0), 41) << flag;
    }
}

TEST_F(ScriptRun, BadByteCodeKeepsTheCommandsBeforeIt) {
    // The kept field is the number of commands loaded before the bad one. Opcodes are two bytes,
    // high byte first, so 3, 9 reads as 3 * 256 + 9 = 777. SET_VAL fills 8 bytes: opcode 2,
    // variable 1, value 4, flag 1; hence the error at byte 8.
    struct Case {
        const char* name;
        plat::ByteArray bytes;
        int kept;
        const char* report;
    };
    const Case cases[] = {
        // SET_VAL 0 5, then the unknown opcode 777.
        {"unknown opcode", raw({0, 30, 0, 0, 0, 0, 5, 0, 3, 9}), 1, "bad opcode 777 at byte 8"},
        {"defined but not loadable", raw({0, 30, 0, 0, 0, 0, 5, 0, 0, 119}), 1, "bad opcode 119 at byte 8"},
        // A text of 5 bytes with 2 left.
        {"text past the end", raw({0, 99, 0, 0, 0, 5, 'a', 'b'}), 1, "bad opcode 0 at byte 2"},
        {"operand cut short", raw({0, 8, 0}), 0, "bad opcode 8 at byte 0"},
        {"half an opcode", raw({0, 99, 0}), 1, "bad opcode -1 at byte 2"},
        {"negative menu count", raw({0, 20, 0, static_cast<uint8_t>(-1)}), 0, "bad opcode 20 at byte 0"},
    };
    for (const Case& c : cases) {
        srt.clear();
        // Each load gets a copy, so the table keeps its bytes whatever reading does to the buffer.
        plat::ByteArray b = c.bytes;
        EXPECT_FALSE(srt.setByData(b)) << c.name;
        EXPECT_EQ(srt.getSuuStep(), c.kept) << c.name;
        // Traces pile up over the loop, so a count of 1 works only while every case has a
        // different report.
        EXPECT_EQ(traced(c.report), 1) << c.name;
        EXPECT_NE(Main::getLogs().find(c.report), std::string::npos) << c.name;
    }
    // The commands kept still run.
    srt.clear();
    plat::ByteArray b = cases[0].bytes;
    srt.setByData(b);
    srt.update();
    EXPECT_EQ(srt.getVal(0), 5);
}

TEST_F(ScriptRun, JumpsOutsideTheScriptEndIt) {
    // GOTO -3 after setting variable 0; a negative target addresses no command.
    plat::ByteArray b = raw({0, 30, 0, 0, 0, 0, 1, 0, 0, 8, 0xff, 0xfd, 0, 30, 1, 0, 0, 0, 1, 0});
    // The target bytes 0xff, 0xfd are a signed 16-bit number: 65533 - 65536 = -3.
    ASSERT_TRUE(srt.setByData(b));
    EXPECT_FALSE(srt.update());
    EXPECT_EQ(srt.getVal(0), 1);
    EXPECT_EQ(srt.getVal(1), 0);
    // A step at or past the command count is what marks the script as ended, so the next update
    // has nothing to run.
    EXPECT_GE(srt.getStep(), srt.getSuuStep());
    EXPECT_FALSE(srt.update());
    // A jump to the count ends it too.
    srt.clear();
    b = raw({0, 8, 0, 1});
    ASSERT_TRUE(srt.setByData(b));
    EXPECT_FALSE(srt.update());
}

TEST_F(ScriptRun, ACircleWithoutAYieldIsCutOff) {
    load("top: CALC_VAL_ADD 0 1\nGOTO top");
    EXPECT_FALSE(srt.update());
    // The circle is two commands long, so half of the allowed 100000 are additions and the
    // variable stops at 50000.
    EXPECT_EQ(srt.getVal(0), Script::MAX_RUN / 2);
    EXPECT_EQ(traced("<Script#update> over 100000 commands"), 1);
}

TEST_F(ScriptRun, AHugeVariableIndexReadsZeroAndTakesNoRoom) {
    // Both variables read 0. The first test therefore finds them equal and jumps over SET_VAL, and
    // the second finds no difference and runs off the end.
    load("IF_TRUE t var 2147483647 0\nSET_VAL 9 1\nt: IF_FALSE end var -2147483648 0");
    EXPECT_FALSE(srt.update());
    // No entry at all shows that reading a variable does not create it.
    EXPECT_EQ(srt.countVals(), 0u);
}

TEST_F(ScriptRun, AYieldResumesAfterTheYieldingCommandAndEveryRunChoosesThePages) {
    load("SET_VAL 0 1");
    // The commands are now 0 SET_VAL, 1 Yield, 2 FlipFlag, 3 Yield. The first run stops after
    // command 1 with the step at 2, the second after command 3 with the step at 4.
    srt.addScrCmnd(std::make_unique<Yield>(&srt));
    srt.addScrCmnd(std::make_unique<FlipFlag>(&srt));
    srt.addScrCmnd(std::make_unique<Yield>(&srt));
    EXPECT_TRUE(srt.update());
    EXPECT_EQ(srt.getStep(), 2);
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(srt.update());
    EXPECT_EQ(srt.getStep(), 4);
    EXPECT_EQ(page(), 1);  // chosen when the run yielded
    // The yield was the last command: the next run only chooses the pages again.
    Main::setFlg(90, false);
    EXPECT_FALSE(srt.update());
    EXPECT_EQ(page(), 0);
}

TEST_F(ScriptRun, EndingFromInsideStopsTheRunAndTheRedrawMarkIsTaken) {
    srt.addScrCmnd(std::make_unique<EndHere>(&srt));
    plat::ByteArray b = ScrAsm::assemble("SET_VAL 0 1", "fixture", nullptr);
    // setByData appends after the built command.
    ASSERT_TRUE(srt.setByData(b));
    Main::needRepaintMap = true;
    EXPECT_FALSE(srt.update());
    // The assignment sits after the ending command, so a 0 here proves it never ran.
    EXPECT_EQ(srt.getVal(0), 0);
    EXPECT_FALSE(Main::needRepaintMap);
    // Without an event map the mark is dropped all the same.
    Main::eveMap = nullptr;
    Main::needRepaintMap = true;
    srt.update();
    EXPECT_FALSE(Main::needRepaintMap);
}

TEST_F(ScriptRun, AnEmptyBufferLoadsNoCommandsAndInitClearsTheVariables) {
    plat::ByteArray b;
    EXPECT_TRUE(srt.setByData(b));
    EXPECT_EQ(srt.getSuuStep(), 0);
    // With no commands to run, the change to page 1 can come only from the choice made at the end
    // of update.
    Main::setFlg(90, true);
    EXPECT_FALSE(srt.update());
    EXPECT_EQ(page(), 1);
    // Negative indexes hold values too, so init has to clear them along with the others.
    srt.setVal(-4, 3);
    srt.setStep(7);
    srt.init();
    EXPECT_EQ(srt.getVal(-4), 0);
    EXPECT_EQ(srt.getStep(), 0);
}

}  // namespace
}  // namespace orv
