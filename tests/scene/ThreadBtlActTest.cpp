// One action or one upkeep at a time on the sample battle: the thread starts straight on the
// battle screen, runs the step under test and ends at the next turn-loop pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "layer/LayerImg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "support/BattleRun.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/TableEdit.h"

namespace orv {
namespace {

// Lays out the screen, lets the test set the scene and run one step, and stops at the loop.
class StepBtl : public ThreadBtl {
public:
    std::function<void(StepBtl&)> go;
    bool stopAtLoop = true;
    // Defeats an enemy, revives it and defeats it again.
    void fellTwice(int no) {
        Battler& e = Battler::getMember(1, no);
        e.setHp(0);
        dieBtl(e, no);
        next([this, no, &e] {
            e.offSick(0);
            e.setHp(5);
            relifeEnes();
            e.setHp(0);
            dieBtl(e, no);
            NEXT(waitAct);
        });
    }

protected:
    void run() override {
        ThreadCommon::run();
        setSprs();
        go(*this);
    }
    bool isSkip() override { return stopAtLoop; }
};

struct ThreadBtlActTest : ::testing::Test {
    test::BattleRun run;

    Battler& pal(int i) { return Battler::getMember(0, i); }
    Battler& ene(int i) { return Battler::getMember(1, i); }

    // Runs go inside the battle thread; returns the transcript lines that it left.
    std::vector<std::string> play(std::function<void(StepBtl&)> go, int frames = 3000) {
        // Each run starts with the party whole and offers no enemy a place: the end of the last
        // run wrote its damage back.
        Main::nowMap = -1;
        for (int i = 0; i < 4; ++i) {
            Pal& p = *Main::getPal(i);
            p.setHp(p.getSts(Main::STS_MHP));
            p.setMp(p.getSts(Main::STS_MMP));
        }
        t = std::make_shared<StepBtl>();
        t->init(0, 16, true);
        t->go = std::move(go);
        SceneEvent::snBtl->init(t);
        SceneEvent::snBtl->start();
        const size_t from = run.fd->host().traces.size();
        // Once the battle is over, Enter answers the end's messages and questions.
        for (int f = 0; f < frames && !t->isEnded(); ++f) {
            if (t->btlResult >= 0 && f % 6 == 0)
                run.fd->tap(0);
            else
                run.fd->frame();
        }
        EXPECT_TRUE(t->isEnded());
        std::vector<std::string> out;
        const auto& tr = run.fd->host().traces;
        // Up to the battle's end; its own texts follow.
        for (size_t i = from; i < tr.size() && tr[i].rfind("end|", 0) != 0; ++i)
            for (const char* p : {"turn|", "act|", "aite|", "msg|"})
                if (tr[i].rfind(p, 0) == 0) out.push_back(tr[i]);
        return out;
    }
    static std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Battler b's attack on (group, no).
    static void attack(ThreadBtl& t, Battler& b, int group, int no) {
        t.btlAct = &b;
        b.action = Battler::ACT_ATK;
        b.noAiteGroup = group;
        b.noAite = no;
        t.action();
    }
    static void cast(ThreadBtl& t, Battler& b, int mgc, int group, int no) {
        t.btlAct = &b;
        b.action = Battler::ACT_MGC;
        b.noMgc = mgc;
        b.noAiteGroup = group;
        b.noAite = no;
        b.setMp(999);
        t.action();
    }
    // A magic row of target kind tgt with hit count suu and no cost.
    static int magicOf(int tgt, int suu) {
        constexpr int NO = 1;
        Row r = test::withCell(Main::INF_MGC[NO], Main::IM_TGT, Cell::num(tgt));
        r = test::withCell(r, Main::IM_SUU, Cell::num(suu));
        r = test::withCell(r, Main::IM_USE, Cell::num(0));
        Main::INF_MGC[NO] = r;
        return NO;
    }

