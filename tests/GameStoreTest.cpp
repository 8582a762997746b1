// The facade's stores: names, flush results, the rating store, across a restart of the program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "SqliteStores.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The real frame with the stores in a folder the test chose.
struct StoreRun {
    explicit StoreRun(const fs::path& dir) : stores(dir) { plat::env().stores = &stores; }
    test::FrameDriver fd;
    plat::SqliteStores stores;
};

// The first open runs before the parameter file turns the trace on: what it found is traced once
// the parameters are in.
TEST(GameStore, WhatTheFirstOpenFoundIsTracedOnceTheTraceIsOn) {
    test::TempDir dir;
    fs::path file = dir.path() / plat::SqliteStores::FILE_NAME;
    { std::ofstream(file) << std::string(3000, 'Z'); }
    StoreRun run(dir.path());
    Game::PARAMS["trace"] = "false";
    EXPECT_TRUE(Game::loadObject("config")->data().empty());
    auto& traces = run.fd.host().traces;
    EXPECT_TRUE(traces.empty());
    Game::PARAMS["trace"] = "true";
    Game::traceStores();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].rfind(
                  "<SqliteStores#open> damaged store database moved to " + file.string() + ".damaged-", 0),
              0u)
        << traces[0];
}

TEST(GameStore, OnlyTheGamesStoreNamesOpen) {
    test::TempDir dir;
    StoreRun run(dir.path());
    for (const char* ok : {"info", "config", "data0", "data8", "hyouka"}) {
        EXPECT_TRUE(Game::isStoreName(ok)) << ok;
        EXPECT_NE(Game::loadObject(ok), nullptr);
    }
    for (const char* bad : {"", "data", "data9", "data00", "Info", "../config", "/etc/passwd", "info "}) {
        EXPECT_FALSE(Game::isStoreName(bad)) << bad;
        EXPECT_THROW(Game::loadObject(bad), GameError) << bad;
    }
}

