// The shared-dungeon browser and the rating: the sort keys, the replay wait and the download's
// check as rules, then the screens on the real field against the loopback server's board of 20
// dungeons: sorting, paging, real and trial play, the video that lifts the wait, bad downloads and
// the rating after the party is back at the gate.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "ByteArray.h"
#include "EvePtn.h"
#include "Event.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "NetReply.h"
#include "Pal.h"
#include "Script.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadNet.h"
#include "srt/ScrAsm.h"
#include "support/AdvertHost.h"
#include "support/EdDungeon.h"
#include "support/FieldPlay.h"
#include "support/LoopbackServer.h"
#include "support/MenuOnScreen.h"
#include "support/PlayState.h"
#include "support/ScreenPlay.h"
#include "support/ScriptedAdverts.h"
#include "support/Steps.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using test::LoopbackServer;
using namespace test;
using Vars = ThreadEdit::Vars;

constexpr const char* LIST = "/php2/searchDung.php";
constexpr const char* GET = "/php2/getDung.php";
constexpr const char* RATE = "/php2/hyoukaDung.php";

// A sound download: board dungeon 12 (one floor with an unguarded box of item 12, the monster of
// job 5 wearing item 13) with the monster on the floor's encounter list and other floor settings.
Vars goodDung() {
    const auto pairs = LoopbackServer::boardDung(12);
    Vars v(pairs.begin(), pairs.end());
    for (const char* k : {"keika", "hyouka", "kari"}) v[k] = "";
    v["auth"] = "0";
    v["dungNm"] = "Cellar";
    v["dungMuzu"] = "1";
    v["ene_name0"] = "Mon";
    v["ene_plus0"] = "2";
    v["flr_h0"] = "20";
    v["flr_looks0"] = "2";
    v["flr_enc0"] = "3";
    v["flr_enes0"] = "0";
    return v;
}

struct BrowseRules : ::testing::Test {
    void SetUp() override {
        loadPlayState();
        Main::initVals();
        Main::playerID0 = "PLANTid0";
        Main::playerID1 = 424242;
    }
    void TearDown() override { Main::clearData(); }
    static std::vector<int> ranks() {
        std::vector<int> r;
        for (int k = 0; k < 7; ++k) r.push_back(Main::getVal(128 + k));
        return r;
    }
};

TEST_F(BrowseRules, AChosenKeyComesFirstReversedAndTheKeysBeforeItMoveDown) {
    ASSERT_EQ(ranks(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    ThreadEdit::chooseOrd(3);
    EXPECT_EQ(ranks(), (std::vector<int>{1, 2, 3, 0, 4, 5, 6}));
    EXPECT_TRUE(Main::getFlg(683));
    EXPECT_EQ(ThreadNet::getOrd().rfind("suuPlay, date DESC, avg DESC", 0), 0u);
    ThreadEdit::chooseOrd(3);
    EXPECT_EQ(ranks(), (std::vector<int>{1, 2, 3, 0, 4, 5, 6}));
    EXPECT_FALSE(Main::getFlg(683));
    ThreadEdit::chooseOrd(6);
    EXPECT_EQ(ranks(), (std::vector<int>{2, 3, 4, 1, 5, 6, 0}));
    // The first key chosen again only turns round.
    ThreadEdit::chooseOrd(6);
    EXPECT_EQ(ranks(), (std::vector<int>{2, 3, 4, 1, 5, 6, 0}));
    EXPECT_FALSE(Main::getFlg(686));
    EXPECT_THROW(ThreadEdit::chooseOrd(7), GameError);
}

TEST_F(BrowseRules, TheModeFollowsTrialWaitAndRecord) {
    struct Case {
        bool kari;
        const char *keika, *hyouka, *kariRec;
        bool lifted;
        int mode;
    } cases[] = {
        {true, "", "", "", false, 4},     {false, "3", "", "", false, 4},  {false, "3", "", "", true, 2},
        {false, "", "2", "0", false, 3},  {false, "", "-1", "", false, 3}, {false, "", "2", "1", false, 2},
        {false, "abc", "", "", false, 2}, {false, "8", "", "", false, 2},  {true, "", "2", "0", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keika) + "/" + c.hyouka + "/" + c.kariRec);
        Main::setFlg(801, c.lifted);
        Vars v = goodDung();
        v["keika"] = c.keika;
        v["hyouka"] = c.hyouka;
        v["kari"] = c.kariRec;
        std::string why;
        auto ed = ThreadEdit::readDung(v, c.kari, "Ann", why);
        ASSERT_TRUE(ed) << why;
        EXPECT_EQ(ed->getMode(), c.mode);
        EXPECT_EQ(ThreadEdit::isReplayWait(c.keika), c.mode == 4 && !c.kari);
    }
}

TEST_F(BrowseRules, ADownloadRebuildsTheModelWithStatsAsSentAndTheRowsAuthor) {
    Vars v = goodDung();
    v["dungNm"] = "\\C[2]Deep Cellar Vaults";
    std::string why;
    auto ed = ThreadEdit::readDung(v, false, "Ann", why);
    ASSERT_TRUE(ed) << why;
    EXPECT_EQ(ed->getNm(), "C[2]Deep C");
    EXPECT_EQ(ed->getAuthor(), "Ann");
    EXPECT_EQ(ed->getID(), "");
    EXPECT_EQ(ed->getMuzu(), 1);
    ASSERT_EQ(ed->getSuuFloor(), 1);
    const Floor& f = *ed->getFloor(0);
    EXPECT_EQ(f.getH(), 20);
    EXPECT_EQ(f.getLooks(), 2);
    EXPECT_EQ(f.getEncIx(), 3);
    ASSERT_EQ(f.getSuuEne(), 1);
    ASSERT_EQ(f.getSuuItem(), 1);
    EXPECT_EQ(f.getItem(0).getItem(), 12);
    const Pal* p = ed->getPal(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->job, 5);
    EXPECT_EQ(p->getLv(), 8);
    EXPECT_EQ(p->plus, 2);
    EXPECT_EQ(p->getItem(0), 13);
    // With its weapon on, each stat is the total sent, not the total plus the weapon again.
    const int sent[] = {40, 20, 30, 25, 20, 20, 15};
    for (int j = 0; j < 7; ++j) EXPECT_EQ(p->getSts(j), sent[j]) << j;
    EXPECT_GT(p->getUp(2), 0);
    EXPECT_EQ(p->getHp(), p->getSts(Main::STS_MHP));

    v["auth"] = "1";
    ed = ThreadEdit::readDung(v, false, "Tess", why);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->getID(), "PLANTid0424242");
}