    std::shared_ptr<StepBtl> t;
};

TEST(ThreadBtlHitTest, MarginFloorRangedRatingsAndEvasion) {
    struct Case {
        int rating, yoke, hits;
    } cases[] = {
        {96, 0, 496},    // the bare-handed rating
        {50, 0, 450},    // the floor
        {20, 0, 450},    // below the floor
        {96, 80, 450},   // evasion down to the floor
        {100, 0, 500},   // 100 or more never misses
        {-60, 0, 455},   // ranged: 55
        {-105, 0, 500},  // ranged: 100
        {-101, 5, 491},  // ranged: 96 less 5 evasion
    };
    for (const Case& c : cases) {
        int hits = 0;
        for (int roll = 0; roll < 500; ++roll) hits += ThreadBtl::hitTest(c.rating, c.yoke, roll);
        EXPECT_EQ(hits, c.hits) << c.rating << " " << c.yoke;
    }
}

TEST_F(ThreadBtlActTest, PartyTestComesFirst) {
    play([](StepBtl& b) {
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            Battler::getMember(0, i).setHp(0);
            Battler::getMember(1, i).group = -1;
        }
        b.stopAtLoop = false;
        b.waitAct();
    });
    EXPECT_EQ(t->btlResult, 1);
}

TEST_F(ThreadBtlActTest, PoisonFellsTheActorInUpkeepAndItLosesItsExtraActions) {
    Main::INF_SICK[1] = test::withCell(Main::INF_SICK[1], Main::IS_DMGS, Cell::list({100}));  // one entry
    int hp = 0;
    const auto lines = play(
        [&](StepBtl& b) {
            hp = pal(1).getHp();
            pal(1).setSick(1);
            b.btlAct = &pal(1);
            b.cntRep = 1;
            b.stopAtLoop = false;
            b.beforeAct();
        },
        20000);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "msg|sickdmg|" + pal(1).nm + "|" + Main::getNmOfSick(1) + "|" + std::to_string(hp));
    EXPECT_EQ(lines[1], "msg|aitedie|" + pal(1).nm);
    EXPECT_EQ(pal(1).getHp(), 0);
    // The next turn is the timer's, and it is somebody else's.
    EXPECT_NE(lines[2].find("|timer"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2], "turn|0|1|timer");
    EXPECT_TRUE(only(lines, "act|0|1|").empty());
}

TEST_F(ThreadBtlActTest, SingleWeaponStopsAtTheFallAndWholeSideMakesTwoPasses) {
    auto lines = play([this](StepBtl& b) {
        pal(0).bukiRep = 3;
        ene(1).setHp(1);
        attack(b, pal(0), 1, 1);
    });
    // One hit (or misses until it lands), the fall, then nothing more on that target.
    auto aites = only(lines, "aite|");
    EXPECT_EQ(only(lines, "msg|aitedie|").size(), 1u);
    EXPECT_EQ(only(lines, "msg|valdmg|").size(), 1u);
    EXPECT_EQ(lines.back().rfind("msg|aitedie|", 0), 0u) << lines.back();

    lines = play([this](StepBtl& b) {
        pal(0).bukiRep = 2;
        pal(0).bukiAll = true;
        ene(1).group = -1;
        attack(b, pal(0), 1, -1);
    });
    EXPECT_EQ(only(lines, "aite|"),
              (std::vector<std::string>{"aite|1|0", "aite|1|2", "aite|1|0", "aite|1|2"}));
}

TEST_F(ThreadBtlActTest, ACriticalHitOnADefenderDoublesTheHalvedDamage) {
    int want = 0;
    const auto lines = play([&](StepBtl& b) {
        pal(0).bukiCrt = 100;
        ene(0).action = Battler::ACT_DEF;
        want = Battler::getDmg(pal(0), ene(0)) * 2;  // halved for the defence first
        attack(b, pal(0), 1, 0);
    });
    const auto dmg = only(lines, "msg|valdmg|");
    ASSERT_EQ(dmg.size(), 1u);
    EXPECT_EQ(only(lines, "msg|crthit").size(), 1u);
    EXPECT_EQ(dmg[0], "msg|valdmg|" + std::to_string(want));
}

TEST_F(ThreadBtlActTest, CoverTakesEveryBlowOfAWeaponButNoMagic) {
    auto lines = play([this](StepBtl& b) {
        pal(0).bukiAll = true;
        ene(2).action = Battler::ACT_MGC;
        ene(2).noMgc = ThreadBtl::NO_MGC_MIGAWARI;
        attack(b, pal(0), 1, -1);
    });
    EXPECT_EQ(only(lines, "aite|"), (std::vector<std::string>{"aite|1|2", "aite|1|2", "aite|1|2"}));
    const int mgc = magicOf(Main::TO_ENES, 1);
    lines = play([&](StepBtl& b) {
        ene(2).action = Battler::ACT_MGC;
        ene(2).noMgc = ThreadBtl::NO_MGC_MIGAWARI;
        cast(b, pal(0), mgc, 1, -1);
    });
    EXPECT_EQ(only(lines, "aite|"), (std::vector<std::string>{"aite|1|0", "aite|1|1", "aite|1|2"}));
}

