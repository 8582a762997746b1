// The broken-save report's request against the loopback server, end to end on the real frame: what
// is sent, how each outcome reads, what the trace shows, and that a slow server never holds the
// frame. Also the hand-over upload's stand-in.
#include "scene/ThreadNet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "Game.h"
#include "Main.h"
#include "co/HttpLoader.h"
#include "scene/SceneThread.h"
#include "support/LoopbackServer.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"
#include "support/TempDir.h"
#include "task/TaskLoad.h"

namespace orv {
namespace {

using test::LoopbackServer;

// The load screen's part of the report, as small as it gets: the loading bar, the request as a
// child, the outcome.
class Reporter : public plat::co::Thread {
public:
    explicit Reporter(plat::Bytes b) : ba(std::move(b)) {}
    plat::Bytes ba;
    std::optional<NetReply> out;

protected:
    void run() override {
        Main::taskLoad->init(100, "sending");
        Main::taskLoad->start();
        loader = ThreadNet::sendErrDt(ba);
        join(loader);
        NEXT(done);
    }
    void done() {
        Main::taskLoad->setComp();
        out = ThreadNet::sendErr3(*loader);
    }

private:
    std::shared_ptr<plat::co::HttpLoader> loader;
};

class ThreadNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml");
        Game::PARAMS["trace"] = "true";
        Main::URL_CURRENT = srv.base();
        test::fillSaveState();
        Main::saveData(0);
        ASSERT_TRUE(Main::getLoadBa(0));
        Main::playerID0 = "PLANTid0";
        Main::playerID1 = 424242;
        Main::pswdLoaded = "HANDOVERcode77";
    }
    void TearDown() override { Main::URL_CURRENT = build::URL_CURRENT; }

    // Frames until the report has its outcome, paced in real time (ms a frame) so a delayed
    // server is waited for in frames; at most `limitMs` of real time.
    std::shared_ptr<Reporter> report(int paceMs = 1, int limitMs = 10000,
                                     const std::function<void()>& perFrame = {}) {
        auto r = std::make_shared<Reporter>(*Main::getLoadBa(0));
        r->start();
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!r->out && std::chrono::steady_clock::now() < end) {
            run.fd.frame();
            if (perFrame) perFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
        }
        return r;
    }
    std::string traces() {
        std::string all;
        for (const auto& t : run.fd.host().traces) all += t + "\n";
        return all;
    }

    test::TempDir dir;
    test::SaveRun run{dir.path()};
    LoopbackServer srv;
};

TEST_F(ThreadNetTest, TheReportPostsTheQueryInOrderAndTheStoredBytes) {
    srv.answer("/php2/houkokuDt", {200, "ret=0"});
    for (const char* pswd : {"HANDOVERcode77", ""}) {
        Main::pswdLoaded = pswd;
        auto r = report();
        ASSERT_TRUE(r->out);
        EXPECT_EQ(r->out->kind, NetReply::OK);
    }
    auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(reqs[i].method, "POST");
        EXPECT_EQ(reqs[i].path, "/php2/houkokuDt");
        std::vector<std::pair<std::string, std::string>> want{
            {"md", "houkokuDt"},
            {"id0", "PLANTid0"},
            {"id1", "424242"},
            {"ver", "3.0.5"},
            {"air", plat::runtimeVersion()},
            {"hktg", i == 0 ? "HANDOVERcode77" : "null"},
            {"lang", "en"},
            {"asrt", "ba"},
        };
        EXPECT_EQ(reqs[i].query, want);
        EXPECT_EQ(reqs[i].body, *Main::getLoadBa(0));
    }
    ASSERT_FALSE(reqs[0].body.empty());
    // The trace names the steps and the reply, never the ids, the code or the body.
    const std::string t = traces();
    EXPECT_NE(t.find("ThreadNet#sendErrDt\n"), std::string::npos) << t;
    EXPECT_NE(t.find("ThreadNet#sendErr3 [ret=0]\n"), std::string::npos) << t;
    for (const char* secret : {"PLANTid0", "424242", "HANDOVERcode77", "hktg", "id0="}) {
        EXPECT_EQ(t.find(secret), std::string::npos) << secret;
        EXPECT_EQ(Main::getLogs().find(secret), std::string::npos) << secret;
    }
}

TEST_F(ThreadNetTest, ANegativeRetGivesTheServerTextWithoutMarkup) {
    srv.answer("/php2/houkokuDt", {200, "ret=-3&msg=Slot+%5CC%5B1%5Dnot%5C+readable"});
    auto r = report();
    ASSERT_TRUE(r->out);
    EXPECT_EQ(r->out->kind, NetReply::NG);
    EXPECT_EQ(r->out->ret, -3);
    EXPECT_EQ(r->out->msg, "Slot C[1]not readable");
}

TEST_F(ThreadNetTest, ARefusedOrSilentServerTakesTheFailurePath) {
    srv.answer("/php2/houkokuDt", LoopbackServer::Reply::hold());
    run.fd.loop().http().setLimits({.connectMs = 2000, .totalMs = 500, .maxReply = 4u << 20});
    for (const std::string& base :
         {"http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", srv.base()}) {
        SCOPED_TRACE(base);
        Main::URL_CURRENT = base;
        auto r = report();
        ASSERT_TRUE(r->out);
        EXPECT_EQ(r->out->kind, NetReply::FAIL);
        EXPECT_EQ(r->out->msg, "The server could not be reached.");
        EXPECT_TRUE(run.fd.escaped().empty());
    }
    EXPECT_EQ(srv.requests().size(), 1u);
}

TEST_F(ThreadNetTest, ASlowServerNeverHoldsTheFrame) {
    srv.answer("/php2/houkokuDt", LoopbackServer::Reply::after(2000, "ret=0"));
    std::vector<int> bar;
    auto start = std::chrono::steady_clock::now();
    auto r = report(25, 10000, [&] { bar.push_back(Main::taskLoad->getCnt()); });
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r->out);
    EXPECT_EQ(r->out->kind, NetReply::OK);
    EXPECT_GE(took, std::chrono::milliseconds(2000));
    // Frames kept coming all along, and the bar moved in every one of them until the reply.
    ASSERT_GE(bar.size(), 40u);
    for (size_t i = 1; i + 1 < bar.size() && bar[i] < 100; ++i) EXPECT_EQ(bar[i], bar[i - 1] + 1) << i;
}

}  // namespace
}  // namespace orv
