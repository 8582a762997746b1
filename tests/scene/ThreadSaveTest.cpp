// The save, load and delete screens on the real frame and stores: the slot list, the save chain
// with its failures, the load outcomes and the delete flow, the broken-save report against the
// loopback server, the script save's choice and what follows a save (rating prompt, request,
// interstitial pacing, end question).
#include "scene/ThreadSave.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Env.h"
#include "Game.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "SqliteStores.h"
#include "layer/LayerImg.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "support/FieldPlay.h"
#include "support/LoopbackServer.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"
#include "support/Steps.h"
#include "support/SysPicture.h"
#include "support/TempDir.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

using test::LoopbackServer;

constexpr int ENTER = 0, UP = 1, DOWN = 3, SOFT1 = 5, SOFT2 = 6;

class ThreadSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml");
        test::installSysPicture();
        test::fillSaveState();
        Main::playerNm = "Robin";
        Main::easyHard = 1;
    }

    void press(int k) { test::press(run.fd, k); }
    bool until(const std::function<bool()>& pred, int frames = 300) {
        return test::untilBy(
            [&] {
                run.fd.frame();
                if (paceMs) std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
            },
            pred, frames);
    }
    static std::string shown() { return test::shown(); }
    // The list is up and waits for the player.
    bool listShown() {
        bool up = until([&] {
            return th && th->isWaitingSelf() && Bamen::isPause() && !SceneThread::getMenuConfirm() &&
                   Softkey::isSoft(0, Game::getString("modoru")) && shown().empty();
        });
        run.fd.frame();  // a fresh menu lets a key count once no key is held
        return up;
    }
    bool questionShown() {
        return until([] { return SceneThread::getMenuConfirm() != nullptr && Bamen::isPause(); });
    }
    // Waits for the message, reads it to its end and gives it; stops once a menu follows it.
    std::string readMessage() {
        if (!until([] { return !shown().empty() && Bamen::isPause(); })) return "";
        std::string msg = shown();
        for (int i = 0;
             i < 20 && Bamen::isPause() && shown() == msg && !rowsUp() && !SceneThread::getMenuConfirm(); ++i)
            press(ENTER);
        return msg;
    }
    bool rowsUp() const { return th && th->getRowMenu() != nullptr; }
    // A menu of rows is up and waits for the player.
    bool rowsShown() {
        bool up = until([&] { return rowsUp() && th->isWaitingSelf() && Bamen::isPause(); });
        run.fd.frame();
        return up;
    }
    // Moves the row menu's cursor onto row and chooses it.
    void chooseRow(int row) {
        ASSERT_TRUE(rowsShown());
        for (int i = 0; i < 10 && th->getRowMenu()->getPos() != row; ++i)
            press(th->getRowMenu()->getPos() < row ? DOWN : UP);
        ASSERT_EQ(th->getRowMenu()->getPos(), row);
        press(ENTER);
    }
    void start(int mode) {
        th = std::make_shared<ThreadSave>(&host);
        th->init(mode);
        host.init(th);
        host.start();
    }
    bool ended() {
        return until([&] { return th->isEnded() && Bamen::getSuuNow() == 0; });
    }
    // Saves the play state into slot pos straight through the registry, as an earlier session did.
    void saved(int pos) {
        ASSERT_FALSE(Main::saveData(pos));
        ASSERT_TRUE(Main::isSaveOk());
        Main::saveInf();
        ASSERT_TRUE(Main::isSaveOk());
    }
    // Moves the list's cursor onto slot.
    void moveTo(int slot) {
        for (int i = 0; i < 20 && th->getMenu() && th->getMenu()->getPos() != slot; ++i)
            press(th->getMenu()->getPos() < slot ? DOWN : UP);
        EXPECT_EQ(th->getMenu()->getPos(), slot);
    }

    test::TempDir dir;
    test::SaveRun run{dir.path()};
    SceneThread host;
    std::shared_ptr<ThreadSave> th;
    int paceMs = 0;  // real time a frame, for replies from the loopback server
};

TEST_F(ThreadSaveTest, TheCursorStartsOnTheSlotInUseAndBackingOutOfTheLoadScreenSetsNeedEnd) {
    for (int posSave : {-1, 4}) {
        Main::posSave = posSave;
        start(0);
        EXPECT_EQ(ThreadSave::errCd, "900");
        ASSERT_TRUE(listShown()) << posSave;
        EXPECT_EQ(ThreadSave::errCd, "905_4");
        ASSERT_NE(th->getMenu(), nullptr);
        EXPECT_EQ(th->getMenu()->getPos(), posSave < 0 ? 0 : posSave);
        const int top = th->getMenu()->getNowTop();
        EXPECT_TRUE(top <= th->getMenu()->getPos() && th->getMenu()->getPos() < top + 3) << top;
        EXPECT_EQ(th->getMenu()->getCd(), ThreadSave::PAINT_CD);
        EXPECT_FALSE(Main::taskLoad->isShown());
        press(SOFT1);
        ASSERT_TRUE(ended());
        EXPECT_TRUE(th->needEnd);
        EXPECT_EQ(host.getResult(), 0);
        EXPECT_EQ(ThreadSave::errCd, "919");
        EXPECT_EQ(Softkey::getSuu(), 0);
    }
}