TEST_F(ThreadBtlActTest, TargetWalksOfTheMagicKinds) {
    struct Case {
        int tgt, suu, group, no;
        std::vector<std::string> aites;
    } cases[] = {
        {Main::TO_ENES, 2, 1, -1, {"aite|1|0", "aite|1|1", "aite|1|2"}},
        {Main::TO_ME_ENES, 1, 1, -1, {"aite|1|0", "aite|1|1", "aite|1|2", "aite|0|0"}},
        {Main::TO_ME_ENES, 2, 1, -1, {"aite|1|0", "aite|1|1", "aite|1|2", "aite|0|0", "aite|0|0"}},
        {Main::TO_ME_ENE1, 2, 1, 1, {"aite|1|1", "aite|1|1", "aite|0|0"}},
        {Main::TO_ALL,
         1,
         1,
         -1,
         {"aite|1|0", "aite|1|1", "aite|1|2", "aite|0|0", "aite|0|1", "aite|0|2", "aite|0|3"}},
        {Main::TO_ENE1, 3, 1, 2, {"aite|1|2", "aite|1|2", "aite|1|2"}},
        {Main::TO_ENE1, 0, 1, 2, {"aite|1|2"}},  // a hit count below 1 counts 1
    };
    for (const Case& c : cases) {
        const int mgc = magicOf(c.tgt, c.suu);
        const auto lines = play([&](StepBtl& b) { cast(b, pal(0), mgc, c.group, c.no); });
        EXPECT_EQ(only(lines, "aite|"), c.aites) << c.tgt << " x" << c.suu;
    }
    // Random targets: as many as the hit count, all living enemies.
    const int mgc = magicOf(Main::TO_RND_ENES, 3);
    const auto lines = play([&](StepBtl& b) {
        ene(0).setHp(0);
        cast(b, pal(0), mgc, 1, -1);
    });
    const auto aites = only(lines, "aite|");
    ASSERT_EQ(aites.size(), 3u);
    for (const auto& a : aites) EXPECT_TRUE(a == "aite|1|1" || a == "aite|1|2") << a;
}

TEST_F(ThreadBtlActTest, Reflections) {
    const int mgc = magicOf(Main::TO_PAL1, 1);
    // On a reflecting ally: back to the caster.
    auto lines = play([&](StepBtl& b) {
        pal(1).setSick(6);
        cast(b, pal(0), mgc, 0, 1);
    });
    EXPECT_EQ(only(lines, "aite|"), (std::vector<std::string>{"aite|0|1", "aite|0|0"}));
    EXPECT_EQ(only(lines, "msg|refmgc|"), std::vector<std::string>{"msg|refmgc|" + pal(1).nm});
    // A reflecting caster loses it.
    lines = play([&](StepBtl& b) {
        pal(0).setSick(6);
        pal(1).setSick(6);
        cast(b, pal(0), mgc, 0, 1);
    });
    EXPECT_EQ(only(lines, "aite|"), std::vector<std::string>{"aite|0|1"});
    // An item is never reflected.
    const int itm = 0;
    Main::setItem(itm, 3);
    lines = play([&](StepBtl& b) {
        pal(1).setSick(6);
        b.btlAct = &pal(0);
        pal(0).action = Battler::ACT_ITM;
        pal(0).noItm = itm;
        pal(0).noAiteGroup = 0;
        pal(0).noAite = 1;
        b.action();
    });
    EXPECT_TRUE(only(lines, "msg|refmgc|").empty());
    EXPECT_EQ(Main::getItem(itm), 2);
}

TEST_F(ThreadBtlActTest, EscapeWhenNoEnemyCanActAndRefusals) {
    auto flee = [this](bool escapable, bool confused) {
        return play([=, this](StepBtl& b) {
            b.escapable = escapable;
            b.flgConfuseEsc = confused;
            for (int i = 0; i < 3; ++i) ene(i).setSick(2);  // asleep: nobody can act
            b.btlAct = &pal(0);
            pal(0).action = Battler::ACT_ESC;
            pal(0).noAite = -2;
            b.action();
        });
    };
    flee(true, false);
    EXPECT_EQ(t->btlResult, 2);
    EXPECT_EQ(only(flee(false, true), "msg|ngesc"), std::vector<std::string>{"msg|ngesc"});
    EXPECT_EQ(only(flee(true, true), "msg|ngesc"), std::vector<std::string>{"msg|ngesc2"});
    EXPECT_FALSE(t->flgConfuseEsc);
}