TEST_F(BrowseRules, UnsoundDownloadsAreRefusedWhole) {
    using Change = std::vector<std::pair<std::string, std::optional<std::string>>>;
    const std::string bug = "47,-1,-1,-1,-1,-1,-1,-1,-1,-1";
    const struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"floor index far out", {{"flr_seq0", "1000000000"}}},
        {"roster index -1", {{"ene_ix0", "-1"}}},
        {"roster index 20", {{"ene_ix0", "20"}}},
        {"50 floors", {{"suuFloor", "50"}}},
        {"no floor", {{"suuFloor", "0"}}},
        {"200 boxes", {{"flr_suuItm0", "200"}}},
        {"height 99", {{"flr_h0", "99"}}},
        {"width not in fives", {{"flr_w0", "12"}}},
        {"looks 5", {{"flr_looks0", "5"}}},
        {"start 9", {{"flr_pos0", "9"}}},
        {"complexity 16", {{"flr_diff0", "16"}}},
        {"encounter index 10", {{"flr_enc0", "10"}}},
        {"guideline 5", {{"dungMuzu", "5"}}},
        {"job 9999", {{"ene_job0", "9999"}}},
        {"stat 1000", {{"ene_sts0", "1000,1,1,1,1,1,1"}}},
        {"item not a row", {{"itm0_0", "999"}}},
        {"unsent encounter monster", {{"flr_enes0", "3"}}},
        {"unsent guard", {{"flr_enes0", ""}, {"itmEnes0_0", "1"}}},
        {"listed and guarding", {{"itmEnes0_0", "0"}}},
        {"listed twice", {{"flr_enes0", "0,0"}}},
        {"refused magic", {{"ene_mgcs0", bug}}},
        {"no count of monsters", {{"suuEne", std::nullopt}}},
        {"a box without its item", {{"itm0_0", std::nullopt}}},
        {"a number with a tail", {{"flr_w0", "15x"}}},
        {"monster sent twice",
         {{"suuEne", "2"},
          {"ene_ix1", "0"},
          {"ene_job1", "5"},
          {"ene_lv1", "3"},
          {"ene_plus1", "0"},
          {"ene_name1", "B"}}},
        {"floor sent twice",
         {{"suuFloor", "2"},
          {"flr_seq1", "0"},
          {"flr_pos1", "4"},
          {"flr_w1", "15"},
          {"flr_h1", "15"},
          {"flr_diff1", "5"},
          {"flr_looks1", "0"},
          {"flr_enc1", "3"},
          {"flr_enes1", ""},
          {"flr_suuItm1", "0"}}},
    };
    for (const Case& c : cases) {
        Vars v = goodDung();
        for (const auto& [k, val] : c.change)
            if (val)
                v[k] = *val;
            else
                v.erase(k);
        std::string why;
        EXPECT_FALSE(ThreadEdit::readDung(v, false, "Ann", why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Guarding two boxes.
    Vars v = goodDung();
    v["flr_enes0"] = "";
    v["itmEnes0_0"] = "0";
    v["flr_suuItm0"] = "2";
    v["itm0_1"] = "11";
    v["itmEnes0_1"] = "0";
    std::string why;
    EXPECT_FALSE(ThreadEdit::readDung(v, false, "Ann", why));
    v["itmEnes0_1"] = "";
    EXPECT_TRUE(ThreadEdit::readDung(v, false, "Ann", why)) << why;
}

// ---- The screens on the field -------------------------------------------------------------------

struct Board : ScreenPlay {
    LoopbackServer srv;
    // The 20 fixed dungeons; without them the list holds only what was uploaded.
    virtual bool withBoard() const { return true; }

    void beforeStart() override { play.placeAt(67, 10, 7, 0); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScreenPlay::SetUp());
        srv.serveGame();
        if (withBoard()) srv.serveBoard();
        Main::URL_CURRENT = srv.base();
        Main::playerID0 = "PLANTid0";
        Main::playerID1 = 424242;
        Main::playerNm = "Tess";
        ThreadNet::varDungGet.clear();
        ThreadNet::varDungList.clear();
    }
    void TearDown() override { Main::URL_CURRENT = build::URL_CURRENT; }
    // Frames paced in real time, so that the server's replies come in.
    bool until(const std::function<bool()>& pred, int ms = 8000) {
        return test::untilPaced([&] { play.frame(); }, pred, ms);
    }
    static std::shared_ptr<ThreadEdit> edit() {
        return SceneEvent::snBtl ? std::dynamic_pointer_cast<ThreadEdit>(SceneEvent::snBtl->thread) : nullptr;
    }
    static std::string shown() { return test::shown(); }
    using Getter = TaskMenuNormal* (ThreadEdit::*)() const;
    bool menuUp(Getter g) {
        return until([&] {
            auto t = edit();
            return t && ((*t).*g)() && Bamen::isPause() && !SceneThread::getMenuConfirm();
        });
    }
    TaskMenuNormal* menu(Getter g) { return ((*edit()).*g)(); }
    // Reads the message away once it waits for its key.
    bool read(const std::string& text) {
        const bool ok = until([&] {
            return SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive() &&
                   SceneEvent::taskMsg->isCursorShown() && shown() == text;
        });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shown() << "\"";
        if (ok) play.tap(KEY_ENTER);
        return ok;
    }
    // The question now up, answered with its first or second button.
    bool answer(const std::string& text, bool first) {
        const bool ok = until([&] { return SceneThread::getMenuConfirm() && shown() == text; });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shown() << "\"";
        if (!ok) return false;
        play.frame();
        if (!first) play.tap(KEY_RIGHT);
        play.tap(KEY_ENTER);
        return true;
    }
    std::vector<LoopbackServer::Request> sent(const std::string& path) const { return srv.requestsTo(path); }
    bool eventOver() {
        return until([] { return !Main::isEvent() && FieldPlay::phase() == 105; });
    }
    // The browser opened inside the replay wait: its notice, then page 0 of the list.
    void listInWait() {
        srv.setKeika("3");
        open("EDIT 0 0 1");
        ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
        play.tap(KEY_SOFT2);
        ASSERT_TRUE(read(Game::getString("ederr15", {8, 3})));
        ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    }
    // The board at the gate spoken to by keys: its greeting, then "All dungeons"; the sort screen.
    void talkToBoard() {
        ASSERT_NE(SceneField::getMap()->getEvent(2, 21), nullptr);
        play.driver().key(KEY_UP, true);
        for (int i = 0; i < 60 && !Main::isEvent(); ++i) play.frame();
        play.driver().key(KEY_UP, false);
        ASSERT_TRUE(Main::isEvent());
        // A thread of an earlier visit may still stand in the scene until the board's starts.
        for (int i = 0; i < 400 && !(edit() && !edit()->isEnded()); ++i) {
            play.frame();
            if (SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive() && SceneEvent::taskMsg->isCursorShown())
                play.tap(KEY_ENTER);
            else if (SceneEvent::taskMenu && Bamen::isPause())
                play.tap(KEY_ENTER);
        }
        ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    }
    static bool has(const LoopbackServer::Request& r, const std::string& key) {
        for (const auto& [k, v] : r.form)
            if (k == key) return true;
        return false;
    }
};

TEST_F(Board, SortPageRealPlayAndTheRatingBackAtTheGate) {
    ASSERT_NO_FATAL_FAILURE(talkToBoard());
    EXPECT_EQ(Main::getVal(138), 0);
    EXPECT_EQ(menu(&ThreadEdit::getMenuOrd)->getPos(), 0);
    for (int k = 0; k < 3; ++k) play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(until(
        [&] { return menuUp(&ThreadEdit::getMenuOrd) && menu(&ThreadEdit::getMenuOrd)->getPos() == 3; }));
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Main::getVal(128 + k), std::vector<int>({1, 2, 3, 0, 4, 5, 6})[k]);
    EXPECT_TRUE(Main::getFlg(683));
    play.frame(2);
    const auto* layer = static_cast<const LayerMenu*>(menu(&ThreadEdit::getMenuOrd)->getLayer());
    const plat::Bitmap& scr = play.screen();
    EXPECT_GT(pixelsInCell(*layer, 3, scr, JGraphics::WHITE), 0);
    EXPECT_GT(pixelsInCell(*layer, 0, scr, JGraphics::AQUA), 0);
    EXPECT_EQ(pixelsInCell(*layer, 0, scr, JGraphics::WHITE), 0);

    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    auto lists = sent(LIST);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].value("ord").rfind("suuPlay, date DESC", 0), 0u);
    EXPECT_EQ(lists[0].value("from"), "0");
    EXPECT_EQ(lists[0].value("mine"), "0");
    EXPECT_EQ(menu(&ThreadEdit::getMenuDung)->getSuuItem(), 9);
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("next2")));

    play.tap(KEY_SOFT2);
    ASSERT_TRUE(until([&] { return sent(LIST).size() == 2 && menuUp(&ThreadEdit::getMenuDung); }));
    EXPECT_EQ(sent(LIST)[1].value("from"), "9");
    pick(2);
    // Outside any wait a new dungeon offers real or trial play, the cursor on the trial.
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
    EXPECT_EQ(menu(&ThreadEdit::getMenuPlay)->getPos(), 1);
    EXPECT_EQ(Main::spr->getCd(), ThreadEdit::CD_PLAY);
    EXPECT_EQ(Main::noItmPaint, 1);
    play.tap(KEY_LEFT);
    EXPECT_EQ(Main::noItmPaint, 0);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(eventOver());
    auto gets = sent(GET);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].value("noDung"), "12");
    EXPECT_FALSE(has(gets[0], "kari"));
    EXPECT_EQ(gets[0].value("movie"), "0");
    EXPECT_EQ(Softkey::getSuu(), softs);
    EXPECT_NE(Main::getLogs().find("dung12"), std::string::npos);

    // In the dungeon, played for real: its box gives its item.
    ASSERT_TRUE(until([] { return Main::nowMap == -1; }));
    EXPECT_EQ(Main::editor->getMode(), Editor::COMP);
    EXPECT_EQ(Main::editor->getAuthor(), "Author12");
    EXPECT_EQ(Main::editor->getNm(), "Board 12");
    EXPECT_TRUE(Main::getFlg(697));
    Map& map = *SceneField::getMap();
    Event* box = map.getEvent(2, 16);
    ASSERT_NE(box, nullptr);
    const int before = Main::getItem(12);
    Script& srt = *box->getOwnPtn(0)->getSrt2();
    srt.init();
    for (int i = 0; i < 10 && srt.getStep() < srt.getSuuStep(); ++i) srt.update();
    EXPECT_EQ(Main::getItem(12), before + 1);

    // The stairs lead out to the gate, where the rating is asked for.
    Event* stairs = map.getEvent(1, 0);
    ASSERT_NE(stairs, nullptr);
    Main::startEventSrt(stairs->getOwnPtn(0)->getSrt2(), nullptr, SceneField::chrControl,
                        SceneField::getMap());
    Main::step1();
    // Its question ("cnfedend", then yes) answered with Enter.
    for (int i = 0; i < 400 && Main::nowMap != 67; ++i) {
        play.frame();
        const bool waiting =
            SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive() && SceneEvent::taskMsg->isCursorShown();
        if (waiting || (SceneEvent::taskMenu && Bamen::isPause())) play.tap(KEY_ENTER);
    }
    ASSERT_EQ(Main::nowMap, 67);
    ASSERT_TRUE(read(Game::getString("edmsg7")));
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuRate));
    EXPECT_FALSE(Main::getFlg(697));
    EXPECT_EQ(menu(&ThreadEdit::getMenuRate)->getPos(), 2);
    EXPECT_EQ(shown(), Game::getString("edmsg7"));
    pick(1);
    ASSERT_TRUE(read(Game::getString("edmsg8")));
    ASSERT_TRUE(eventOver());
    auto rates = sent(RATE);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].value("noDung"), "12");
    EXPECT_EQ(rates[0].value("hyouka"), "3");
    EXPECT_FALSE(Main::getFlg(697));
    EXPECT_EQ(Softkey::getSuu(), softs);
}

