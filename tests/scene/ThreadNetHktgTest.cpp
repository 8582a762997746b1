// Hand-over by code and the shared-dungeon requests, each run by its para in a thread host on the
// real frame against the loopback server's game service: what is sent, what is kept, the messages
// for bad codes and the replies that must be refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "ByteArray.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "NetReply.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/EdItem.h"
#include "edit/Editor.h"
#include "edit/Floor.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadNet.h"
#include "support/EdDungeon.h"
#include "support/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/NetScreen.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/SaveState.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

using test::LoopbackServer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr int ENTER = 0, DOWN = 3, SOFT1 = 5;
constexpr const char* ADD = "/php2/hktgAdd.php";
constexpr const char* GET = "/php2/hktgGet.php";

class ThreadNetHktgTest : public test::NetScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(NetScreen::SetUp());
        Main::pswdLoaded.clear();
        ThreadNet::pswd.reset();
        srv.serveGame();
    }
    void TearDown() override {
        net.reset();
        NetScreen::TearDown();
    }

    void start(int para) {
        net = std::make_shared<ThreadNet>();
        net->init(para);
        startThread(net);
    }
    // Waits for the message and reads it.
    bool read(const std::string& msg) {
        if (!until([&] { return shown() == msg && Bamen::isPause(); })) {
            ADD_FAILURE() << "shown [" << shown() << "] wanted [" << msg << "]";
            return false;
        }
        for (int i = 0; i < 10 && shown() == msg; ++i) {
            press(ENTER);
            fd->frame(3);
        }
        return true;
    }
    bool boxOpen() {
        return until([&] { return Game::isInput && Bamen::isPause(); });
    }
    // Replaces the box's text without the box's own length cap and closes it.
    void enter(const std::string& text) {
        ASSERT_TRUE(boxOpen());
        Game::setMoji(text);
        test::pressKey(fd->loop(), plat::key::ENTER);
    }
    std::string traces() const {
        std::string all;
        for (const auto& t : fd->host().traces) all += t + "\n";
        return all;
    }
    // One upload through to the code screen and the copy; the code.
    std::string upload() {
        start(ThreadNet::MODE_UPLOAD);
        if (!read(Game::getString("sendok"))) return "";
        EXPECT_TRUE(boxOpen());
        EXPECT_TRUE(Main::spr->isAlive());
        EXPECT_EQ(Main::spr->getCd(), ThreadNet::CD_PSWD_SHOWN);
        const std::string code = Game::getMoji();
        press(SOFT1);
        EXPECT_TRUE(read(Game::getString("pwcopied", {code})));
        EXPECT_EQ(result(), 0);
        return code;
    }

    std::shared_ptr<ThreadNet> net;
};

TEST_F(ThreadNetHktgTest, AnUploadShowsAndCopiesTheCodeAndTheNextUploadCarriesIt) {
    test::fillSaveState();
    Main::pswdLoaded.clear();
    const std::string code = upload();
    ASSERT_EQ(code.size(), 12u);
    EXPECT_EQ(fd->host().clip, code);
    EXPECT_EQ(Main::pswdLoaded, code);
    EXPECT_EQ(ThreadNet::pswd, code);
    EXPECT_FALSE(Main::spr->isAlive());
    EXPECT_FALSE(Game::isInput);
    auto rqs = srv.requests();
    ASSERT_EQ(rqs.size(), 1u);
    EXPECT_EQ(rqs[0].query, (Pairs{{"md", "hktg_add"}}));
    plat::ByteArray ba(rqs[0].body);
    ba.uncompress();
    EXPECT_EQ(ba.readUTF(), "hktg2.45");

    // The second carries the code; the server keeps it.
    EXPECT_EQ(upload(), code);
    rqs = srv.requests();
    ASSERT_EQ(rqs.size(), 2u);
    EXPECT_EQ(rqs[1].query, (Pairs{{"md", "hktg_add"}, {"pswd", code}}));
    EXPECT_EQ(traces().find(code), std::string::npos) << traces();
    EXPECT_EQ(traces().find("PLANTid0"), std::string::npos);

    // Para 18 shows it again even after another save's code was loaded; an emptied box shows it
    // again, closing the box ends.
    Main::pswdLoaded = "OtherSave1";
    start(ThreadNet::MODE_VIEW_PSWD);
    ASSERT_TRUE(boxOpen());
    EXPECT_EQ(Game::getMoji(), code);
    Game::setMoji("");
    press(SOFT1);
    ASSERT_TRUE(boxOpen());
    EXPECT_EQ(Game::getMoji(), code);
    test::pressKey(fd->loop(), plat::key::ENTER);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(srv.requests().size(), 2u);
}

