// The error report (para 91) against the loopback server's game service: the report with the play
// state while a slot is in use, the form without one or when the state cannot be written, the
// header's limits, the retry, and the traces that must not show the ids or the hand-over code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bamen.h"
#include "ByteArray.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Services.h"
#include "U16.h"
#include "scene/ThreadNet.h"
#include "support/NetScreen.h"

namespace orv {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr int ENTER = 0;
constexpr const char* VERSION = "Linux 6.1 & x";

class ThreadNetErrTest : public test::NetScreen {
protected:
    void SetUp() override {
        NetScreen::SetUp();
        srv.serveGame();
        plat::env().app->runtime = VERSION;
        Main::pswdLoaded = "HANDOVERcode77";
        Main::msgErr = "GameError: broken row\n at SceneField#update";
        Main::logs = "update,SceneField,";
    }
    int report() {
        auto net = std::make_shared<ThreadNet>();
        net->init(ThreadNet::MODE_ERR);
        startThread(net);
        return result();
    }
    std::string traces() const {
        std::string all;
        for (const auto& t : fd->host().traces) all += t + "\n";
        return all;
    }
    // The text after the header of a report body: the settings and the save blob.
    static plat::Bytes afterHead(const std::vector<uint8_t>& body) {
        plat::ByteArray ba(body);
        ba.uncompress();
        ba.readUTF();
        return ba.readBytes(ba.bytesAvailable());
    }
};

TEST_F(ThreadNetErrTest, WithASlotInUseTheQueryGoesInOrderAndThePlayStateIsTheBody) {
    Main::posSave = 3;
    Main::setGold(4321);
    Main::playerNm = "Wren";
    EXPECT_EQ(report(), 0);
    auto reps = srv.reports();
    ASSERT_EQ(reps.size(), 1u);
    const auto& rq = reps[0].rq;
    EXPECT_EQ(rq.method, "POST");
    EXPECT_EQ(rq.path, "/php2/houkokuDt");
    EXPECT_EQ(rq.query, (Pairs{{"md", "houkokuDt"},
                               {"id0", "PLANTid0"},
                               {"id1", "424242"},
                               {"ver", "3.0.5"},
                               {"air", VERSION},
                               {"hktg", "HANDOVERcode77"},
                               {"lang", "en"}}));
    EXPECT_NE(rq.rawQuery.find("&air=Linux%206.1%20%26%20x&hktg="), std::string::npos) << rq.rawQuery;
    EXPECT_EQ(reps[0].head, "ver2.45■" + Main::msgErr + "■update,SceneField,");
    EXPECT_EQ(Main::posSave, 3);
    const std::string t = traces();
    EXPECT_NE(
        t.find("<ThreadNet#sendErrDt> md=houkokuDt&id0=***&id1=***&ver=3.0.5&air=Linux 6.1 & x&lang=en\n"),
        std::string::npos)
        << t;
    for (const char* secret : {"PLANTid0", "424242", "HANDOVERcode77", "hktg"}) {
        EXPECT_EQ(t.find(secret), std::string::npos) << secret;
        EXPECT_EQ(Main::getLogs().find(secret), std::string::npos) << secret;
    }
    // The rest of the body is the hand-over body's: read back under a hand-over header, it gives
    // the same play state.
    plat::ByteArray back;
    back.writeUTF(std::string("hktg") + Game::VER);
    back.writeBytes(afterHead(rq.body));
    back.compress();
    Main::setGold(1);
    Main::playerNm = "Other";
    EXPECT_EQ(Main::setSendData(back.bytes()), std::nullopt);
    EXPECT_EQ(Main::getGold(), 4321);
    EXPECT_EQ(Main::playerNm, "Wren");
}

TEST_F(ThreadNetErrTest, WithoutASlotTheReportIsTheFormWithItsFieldsInOrder) {
    Main::pswdLoaded.clear();
    // A trail set past its limit is still sent at 1024 characters.
    Main::logs = std::string(1500, 'x');
    EXPECT_EQ(report(), 0);
    auto reps = srv.reports();
    ASSERT_EQ(reps.size(), 1u);
    const auto& rq = reps[0].rq;
    EXPECT_EQ(rq.path, "/php2/houkokuErr.php");
    EXPECT_TRUE(rq.query.empty());
    EXPECT_EQ(rq.form, (Pairs{{"lang", "en"},
                              {"md", "houkokuErr"},
                              {"id0", "PLANTid0"},
                              {"id1", "424242"},
                              {"ver", "3.0.5"},
                              {"air", VERSION},
                              {"msg", Main::msgErr},
                              {"log", std::string(1024, 'x')},
                              {"hktg", ""}}));
    EXPECT_EQ(traces().find("PLANTid0"), std::string::npos);
}

TEST_F(ThreadNetErrTest, ALongErrorTextIsCutSoTheHeaderFitsAndTheDataStays) {
    Main::posSave = 3;
    // Two- and three-byte characters, so that a cut by bytes could split one.
    std::string err;
    for (int i = 0; i < 33334; ++i) err += "é€x";
    Main::msgErr = err;
    Main::logs = "a,b,";
    Main::pswdLoaded.clear();
    EXPECT_EQ(report(), 0);
    auto reps = srv.reports();
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps[0].rq.path, "/php2/houkokuDt");
    // No hand-over code: an empty one.
    EXPECT_EQ(reps[0].rq.query.at(5), (std::pair<std::string, std::string>{"hktg", ""}));
    const std::string& head = reps[0].head;
    EXPECT_LE(head.size(), 65535u);
    EXPECT_GT(head.size(), 65530u);
    const std::string start = "ver2.45■", end = "■a,b,";
    ASSERT_EQ(head.compare(0, start.size(), start), 0);
    ASSERT_EQ(head.compare(head.size() - end.size(), end.size(), end), 0);
    const std::string kept = head.substr(start.size(), head.size() - start.size() - end.size());
    EXPECT_EQ(kept, u16::cut(err, u16::length(kept)));
    EXPECT_FALSE(afterHead(reps[0].rq.body).empty());
    EXPECT_EQ(Main::posSave, 3);
}

