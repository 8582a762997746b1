/*
 * Checks the log trail, the trace output and the run parameters, with a FrameDriver built for each
 * case from the parameters and language it needs. Trail entries gather in Main::logs, newest
 * first, each closed by a comma, and are cut to 1024 UTF-16 units. Traces go to the host that the
 * driver holds, so they can be read back from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Game.h"
#include "Main.h"
#include "U16.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

TEST(MainLog, TrailIsNewestFirstAndCutTo1024Units) {
    test::FrameDriver fd;
    Main::addLog("a");
    Main::addLog("");
    Main::addLog("b");
    EXPECT_EQ(Main::getLogs(), "b,,a,");
    Main::addLog(std::string(2000, 'x'));
    // The long entry alone passes the limit, so its own comma and the older entries are cut off.
    EXPECT_EQ(Main::getLogs(), std::string(1024, 'x'));
    for (int i = 0; i < 500; ++i) Main::addLog("step" + std::to_string(i));
    EXPECT_LE(u16::length(Main::getLogs()), 1024u);
    EXPECT_EQ(Main::getLogs().rfind("step499,step498,", 0), 0u);
}

TEST(MainLog, TrailCountsUtf16UnitsAndNeverSplitsACharacter) {
    test::FrameDriver fd;
    // 1023 units of text, then a character outside the basic plane (two units) does not fit whole.
    Main::addLog(std::string(1023, 'y') + "\xF0\x9F\x98\x80");
    // 1023 + 2 is 1025, one over. Keeping half of the pair would leave a lone surrogate, so the
    // trail ends one unit short.
    EXPECT_EQ(Main::getLogs(), std::string(1023, 'y'));
    Main::logs.clear();
    Main::addLog(std::string(1000, 'z') + "\xE3\x81\x82");  // one unit each
    // 1000 + 1 + 1 for the comma; counting UTF-8 bytes would give 1004.
    EXPECT_EQ(u16::length(Main::getLogs()), 1002u);
}

TEST(MainLog, AddLogNullOnlyForNull) {
    test::FrameDriver fd;
    int v = 1;
    Main::addLogNull("img", &v);
    EXPECT_EQ(Main::getLogs(), "");
    // The type is spelled out because it cannot be deduced from a bare nullptr.
    Main::addLogNull<int>("img", nullptr);
    EXPECT_EQ(Main::getLogs(), "img=NULL,");
}

TEST(MainLog, TraceOnlyWhenParameterIsExactlyTrue) {
    struct Case {
        const char* value;  // nullptr: key missing
        bool on;
    };
    for (Case c :
         {Case{nullptr, false}, Case{"", false}, Case{"TRUE", false}, Case{"1", false}, Case{"true", true}}) {
        std::map<std::string, std::string> params;
        if (c.value) params["trace"] = c.value;
        test::FrameDriver fd(params);
        Main::log("<Main#x> a=1");
        // The second argument sends the line whatever the parameter says.
        Main::log("forced", true);
        std::vector<std::string> want;
        if (c.on) want.push_back("<Main#x> a=1");
        want.push_back("forced");
        EXPECT_EQ(fd.host().traces, want) << (c.value ? c.value : "(missing)");
    }
}

TEST(MainLog, TraceWithoutHostIsDropped) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    // The driver still owns its host after this, so its trace list can show that nothing arrived.
    Game::setHostApi(nullptr);
    Main::log("nobody listens", true);
    EXPECT_TRUE(fd.host().traces.empty());
}

TEST(MainLog, RunSwitchesAndParameters) {
    test::FrameDriver fd(
        std::map<std::string, std::string>{{"debug", ""}, {"mute", "true"}, {"dirData", "dat/"}});
    EXPECT_FALSE(Main::isDebug());
    EXPECT_TRUE(Main::isMute());
    // The key is present but empty, and an empty value gives the default just as a missing key
    // does.
    EXPECT_EQ(Game::getParam("debug", "false"), "false");
    EXPECT_EQ(Game::getParam("missing", "dflt"), "dflt");
    Game::makeDirData();
    EXPECT_EQ(Game::dirDt, "dat/144/en/");
}

TEST(MainLog, DataFolderByLanguage) {
    // Japanese data lies directly in the 144 folder; other languages tested here add a folder of
    // their own.
    for (auto [lang, dir] : {std::pair{"ja", "d/144/"}, std::pair{"id", "d/144/id/"}}) {
        test::FrameDriver fd(std::map<std::string, std::string>{{"dirData", "d/"}}, lang);
        Game::makeDirData();
        EXPECT_EQ(Game::dirDt, dir) << lang;
    }
}

TEST(MainLog, StartThreadErrorFreezesTheTrail) {
    test::FrameDriver fd;
    Main::addLog("before");
    Main::startThreadError();
    Main::addLog("after");
    EXPECT_EQ(Main::getLogs(), "before,");
}

}  // namespace
}  // namespace orv