TEST_F(ThreadNetHktgTest, ShowingTheCodeWithoutAnUploadInThisRunEndsAtOnce) {
    Main::pswdLoaded = "FromTheSave1";
    start(ThreadNet::MODE_VIEW_PSWD);
    EXPECT_EQ(result(), -18);
    EXPECT_FALSE(Game::isInput);
}

TEST_F(ThreadNetHktgTest, ARepliedCodeThatCouldNotBeTypedIsRefused) {
    for (const char* body : {"ret=0&pswd=abc%26defg&no=12", "ret=0&pswd=abcdefg&no=1",
                             "ret=0&pswd=abcdefghij&no=123456789", "ret=0&pswd=abcd+efgh&no=12"}) {
        SCOPED_TRACE(body);
        srv.queue(ADD, LoopbackServer::Reply::after(0, body));
        start(ThreadNet::MODE_UPLOAD);
        ASSERT_TRUE(read(Game::getString("errhs2")));
        ASSERT_TRUE(until([&] { return net->getMenu() != nullptr; }));
        press(DOWN);
        press(ENTER);
        EXPECT_EQ(result(), -1);
        EXPECT_EQ(Main::pswdLoaded, "");
        EXPECT_FALSE(ThreadNet::pswd);
    }
}

// A refused upload shows the server's text and asks; the result stays 0 while the question is up
// (only the dungeon flows read -1 there), a retry that goes through ends with 0 and giving up -1.
TEST_F(ThreadNetHktgTest, ARefusedUploadAsksAndLeavesTheResultUntilTheAnswer) {
    test::fillSaveState();
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry);
        srv.queue(ADD, LoopbackServer::Reply::after(0, "ret=-3&msg=storage+full"));
        start(ThreadNet::MODE_UPLOAD);
        ASSERT_TRUE(read("storage full"));
        ASSERT_TRUE(until([&] { return net->getMenu() != nullptr && Bamen::isPause(); }));
        EXPECT_EQ(host->getResult(), 0);
        if (retry) {
            press(ENTER);
            ASSERT_TRUE(read(Game::getString("sendok")));
            ASSERT_TRUE(boxOpen());
            test::pressKey(fd->loop(), plat::key::ENTER);
            EXPECT_EQ(result(), 0);
        } else {
            press(DOWN);
            press(ENTER);
            EXPECT_EQ(result(), -1);
        }
    }
}

TEST_F(ThreadNetHktgTest, TypedCodesAreCheckedBeforeAnythingIsSent) {
    struct Case {
        std::string typed;
        std::string msg;
    };
    const std::vector<Case> cases{
        {"abcdefgh", Game::getString("errinput", {9})},
        {"abcdefghijklmnopqrs", Game::getString("pwerr0", {18})},
        {"abcd efghij", Game::getString("pwerr1", {" "})},
        {"abcd\\efghij", Game::getString("pwerr1", {"￥"})},
        {"\u3000 ab-cdefghij ", Game::getString("pwerr1", {"-"})},
    };
    start(ThreadNet::MODE_DOWNLOAD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        enter(c.typed);
        ASSERT_TRUE(read(c.msg));
        ASSERT_TRUE(until([&] { return net->getMenu() != nullptr; }));
        press(ENTER);  // "reinput": the box again, holding the trimmed text
        ASSERT_TRUE(boxOpen());
        EXPECT_EQ(Game::getMoji(), Game::getStrTrim(c.typed));
        EXPECT_TRUE(Main::spr->isAlive());
        EXPECT_EQ(Main::spr->getCd(), ThreadNet::CD_PSWD_ENTRY);
    }
    enter("short");
    ASSERT_TRUE(read(Game::getString("errinput", {9})));
    ASSERT_TRUE(until([&] { return net->getMenu() != nullptr; }));
    press(DOWN);
    press(ENTER);
    EXPECT_EQ(result(), -5);
    EXPECT_TRUE(srv.requests().empty());
}