TEST_F(ThreadNetErrTest, APlayStateThatCannotBeWrittenSendsTheFormAndForgetsTheSlot) {
    Main::posSave = 3;
    Main::worps.resize(Main::MAX_WORP + 1);
    EXPECT_EQ(report(), 0);
    auto reps = srv.reports();
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps[0].rq.path, "/php2/houkokuErr.php");
    EXPECT_EQ(reps[0].rq.value("msg"), Main::msgErr);
    EXPECT_EQ(reps[0].rq.value("hktg"), "HANDOVERcode77");
    EXPECT_EQ(Main::posSave, -1);
}

TEST_F(ThreadNetErrTest, AFailureReplyOffersARetryThatSendsTheReportAgain) {
    Main::posSave = 3;
    srv.queue("/php2/houkokuDt", {200, "ret=-1&msg=Busy"});
    auto net = std::make_shared<ThreadNet>();
    net->init(ThreadNet::MODE_ERR);
    startThread(net);
    ASSERT_TRUE(until([&] { return shown() == "Busy" && Bamen::isPause(); }));
    ASSERT_TRUE(until([&] {
        if (!net->getMenu()) press(ENTER);
        return net->getMenu() != nullptr && Bamen::isPause();
    }));
    fd->frame();
    press(ENTER);  // retry
    EXPECT_EQ(result(), 0);
    auto rqs = srv.requests();
    ASSERT_EQ(rqs.size(), 2u);
    EXPECT_EQ(rqs[1].path, "/php2/houkokuDt");
    EXPECT_EQ(rqs[1].query, rqs[0].query);
    EXPECT_EQ(srv.reports().size(), 1u);
}

}  // namespace
}  // namespace orv