TEST_F(ThreadSaveTest, SavingFromTheListWritesSlotIndexAndSettingsAndAsksWhetherToGoOn) {
    Main::posSave = -1;
    start(7);
    ASSERT_TRUE(listShown());
    moveTo(2);
    press(ENTER);  // an empty slot: saved at once
    ASSERT_TRUE(until([] { return shown() == Game::getString("svok") && Bamen::isPause(); }));
    EXPECT_EQ(Main::getLogs().rfind(',', 0), 0u) << "the message's continuation: an empty trail entry";
    EXPECT_EQ(readMessage(), Game::getString("svok"));
    ASSERT_TRUE(questionShown());
    EXPECT_EQ(ThreadSave::errCd, "912");
    EXPECT_EQ(host.getResult(), 1);
    press(2);  // "No": stop playing
    press(ENTER);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(th->needEnd);
    EXPECT_TRUE(Main::needEnd);
    Main::needEnd = false;

    EXPECT_EQ(Main::posSave, 2);
    EXPECT_TRUE(Main::infSave[2].umu);
    EXPECT_EQ(Main::infSave[2].cntlChrNm, "Robin");
    EXPECT_FALSE(test::onDisk(dir.path(), "data2", "ba").isNone());
    EXPECT_TRUE(test::onDisk(dir.path(), "info", "existSave").toBool());
    EXPECT_TRUE(test::onDisk(dir.path(), "config", "existConfig").toBool());
}

TEST_F(ThreadSaveTest, AQuickSaveGoesIntoTheSlotInUseWithoutTheSettingsAndEndsAfterItsMessage) {
    saved(5);
    const std::string before = test::onDisk(dir.path(), "config", "existConfig").isNone() ? "none" : "set";
    Main::playerNm = "Quick";
    start(4);
    EXPECT_EQ(readMessage(), Game::getString("svok"));
    ASSERT_TRUE(ended());
    EXPECT_FALSE(th->needEnd);
    EXPECT_EQ(host.getResult(), 1);
    EXPECT_EQ(Main::infSave[5].cntlChrNm, "Quick");
    EXPECT_EQ(before, "none");
    EXPECT_TRUE(test::onDisk(dir.path(), "config", "existConfig").isNone());
    EXPECT_EQ(Softkey::getSuu(), 0);
}

TEST_F(ThreadSaveTest, OverwriteAsksOnItsFirstButtonAndDeclinedKeepsTheSlot) {
    saved(0);
    const auto blob = test::onDisk(dir.path(), "data0", "ba").toBytes();
    Main::playerNm = "Other";
    start(7);
    ASSERT_TRUE(listShown());
    press(ENTER);
    ASSERT_TRUE(questionShown());
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 0);
    EXPECT_EQ(shown(), Game::getString("cnfowsv", {1}));
    press(2);
    press(ENTER);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(ThreadSave::errCd, "905_4");
    EXPECT_EQ(test::onDisk(dir.path(), "data0", "ba").toBytes(), blob);
    press(SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(host.getResult(), 0);
    EXPECT_FALSE(th->needEnd);
}

struct WriteFault {
    const char* store;
    const char* errCd;  // the mark the failed step leaves before the message
};

class ThreadSaveFault : public ThreadSaveTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(ThreadSaveFault, ARefusedWriteShowsSverr1AndTheListComesBackWithTheGoodSlotKept) {
    saved(1);
    const auto blob = test::onDisk(dir.path(), "data1", "ba").toBytes();
    const Main::SaveInf row = Main::infSave[1];
    run.stores.failing.insert(GetParam().store);
    Main::playerNm = "Broken";
    start(7);
    ASSERT_TRUE(listShown());
    moveTo(1);
    press(ENTER);
    ASSERT_TRUE(questionShown());
    press(ENTER);  // overwrite
    EXPECT_EQ(readMessage(), Game::getString("sverr1"));
    ASSERT_TRUE(listShown());
    EXPECT_EQ(ThreadSave::errCd, "905_4");
    EXPECT_EQ(host.getResult(), 0);
    press(SOFT1);
    ASSERT_TRUE(ended());
    // The slot and its row are one write: either failing keeps both as they were.
    if (std::string(GetParam().store) != "config") {
        EXPECT_EQ(Main::infSave[1], row);
        EXPECT_EQ(test::onDisk(dir.path(), "data1", "ba").toBytes(), blob);
    }
    // Whatever reached the disk, a fresh start reads slot 1 as a good slot.
    run.stores.failing.clear();
    Main::makeSaveState();
    Main::loadInf();
    Main::repairInf();
    EXPECT_TRUE(Main::infSave[1].umu);
}