TEST_F(ThreadNetHktgTest, APastedCodeDownloadsTheStateAndBadBodiesAreRefused) {
    test::fillSaveState();
    Main::pswdLoaded.clear();
    Main::setGold(4321);
    const std::string code = upload();
    Main::setGold(5);
    Main::pswdLoaded.clear();
    Main::playerID0 = "PLANTid0";
    Main::playerID1 = 424242;
    fd->host().clip = "  " + code + "\u3000";
    start(ThreadNet::MODE_DOWNLOAD);
    ASSERT_TRUE(boxOpen());
    press(SOFT1);
    ASSERT_TRUE(boxOpen());
    EXPECT_EQ(Game::getMoji(), fd->host().clip);
    test::pressKey(fd->loop(), plat::key::ENTER);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(Main::getGold(), 4321);
    EXPECT_EQ(Main::pswdLoaded, code);
    const auto rq = srv.requests().back();
    EXPECT_EQ(
        rq.form,
        (Pairs{{"lang", "en"}, {"md", "tr_hktg"}, {"id0", "PLANTid0"}, {"id1", "424242"}, {"pswd", code}}));
    EXPECT_EQ(traces().find(code), std::string::npos) << traces();
    EXPECT_EQ(traces().find("424242"), std::string::npos);

    // Bodies that are not a state: the text they give, -4.
    plat::ByteArray newer;
    newer.writeUTF("hktg9.99");
    for (int i = 0; i < 100; ++i) newer.writeByte(i);
    newer.compress();
    plat::ByteArray huge;
    huge.writeUTF("hktg2.45");
    for (size_t i = 0; i < Main::MAX_INFLATE + 16; ++i) huge.writeByte(0);
    huge.compress();
    const std::string garbage(60, '\x9c');
    struct Case {
        std::string body;
        std::string msg;
    };
    const std::vector<Case> cases{
        {"no data for that code", "no data for that code"},
        {garbage, Game::getString("hktggeterr2")},
        {std::string(newer.bytes().begin(), newer.bytes().end()),
         Game::getString("hktggeterr0") + Game::getString("hktggeterr1")},
        {std::string(huge.bytes().begin(), huge.bytes().end()), Game::getString("hktggeterr2")},
        // A form is read as every flow reads one; other structured bytes are no message.
        {"ret=-5&msg=That+code+has+expired.\n", "That code has expired."},
        {"ret=-5&msg=\\C[2]Odd", "C[2]Odd"},
        {"ret=-1", Game::getString("netfail")},
        {"ret=0&pswd=x", Game::getString("netfail")},
        {"{\"error\":\"not found\"}", Game::getString("hktggeterr2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 30));
        srv.queue(GET, LoopbackServer::Reply::with(LoopbackServer::Fault::RAW, c.body));
        start(ThreadNet::MODE_DOWNLOAD);
        enter(code);
        ASSERT_TRUE(read(c.msg));
        EXPECT_EQ(result(), -4);
    }
    // The code was spent by the take-over: the game, uploaded again under it, gets a code of its
    // own.
    Main::setGold(4321);
    const std::string fresh = upload();
    EXPECT_EQ(srv.requests().back().query, (Pairs{{"md", "hktg_add"}, {"pswd", code}}));
    EXPECT_NE(fresh, code);
    EXPECT_EQ(Main::pswdLoaded, fresh);

    // An empty reply is a failed transfer: the retry question, and the retry takes the body.
    srv.queue(GET, LoopbackServer::Reply::with(LoopbackServer::Fault::RAW, ""));
    const size_t before = srv.requests().size();
    Main::setGold(7);
    start(ThreadNet::MODE_DOWNLOAD);
    enter(fresh);
    ASSERT_TRUE(read(Game::getString("errhs2")));
    ASSERT_TRUE(until([&] { return net->getMenu() != nullptr; }));
    EXPECT_EQ(Main::getGold(), 7);
    press(ENTER);  // retry
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(srv.requests().size(), before + 2);
    EXPECT_EQ(Main::getGold(), 4321);

    // A code answers once: taking it over again shows the server's word and keeps this game.
    Main::setGold(9);
    start(ThreadNet::MODE_DOWNLOAD);
    enter(fresh);
    ASSERT_TRUE(read(LoopbackServer::NO_HKTG));
    EXPECT_EQ(result(), -4);
    EXPECT_EQ(Main::getGold(), 9);
    EXPECT_EQ(Main::pswdLoaded, fresh);
    EXPECT_FALSE(Main::spr->isAlive());
}

// ---- Shared dungeons ----------------------------------------------------------------------------

class ThreadNetDungTest : public ThreadNetHktgTest {
protected:
    // Two floors over a roster of three whose middle member no floor uses: floor 0 with encounter
    // member 2 and two boxes (one guarded by 0 and 2), floor 1 without boxes.
    void makeModel() {
        test::fillSaveState();
        Main::editor = std::make_unique<Editor>();
        Editor& ed = *Main::editor;
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_unique<Pal>();
            p->init(i + 1, "Mon" + std::to_string(i), true);
            p->setLv(10 + i);
            ed.setPal(i, std::move(p));
        }
        ed.setNm("Cellar");
        ed.setMuzu(1);
        auto f0 = std::make_unique<Floor>();
        f0->addEne(2);
        EdItem a(7);
        a.addEne(0);
        a.addEne(2);
        f0->addItem(a);
        f0->addItem(EdItem(9));
        auto f1 = std::make_unique<Floor>();
        f1->setLooks(3);
        f1->setPos(0);
        ed.addFloor(std::move(f0));
        ed.addFloor(std::move(f1));
    }
    int run(int para) {
        start(para);
        return result();
    }
};

TEST_F(ThreadNetDungTest, AnUploadSendsTheRosterInUseAndEveryFloorAndBox) {
    makeModel();
    Main::easyHard = 1;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_SEND), 0);
    const auto rq = srv.requests().back();
    EXPECT_EQ(rq.path, "/php2/addDung.php");
    EXPECT_EQ(rq.value("md"), "tr2_addDung");
    EXPECT_EQ(rq.values("no[]"), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(rq.values("name[]"), (std::vector<std::string>{"Mon0", "Mon2"}));
    EXPECT_EQ(rq.values("lv[]"), (std::vector<std::string>{"10", "12"}));
    EXPECT_EQ(rq.values("pos[]"), (std::vector<std::string>{"4", "0"}));
    EXPECT_EQ(rq.values("looks[]"), (std::vector<std::string>{"0", "3"}));
    EXPECT_EQ(rq.values("enes[]"), (std::vector<std::string>{"2", ""}));
    EXPECT_EQ(rq.values("itms[]"), (std::vector<std::string>{"7,9", ""}));
    EXPECT_EQ(rq.values("itmEnes[]"), (std::vector<std::string>{"0,2", ""}));
    EXPECT_EQ(rq.value("suuFloor"), "2");
    EXPECT_EQ(rq.value("suuItem"), "2");
    EXPECT_EQ(rq.value("dungNm"), "Cellar");
    EXPECT_EQ(rq.value("dungMuzu"), "1");
    EXPECT_EQ(rq.value("muzu"), "1");
    EXPECT_EQ(rq.value("ver"), "2.45");
    // The dungeon fields follow the roster in their order; the per-box guards come last.
    std::vector<std::string> keys;
    for (const auto& [k, v] : rq.form)
        if (keys.empty() || keys.back() != k) keys.push_back(k);
    const std::vector<std::string> head{"lang",   "md",    "id0",     "id1",    "nm",
                                        "chr",    "no[]",  "name[]",  "job[]",  "lv[]",
                                        "plus[]", "sts[]", "items[]", "mgcs[]", "zokus[]"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 15), head);
    EXPECT_EQ(keys.back(), "itmEnes[]");
    const std::string mgcs = rq.values("mgcs[]").at(0);
    EXPECT_EQ(std::count(mgcs.begin(), mgcs.end(), ','), 9);

    // The list shows it with the starting sort; the download gives its fields back.
    for (int j = 0; j < 7; ++j) Main::setVal(128 + j, j);
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_LIST), 0);
    const auto list = srv.requests().back();
    EXPECT_EQ(
        list.value("ord"),
        "date DESC, avg DESC, suuHyouka DESC, suuPlay DESC, suuItem DESC, avgEneSts DESC, avgItemSts DESC");
    EXPECT_EQ(list.value("from"), "0");
    EXPECT_EQ(list.value("mine"), "0");
    EXPECT_EQ(ThreadNet::varDungList.at("suuRow"), "1");
    EXPECT_EQ(ThreadNet::varDungList.at("dungNm0"), "Cellar");
    EXPECT_EQ(ThreadNet::varDungList.at("auth0"), "1");
    ThreadNet::noDung = std::stoi(ThreadNet::varDungList.at("no0"));
    ThreadNet::isKari = false;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_GET), 0);
    const auto get = srv.requests().back();
    EXPECT_EQ(get.form.back(), (std::pair<std::string, std::string>{"movie", "0"}));
    EXPECT_TRUE(get.values("kari").empty());
    const auto& g = ThreadNet::varDungGet;
    EXPECT_EQ(g.at("suuEne"), "2");
    EXPECT_EQ(g.at("ene_ix1"), "2");
    EXPECT_EQ(g.at("flr_looks1"), "3");
    EXPECT_EQ(g.at("flr_suuItm0"), "2");
    EXPECT_EQ(g.at("itm0_1"), "9");
    EXPECT_EQ(g.at("itmEnes0_0"), "0,2");
    EXPECT_EQ(g.at("flr_suuItm1"), "0");

    // Another player's trial in a lifted wait; then that player's rating, taken back to 0 (the
    // server takes no rating from the author).
    const std::string author = Main::playerID0;
    Main::playerID0 = "OTHERid1";
    ThreadNet::isKari = true;
    Main::setFlg(801, true);
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_GET), 0);
    EXPECT_EQ(srv.requests().back().value("kari"), "1");
    EXPECT_EQ(srv.requests().back().value("movie"), "1");
    ThreadNet::hyouka = 3;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_HYOUKA), 0);
    EXPECT_EQ(srv.requests().back().value("hyouka"), "3");
    EXPECT_EQ(ThreadNet::hyouka, 0);
    Main::playerID0 = author;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_CONF), 0);
    EXPECT_EQ(ThreadNet::varDungList.at("keika"), "0");
    EXPECT_FALSE(ThreadNet::varDungList.count("suuRow"));
}

// The editor's largest dungeon (20 roster monsters at the top level with names of five full-width
// characters, 10 floors of 50 x 50 with 10 boxes each, every box 0 guarded) goes up to the game
// service, is listed and comes down to another player whole: the reply, far past the 256 pairs of
// other flows, rebuilds the same model.
TEST_F(ThreadNetDungTest, TheLargestDungeonGoesRoundTheServiceWhole) {
    test::fillSaveState();
    test::makeLargestEdDungeon();
    const Editor& ed = *Main::editor;
    ASSERT_EQ(ed.validate(), "");
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_SEND), 0) << shown() << traces();
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_LIST), 0);
    ASSERT_EQ(ThreadNet::varDungList.at("suuRow"), "1");
    EXPECT_EQ(ThreadNet::varDungList.at("suuFloor0"), "10");
    EXPECT_EQ(ThreadNet::varDungList.at("suuItem0"), "100");

    Main::playerID0 = "OTHERid1";
    ThreadNet::noDung = std::stoi(ThreadNet::varDungList.at("no0"));
    ThreadNet::isKari = false;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_GET), 0) << shown();
    EXPECT_GT(ThreadNet::varDungGet.size(), NetReply::MAX_VARS);
    std::string why;
    const auto got = ThreadEdit::readDung(ThreadNet::varDungGet, false, "Tess", why);
    ASSERT_TRUE(got) << why;
    EXPECT_EQ(got->validate(), "");
    EXPECT_EQ(got->getNm(), ed.getNm());
    EXPECT_EQ(got->getSuuFloor(), 10);
    EXPECT_EQ(got->getSuuItem(), 100);
    EXPECT_EQ(got->getSuuPal(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(got->getPal(i)->nm, "ＷＷＷＷＷ");
        EXPECT_EQ(got->getPal(i)->lv, 99);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(got->getPal(i)->getSts(k), ed.getPal(i)->getSts(k)) << i;
    }
    // A second look at the same dungeon records no second play: the list shows the one.
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_LIST), 0);
    EXPECT_EQ(ThreadNet::varDungList.at("suuPlay0"), "1");
}

