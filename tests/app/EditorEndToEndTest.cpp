// The dungeon being built outlives a trip through the title: the whole app run headless on its own
// store folder against the loopback game service, saved at the Dungeon Gate after a test play, quit
// to the title and continued, so that every companion slot is made anew under the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadSave.h"
#include "support/DiskApp.h"
#include "support/HostRun.h"
#include "support/LoopbackServer.h"
#include "support/Steps.h"
#include "support/TempDir.h"
#include "support/TextSupport.h"
#include "support/TitleWalk.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int MAP_GATE = 67;

struct App : test::DiskApp {
    using DiskApp::DiskApp;
    bool until(const std::function<bool()>& pred, int frames = 3000) override {
        if (!DiskApp::until(pred, frames)) return false;
        // A screen that has just started takes keys from its next frame.
        frame();
        return true;
    }
    static std::string shown() { return test::shown(); }
    bool at(int ph) {
        return until([&] { return Bamen::getSuuNow() == 1 && title().getPhase() == ph && Bamen::isPause(); });
    }
    static bool inField() {
        return Bamen::getNowScene() == SceneField::get() && SceneField::get() != nullptr && !Main::isEvent();
    }
    static ThreadEdit* editor() {
        return SceneEvent::snBtl ? dynamic_cast<ThreadEdit*>(SceneEvent::snBtl->thread.get()) : nullptr;
    }
    static bool waitsOn(TaskMenuNormal* m) {
        return m && Bamen::isPause() && !SceneThread::getMenuConfirm() && m->isUsed();
    }
};

// Continues the saved game from the title menu and waits for the field.
void cont(App& app) {
    ASSERT_TRUE(app.at(132));
    app.press(plat::key::ENTER);  // "continue"
    ASSERT_TRUE(
        app.until([] { return Bamen::getSuuNow() == 2 && Bamen::isPause() && App::shown().empty(); }));
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.read(Game::getString("loaded")));
    ASSERT_TRUE(app.until(App::inField));
    ASSERT_EQ(Main::nowMap, MAP_GATE);
}

// A test play left flag 698 set in the save made at the gate, and the player's own dungeon being
// built with a companion on its first floor; the player quits to the title and continues, which
// makes every companion slot anew: the keeper resumes the same dungeon over the companions as
// loaded, and its upload sends them.
TEST(EditorEndToEnd, TheDungeonBeingBuiltSurvivesATitleRoundTrip) {
    ASSERT_TRUE(test::installText());
    test::LoopbackServer srv;
    srv.serveGame();
    test::TempDir dir;
    {
        // A save below the keeper, with Pip in the party and flag 698 set.
        App app(dir.path());
        ASSERT_EQ(test::titleToDifficulty(app.run, {}), "");
        Main::nowMap = MAP_GATE;
        Main::nowPosX = 4;
        Main::nowPosY = 7;
        Main::mukiControl = 0;
        ASSERT_EQ(test::difficultyToField(app.run, {}), "");
        ASSERT_TRUE(app.until(App::inField));
        Main::playerNm = "Kai";
        Main::getPal(1)->init(5, "Pip", false);
        Main::setPal(1, true);
        Main::setFlg(ThreadEdit::FLG_TEST, true);
        auto host = std::make_shared<SceneThread>();
        auto save = std::make_shared<ThreadSave>(host.get());
        save->init(4);
        host->init(save);
        host->start();
        ASSERT_TRUE(app.until([&] { return save->getMenu() && Bamen::isPause(); }));
        app.press(plat::key::ENTER);
        ASSERT_TRUE(app.read(Game::getString("svok")));
    }
    App app(dir.path());
    app.run.toIdle();
    Main::URL_CURRENT = srv.base();
    app.press(plat::key::ENTER);
    ASSERT_NO_FATAL_FAILURE(cont(app));
    Pal* before = Main::getPal(1);
    ASSERT_EQ(before->nm, "Pip");
    Main::editor->init();
    Main::editor->setMode(Editor::EDITING);
    ASSERT_EQ(Main::editor->getPal(1), before);
    Main::editor->getFloor(0)->addEne(1);

    // Quit to the title through the field's menu, declining a save, and continue.
    ASSERT_TRUE(app.until([&] {
        if (Bamen::getNowScene() == SceneField::get()) app.press(plat::key::F1);
        return Bamen::getNowScene() == SceneField::getMenu() && SceneField::getMenu()->getPhase() == 10;
    }));
    app.press(plat::key::UP);
    app.press(plat::key::UP);
    app.press(plat::key::ENTER);
    app.frame();
    app.press(plat::key::UP);
    app.press(plat::key::ENTER);
    app.frame();
    if (SceneThread::getMenuConfirm()) {
        app.press(plat::key::RIGHT);
        app.press(plat::key::ENTER);
    }
    ASSERT_TRUE(app.at(622));
    app.press(plat::key::ENTER);  // "restart"
    ASSERT_TRUE(app.at(78));
    app.press(plat::key::ENTER);
    ASSERT_NO_FATAL_FAILURE(cont(app));
    ASSERT_TRUE(Main::getFlg(ThreadEdit::FLG_TEST));
    Pal* loaded = Main::getPal(1);
    ASSERT_EQ(loaded->nm, "Pip");

    // The keeper resumes at the floor list with Pip still on the floor.
    app.press(plat::key::UP);
    ASSERT_TRUE(app.until([] { return App::editor() && App::waitsOn(App::editor()->getMenuList()); }));
    EXPECT_FALSE(Main::getFlg(ThreadEdit::FLG_TEST));
    ASSERT_EQ(Main::editor->getFloor(0)->getSuuEne(), 1);
    EXPECT_EQ(Main::editor->getPal(1), loaded);
    ASSERT_TRUE(app.run.loop().writeScreenPng((::testing::TempDir() + "editor-resumed.png").c_str()));

    // Its upload sends the companion as loaded.
    app.press(plat::key::F2);
    ASSERT_TRUE(app.until([] { return App::editor() && App::waitsOn(App::editor()->getMenuMain()); }));
    for (int i = App::editor()->getMenuMain()->getPos(); i < 3; ++i) app.press(plat::key::DOWN);
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.until([] { return SceneThread::getMenuConfirm() && Bamen::isPause(); }));
    app.press(plat::key::ENTER);
    ASSERT_TRUE(app.until([] { return App::inField() && App::editor() && App::editor()->isEnded(); }));
    const auto rqs = srv.requests();
    const auto up =
        std::find_if(rqs.begin(), rqs.end(), [](const auto& r) { return r.path == "/php2/addDung.php"; });
    ASSERT_NE(up, rqs.end());
    EXPECT_EQ(up->values("name[]"), (std::vector<std::string>{"Pip"}));
    EXPECT_TRUE(Main::editor->isEmpty());
}

}  // namespace
}  // namespace orv