INSTANTIATE_TEST_SUITE_P(SlotIndexSettings, ThreadSaveFault,
                         ::testing::Values(WriteFault{"data1", "910"}, WriteFault{"info", "911"},
                                           WriteFault{"config", "911-2"}),
                         [](const auto& info) { return std::string(info.param.store); });

// The slot and its index row are one transaction: when the index cannot be written, the slot is
// not written either, and nothing of the failed save shows at the next start.
TEST_F(ThreadSaveTest, WhenTheIndexWriteFailsTheSlotIsNotWrittenEither) {
    run.stores.failing.insert("info");
    Main::playerNm = "Lost";
    start(7);
    ASSERT_TRUE(listShown());
    moveTo(3);
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("sverr1"));
    ASSERT_TRUE(listShown());
    EXPECT_FALSE(Main::infSave[3].umu);
    press(SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(test::onDisk(dir.path(), "data3", "ba").isNone());
    run.stores.failing.clear();
    Main::makeSaveState();
    Main::loadInf();
    Main::repairInf();
    EXPECT_FALSE(Main::infSave[3].umu);
}

// A store file that cannot be used at all is left alone: the first failed save says so and names
// it, the later ones say only that the save failed.
TEST_F(ThreadSaveTest, AStoreFileLeftAloneIsNamedByTheFirstFailedSave) {
    const std::filesystem::path file = dir.path() / plat::SqliteStores::FILE_NAME;
    ASSERT_TRUE(std::filesystem::create_directory(file));
    for (const std::string& expect :
         {Game::getString("sverr304", {file.string()}), Game::getString("sverr1")}) {
        start(7);
        ASSERT_TRUE(listShown());
        moveTo(3);
        press(ENTER);
        ASSERT_TRUE(until([&] { return shown() == expect && Bamen::isPause(); }));
        for (int i = 0; i < 80; ++i) run.fd.frame();  // the whole text typed out
        if (expect != Game::getString("sverr1"))
            test::writePng(Main::game->getGrp()->getBitmapData(), "save_store_unusable.png");
        EXPECT_EQ(readMessage(), expect);
        ASSERT_TRUE(listShown());
        press(SOFT1);
        ASSERT_TRUE(ended());
    }
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_NE(Game::getString("sverr304", {file.string()}).find(file.string()), std::string::npos);
}

TEST_F(ThreadSaveTest, DeleteAsksOnItsSecondButtonAndAFailedDeleteReturnsToTheLoadList) {
    saved(0);
    saved(1);
    start(0);
    ASSERT_TRUE(listShown());
    // "del" on an empty slot only shows the list again.
    moveTo(4);
    press(SOFT2);
    ASSERT_TRUE(listShown());
    EXPECT_FALSE(SceneThread::getMenuConfirm());
    moveTo(0);

    run.stores.failing.insert("info");
    press(SOFT2);
    ASSERT_TRUE(questionShown());
    EXPECT_EQ(SceneThread::getMenuConfirm()->getPos(), 1);
    EXPECT_EQ(shown(), Game::getString("cnvdeldt", {1}));
    press(2 + 2);  // left: "yes"
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("delerr"));
    ASSERT_TRUE(listShown());
    EXPECT_TRUE(Main::infSave[0].umu);
    EXPECT_FALSE(test::onDisk(dir.path(), "data0", "ba").isNone());

    run.stores.failing.clear();
    press(SOFT2);
    ASSERT_TRUE(questionShown());
    press(4);
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("deled"));
    ASSERT_TRUE(listShown());
    EXPECT_FALSE(Main::infSave[0].umu);
    EXPECT_TRUE(Main::infSave[1].umu);
    // Choosing the now empty slot only shows the list again; the load soft keys stay.
    press(ENTER);
    ASSERT_TRUE(listShown());
    press(SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(th->needEnd);
}

TEST_F(ThreadSaveTest, LoadOutcomes) {
    saved(0);
    // Without a controlled character the writer stores the default facing.
    auto stateText = [] {
        std::string t = test::saveStateText();
        size_t at = t.find("mukiControl=");
        return at == std::string::npos ? t : t.erase(at, t.find('\n', at) - at);
    };
    const std::string state = stateText();
    // Slot 1: damaged bytes; slot 2: listed but with nothing stored; slot 3: a newer version.
    Main::infSave[1] = Main::infSave[0];
    Main::infSave[2] = Main::infSave[0];
    Main::infSave[3] = Main::infSave[0];
    {
        auto so = Game::loadObject("data1");
        so->set("ba", plat::Bytes{0, 4, '2', '.', '4', '5', 0, 1, 'x', 9, 9, 9});
        Game::saveObject(so, nullptr);
        plat::ByteArray ba;
        ba.writeUTF("2.99");
        ba.writeUTF("2.99");
        auto so3 = Game::loadObject("data3");
        so3->set("ba", ba.bytes());
        Game::saveObject(so3, nullptr);
    }
    struct Case {
        int slot;
        std::string msg;
        bool report;
    };
    const Case cases[] = {
        {1, "", true},
        {2, Game::getString("errld") + "-1000", false},
        {3, Game::getString("oldver", {2}), false},
    };
    start(0);
    for (const Case& c : cases) {
        ASSERT_TRUE(listShown()) << c.slot;
        moveTo(c.slot);
        press(ENTER);
        std::string msg = readMessage();
        if (c.msg.empty())
            EXPECT_EQ(msg.rfind(Game::getString("errld") + "-10", 0), 0u) << msg;
        else
            EXPECT_EQ(msg, c.msg);
        if (c.report) {
            ASSERT_TRUE(questionShown());
            EXPECT_EQ(shown(), Game::getString("hkkcnf"));
            press(2);  // "No": no report
            press(ENTER);
        }
    }
    ASSERT_TRUE(listShown());
    moveTo(0);
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("loaded"));
    ASSERT_TRUE(ended());
    EXPECT_FALSE(th->needEnd);
    EXPECT_EQ(host.getResult(), 0);
    EXPECT_EQ(Main::posSave, 0);
    EXPECT_EQ(stateText(), state);
}

class ThreadSaveReport : public ThreadSaveTest {
protected:
    void SetUp() override {
        ThreadSaveTest::SetUp();
        paceMs = 2;
        Main::URL_CURRENT = srv.base();
        saved(0);
        Main::infSave[1] = Main::infSave[0];
        auto so = Game::loadObject("data1");
        so->set("ba", broken);
        Game::saveObject(so, nullptr);
    }
    void TearDown() override { Main::URL_CURRENT = build::URL_CURRENT; }

    // From the list: slot 1 fails to load and the player agrees to report it.
    void report() {
        ASSERT_TRUE(listShown());
        moveTo(1);
        press(ENTER);
        const std::string err = readMessage();
        EXPECT_EQ(err.rfind(Game::getString("errld"), 0), 0u) << err;
        ASSERT_TRUE(questionShown());
        EXPECT_EQ(shown(), Game::getString("hkkcnf"));
        press(ENTER);
        ASSERT_TRUE(until([] { return Main::taskLoad->isShown(); }));
    }
    bool retryShown() {
        bool up = until([&] { return th->getErrMenu() && th->isWaitingSelf() && Bamen::isPause(); });
        run.fd.frame();
        return up;
    }

    const plat::Bytes broken{0, 4, '2', '.', '4', '5', 0, 1, 'x', 9, 9, 9};
    test::LoopbackServer srv;
};

TEST_F(ThreadSaveReport, TheReportSendsTheSlotAndARefusalOffersRetryUntilThePlayerGivesUp) {
    srv.answer("/php2/houkokuDt", {200, "ret=-2&msg=Not+%5CC%5B2%5Dtoday"});
    start(0);
    report();
    EXPECT_EQ(readMessage(), "Not C[2]today");
    ASSERT_TRUE(retryShown());
    EXPECT_EQ(th->getErrMenu()->getPos(), 0);
    press(ENTER);  // "retry": sent again
    EXPECT_EQ(readMessage(), "Not C[2]today");
    ASSERT_TRUE(retryShown());
    press(DOWN);
    press(ENTER);  // "akirame"
    ASSERT_TRUE(listShown());
    EXPECT_EQ(th->getErrMenu(), nullptr);

    auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 2u);
    for (const auto& r : reqs) {
        EXPECT_EQ(r.path, "/php2/houkokuDt");
        EXPECT_EQ(r.body, *Main::getLoadBa(1));
    }

    // Nothing listens: the same path with the string table's text, never the error screen.
    Main::URL_CURRENT = "http://127.0.0.1:" + std::to_string(test::LoopbackServer::closedPort()) + "/";
    report();
    EXPECT_EQ(readMessage(), Game::getString("netfail"));
    ASSERT_TRUE(retryShown());
    press(DOWN);
    press(ENTER);
    ASSERT_TRUE(listShown());
    EXPECT_TRUE(run.fd.escaped().empty());
    press(SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(Softkey::getSuu(), 0);
}

TEST_F(ThreadSaveReport, AnAcceptedReportBringsBackTheListThatAnswersKeys) {
    srv.answer("/php2/houkokuDt", LoopbackServer::Reply::after(2000, "ret=0"));
    paceMs = 25;
    start(0);
    report();
    // The bar moves in every frame while the server takes its time.
    std::vector<int> bar;
    ASSERT_TRUE(until(
        [&] {
            bar.push_back(Main::taskLoad->getCnt());
            return !Main::taskLoad->isShown();
        },
        400));
    ASSERT_GE(bar.size(), 40u);
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(bar[i], bar[i - 1] + 1) << i;
    ASSERT_TRUE(listShown());
    EXPECT_EQ(th->getErrMenu(), nullptr);
    EXPECT_EQ(srv.requests().size(), 1u);
    moveTo(3);
    // A prompt answer: the list comes back just as well and loads a good slot.
    srv.answer("/php2/houkokuDt", {200, "ret=0"});
    paceMs = 2;
    report();
    ASSERT_TRUE(listShown());
    EXPECT_EQ(srv.requests().size(), 2u);
    moveTo(0);
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("loaded"));
    ASSERT_TRUE(ended());
    EXPECT_FALSE(th->needEnd);
    EXPECT_EQ(Softkey::getSuu(), 0);
}

