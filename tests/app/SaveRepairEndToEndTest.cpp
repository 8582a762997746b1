// The slot index repaired at start-up in a fresh process, through the real title: a damaged index
// and a kill between a slot's flush and the index flush hide no save from the title menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "SqliteStores.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadSave.h"
#include "support/SaveRun.h"
#include "support/TempDir.h"
#include "support/TextBox.h"
#include "support/TitlePlay.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// A fresh process runs the app on the stores in dir, then body; its exit code.
int appInChild(const std::filesystem::path& dir, const std::function<int(test::HostRun&)>& body) {
    return test::inChild([&] {
        test::HostRun run;
        plat::SqliteStores stores(dir);
        plat::env().stores = &stores;
        const int rc = body(run);
        plat::env().stores = nullptr;
        return rc;
    });
}

SceneMain& title() {
    return static_cast<SceneMain&>(*Main::snMain);
}

struct Damage {
    const char* name;
    // What the saving process does once slot 4 is written, before it ends.
    void (*after)();
};

class SaveRepairEndToEnd : public ::testing::TestWithParam<Damage> {};

TEST_P(SaveRepairEndToEnd, TheTitleOffersTheSlotAndContinuesFromIt) {
    test::TempDir dir;
    // A first start through the title, a save of slot 4 in the cottage.
    const Damage& d = GetParam();
    int rc = appInChild(dir.path(), [&](test::HostRun& run) {
        if (!test::titleToDifficulty(run, {}).empty() || !test::difficultyToField(run, {}).empty()) return 1;
        Main::playerNm = "Mended";
        Main::saveData(4);
        if (!Main::isSaveOk()) return 2;
        d.after();
        return 0;
    });
    ASSERT_EQ(rc, 0);
    // The next start: the title menu counts the slot, and Continue loads it.
    rc = appInChild(dir.path(), [](test::HostRun& run) {
        run.toIdle();
        test::pressKey(run, plat::key::ENTER);
        auto at = [&](int ph) {
            return test::runUntil(
                run, [&] { return Bamen::getSuuNow() == 1 && title().getPhase() == ph && Bamen::isPause(); },
                600);
        };
        if (!at(132)) return 10;  // the menu with Continue
        if (SceneMain::menu->getSuuItem() != 3 || SceneMain::menu->getPos() != 1) return 11;
        run.to(run.frameNo() + 1);
        test::pressKey(run, plat::key::ENTER);
        auto list = [] {
            SceneThread* s = title().getSub();
            auto* th = s ? dynamic_cast<ThreadSave*>(s->thread.get()) : nullptr;
            return th && th->getMenu() && Bamen::isPause() && test::shownMessage().empty() ? th->getMenu()
                                                                                           : nullptr;
        };
        if (!test::runUntil(
                run, [&] { return list() != nullptr; }, 600))
            return 12;
        if (!Main::infSave[4].umu || Main::infSave[4].cntlChrNm != "Mended") return 13;
        run.to(run.frameNo() + 1);
        for (int i = 0; i < 9 && list()->getPos() != 4; ++i) test::pressKey(run, plat::key::DOWN);
        test::pressKey(run, plat::key::ENTER);
        if (!test::readMessageTo(run, Game::getString("loaded"), [] {
                return SceneField::get() && Bamen::getNowScene() == SceneField::get();
            }))
            return 14;
        if (Main::playerNm != "Mended" || Main::nowMap != 5) return 15;
        // The field's own soft keys once it walks.
        return test::runUntil(run, [] { return Game::softLabels[0] == Game::getString("menu"); }) ? 0 : 16;
    });
    EXPECT_EQ(rc, 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, SaveRepairEndToEnd,
                         ::testing::Values(Damage{"KilledBeforeTheIndexFlush",
                                                  [] {
                                                      // The slot is on disk, the index as it stood
                                                      // before the save: no save in it.
                                                      Main::infSave[4] = Main::SaveInf{};
                                                      Main::existSave = false;
                                                      Main::saveInf();
                                                  }},
                                           Damage{"DamagedIndex",
                                                  [] {
                                                      // The index is written, then damaged on disk.
                                                      Main::saveInf();
                                                      plat::LocalStorePtr so = Game::loadObject("info");
                                                      so->set("ba", plat::Bytes{1, 2, 3});
                                                      Game::saveObject(so, nullptr);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv
