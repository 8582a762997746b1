// The game handed over by code between two devices, each the whole app run headless on its own
// store folder against the loopback server's game service, with tracing on: the network choice of
// the journal keeper's save uploads and copies the code on the first, the title's "netkara" pastes
// it and starts play with the same game on the second.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Bamen.h"
#include "BuildSettings.h"
#include "ByteArray.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "Services.h"
#include "Softkey.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "scene/ThreadSave.h"
#include "support/DiskApp.h"
#include "support/HostRun.h"
#include "support/LoopbackServer.h"
#include "support/SaveState.h"
#include "support/Steps.h"
#include "support/TempDir.h"
#include "support/TextSupport.h"
#include "support/TitlePlay.h"

namespace orv {
namespace {

using test::LoopbackServer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Device : test::DiskApp {
    explicit Device(const std::filesystem::path& dir) : DiskApp(dir) { plat::env().clipboard = &clip; }
    ~Device() {
        if (plat::env().clipboard == &clip) plat::env().clipboard = nullptr;
    }
    static std::string shown() { return test::shown(); }
    // Traces from here on, to standard error.
    void trace() {
        Game::PARAMS["trace"] = "true";
        ::testing::internal::CaptureStderr();
    }
    // What was traced, with the breadcrumb trail.
    static std::string traced() { return ::testing::internal::GetCapturedStderr() + Main::getLogs(); }

    plat::MemoryClipboard clip;
};

TEST(HandOverEndToEnd, AGameUploadedOnOneDeviceIsTakenOverByCodeOnAnother) {
    ASSERT_TRUE(test::installText());
    LoopbackServer srv;
    srv.serveGame();
    test::TempDir dirA, dirB;
    std::string code;
    int palsA = 0;
    {
        Device a(dirA.path());
        ASSERT_EQ(test::titleToDifficulty(a.run, {}), "");
        a.trace();
        Main::URL_CURRENT = srv.base();
        // Play starts below Brookvale's journal keeper.
        Main::nowMap = 1;
        Main::nowPosX = 10;
        Main::nowPosY = 5;
        Main::setFlg(102, true);
        ASSERT_EQ(test::difficultyToField(a.run, {}), "");
        ASSERT_EQ(Main::easyHard, 1);
        Main::playerNm = "Kai";
        Main::setGold(4321);
        Main::addItem(1, 3);
        Pal& second = *Main::getPal(1);
        second.init(5, "Pip", false);
        Main::setPal(1, true);
        palsA = Main::getSuuPal();
        ASSERT_EQ(palsA, 2);
        Main::spdText = 3;
        Main::volBgm = 1;

        // The journal keeper spoken to; his save's network choice.
        a.run.loop().key(plat::key::UP, true);
        ASSERT_TRUE(a.until([] { return Main::isEvent(); }, 100));
        a.run.loop().key(plat::key::UP, false);
        auto save = [] {
            return SceneEvent::snBtl ? std::dynamic_pointer_cast<ThreadSave>(SceneEvent::snBtl->thread)
                                     : nullptr;
        };
        ASSERT_TRUE(a.until([&] {
            if (!Device::shown().empty() && Bamen::isPause() && !save()) a.press(plat::key::ENTER);
            return save() && save()->getRowMenu() && Bamen::isPause();
        }));
        a.frame();
        a.press(plat::key::DOWN);
        a.press(plat::key::ENTER);
        ASSERT_TRUE(a.read(Game::getString("sendok")));
        ASSERT_TRUE(a.until([] { return Game::isInput && Bamen::isPause(); }));
        ASSERT_TRUE(Main::spr->isAlive());
        EXPECT_EQ(Main::spr->getCd(), ThreadNet::CD_PSWD_SHOWN);
        a.run.loop().writeScreenPng((::testing::TempDir() + "handover-code.png").c_str());
        code = Game::getMoji();
        // The box has the keys: the soft key is clicked.
        a.run.finger(0, 1, 5);
        a.frame();
        a.run.finger(2, 1, 5);
        a.frame();
        ASSERT_TRUE(a.read(Game::getString("pwcopied", {code})));
        EXPECT_EQ(a.clip.getText(), code);
        EXPECT_EQ(Main::pswdLoaded, code);
        const auto rq = srv.requests().at(0);
        EXPECT_EQ(rq.query, (Pairs{{"md", "hktg_add"}}));
        plat::ByteArray body(rq.body);
        body.uncompress();
        EXPECT_EQ(body.readUTF(), "hktg2.45");
        // The question after a hand-over: no save here; the thread ends.
        ASSERT_TRUE(a.until([] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }));
        a.frame();
        a.press(plat::key::RIGHT);
        a.press(plat::key::ENTER);
        const std::string t = Device::traced();
        EXPECT_NE(t.find("hktgAdd"), std::string::npos);
        EXPECT_EQ(t.find(code), std::string::npos);
        Main::URL_CURRENT = build::URL_CURRENT;
    }
    ASSERT_EQ(code.size(), 12u);