struct BoardAdverts : Board {
    void SetUp() override {
        Board::SetUp();
        Game::setHostApi(&host);
        ASSERT_TRUE(host.ads.startAdMob());
        play.frame(2);
    }
    void TearDown() override {
        Game::setHostApi(&play.driver().host());
        Board::TearDown();
    }
    ScriptedAdverts ext;
    AdvertHost host{&play.driver().loop().stage(), &play.driver().host()};
};

TEST_F(BoardAdverts, InsideTheWaitAVideoLiftsItAndATrialKeepsItLifted) {
    ASSERT_NO_FATAL_FAILURE(listInWait());
    // Row 1 (dungeon 2) has no play on record: inside the wait, the question with the video.
    pick(1);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }));
    EXPECT_EQ(shown(), Game::getString("edcnf5"));
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("movie")));
    play.frame();
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(answer(Game::getString("rewardTime"), true));
    ASSERT_TRUE(read(Game::getString("ederr16", {8})));
    EXPECT_TRUE(Main::getFlg(801));
    // Asked again, now outside the wait: the choice; the trial keeps the wait lifted.
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(eventOver());
    auto gets = sent(GET);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].value("noDung"), "2");
    EXPECT_EQ(gets[0].value("kari"), "1");
    EXPECT_EQ(gets[0].value("movie"), "1");
    EXPECT_EQ(Main::editor->getMode(), 4);
    EXPECT_TRUE(Main::getFlg(801));
    EXPECT_EQ(ext.reward.shows, 1);
}