// The automatic save over the running field, as after a won battle: the field's own hooks pause
// its map under the list and start it again when the list has gone.
struct AutoSaveOverField : ::testing::Test {
    AutoSaveOverField() { plat::env().stores = &sql; }
    ~AutoSaveOverField() override {
        if (plat::env().stores == &sql) plat::env().stores = nullptr;
    }
    test::TempDir dir;
    plat::SqliteStores sql{dir.path()};
    test::FieldPlay play;
};

TEST_F(AutoSaveOverField, TheAutomaticSaveAfterABattlePausesAndRestartsTheFieldMap) {
    play.newGame();
    play.start(30);
    ASSERT_EQ(test::FieldPlay::phase(), 105);
    Map& map = *SceneField::getMap();
    ASSERT_TRUE(map.getLayer()->isAlive());
    Main::posSave = -1;
    SceneThread host;
    auto th = std::make_shared<ThreadSave>(&host);
    th->init(5);
    host.init(th);
    host.start();
    ASSERT_TRUE(test::until(play.driver(), [&] {
        return th->isWaitingSelf() && Bamen::isPause() && th->getMenu() && test::shown().empty();
    }));
    play.frame();
    EXPECT_FALSE(map.getLayer()->isAlive());
    play.tap(ENTER);
    ASSERT_TRUE(test::until(play.driver(), [&] { return th->isEnded(); }));
    EXPECT_TRUE(map.getLayer()->isAlive());
    EXPECT_EQ(host.getResult(), 1);
    EXPECT_TRUE(Main::infSave[0].umu);
    EXPECT_TRUE(test::shown().empty());
}

