// The orvel executable itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// What is left of a finished command to judge: rc is its exit code, or -1 when the pipe could not
// be opened or the command did not exit normally. The tests also print out when a check fails, so
// the program's own message shows.
struct Result {
    int rc;
    std::string out;  // stdout and stderr together
};

// Builds a shell command line, so envPrefix may hold a wrapper such as "timeout 60" as well as
// variable settings. Both strings reach the shell unquoted: paths passed in must hold no spaces or
// shell characters. Reading to the end of the pipe before pclose keeps a talkative program from
// blocking on a full pipe.
Result run(const std::string& args, const std::string& envPrefix = "") {
    std::string cmd = envPrefix + " " ORV_BINARY_DIR "/orvel " + args + " 2>&1";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 01 E0 gives 1 * 256 + 224 =
// 480. The caller must make sure that at + 3 is inside v.
uint32_t be32(const std::vector<unsigned char>& v, size_t at) {
    return uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3];
}

// Named by process, so test runs of two build trees at once keep apart.
std::string temp(const std::string& name) {
    return ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

TEST(App, HeadlessRunWritesTheGameScreenAsPng) {
    std::string png = temp("orvel_app_out.png");
    // A file left by an earlier run would otherwise pass for this run's shot.
    std::remove(png.c_str());
    Result r = run("--headless --frames 60 --shot 60:" + png);
    EXPECT_EQ(r.rc, 0) << r.out;
    std::ifstream in(png, std::ios::binary);
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), {});
    // The signature takes 8 bytes, the header chunk's length and type 8 more, then width at 16 and
    // height at 20, so 24 bytes cover all that is read below. ASSERT ends the test before a short
    // file is indexed past its end.
    ASSERT_GE(f.size(), 24u);
    EXPECT_EQ(std::string(f.begin() + 1, f.begin() + 4), "PNG");
    EXPECT_EQ(be32(f, 16), 480u);
    EXPECT_EQ(be32(f, 20), 480u);
    std::remove(png.c_str());
}

TEST(App, ShotBeforeTheGameExistsFailsClearly) {
    std::string png = temp("orvel_app_early.png");
    Result r = run("--headless --frames 20 --shot 10:" + png);
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.out.find("frame 10"), std::string::npos) << r.out;
}