// A download replaces the player's dungeon being built after a test play: the keeper can no
// longer resume it, so the downloaded one is never edited or uploaded as the player's.
TEST_F(Board, ADownloadEndsTheResumeOfATestPlay) {
    Main::editor->init();
    Main::editor->setMode(Editor::EDITING);
    Main::setFlg(ThreadEdit::FLG_TEST, true);
    open("EDIT 0 0 1");
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    pick(1);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(eventOver());
    ASSERT_TRUE(until([] { return Main::nowMap == -1; }));
    EXPECT_EQ(Main::editor->getNm(), "Board 2");
    EXPECT_FALSE(Main::getFlg(ThreadEdit::FLG_TEST));
}

// A dungeon at the editor's limits comes in whole (its reply holds some 480 pairs) and is entered.
TEST_F(Board, TheLargestDungeonDownloadsAndIsEntered) {
    std::map<std::string, std::optional<std::string>> big;
    for (const auto& [k, v] : LoopbackServer::largestDung()) big[k] = v;
    srv.spoilNextDung(big);
    open("EDIT 0 0 1");
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    pick(0);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(eventOver());
    EXPECT_GT(ThreadNet::varDungGet.size(), NetReply::MAX_VARS);
    ASSERT_TRUE(until([] { return Main::nowMap == -1 && FieldPlay::phase() == 105; }));
    const Editor& ed = *Main::editor;
    EXPECT_EQ(ed.getSuuFloor(), 10);
    EXPECT_EQ(ed.getSuuItem(), 100);
    EXPECT_EQ(ed.getSuuPal(), 20);
    EXPECT_EQ(ed.validate(), "");
    EXPECT_EQ(sent(GET).size(), 1u);
}