// The dungeon flows refused by the game service itself: the service's word, then giving up leaves
// -1 and the last list and download as they were.
TEST_F(ThreadNetDungTest, TheServicesRefusalsAreReadAndGivenUp) {
    makeModel();
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_SEND), 0);
    const std::string author = Main::playerID0;
    Main::playerID0 = "OTHERid1";
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_LIST), 0);
    ThreadNet::noDung = 1;
    ThreadNet::isKari = false;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_GET), 0);
    ThreadNet::hyouka = 3;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_HYOUKA), 0);
    const auto list = ThreadNet::varDungList;
    const auto get = ThreadNet::varDungGet;
    struct Case {
        const char* what;
        int para;
        std::function<void()> before;
        std::string msg;
    };
    const std::vector<Case> cases{
        {"a second rating", ThreadNet::MODE_DUNG_HYOUKA, [] { ThreadNet::hyouka = 4; }, "rated already"},
        {"a rating by the author", ThreadNet::MODE_DUNG_HYOUKA,
         [&] {
             Main::playerID0 = author;
             ThreadNet::hyouka = 2;
         },
         "an author does not rate"},
        {"a dungeon that is not there", ThreadNet::MODE_DUNG_GET, [] { ThreadNet::noDung = 9; },
         "no such dungeon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main::playerID0 = "OTHERid1";
        ThreadNet::noDung = 1;
        c.before();
        start(c.para);
        ASSERT_TRUE(read(c.msg));
        ASSERT_TRUE(until([&] { return net->getMenu() != nullptr; }));
        press(DOWN);
        press(ENTER);
        EXPECT_EQ(result(), -1);
        EXPECT_EQ(ThreadNet::varDungList, list);
        EXPECT_EQ(ThreadNet::varDungGet, get);
    }
}

// Every dungeon flow whose request the service refuses (here for a player id it cannot take): the
// service's word, then giving up leaves -1 with the model, the last list and download as they were.
TEST_F(ThreadNetDungTest, EveryFlowRefusedByTheServiceIsGivenUp) {
    makeModel();
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_SEND), 0);
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_LIST), 0);
    ThreadNet::noDung = std::stoi(ThreadNet::varDungList.at("no0"));
    ThreadNet::isKari = false;
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_GET), 0);
    const auto list = ThreadNet::varDungList;
    const auto get = ThreadNet::varDungGet;
    Main::playerID0 = "AbCd123";
    ThreadNet::hyouka = 3;
    for (int para : {ThreadNet::MODE_DUNG_SEND, ThreadNet::MODE_DUNG_LIST, ThreadNet::MODE_DUNG_GET,
                     ThreadNet::MODE_DUNG_HYOUKA, ThreadNet::MODE_DUNG_CONF}) {
        SCOPED_TRACE(para);
        start(para);
        ASSERT_TRUE(read("bad id0"));
        ASSERT_TRUE(until([&] { return net->getMenu() != nullptr; }));
        press(DOWN);
        press(ENTER);
        EXPECT_EQ(result(), -1);
        EXPECT_EQ(ThreadNet::varDungList, list);
        EXPECT_EQ(ThreadNet::varDungGet, get);
        EXPECT_EQ(Main::editor->getSuuFloor(), 2);
        EXPECT_EQ(Softkey::getSuu(), 0);
    }
}

TEST_F(ThreadNetDungTest, TheSortClauseAndThePageFollowTheValues) {
    for (int j = 0; j < 7; ++j) Main::setVal(128 + j, j);
    Main::setVal(129, 0);
    Main::setVal(128, 1);
    Main::setFlg(680, true);
    EXPECT_EQ(ThreadNet::getOrd().rfind("avg DESC, date, suuHyouka DESC", 0), 0u) << ThreadNet::getOrd();
    // A rank nobody holds adds nothing.
    for (int j = 0; j < 7; ++j) Main::setVal(128 + j, 9);
    Main::setVal(133, 2);
    EXPECT_EQ(ThreadNet::getOrd(), "avgEneSts DESC");
    ThreadNet::pgList = 2;
    Main::setVal(138, 1);
    ASSERT_EQ(run(ThreadNet::MODE_DUNG_LIST), 0);
    ThreadNet::pgList = 0;
    EXPECT_EQ(srv.requests().back().value("from"), "18");
    EXPECT_EQ(srv.requests().back().value("mine"), "1");
    EXPECT_EQ(ThreadNet::varDungList.at("suuRow"), "0");
}

TEST_F(ThreadNetDungTest, AnUploadWithoutRetFailsWhereAListReplyWithoutItIsTaken) {
    makeModel();
    srv.queue("/php2/addDung.php", LoopbackServer::Reply::after(0, "msg=ok"));
    start(ThreadNet::MODE_DUNG_SEND);
    ASSERT_TRUE(read(Game::getString("errhs2")));
    EXPECT_EQ(host->getResult(), -1);
    ASSERT_TRUE(until([&] { return net->getMenu() != nullptr; }));
    press(ENTER);  // retry: accepted this time
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(srv.requests().size(), 2u);
    srv.queue("/php2/searchDung.php", LoopbackServer::Reply::after(0, "suuRow=0"));
    EXPECT_EQ(run(ThreadNet::MODE_DUNG_LIST), 0);
    EXPECT_EQ(ThreadNet::varDungList.at("suuRow"), "0");
}

}  // namespace
}  // namespace orv