TEST_F(ThreadSaveTest, ARowShowsTheSlotSummaryAndAnEmptyRowNoData) {
    saved(0);
    // Character 9: the second sheet of the choice, its second figure.
    auto sheet = plat::env().image->load(std::string(ORV_ASSET_ROOT) + "/img/chara01_ba.png");
    ASSERT_TRUE(sheet);
    Main::setBitmapData(Main::CHR_SELECT[1], *sheet);
    Main::infSave[0].cntlChr = 9;
    auto count = [](JGraphics* g, int rgb) {
        int n = 0;
        const plat::Bitmap& b = g->getBitmapData();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if ((b.getPixel(x, y) & 0xFFFFFF) == static_cast<uint32_t>(rgb)) ++n;
        return n;
    };
    JGraphics used(232, 76), empty(232, 76);
    ThreadSave::paintSlot(&used, 0, 0, 232, 76, 0);
    ThreadSave::paintSlot(&empty, 0, 0, 232, 76, 1);
    EXPECT_GT(count(&used, JGraphics::YELLOW), 20);  // the name
    EXPECT_GT(count(&used, JGraphics::GREEN), 20);   // the map
    EXPECT_EQ(count(&used, JGraphics::GRAY), 0);
    EXPECT_GT(count(&empty, JGraphics::GRAY), 20);  // "No data"
    EXPECT_EQ(count(&empty, JGraphics::YELLOW), 0);
    // The figure stands left of the texts, below the name.
    int figure = 0;
    const plat::Bitmap& b = used.getBitmapData();
    for (int y = 2 * 16; y < 2 * 48; ++y)
        for (int x = 2 * 4; x < 2 * 28; ++x)
            if ((b.getPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++figure;
    EXPECT_GT(figure, 100);
}

// ---- The script save and what follows it -----------------------------------------------------

// The host's page and interstitial calls, with the keys still those of the frame driver.
class PageHost : public test::RecordingHost {
public:
    explicit PageHost(test::RecordingHost& keys) : keys(keys) {}
    std::array<bool, 7> getTouchs() override { return keys.getTouchs(); }
    void log(const std::string& t) override { keys.log(t); }
    void clearTouch(int ix) override { keys.clearTouch(ix); }
    void clearTouchs() override { keys.clearTouchs(); }

    void goHyouka(const std::string& lang) override { pages.push_back("store:" + lang); }
    void goRenraku(const std::string& lang) override { pages.push_back("contact:" + lang); }
    // A load stays busy for loadPolls questions (negative: for ever), then fills when fills is set.
    void loadInters() override {
        ++loads;
        pollsLeft = loadPolls;
    }
    bool isLoadingInters() override {
        if (pollsLeft == 0) return false;
        ++polls;
        if (pollsLeft > 0 && --pollsLeft == 0) ready = fills;
        return true;
    }
    bool isReadyInters() override { return ready; }
    bool viewInterStitial() override {
        if (!ready) return false;
        ready = false;
        ++views;
        return true;
    }

    test::RecordingHost& keys;
    std::vector<std::string> pages;
    int loadPolls = 0;
    bool fills = true;
    bool ready = false;
    int loads = 0, polls = 0, views = 0, pollsLeft = 0;
};

class ThreadSaveScript : public ThreadSaveTest {
protected:
    void SetUp() override {
        ThreadSaveTest::SetUp();
        run.fd.game().setRoot(&pages);
        Main::URL_CURRENT = srv.base();
        srv.answer("/php2/hktgAdd.php", LoopbackServer::Reply::after(0, "ret=-1&msg=busy"));
        Main::posSave = -1;
        Main::lang = 1;
        Game::setHyoukaSts(0);
        Game::setHyouka(0);
    }
    void TearDown() override {
        run.fd.game().setRoot(nullptr);
        Game::setHostApi(&run.fd.host());
        Main::lang = 0;
        Main::URL_CURRENT = build::URL_CURRENT;
    }
    // The hand-over upload running over the save screen.
    static ThreadNet* upload() {
        auto* sn = dynamic_cast<SceneThread*>(Bamen::getNowScene());
        return sn ? dynamic_cast<ThreadNet*>(sn->thread.get()) : nullptr;
    }
    // The server refuses the upload and the player gives up.
    void giveUpUpload() {
        ASSERT_TRUE(until([&] { return upload() && shown() == "busy" && Bamen::isPause(); }, 3000));
        for (int i = 0; i < 10 && !upload()->getMenu(); ++i) {
            press(ENTER);
            until([&] { return upload()->getMenu() != nullptr; }, 10);
        }
        ASSERT_TRUE(until([&] { return upload()->getMenu() && Bamen::isPause(); }));
        run.fd.frame();
        press(DOWN);
        press(ENTER);
    }
    // The server keeps the upload; the player reads its code and closes the box.
    void acceptUpload() {
        ASSERT_TRUE(until([&] { return shown() == Game::getString("sendok") && Bamen::isPause(); }, 3000));
        ASSERT_TRUE(until([&] {
            if (shown() == Game::getString("sendok")) press(ENTER);
            return Game::isInput && Bamen::isPause();
        }));
        test::pressKey(run.fd.loop(), plat::key::ENTER);
    }
    // Mode 3 up to the saved message: "save on this device", the first slot.
    void scriptSave() {
        start(3);
        chooseRow(0);
        ASSERT_TRUE(listShown());
        const bool over = Main::infSave[0].umu;
        press(ENTER);
        if (over) {
            ASSERT_TRUE(questionShown());
            press(ENTER);
        }
        EXPECT_EQ(readMessage(), Game::getString("svok"));
    }
    // The end question answered "yes, go on".
    void goOn() {
        ASSERT_TRUE(questionShown());
        EXPECT_EQ(shown(), Game::getString("kmbktm"));
        press(ENTER);
        ASSERT_TRUE(ended());
        EXPECT_FALSE(th->needEnd);
    }

    PageHost pages{run.fd.host()};
    LoopbackServer srv;
};

TEST_F(ThreadSaveScript, TheMenuStartsOnHandOverAfterNetworkDataAndAFailedUploadReturnsToIt) {
    paceMs = 2;
    for (bool net : {false, true}) {
        SceneMain::flgNetData = net;
        start(3);
        ASSERT_TRUE(rowsShown());
        EXPECT_EQ(ThreadSave::errCd, "902");
        EXPECT_EQ(th->getRowMenu()->getPos(), net ? 1 : 0);
        EXPECT_TRUE(Softkey::isSoft(0, Game::getString("modoru")));
        chooseRow(1);
        giveUpUpload();
        ASSERT_TRUE(rowsShown());
        EXPECT_EQ(th->getRowMenu()->getPos(), net ? 1 : 0);
        if (net) {
            chooseRow(2);  // stop
        } else {
            press(SOFT1);
        }
        ASSERT_TRUE(ended());
        EXPECT_EQ(host.getResult(), 0);
        EXPECT_EQ(Softkey::getSuu(), 0);
        EXPECT_EQ(SceneMain::flgNetData, net);
    }
    for (const auto& inf : Main::infSave) EXPECT_FALSE(inf.umu);
}

TEST_F(ThreadSaveScript, AfterAHandOverThePlayerMaySaveHereTooOrGoToTheAfterSaveFlow) {
    srv.answer("/php2/hktgAdd.php", LoopbackServer::Reply::after(0, "ret=0&pswd=Abcd1234&no=56"));
    paceMs = 2;
    Main::setFlg(ThreadSave::NO_FLG_HYOUKA, true);
    Main::lang = 5;
    // "Save here too": the slot list, and a save there.
    start(3);
    chooseRow(1);
    acceptUpload();
    ASSERT_TRUE(questionShown());
    EXPECT_EQ(shown(), Game::getString("term") + Game::getString("svtoo"));
    EXPECT_EQ(Main::pswdLoaded, "Abcd123456");
    EXPECT_TRUE(SceneMain::flgNetData);
    EXPECT_EQ(host.getResult(), 1);
    press(ENTER);
    ASSERT_TRUE(listShown());
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("svok"));
    EXPECT_EQ(readMessage(), Game::getString("eval0"));
    chooseRow(5);  // "eval6": asked again another time
    goOn();
    EXPECT_TRUE(Main::infSave[0].umu);
    EXPECT_EQ(Game::getHyoukaSts(), 0);
    // "No": the rating prompt at once; with the no-question flag the thread just closes.
    for (bool noCnf : {false, true}) {
        Main::setFlg(ThreadSave::NO_FLG_NO_END_CNF, noCnf);
        start(3);
        ASSERT_TRUE(rowsShown());
        // The save here cleared the network data's mark; a hand-over alone sets it.
        EXPECT_EQ(th->getRowMenu()->getPos(), noCnf ? 1 : 0);
        chooseRow(1);
        acceptUpload();
        ASSERT_TRUE(questionShown());
        press(2);
        press(ENTER);
        if (noCnf) {
            ASSERT_TRUE(ended());
            EXPECT_FALSE(th->needEnd);
        } else {
            EXPECT_EQ(readMessage(), Game::getString("eval0"));
            chooseRow(5);
            goOn();
        }
        EXPECT_EQ(host.getResult(), 1);
    }
}

TEST_F(ThreadSaveScript, TheInterstitialComesOnEverySecondSaveAndWaitsForLoadsByPolling) {
    pages.loadPolls = 3;
    Main::setVal(ThreadSave::NO_VAL_INTERS, 0);
    // The recovery point becomes the first warp named after this map.
    Main::worps = {
        {5, 1, 1, Main::nowMap + 1, 0, 0}, {6, 2, 2, Main::nowMap, 0, 0}, {7, 3, 3, Main::nowMap, 0, 0}};
    Main::setVal(ThreadSave::NO_VAL_WARP, 9);
    // First eligible save: no advert, a load asked for and waited on while busy.
    scriptSave();
    goOn();
    EXPECT_EQ(Main::getVal(ThreadSave::NO_VAL_INTERS), 1);
    EXPECT_EQ(Main::getVal(ThreadSave::NO_VAL_WARP), 1);
    EXPECT_EQ(pages.loads, 1);
    EXPECT_EQ(pages.polls, 3);
    EXPECT_EQ(pages.views, 0);
    ASSERT_TRUE(pages.ready);
    // Second: the loaded advert shows; its end clears the pause.
    scriptSave();
    ASSERT_TRUE(until([&] { return pages.views == 1 && Bamen::isPause(); }));
    EXPECT_EQ(Main::getVal(ThreadSave::NO_VAL_INTERS), 0);
    run.fd.frame(5);
    EXPECT_FALSE(SceneThread::getMenuConfirm());
    Bamen::setPause(false);
    goOn();
    EXPECT_EQ(Main::getVal(ThreadSave::NO_VAL_INTERS), 0);
    EXPECT_TRUE(pages.pages.empty());
}

TEST_F(ThreadSaveScript, ALoadThatNeverEndsIsGivenUpAfterTenSeconds) {
    pages.loadPolls = -1;
    Main::setVal(ThreadSave::NO_VAL_INTERS, 1);  // due now: nothing ready, a load that never ends
    scriptSave();
    const int64_t t0 = plat::env().clock->nowMs();
    ASSERT_TRUE(until([] { return SceneThread::getMenuConfirm() != nullptr; }, 600));
    const int64_t waited = plat::env().clock->nowMs() - t0;
    EXPECT_GE(waited, 10000);
    EXPECT_LT(waited, 12000);
    EXPECT_EQ(pages.polls, 21);  // 20 waits of 500 ms, then given up
    EXPECT_EQ(pages.views, 0);
    EXPECT_FALSE(Main::taskLoad->isShown());
    goOn();
}

TEST_F(ThreadSaveScript, RatingInTheFullPromptSetsTheValueAndStatusAndNeverAsksAgain) {
    Main::setFlg(ThreadSave::NO_FLG_HYOUKA, true);
    Main::lang = 5;  // es: no request follows
    Game::setHyoukaSts(1);
    scriptSave();
    EXPECT_EQ(readMessage(), Game::getString("eval0"));
    ASSERT_TRUE(rowsShown());
    EXPECT_EQ(th->getRowMenu()->getSuuItem(), 6);
    EXPECT_EQ(th->getRowMenu()->getPos(), 5);
    chooseRow(1);
    EXPECT_EQ(readMessage(), Game::getString("edmsg8"));
    EXPECT_EQ(Game::getHyouka(), 4);
    EXPECT_EQ(Game::getHyoukaSts(), 2);
    goOn();
    // Rated: the pacing decides from now on.
    Main::setVal(ThreadSave::NO_VAL_INTERS, 0);
    scriptSave();
    goOn();
    EXPECT_EQ(Main::getVal(ThreadSave::NO_VAL_INTERS), 1);
    EXPECT_EQ(Game::getHyoukaSts(), 2);
    EXPECT_TRUE(pages.pages.empty());
}

TEST_F(ThreadSaveScript, TheRequestFollowsTheRatingValue) {
    Main::setFlg(ThreadSave::NO_FLG_HYOUKA, true);
    struct Case {
        int row;        // in the rating prompt
        bool rowsMenu;  // the request is a menu of rows (value 4), else buttons
        int choice;     // in the request
        std::string page;
        int sts;
    };
    const Case cases[] = {
        {0, false, 0, "store:en", 3},    // 5: "eval8"
        {0, false, 1, "", 2},            // 5: "nmfs2", asked again later
        {1, true, 0, "contact:en", 3},   // 4: "eval11"
        {1, true, 1, "store:en", 3},     // 4: "eval12"
        {1, true, 3, "", 3},             // 4: "eval9"
        {3, false, 0, "contact:en", 3},  // 2: "eval11"
        {4, false, 2, "", 3},            // 1: "eval9"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 10 + c.choice);
        Game::setHyoukaSts(0);
        Main::setVal(ThreadSave::NO_VAL_INTERS, 1);
        pages.pages.clear();
        scriptSave();
        readMessage();
        chooseRow(c.row);
        EXPECT_EQ(readMessage(), Game::getString("edmsg8"));
        EXPECT_EQ(Game::getHyouka(), 5 - c.row);
        if (c.rowsMenu) {
            EXPECT_EQ(readMessage(), Game::getString("eval10"));
            chooseRow(c.choice);
        } else {
            ASSERT_TRUE(questionShown());
            EXPECT_EQ(shown(), Game::getString(c.row == 0 ? "eval7" : "eval10"));
            for (int i = 0; i < c.choice; ++i) press(2);  // right
            press(ENTER);
        }
        goOn();
        EXPECT_EQ(pages.pages,
                  c.page.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.page});
        EXPECT_EQ(Game::getHyoukaSts(), c.sts);
        EXPECT_EQ(Main::getVal(ThreadSave::NO_VAL_INTERS), c.sts == 3 ? 0 : 1);
    }
    // Finished: neither prompt nor request again.
    scriptSave();
    goOn();
    EXPECT_EQ(Game::getHyoukaSts(), 3);
}

