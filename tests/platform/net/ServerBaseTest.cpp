// Where a run takes the game server's address from, and which addresses it refuses.
#include "net/ServerBase.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace plat {
namespace {

class ServerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        unsetenv("ORVEL_URL_CURRENT");
        std::filesystem::create_directories(dir.path() / "orvel");
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("ORVEL_URL_CURRENT");
    }
    void settings(const std::string& text) { std::ofstream(dir.path() / "orvel" / "settings") << text; }
    orv::test::TempDir dir;
    const std::string build = "https://game.orvel.example/";
};

TEST_F(ServerBaseTest, TheEnvironmentThenTheSettingsFileThenTheBuild) {
    std::string warn;
    EXPECT_EQ(serverBase(build, &warn), build);
    EXPECT_TRUE(warn.empty());
    settings("# the game server\n  other = 1\nURL_CURRENT = https://file.example/sub/ \n");
    EXPECT_EQ(settingsFile(), dir.path() / "orvel" / "settings");
    EXPECT_EQ(serverBase(build, &warn), "https://file.example/sub/");
    setenv("ORVEL_URL_CURRENT", "http://127.0.0.1:8080/", 1);
    EXPECT_EQ(serverBase(build, &warn), "http://127.0.0.1:8080/");
    EXPECT_TRUE(warn.empty());
}

TEST_F(ServerBaseTest, ARefusedAddressIsSkippedWithAWarning) {
    settings("URL_CURRENT=http://file.example/\n");
    std::string warn;
    EXPECT_EQ(serverBase(build, &warn), build);
    EXPECT_NE(warn.find("URL_CURRENT"), std::string::npos);
    EXPECT_NE(warn.find("http://file.example/"), std::string::npos);
    // A bad environment value falls back to a good file.
    settings("URL_CURRENT=https://file.example/\n");
    setenv("ORVEL_URL_CURRENT", "https://no-slash.example", 1);
    warn.clear();
    EXPECT_EQ(serverBase(build, &warn), "https://file.example/");
    EXPECT_NE(warn.find("ORVEL_URL_CURRENT"), std::string::npos);
}

// What is not a few short lines in a regular file is never read whole: an endless device, a pipe
// that would block the open and a huge file give no setting at once; a long line is skipped.
TEST_F(ServerBaseTest, OnlyARegularFileOfSaneSizeIsRead) {
    const std::filesystem::path file = dir.path() / "orvel" / "settings";
    const std::string good = "URL_CURRENT=https://file.example/\n";
    settings(std::string(MAX_SETTING_LINE + 10, 'x') + "\n" + good);
    EXPECT_EQ(readSetting(file, "URL_CURRENT"), "https://file.example/");

    settings(std::string(MAX_SETTINGS_FILE, '#') + "\n" + good);
    EXPECT_EQ(readSetting(file, "URL_CURRENT"), std::nullopt);

    std::filesystem::remove(file);
    std::filesystem::create_symlink("/dev/zero", file);
    EXPECT_EQ(readSetting(file, "URL_CURRENT"), std::nullopt);
    std::string warn;
    EXPECT_EQ(serverBase(build, &warn), build);
    EXPECT_TRUE(warn.empty());

    std::filesystem::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(readSetting(file, "URL_CURRENT"), std::nullopt);
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(readSetting(file, "URL_CURRENT"), std::nullopt);
}

}  // namespace
}  // namespace plat
