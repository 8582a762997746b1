#pragma once
// A request screen run in its own thread host on the real frame against the loopback server: the
// trace on, the sample play state and English strings, the server address pointed at the loopback
// server and a player with ids, name and look. Frames are paced in real time so that the replies
// come in.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "Bamen.h"
#include "BuildSettings.h"
#include "Game.h"
#include "Main.h"
#include "co/Thread.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "support/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/Steps.h"
#include "support/TextSupport.h"

namespace orv::test {

class NetScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installText());
        fd = std::make_unique<FrameDriver>(std::map<std::string, std::string>{{"trace", "true"}});
        loadPlayState();
        Game::loadString((sampleAssetRoot() / "xml/110/str_en.xml").string());
        Main::URL_CURRENT = srv.base();
        Main::playerID0 = "PLANTid0";
        Main::playerID1 = 424242;
        Main::playerNm = "Tess";
        Main::playerChr = 9;
    }
    void TearDown() override {
        Main::URL_CURRENT = build::URL_CURRENT;
        host.reset();
        th.reset();
        Main::clearData();
    }

    // Runs t in a thread host of its own over the frame.
    void startThread(std::shared_ptr<plat::co::Thread> t) {
        host = std::make_unique<SceneThread>();
        th = t;
        host->init(t);
        host->start();
    }
    // Frames until pred holds; false after ms of real time.
    bool until(const std::function<bool()>& pred, int ms = 8000) {
        return test::untilPaced([&] { fd->frame(); }, pred, ms);
    }
    bool ended() { return th->isEnded() && Bamen::getNowScene() != host.get(); }
    // The screen's result once its host has popped; -99 when it never ended.
    int result() {
        return until([&] { return ended(); }) ? host->getResult() : -99;
    }
    void press(int k) { fd->tap(k); }
    static std::string shown() {
        return SceneEvent::sprMsg && SceneEvent::sprMsg->isAlive() ? SceneEvent::sprMsg->getMsg() : "";
    }

    std::unique_ptr<FrameDriver> fd;
    LoopbackServer srv;
    std::unique_ptr<SceneThread> host;
    std::shared_ptr<plat::co::Thread> th;
};

}  // namespace orv::test
