// Whole battles on the sample tables, headless: four automatic companions against three enemies,
// run until the battle thread ends. The transcript is checked against the battle's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "Battler.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "support/BattleRules.h"
#include "support/BattleRun.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// The frame after a hit on enemy slot: its sprite shaken at most 2 pixels off its rest place, and
// the damage digits on screen in the colours of the system picture's digit cells, last digit first.
void checkHitPicture(test::FrameDriver& fd, int slot, int dmg) {
    const LayerMonster& spr = *ThreadBtl::sprEnes[1][static_cast<size_t>(slot)];
    EXPECT_LE(std::abs(spr.getX() - spr.getSvPosX()), 2);
    EXPECT_LE(std::abs(spr.getY() - spr.getSvPosY()), 2);
    const plat::Bitmap& screen = fd.game().getGrp()->getBitmapData();
    int k = 0;
    for (int v = dmg; k == 0 || v > 0; v /= 10, ++k) {
        const LayerImg& d = spr.getSprNum(k);
        ASSERT_TRUE(d.isAlive()) << k;
        const int x = spr.getX() + d.getX() + 3, y = spr.getY() + d.getY() + 5;
        EXPECT_EQ(screen.getPixel(2 * x, 2 * y), test::BattleRun::digitColour(v % 10))
            << dmg << " digit " << k;
    }
    EXPECT_FALSE(spr.getSprNum(k).isAlive());
}

// Checks the rules of one battle while it runs, frame by frame; returns its transcript.
std::vector<std::string> runAndCheck(bool pixels) {
    test::BattleRun run;
    test::BattleRules rules;
    auto t = run.start();
    bool pixelsDone = false;
    if (pixels)
        rules.onEnemyHit = [&](int slot, int dmg) {
            if (pixelsDone) return;
            pixelsDone = true;
            checkHitPicture(*run.fd, slot, dmg);
        };
    for (int f = 0; f < 40000 && !t->isEnded(); ++f) {
        // Once the battle is over, Enter answers the end's messages and questions.
        if (t->btlResult >= 0 && f % 6 == 0)
            run.fd->tap(0);
        else
            run.fd->frame();
        rules.feed(run.fd->host().traces);
    }
    rules.end(*t);
    EXPECT_EQ(SceneEvent::snBtl->getResult(), t->btlResult);
    if (pixels) {
        EXPECT_TRUE(pixelsDone);
    }
    EXPECT_EQ(run.fd->escaped(), std::vector<std::string>{});
    return rules.transcript();
}

TEST(ThreadBtlLoopTest, FourCompanionsAgainstThreeEnemiesFollowTheRules) {
    const auto first = runAndCheck(true);
    ASSERT_GT(first.size(), 20u);
    // Every kind of line shows up.
    for (const char* p :
         {"turn|0|", "turn|1|", "act|0|", "act|1|", "aite|1|", "msg|valdmg|", "msg|aitedie|"}) {
        bool any = false;
        for (const auto& l : first) any |= l.rfind(p, 0) == 0;
        EXPECT_TRUE(any) << p;
    }
    EXPECT_EQ(runAndCheck(false), first);  // the same seeds, the same battle
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

constexpr int SOFT1 = 5;

// The interrupt key: offered on the automatic messages while an automatic companion fights, gone
// for good once pressed (no command menu clears it here); never offered without one.
TEST(ThreadBtlLoopTest, TheInterruptKeyUntilPressed) {
    for (bool withAuto : {true, false}) {
        test::BattleRun run;
        if (!withAuto)
            for (int i = 0; i < 4; ++i) Main::getPal(i)->auto_ = 0;
        auto t = run.start();
        const std::string wrkm = Game::getString("wrkm");
        int shown = 0;
        for (int f = 0; f < 400 && !shown; ++f) {
            run.fd->frame();
            shown += Softkey::isSoft(0, wrkm);
        }
        if (!withAuto) {
            EXPECT_EQ(shown, 0);
            continue;
        }
        ASSERT_EQ(shown, 1);
        EXPECT_FALSE(t->warikomi);
        run.fd->tap(SOFT1);
        // Gone at the thread's next step, and not offered again.
        run.fd->frame(2);
        for (int f = 0; f < 600 && !t->isEnded(); ++f) {
            EXPECT_FALSE(Softkey::isSoft(0, wrkm)) << f;
            run.fd->frame();
        }
        EXPECT_TRUE(t->warikomi);
    }
}

}  // namespace
}  // namespace orv