TEST_F(ThreadSaveScript, ChinesePlayersGetTheShortPromptThatSetsNoRatingValue) {
    Main::setFlg(ThreadSave::NO_FLG_HYOUKA, true);
    for (int lang : {3, 4}) {
        Main::lang = lang;
        Game::setHyoukaSts(0);
        pages.pages.clear();
        // "nmfs2", then "evl3": asked again next time.
        scriptSave();
        EXPECT_EQ(readMessage(), Game::getString("evl0"));
        ASSERT_TRUE(rowsShown());
        EXPECT_EQ(th->getRowMenu()->getSuuItem(), 3);
        chooseRow(2);
        ASSERT_TRUE(rowsShown());
        EXPECT_EQ(th->getRowMenu()->getSuuItem(), 2);
        chooseRow(0);
        goOn();
        EXPECT_EQ(Game::getHyoukaSts(), 0);
        // "evl2": the contact page, thanks, finished.
        scriptSave();
        readMessage();
        chooseRow(1);
        EXPECT_EQ(readMessage(), Game::getString("thank"));
        goOn();
        EXPECT_EQ(pages.pages, std::vector<std::string>{"contact:" + Game::getLang()});
        EXPECT_EQ(Game::getHyoukaSts(), 3);
        EXPECT_EQ(Game::getHyouka(), 0);
    }
}

