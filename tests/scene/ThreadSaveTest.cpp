// The save, load and delete screens on the real frame and stores: the slot list, the save chain
// with its failures, the load outcomes and the delete flow.
#include "scene/ThreadSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Env.h"
#include "Game.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "support/LoopbackServer.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"
#include "support/SysPicture.h"
#include "support/TempDir.h"
#include "support/TextSupport.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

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

    void press(int k) {
        run.fd.key(k, true);
        run.fd.frame();
        run.fd.key(k, false);
        run.fd.frame();
    }
    bool until(const std::function<bool()>& pred, int frames = 300) {
        for (int i = 0; i < frames && !pred(); ++i) {
            run.fd.frame();
            if (paceMs) std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
        }
        return pred();
    }
    static std::string shown() {
        return SceneEvent::sprMsg && SceneEvent::sprMsg->isAlive() ? SceneEvent::sprMsg->getMsg() : "";
    }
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
    // Waits for the message, reads it to its end and gives it.
    std::string readMessage() {
        if (!until([] { return !shown().empty() && Bamen::isPause(); })) return "";
        std::string msg = shown();
        for (int i = 0; i < 20 && Bamen::isPause(); ++i) press(ENTER);
        return msg;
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
    if (std::string(GetParam().store) == "data1") {
        EXPECT_EQ(Main::infSave[1], row);
        EXPECT_EQ(test::onDisk(dir.path(), "data1", "ba").toBytes(), blob);
    }
    // Whatever reached the disk, a fresh start reads slot 1 as a good slot.
    run.stores.failing.clear();
    Main::makeSaveState();
    Main::loadInf();
    EXPECT_TRUE(Main::infSave[1].umu);
}

INSTANTIATE_TEST_SUITE_P(SlotIndexSettings, ThreadSaveFault,
                         ::testing::Values(WriteFault{"data1", "910"}, WriteFault{"info", "911"},
                                           WriteFault{"config", "911-2"}),
                         [](const auto& info) { return std::string(info.param.store); });

TEST_F(ThreadSaveTest, WhenOnlyTheIndexWriteFailsTheRepairShowsTheNewSlotAtTheNextStart) {
    run.stores.failing.insert("info");
    Main::playerNm = "Kept";
    start(7);
    ASSERT_TRUE(listShown());
    moveTo(3);
    press(ENTER);
    EXPECT_EQ(readMessage(), Game::getString("sverr1"));
    ASSERT_TRUE(listShown());
    press(SOFT1);
    ASSERT_TRUE(ended());
    run.stores.failing.clear();
    Main::makeSaveState();
    Main::loadInf();
    EXPECT_TRUE(Main::infSave[3].umu);
    EXPECT_EQ(Main::infSave[3].cntlChrNm, "Kept");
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

TEST_F(ThreadSaveTest, TheAutomaticSaveAfterABattlePausesAndRestartsTheFieldMap) {
    int paused = 0, restarted = 0;
    ThreadSave::pauseMap = [&] { ++paused; };
    ThreadSave::restartMap = [&] { ++restarted; };
    Main::posSave = -1;
    start(5);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(restarted, 0);
    press(ENTER);
    ASSERT_TRUE(ended());
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(host.getResult(), 1);
    EXPECT_TRUE(Main::infSave[0].umu);
    EXPECT_TRUE(shown().empty());
    ThreadSave::pauseMap = nullptr;
    ThreadSave::restartMap = nullptr;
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

}  // namespace
}  // namespace orv