struct Uploads : Board {
    bool withBoard() const override { return false; }
    static bool walking() { return FieldPlay::phase() == 105 && !Main::isEvent(); }
    static bool inBattle() {
        return SceneEvent::snBtl && Bamen::getNowScene() == SceneEvent::snBtl.get() &&
               std::dynamic_pointer_cast<ThreadBtl>(SceneEvent::snBtl->thread);
    }
    // Frames until the field walks again or stop holds, Enter on messages and questions and every
    // few frames of a battle; the battles met on the way are counted.
    bool untilWalking(
        const std::function<bool()>& stop = [] { return false; }, int frames = 40000) {
        bool wasInBattle = false;
        for (int i = 0; i < frames; ++i) {
            const bool now = inBattle();
            if (now && !wasInBattle) ++battles;
            wasInBattle = now;
            if (walking() || stop()) return true;
            const bool waits = (SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown()) ||
                               SceneThread::getMenuConfirm() || (SceneEvent::taskMenu && Bamen::isPause());
            if (waits || (now && i % 6 == 0))
                play.tap(KEY_ENTER);
            else
                play.frame();
        }
        return false;
    }
    // Walks by keys the shortest way onto (x, y), or into it when something stands there, until
    // done holds; random encounters on the way are fought.
    void walkUntil(int x, int y, const std::function<bool()>& done) {
        for (int n = 0; n < 3000; ++n) {
            ASSERT_TRUE(untilWalking(done))
                << FieldPlay::phase() << " " << Main::msgErr << " "
                << (Bamen::getNowScene() ? Bamen::getNowScene()->className() : "none") << " [" << shown()
                << "]";
            if (done()) return;
            const int d = FieldPlay::firstStep(x, y);
            ASSERT_GE(d, 0) << "no way from " << SceneField::chrControl->getMapX() << ","
                            << SceneField::chrControl->getMapY() << " to " << x << "," << y;
            play.step(d);
        }
        FAIL() << "not there after 3000 steps";
    }
    int battles = 0;
};

// The editor's largest dungeon, uploaded by its author through the keeper, is listed by the board
// for another player, downloaded whole, entered and played through by keys, then rated.
TEST_F(Uploads, TheEditorsLargestDungeonIsListedDownloadedAndEntered) {
    // Its author at the gate, back from a test play: the keeper resumes the dungeon and its main
    // menu uploads it.
    Main::playerID0 = "AUTHid00";
    Main::playerID1 = 515151;
    test::makeLargestEdDungeon();
    Main::editor->setID("AUTHid00515151");
    Main::editor->setMode(Editor::EDITING);
    Main::setFlg(ThreadEdit::FLG_TEST, true);
    const auto at = [](int x, int y) {
        return [x, y] {
            return SceneField::chrControl->getMapX() == x && SceneField::chrControl->getMapY() == y;
        };
    };
    ASSERT_NO_FATAL_FAILURE(walkUntil(4, 7, at(4, 7)));
    play.driver().key(KEY_UP, true);
    for (int i = 0; i < 60 && !Main::isEvent(); ++i) play.frame();
    play.driver().key(KEY_UP, false);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuList));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuMain));
    for (int i = menu(&ThreadEdit::getMenuMain)->getPos(); i < 3; ++i) play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }));
    play.frame();
    play.tap(KEY_ENTER);
    ASSERT_TRUE(eventOver());
    ASSERT_EQ(sent("/php2/addDung.php").size(), 1u);
    EXPECT_TRUE(Main::editor->isEmpty());

    // Another player at the board.
    Main::playerID0 = "PLANTid0";
    Main::playerID1 = 424242;
    ASSERT_NO_FATAL_FAILURE(walkUntil(10, 7, at(10, 7)));
    play.tap(KEY_UP);  // facing the board
    ASSERT_NO_FATAL_FAILURE(talkToBoard());
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    EXPECT_EQ(menu(&ThreadEdit::getMenuDung)->getSuuItem(), 1);
    pick(0);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
    play.tap(KEY_LEFT);  // played for real
    play.tap(KEY_ENTER);
    ASSERT_TRUE(eventOver());
    EXPECT_GT(ThreadNet::varDungGet.size(), NetReply::MAX_VARS);
    ASSERT_TRUE(until([] { return Main::nowMap == -1 && FieldPlay::phase() == 105; }));
    ASSERT_TRUE(Main::editor);
    EXPECT_EQ(Main::editor->getMode(), Editor::COMP);
    const Editor& ed = *Main::editor;
    EXPECT_EQ(ed.getNm(), "ＷＷＷＷＷＷＷＷＷＷ");
    EXPECT_EQ(ed.getSuuFloor(), 10);
    EXPECT_EQ(ed.getSuuItem(), 100);
    EXPECT_EQ(ed.getSuuPal(), 20);
    EXPECT_EQ(ed.validate(), "");
    EXPECT_EQ(ed.getPal(19)->nm, "ＷＷＷＷＷ");
    EXPECT_EQ(ed.getFloor(9)->getItem(0).getEne(0), 19);

    // The first floor walked by keys to its stairs and each floor after it, the party strong and
    // automatic against the encounters on the way; on the last floor its guarded box is opened
    // after the guard's battle, and its stairs lead out to the gate, where the play is rated.
    for (int i = 0; i < 4; ++i) {
        Pal& p = test::joinPal(i, std::array{30, 28, 24, 33}[static_cast<size_t>(i)], 99, 99);
        p.auto_ = 1;
        p.flgBtl = true;
        p.setHp(9999);
        p.setMp(9999);
    }
    for (int f = 0; f + 1 < Editor::MAX_FLOOR; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(Main::getVal(SceneField::VAL_FLOOR), f);
        ASSERT_TRUE(SceneField::posRndNext);
        const SceneField::Pos to = *SceneField::posRndNext;
        ASSERT_NO_FATAL_FAILURE(
            walkUntil(to[0], to[1], [f] { return Main::getVal(SceneField::VAL_FLOOR) == f + 1; }));
        ASSERT_TRUE(untilWalking());
        EXPECT_EQ(Main::nowMap, -1);
    }
    ASSERT_EQ(Main::getVal(SceneField::VAL_FLOOR), 9);
    ASSERT_FALSE(SceneField::posRndItms.empty());
    ASSERT_TRUE(SceneField::posRndItms[0]);
    const SceneField::Pos box = *SceneField::posRndItms[0];
    const int no = ed.getFloor(9)->getItem(0).getItem(), item = Main::getItem(no), before = battles;
    ASSERT_NO_FATAL_FAILURE(walkUntil(box[0], box[1], [&] { return Main::getItem(no) == item + 1; }));
    ASSERT_TRUE(untilWalking());
    EXPECT_GT(battles, before);
    EXPECT_TRUE(Main::getFlg(790)) << "the box opens after the won guard battle";
    EXPECT_FALSE(writePng(play.screen(), "largest-dungeon-last-floor.png").empty());

    ASSERT_TRUE(SceneField::posRndNext);
    const SceneField::Pos out = *SceneField::posRndNext;
    ASSERT_NO_FATAL_FAILURE(walkUntil(out[0], out[1], [] { return Main::nowMap == 67; }));
    ASSERT_TRUE(read(Game::getString("edmsg7")));
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuRate));
    pick(1);
    ASSERT_TRUE(read(Game::getString("edmsg8")));
    ASSERT_TRUE(eventOver());
    const auto rates = sent(RATE);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].value("noDung"), sent(GET).at(0).value("noDung"));
    EXPECT_EQ(Main::msgErr, "");
}