TEST_F(ThreadBtlActTest, AnEnemyFelledTwiceGivesHalfItsExperienceAndNoGold) {
    const auto lines = play([this](StepBtl& b) {
        ene(1).exp = 40;
        ene(1).gold = 9;
        b.fellTwice(1);
    });
    EXPECT_EQ(only(lines, "msg|aitedie|").size(), 2u);
    EXPECT_EQ(t->eneExp, 60);
    EXPECT_EQ(t->eneGold, 9);
    EXPECT_EQ(t->noLast, ene(1).noPal);
    EXPECT_EQ(t->btlLast, &ene(1));
    EXPECT_EQ(ene(1).exp, 10);
    EXPECT_EQ(ene(1).gold, 0);
    EXPECT_TRUE(Main::isEne(Main::ENE_INF[ene(1).noPal][Main::IE_JOB], 2));
}

TEST_F(ThreadBtlActTest, TheStayValueOfAnEncounterEnemy) {
    auto t = std::make_shared<ThreadBtl>();
    t->init(0, 16, true);
    t->btlAct = &ene(0);
    ene(0).addParPal(100);  // the bait full: only the stay value can make it flee
    const int row = ene(0).noPal;
    const Row saved = Main::ENE_INF[static_cast<size_t>(row)];
    auto flights = [&](int stay, bool encount) {
        Main::ENE_INF[static_cast<size_t>(row)] =
            test::withCell(saved, Main::IE_HOKA, Cell::list({stay, 0, 5}));
        ThreadBtl::isEncount = encount;
        int n = 0;
        for (int k = 0; k < 1000; ++k) n += t->isWantEscape();
        ThreadBtl::isEncount = false;
        return n;
    };
    EXPECT_EQ(flights(99, true), 0);
    EXPECT_EQ(flights(0, true), 0);
    EXPECT_EQ(flights(50, false), 0);  // scripted battles: never
    const int half = flights(50, true);
    EXPECT_GT(half, 400);  // random(100) above 50: 49 in 100
    EXPECT_LT(half, 580);
}

TEST_F(ThreadBtlActTest, DamageRecordsOnlyForEnemies) {
    Main::setVal(145, 140);
    play([this](StepBtl& b) {
        b.recMaxDmg(&pal(0), 500);
        b.recMaxDmg(&ene(2), 70);
        b.recMaxDmg(&ene(1), 60);
        b.waitAct();
    });
    EXPECT_EQ(Main::getVal(140), 70);
    EXPECT_EQ(Main::getVal(149), 70);
    EXPECT_EQ(Main::getVal(150), ene(2).noPal);
}

TEST_F(ThreadBtlActTest, ATargetSlotWithoutABattlerEndsTheAction) {
    const auto lines = play([this](StepBtl& b) { attack(b, pal(0), 1, 7); });
    EXPECT_TRUE(only(lines, "aite|").empty());
    EXPECT_EQ(t->btlResult, 0);
    EXPECT_EQ(Main::msgErr, "");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The shake of the field's picture that scripts borrow: no battle is made for it.
TEST(ThreadBtlShakeTest, FiveFramesWithinTwoPixelsThenBack) {
    test::FrameDriver fd;
    test::loadPlayState();
    Map map(240, 240, 256, 256, 96);
    map.initOld(Map::Rows(15, std::vector<int>(15, 1)), Map::Rows(15, std::vector<int>(15, 255)), nullptr,
                nullptr, nullptr, Main::masinf[0], Main::masinf[1], false);
    SceneField::map = &map;
    LayerImg* layer = map.getLayer();
    ThreadBtl::doEffect(1);  // other kinds do nothing
    EXPECT_EQ(ThreadBtl::sprEffect, nullptr);
    ThreadBtl::doEffect(0);
    EXPECT_EQ(ThreadBtl::sprEffect, layer);
    bool moved = false;
    for (int f = 0; f < 5; ++f) {
        fd.frame();
        EXPECT_LE(std::abs(layer->getX()), 2) << f;
        EXPECT_LE(std::abs(layer->getY()), 2) << f;
        moved |= layer->getX() != 0 || layer->getY() != 0;
    }
    EXPECT_TRUE(moved);
    fd.frame(2);
    EXPECT_EQ(std::pair(layer->getX(), layer->getY()), std::pair(0, 0));
    SceneField::map = nullptr;
    ThreadBtl::clearStatics();
    Main::clearData();
}

}  // namespace
}  // namespace orv