TEST(GameStore, AWriteAnswersZeroAndNeverCallsTheListener) {
    test::TempDir dir;
    StoreRun run(dir.path());
    plat::LocalStorePtr so = Game::loadObject("config");
    EXPECT_EQ(so->path(), Game::SAVE_PATH);
    so->set("volSe", 3);
    int calls = 0;
    EXPECT_EQ(Game::saveObject(so, [&](int) { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Game::saveObject(nullptr, [&](int) { ++calls; }), 1);
    EXPECT_EQ(calls, 0);
    plat::SqliteStores reader(dir.path());
    EXPECT_EQ(reader.open(Game::SAVE_PATH, "config")->get("volSe").toInt(), 3);
}

TEST(GameStore, AFailedWriteAnswersOneAndKeepsTheValues) {
    test::TempDir dir;
    // A store folder that cannot be made: its parent is a file.
    { std::ofstream(dir.path() / "file") << "x"; }
    StoreRun run(dir.path() / "file" / "orvel");
    plat::LocalStorePtr so = Game::loadObject("data3");
    so->set("ba", plat::Bytes{1, 2, 3});
    int calls = 0;
    EXPECT_EQ(Game::saveObject(so, [&](int) { ++calls; }), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(so->get("ba").toBytes(), (plat::Bytes{1, 2, 3}));
}

TEST(GameStore, ADatabaseThatCannotBeOpenedLetsTheGameGoOnWithFailedWrites) {
    test::TempDir dir;
    fs::path file = dir.path() / plat::SqliteStores::FILE_NAME;
    // A folder in its place: nothing the stores can open or move.
    fs::create_directory(file);
    StoreRun run(dir.path());
    plat::LocalStorePtr so;
    ASSERT_NO_THROW(so = Game::loadObject("info"));
    EXPECT_EQ(so->path(), Game::SAVE_PATH);
    EXPECT_TRUE(so->data().empty());
    so->set("posSave", 1);
    EXPECT_EQ(Game::saveObject(so, nullptr), 1);
    EXPECT_EQ(Game::getHyouka(), 0);
    Game::setHyoukaSts(3);
    EXPECT_EQ(Game::getHyoukaSts(), 3);  // for this run only
    EXPECT_NE(run.stores.lastError().find(file.string()), std::string::npos);
    EXPECT_EQ(Game::unusableStore(), file.string());
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(GameStore, ADamagedDatabaseIsMovedAsideAndTheNextSaveIsKept) {
    test::TempDir dir;
    {
        StoreRun run(dir.path());
        plat::LocalStorePtr so = Game::loadObject("config");
        so->set("volSe", 3);
        ASSERT_EQ(Game::saveObject(so, nullptr), 0);
    }
    fs::resize_file(dir.path() / plat::SqliteStores::FILE_NAME, 4096);
    {
        test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
        plat::SqliteStores stores(dir.path());
        plat::env().stores = &stores;
        // No fall-back to the default path: the app's own store, empty, in a fresh database.
        plat::LocalStorePtr so = Game::loadObject("config");
        EXPECT_EQ(so->path(), Game::SAVE_PATH);
        EXPECT_TRUE(so->data().empty());
        so->set("volSe", 5);
        EXPECT_EQ(Game::saveObject(so, nullptr), 0);
        bool traced = false;
        for (const std::string& t : fd.host().traces)
            traced = traced || t.find("damaged store database moved to") != std::string::npos;
        EXPECT_TRUE(traced);
    }
    plat::SqliteStores reader(dir.path());
    EXPECT_EQ(reader.open(Game::SAVE_PATH, "config")->get("volSe").toInt(), 5);
}

TEST(GameStore, RatingStoreLivesUnderTheDefaultPath) {
    test::TempDir dir;
    StoreRun run(dir.path());
    EXPECT_EQ(Game::getHyouka(), 0);
    EXPECT_EQ(Game::getHyoukaSts(), 0);
    Game::setHyouka(4);
    Game::setHyoukaSts(2);
    EXPECT_EQ(Game::getHyouka(), 4);
    EXPECT_EQ(Game::getHyoukaSts(), 2);
    EXPECT_EQ(run.stores.open(Game::DEFAULT_PATH, "hyouka")->get("val").toInt(), 4);
    EXPECT_TRUE(run.stores.open(Game::SAVE_PATH, "hyouka")->data().empty());

    // Values of other types read as whole numbers, or 0 when they are no number.
    plat::LocalStorePtr so = run.stores.open(Game::DEFAULT_PATH, "hyouka");
    so->set("val", 4.0);
    EXPECT_EQ(Game::getHyouka(), 4);
    so->set("val", 3.7);
    EXPECT_EQ(Game::getHyouka(), 3);
    so->set("val", "abc");
    EXPECT_EQ(Game::getHyouka(), 0);
    so->set("sts", plat::Bytes{2});
    EXPECT_EQ(Game::getHyoukaSts(), 0);
}

// The first half of the restart test, run as its own process by the second half.
TEST(GameStoreRestart, WriterChild) {
    const char* dir = std::getenv("ORV_STORE_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "run by GameStoreRestart.ValuesSurviveARestart";
    StoreRun run(dir);
    plat::LocalStorePtr so = Game::loadObject("config");
    so->set("existConfig", true);
    so->set("ptnHaichi", 6);
    ASSERT_EQ(Game::saveObject(so, nullptr), 0);
    so->set("ptnHaichi", 7);  // changed after the flush: kept in memory only until the exit
    Game::setHyoukaSts(2);    // never flushed by the game
}

TEST(GameStoreRestart, ValuesSurviveARestart) {
    test::TempDir dir;
    pid_t pid = fork();
    if (pid == 0) {
        setenv("ORV_STORE_CHILD_DIR", dir.path().c_str(), 1);
        execl("/proc/self/exe", "orvel_tests", "--gtest_filter=GameStoreRestart.WriterChild", nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    StoreRun run(dir.path());
    plat::LocalStorePtr so = Game::loadObject("config");
    EXPECT_TRUE(so->get("existConfig").toBool());
    EXPECT_EQ(so->get("ptnHaichi").toInt(), 7);
    EXPECT_EQ(Game::getHyoukaSts(), 2);
}

}  // namespace
}  // namespace orv