TEST(App, WithoutADisplayTheWindowedRunNamesHeadless) {
    // If the program hangs, timeout ends it with code 124, which fails the check for 1.
    Result r = run("--frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60");
    if (r.rc == 0) GTEST_SKIP() << "this machine has a console display";
    EXPECT_EQ(r.rc, 1) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    // One line, ours.
    EXPECT_EQ(r.out.rfind("orvel: ", 0), 0u) << r.out;
    // The first newline must also be the last character. On empty output both sides would be npos,
    // so the prefix check above is the one that catches that case.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

TEST(App, ScriptedQuitEndsTheRunAndBadOptionsAreRefused) {
    std::string script = temp("orvel_app_script.txt");
    { std::ofstream(script) << "# quits early\n65 text hello\n70 quit\n"; }
    std::string png = temp("orvel_app_never.png");
    std::remove(png.c_str());
    // 500 is only a ceiling here: the script quits at frame 70.
    Result ok = run("--headless --frames 500 --input " + script);
    EXPECT_EQ(ok.rc, 0) << ok.out;
    // A shot of a frame after the end is an error, not a silent skip.
    Result late = run("--headless --frames 500 --input " + script + " --shot 100:" + png);
    EXPECT_EQ(late.rc, 1) << late.out;
    EXPECT_NE(late.out.find("frame 100 never ran (the run ended after frame 70)"), std::string::npos)
        << late.out;
    EXPECT_FALSE(std::ifstream(png).good());
    // Frame 21 lies one past the 20 frames run. A shot that never comes gives 1, while a bad
    // option or script gives 2.
    EXPECT_EQ(run("--headless --frames 20 --shot-stage 21:" + png).rc, 1);

    { std::ofstream(script) << "5 fly away\n"; }
    Result bad = run("--headless --input " + script);
    EXPECT_EQ(bad.rc, 2);
    EXPECT_NE(bad.out.find("line 1"), std::string::npos) << bad.out;
    std::remove(script.c_str());

    EXPECT_EQ(run("--frames x --headless").rc, 2);
    EXPECT_EQ(run("--shot 0:x.png --headless").rc, 2);
    EXPECT_EQ(run("--shot nocolon --headless").rc, 2);
    EXPECT_EQ(run("--input " + script).rc, 2);  // scripted input needs --headless
    EXPECT_EQ(run("--bogus").rc, 2);
    Result help = run("--help");
    EXPECT_EQ(help.rc, 0);
    EXPECT_NE(help.out.find("--shot FRAME:FILE"), std::string::npos);
    EXPECT_NE(help.out.find("--shot-stage FRAME:FILE"), std::string::npos);
    for (const char* name : {"up,", "escape,", "backspace,", "f2,", "a-z, 0-9", "in any case"})
        EXPECT_NE(help.out.find(name), std::string::npos) << name << "\n" << help.out;
}

TEST(App, StageShotHoldsThePadBesideTheView) {
    std::string view = temp("orvel_app_view.png"), stage = temp("orvel_app_stage.png");
    Result r = run("--headless --frames 70 --shot 70:" + view + " --shot-stage 70:" + stage);
    EXPECT_EQ(r.rc, 0) << r.out;
    // A missing or short file yields "none", which fails the comparison instead of reading outside
    // the buffer.
    auto size = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
        return b.size() >= 24 ? std::to_string(be32(b, 16)) + "x" + std::to_string(be32(b, 20)) : "none";
    };
    EXPECT_EQ(size(view), "480x480");
    EXPECT_EQ(size(stage), "480x720");
    std::remove(view.c_str());
    std::remove(stage.c_str());
}

// A script that cannot be read is an error, never an empty script; an endless line stops at 64 KB.
TEST(App, AnUnreadableInputScriptFailsWithItsLine) {
    std::string folder = temp("orvel_app_script_dir");
    mkdir(folder.c_str(), 0700);
    Result dir = run("--headless --frames 5 --input " + folder);
    EXPECT_EQ(dir.rc, 2) << dir.out;
    EXPECT_NE(dir.out.find(folder + ": line 1: cannot be read"), std::string::npos) << dir.out;
    rmdir(folder.c_str());

    // /dev/zero has neither a newline nor an end, so only the length limit can stop the reader.
    Result zero = run("--headless --frames 5 --input /dev/zero", "timeout 60");
    EXPECT_EQ(zero.rc, 2) << zero.out;
    EXPECT_NE(zero.out.find("line 1: longer than 65536 bytes"), std::string::npos) << zero.out;

    std::string script = temp("orvel_app_long.txt");
    {
        std::ofstream f(script);
        f << "# two lines, then one too long\n5 text " << std::string(65536 - 7, 'a') << "\n";
        f << "6 text " << std::string(65536, 'b') << "\n7 quit\n";
    }
    Result longLine = run("--headless --frames 5 --input " + script);
    EXPECT_EQ(longLine.rc, 2) << longLine.out.substr(0, 200);
    EXPECT_NE(longLine.out.find("line 3: longer than 65536 bytes"), std::string::npos)
        << longLine.out.substr(0, 200);
    std::remove(script.c_str());
}

TEST(App, EscapeWhileTheBackKeyIsActiveEndsTheApp) {
    std::string script = temp("orvel_app_back.txt");
    { std::ofstream(script) << "30 key down EsCaPe\n"; }  // key names in any case
    Result r = run("--headless --frames 100 --input " + script);
    EXPECT_EQ(r.rc, 0) << r.out;
    // The first run would also return 0 after all 100 frames. Only the shot at frame 80 failing
    // shows that the key at frame 30 ended the run early.
    Result late = run("--headless --frames 100 --input " + script + " --shot 80:x.png");
    EXPECT_EQ(late.rc, 1) << late.out;  // the app ended before frame 80
    std::remove(script.c_str());
}

}  // namespace