TEST_F(Board, TheQuestionsByRecordAndTheNoticesOfTheWait) {
    ASSERT_NO_FATAL_FAILURE(listInWait());
    // Own upload, a real play on record, and a trial on record (inside the wait) each ask; no
    // keeps the list with its cursor.
    struct Case {
        int row;
        const char* key;
    } cases[] = {{3, "edcnf3"}, {4, "edcnf5"}, {5, "edcnf4"}, {6, "edcnf4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        pick(c.row - menu(&ThreadEdit::getMenuDung)->getPos());
        ASSERT_TRUE(answer(Game::getString(c.key), false));
        ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
        EXPECT_EQ(menu(&ThreadEdit::getMenuDung)->getPos(), c.row);
    }
    EXPECT_TRUE(sent(GET).empty());
    // A later page in the same visit tells nothing; once the wait is over, that it is over, once.
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(until([&] { return sent(LIST).size() == 2 && menuUp(&ThreadEdit::getMenuDung); }));
    srv.setKeika("abc");
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(read(Game::getString("ederr16", {8})));
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    // Past the last page, then the sort screen again at page 0.
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(read(Game::getString("ederr14")));
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    EXPECT_EQ(sent(LIST).back().value("from"), "27");
    // Yes on the own upload downloads it as a real play with the owner kept.
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    EXPECT_EQ(sent(LIST).back().value("from"), "0");
    pick(3);
    ASSERT_TRUE(answer(Game::getString("edcnf3"), true));
    ASSERT_TRUE(eventOver());
    EXPECT_FALSE(has(sent(GET).back(), "kari"));
    EXPECT_EQ(Main::editor->getID(), "PLANTid0424242");
    EXPECT_EQ(Main::editor->getMode(), Editor::COMP);
}

TEST_F(Board, OwnUploadsAreListedWithTheirNotice) {
    open("EDIT 0 0 3");
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    EXPECT_EQ(Main::getVal(138), 1);
    EXPECT_EQ(shown(), Game::getString("edchk0"));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    EXPECT_EQ(sent(LIST).back().value("mine"), "1");
    EXPECT_EQ(menu(&ThreadEdit::getMenuDung)->getSuuItem(), 1);
    // Back: the sort screen. A page claiming more than 9 rows shows 9.
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    std::string many = "ret=0&keika=&suuRow=12";
    for (int i = 0; i < 12; ++i) many += "&no" + std::to_string(i) + "=" + std::to_string(i + 1);
    srv.queue(LIST, LoopbackServer::Reply::after(0, many));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    EXPECT_EQ(menu(&ThreadEdit::getMenuDung)->getSuuItem(), 9);
    // Back twice: the board's event ends.
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(eventOver());
    EXPECT_EQ(Softkey::getSuu(), softs);
    EXPECT_TRUE(SceneField::getMap()->getLayer()->isAlive());
}

TEST_F(Board, GivingUpADownloadReturnsToTheListAndGivingUpAPageCloses) {
    auto giveUp = [&] {
        const bool up = until([] {
            auto t = edit();
            auto net = t ? std::dynamic_pointer_cast<ThreadNet>(t->getSub()->thread) : nullptr;
            return net && net->getMenu() && Bamen::isPause();
        });
        if (up) {
            play.tap(KEY_DOWN);
            play.tap(KEY_ENTER);
        }
        return up;
    };
    open("EDIT 0 0 1");
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    srv.queue(GET, LoopbackServer::Reply::after(0, "ret=-1&msg=Busy"));
    pick(7);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read("Busy"));
    ASSERT_TRUE(giveUp());
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    EXPECT_FALSE(Main::getFlg(697));
    srv.queue(LIST, LoopbackServer::Reply::after(0, "ret=-1&msg=Busy"));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(read("Busy"));
    ASSERT_TRUE(giveUp());
    ASSERT_TRUE(eventOver());
    EXPECT_EQ(Softkey::getSuu(), softs);
}

