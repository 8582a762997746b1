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
#include "support/BattleRun.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string f; std::getline(in, f, '|');) out.push_back(f);
    return out;
}

struct Key {
    int g, s;
    bool operator<(const Key& o) const { return std::pair(g, s) < std::pair(o.g, o.s); }
};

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
    auto t = run.start();
    std::map<Key, int> hp, exp;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            const Battler& b = Battler::getMember(g, i);
            if (!b.isActive()) continue;
            hp[{g, i}] = b.getHp();
            exp[{g, i}] = b.exp;
        }
    std::vector<std::string> transcript;
    std::set<Key> fallen;
    Key turn{-1, -1}, aite{-1, -1}, actor{-1, -1};
    int action = -1, reps = 0, expSum = 0;
    bool crt = false, pixelsDone = false;
    size_t seen = 0;
    for (int f = 0; f < 40000 && !t->isEnded(); ++f) {
        // Once the battle is over, Enter answers the end's messages and questions.
        if (t->btlResult >= 0 && f % 6 == 0)
            run.fd->tap(0);
        else
            run.fd->frame();
        const auto& tr = run.fd->host().traces;
        for (; seen < tr.size(); ++seen) {
            const std::string& line = tr[seen];
            const auto v = split(line);
            if (v.empty() || (v[0] != "turn" && v[0] != "act" && v[0] != "aite" && v[0] != "msg")) continue;
            transcript.push_back(line);
            if (v[0] == "turn") {
                const Key k{std::stoi(v[1]), std::stoi(v[2])};
                if (v[3] == "rep") {
                    // Extra actions follow their own battler's turn, nobody between, up to its size.
                    EXPECT_EQ(std::pair(k.g, k.s), std::pair(turn.g, turn.s)) << line;
                    const Battler& b = Battler::getMember(k.g, k.s);
                    EXPECT_LT(++reps, b.infJob->numOr0(Main::IJ_SIZE)) << line;
                } else {
                    reps = 0;
                }
                turn = aite = k;
            } else if (v[0] == "act") {
                actor = {std::stoi(v[1]), std::stoi(v[2])};
                action = std::stoi(v[3]);
                const Battler& b = Battler::getMember(actor.g, actor.s);
                EXPECT_TRUE(b.isAlive() && !b.isCold()) << line;
                EXPECT_FALSE(fallen.count(actor)) << line;
                EXPECT_EQ(std::pair(actor.g, actor.s), std::pair(turn.g, turn.s)) << line;
            } else if (v[0] == "aite") {
                aite = {std::stoi(v[1]), std::stoi(v[2])};
                crt = false;
            } else if (v[1] == "crthit") {
                crt = true;
            } else if (v[1] == "valdmg" || v[1] == "sickdmg") {
                const int dmg = std::stoi(v.back());
                const Key k = v[1] == "sickdmg" ? turn : aite;
                if (v[1] == "valdmg" && action == Battler::ACT_ATK) {
                    int want =
                        Battler::getDmg(Battler::getMember(actor.g, actor.s), Battler::getMember(k.g, k.s));
                    EXPECT_EQ(dmg, crt ? want * 2 : want) << line;
                }
                hp[k] = std::max(0, hp[k] - dmg);
                aite = k;
                if (pixels && !pixelsDone && k.g == 1 && v[1] == "valdmg") {
                    pixelsDone = true;
                    checkHitPicture(*run.fd, k.s, dmg);
                }
            } else if (v[1] == "uphp") {
                const Battler& b = Battler::getMember(aite.g, aite.s);
                hp[aite] = std::min(b.getSts(Main::STS_MHP), hp[aite] + std::stoi(v.back()));
                if (hp[aite] > 0) fallen.erase(aite);
            } else if (v[1] == "aitedie") {
                EXPECT_FALSE(fallen.count(aite)) << line;
                EXPECT_EQ(hp[aite], 0) << line;
                fallen.insert(aite);
                if (aite.g == 1) {
                    expSum += exp[aite];
                    exp[aite] >>= 1;
                }
            }
        }
    }
    EXPECT_TRUE(t->isEnded());
    for (const auto& [k, h] : hp) EXPECT_EQ(Battler::getMember(k.g, k.s).getHp(), h) << k.g << "/" << k.s;
    EXPECT_EQ(t->eneExp, expSum);
    // The battle ends when the first side is empty; the party is tested first.
    const bool partyGone = !Battler::aliveGroup(0), enemiesGone = !Battler::aliveGroup(1);
    EXPECT_TRUE(partyGone || enemiesGone);
    EXPECT_EQ(t->btlResult, partyGone ? 1 : 0);
    EXPECT_EQ(SceneEvent::snBtl->getResult(), t->btlResult);
    if (pixels) {
        EXPECT_TRUE(pixelsDone);
    }
    EXPECT_EQ(run.fd->escaped(), std::vector<std::string>{});
    EXPECT_EQ(Main::msgErr, "");
    return transcript;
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