TEST_F(ThreadSaveScript, WithTheNoQuestionFlagAScriptSaveEndsAfterItsMessage) {
    Main::setFlg(ThreadSave::NO_FLG_NO_END_CNF, true);
    Main::setFlg(ThreadSave::NO_FLG_HYOUKA, true);
    scriptSave();
    ASSERT_TRUE(ended());
    EXPECT_FALSE(th->needEnd);
    EXPECT_FALSE(Main::needEnd);
    EXPECT_EQ(host.getResult(), 1);
    EXPECT_EQ(Game::getHyoukaSts(), 0);
}

TEST_F(ThreadSaveScript, InADebugRunEverySaveFromTheListOpensTheRatingPrompt) {
    Game::PARAMS["debug"] = "true";
    Game::setHyoukaSts(3);
    start(7);
    ASSERT_TRUE(listShown());
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("svok"));
    EXPECT_EQ(readMessage(), Game::getString("eval0"));
    chooseRow(5);
    goOn();
    EXPECT_EQ(Game::getHyoukaSts(), 3);
}

TEST_F(ThreadSaveScript, AQuickSaveWithoutASlotUsesTheListAndWritesTheSettingsWithoutPrompts) {
    Main::setFlg(ThreadSave::NO_FLG_HYOUKA, true);
    start(4);
    ASSERT_TRUE(listShown());
    moveTo(6);
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("svok"));
    ASSERT_TRUE(ended());
    EXPECT_EQ(Main::posSave, 6);
    EXPECT_TRUE(test::onDisk(dir.path(), "config", "existConfig").toBool());
    EXPECT_EQ(pages.loads + pages.views, 0);
    EXPECT_EQ(Game::getHyoukaSts(), 0);
}

}  // namespace
}  // namespace orv