TEST_F(Board, BadDownloadsLeaveTheModelAndReturnToTheList) {
    // The model before: another author's dungeon with its own name.
    Main::editor->init();
    Main::editor->setNm("Before");
    open("EDIT 0 0 1");
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuOrd));
    play.tap(KEY_SOFT2);
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
    const std::vector<std::map<std::string, std::optional<std::string>>> bad{
        {{"flr_seq0", "1000000000"}}, {{"ene_ix0", "-1"}},   {{"suuFloor", "50"}},   {{"flr_suuItm0", "200"}},
        {{"flr_h0", "99"}},           {{"flr_looks0", "5"}}, {{"ene_job0", "9999"}}, {{"itmEnes0_0", "7"}},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        srv.spoilNextDung(bad[i]);
        pick(7 - menu(&ThreadEdit::getMenuDung)->getPos());
        ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
        play.tap(KEY_ENTER);
        ASSERT_TRUE(read(Game::getString("dungBad")));
        ASSERT_TRUE(menuUp(&ThreadEdit::getMenuDung));
        EXPECT_EQ(Main::editor->getNm(), "Before");
        EXPECT_FALSE(Main::getFlg(697));
    }
    EXPECT_EQ(sent(GET).size(), bad.size());
    // A name with markup is shown plain.
    srv.spoilNextDung({{"dungNm", "\\C[2]Red"}});
    pick(7 - menu(&ThreadEdit::getMenuDung)->getPos());
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuPlay));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(eventOver());
    EXPECT_EQ(Main::editor->getNm(), "C[2]Red");
    EXPECT_TRUE(Main::getFlg(697));
}

TEST_F(Board, TheRatingClosesAtOnceWithoutADownloadOrWhenRatedOrOwn) {
    struct Case {
        Vars get;
        const char* why;
    } cases[] = {
        {{}, "nothing downloaded in this run"},
        {{{"hyouka", "0"}, {"auth", "0"}}, "rated before"},
        {{{"hyouka", ""}, {"auth", "1"}}, "own dungeon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ThreadNet::varDungGet = c.get;
        Main::setFlg(697, true);
        open("EDIT 0 0 2");
        ASSERT_TRUE(eventOver());
        EXPECT_FALSE(Main::getFlg(697));
        EXPECT_EQ(Softkey::getSuu(), softs);
    }
    EXPECT_TRUE(sent(RATE).empty());
    // Backing out of the rating sends nothing either.
    ThreadNet::varDungGet = {{"hyouka", "-1"}, {"auth", "0"}};
    open("EDIT 0 0 2");
    ASSERT_TRUE(read(Game::getString("edmsg7")));
    ASSERT_TRUE(menuUp(&ThreadEdit::getMenuRate));
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(eventOver());
    EXPECT_TRUE(sent(RATE).empty());
    EXPECT_EQ(Softkey::getSuu(), softs);
}

}  // namespace
}  // namespace orv