    Device b(dirB.path());
    b.run.toIdle();
    b.trace();
    Main::URL_CURRENT = srv.base();
    Main::pswdLoaded.clear();
    b.press(plat::key::ENTER);
    ASSERT_TRUE(b.until([&] { return b.title().getPhase() == 123 && Bamen::isPause(); }));
    b.frame();
    b.press(plat::key::DOWN);
    b.press(plat::key::ENTER);  // "netkara"
    ASSERT_TRUE(b.until([] { return Game::isInput && Bamen::isPause(); }));
    EXPECT_EQ(Main::spr->getCd(), ThreadNet::CD_PSWD_ENTRY);
    b.clip.setText(code);
    b.run.finger(0, 2, 5);  // "paste"
    b.frame();
    b.run.finger(2, 2, 5);
    b.frame();
    ASSERT_TRUE(b.until([&] { return Game::getMoji() == code; }));
    b.press(plat::key::ENTER);
    // Play starts; the title's hints on the way are read.
    ASSERT_TRUE(b.until([&] {
        if (!Device::shown().empty() && Bamen::isPause() && b.title().getPhase() >= 600)
            b.press(plat::key::ENTER);
        return SceneField::get() && Bamen::getNowScene() == SceneField::get();
    })) << b.title().getPhase()
        << " [" << Device::shown() << "]";
    EXPECT_EQ(Main::getGold(), 4321);
    EXPECT_EQ(Main::getItem(1), 3);
    EXPECT_EQ(Main::playerNm, "Kai");
    EXPECT_EQ(Main::getSuuPal(), palsA);
    EXPECT_EQ(Main::getPal(1)->nm, "Pip");
    EXPECT_EQ(Main::spdText, 3);
    EXPECT_EQ(Main::volBgm, 1);
    EXPECT_EQ(Main::pswdLoaded, code);
    const auto rq = srv.requests().back();
    std::vector<std::string> keys;
    for (const auto& [k, v] : rq.form) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"lang", "md", "id0", "id1", "pswd"}));
    EXPECT_EQ(rq.value("pswd"), code);
    const std::string t = Device::traced();
    EXPECT_NE(t.find("hktgGetGo"), std::string::npos);
    EXPECT_EQ(t.find(code), std::string::npos);
    EXPECT_EQ(t.find(Main::playerID0), std::string::npos);
    Main::URL_CURRENT = build::URL_CURRENT;
}

// A take-over whose body is damaged past its header, which carries other settings, is refused on
// the title with everything in memory as it was: the game, the settings and the title's screen.
TEST(HandOverEndToEnd, ADamagedBodyOnTheTitleChangesNothing) {
    ASSERT_TRUE(test::installText());
    LoopbackServer srv;
    srv.serveGame();
    test::TempDir dir;
    Device b(dir.path());
    b.run.toIdle();
    Main::URL_CURRENT = srv.base();
    b.press(plat::key::ENTER);
    ASSERT_TRUE(b.until([&] { return b.title().getPhase() == 123 && Bamen::isPause(); }));
    b.frame();

    // Another device's settings in the header, then a blob cut short.
    const auto langHere = Main::lang;
    const auto volHere = Main::volBgm;
    Main::lang = langHere == 0 ? 1 : 0;
    Main::volBgm = volHere == 0 ? 3 : 0;
    plat::ByteArray whole(Main::getSendData("hktg2.45"));
    Main::lang = langHere;
    Main::volBgm = volHere;
    whole.uncompress();
    plat::ByteArray cut(whole.bytes().data(), whole.length() - 30);
    cut.compress();
    srv.queue("/php2/hktgGet.php",
              LoopbackServer::Reply::with(LoopbackServer::Fault::RAW,
                                          std::string(cut.bytes().begin(), cut.bytes().end())));

    const std::string state = test::saveStateText();
    const std::string ids = Main::playerID0 + "/" + std::to_string(Main::playerID1);
    auto pixels = [] {
        const plat::Bitmap& bm = Main::game->getGrp()->getBitmapData();
        return std::vector<uint32_t>(bm.data(), bm.data() + size_t(bm.width()) * bm.height());
    };
    const std::vector<uint32_t> before = pixels();
    const bool config = Main::existConfig;
    b.run.loop().writeScreenPng((::testing::TempDir() + "handover-title-before.png").c_str());
    b.press(plat::key::DOWN);
    b.press(plat::key::ENTER);  // "netkara"
    ASSERT_TRUE(b.until([] { return Game::isInput && Bamen::isPause(); }));
    Game::setMoji("abcd23456");
    b.press(plat::key::ENTER);
    ASSERT_TRUE(b.read(Game::getString("hktggeterr2")));
    ASSERT_TRUE(b.until([&] { return b.title().getPhase() == 123 && Bamen::isPause(); }));
    b.frame();
    EXPECT_EQ(srv.requests().back().path, "/php2/hktgGet.php");
    EXPECT_EQ(test::saveStateText(), state);
    EXPECT_EQ(Main::playerID0 + "/" + std::to_string(Main::playerID1), ids);
    EXPECT_EQ(Main::lang, langHere);
    EXPECT_EQ(Main::volBgm, volHere);
    EXPECT_EQ(Main::existConfig, config);
    // The menu is back as it was, in the same language.
    b.run.loop().writeScreenPng((::testing::TempDir() + "handover-refused-title.png").c_str());
    EXPECT_TRUE(b.until([&] { return pixels() == before; }, 120));
}

}  // namespace
}  // namespace orv
