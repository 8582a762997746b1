// One magic on one target in a battle set up on the sample tables: the success roll, the bait,
// damage, MP, stat and element shifts, ailments and their chance, buffs, cures and revival, the
// message lines (read from the transcript) and how the action goes on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TableEdit.h"

namespace orv {
namespace {

using Next = ThreadBtl::MgcNext;
using Keys = std::vector<std::string>;

// Sample magic by what it does.
constexpr int HEAL = 0, PURIFY = 3, REVIVE = 4, SPARK = 5, LULL = 12, DISPEL = 16, SOFTEN = 19, LEECH = 21,
              VENOM = 25, MIRROR = 26, ATTUNE = 27, AWAKEN = 28, HEX = 29, MIGHT = 30, RALLY = 154;

// Runs each cast inside the battle thread, as a step of its own: a cast may show its message and
// wait for it.
class CastBtl : public ThreadBtl {
public:
    std::function<void()> go;

protected:
    void run() override { loop(); }
    void loop() {
        if (go) {
            auto f = std::move(go);
            go = nullptr;
            f();
        }
        next([this] { loop(); });
    }
};

class ThreadBtlMgc : public ::testing::Test {
protected:
    void SetUp() override {
        fd = std::make_unique<test::FrameDriver>(std::map<std::string, std::string>{{"trace", "true"}});
        test::loadPlayState();
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        test::joinPal(0, 4, 10).flgBtl = true;
        test::joinPal(1, 5, 10).flgBtl = true;
        Main::nowMap = 0;
        Main::GROUP_INF[0] =
            Row{Cell::num(1), Cell::num(2), Cell::num(-1), Cell::num(-1), Cell(), Cell::num(-1)};
        btl = std::make_shared<CastBtl>();
        btl->init(0, 16, true);
        SceneEvent::snBtl->init(btl);
        SceneEvent::snBtl->start();
        for (int g = 0; g < 2; ++g)
            for (int i = 0; i < 2; ++i) sturdy(b(g, i));
    }
    void TearDown() override {
        btl.reset();
        ThreadBtl::clearStatics();
        Main::clearData();
    }
    static Battler& b(int g, int i) { return Battler::getMember(g, i); }
    // Enough HP and MP that one spell never fells it.
    static void sturdy(Battler& x) {
        x.sts[Main::STS_MHP] = 900;
        x.sts[Main::STS_MMP] = 300;
        x.setHp(900);
        x.setMp(300);
    }
    static void setMgc(int no, size_t col, Cell c) {
        Main::INF_MGC[no] = test::withCell(Main::INF_MGC[no], col, c);
    }
    // Casts no from act on aite (slot of aite as the sprite slot); the transcript's message keys.
    // then runs in the same step, before the message window has had a frame.
    Next cast(int no, Battler& act, Battler& aite, uint32_t seed = 5, std::function<void()> then = {}) {
        Game::MersenneTwisterInitialize(seed);
        btl->btlAct = &act;
        btl->btlAite = &aite;
        btl->ixTrue = aite.group == 0 ? 0 : 1;
        for (int i = 0; i < Battler::SUU_MEMBER; ++i)
            if (&b(aite.group, i) == &aite) btl->ixTrue = i;
        fd->host().traces.clear();
        Next r{};
        btl->go = [this, no, &r, &then] {
            r = btl->applyMgc(no);
            if (then) then();
        };
        for (int f = 0; f < 2000 && (btl->go || btl->isWaiting()); ++f) fd->frame();
        EXPECT_FALSE(btl->go || btl->isWaiting()) << "the cast did not finish";
        return r;
    }
    Keys keys() const {
        Keys out;
        for (const auto& t : fd->host().traces)
            if (t.rfind("msg|", 0) == 0) out.push_back(t.substr(4));
        return out;
    }
    bool traced(const std::string& s) const {
        for (const auto& t : fd->host().traces)
            if (t.find(s) != std::string::npos) return true;
        return false;
    }
    std::unique_ptr<test::FrameDriver> fd;
    std::shared_ptr<CastBtl> btl;
};

TEST_F(ThreadBtlMgc, SuccessRollFailsWhenThePercentIsBelowTheRoll) {
    Battler &me = b(0, 0), &ene = b(1, 0);
    setMgc(SPARK, Main::IM_SUCCESS, Cell::num(0));
    std::set<bool> seen;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Game::MersenneTwisterInitialize(seed);
        const bool ok = Game::getRandomPlus(100) == 0;  // success 0 still lands on a roll of 0
        ene.setHp(900);
        const Next n = cast(SPARK, me, ene, seed);
        seen.insert(ok);
        if (ok) {
            EXPECT_LT(ene.getHp(), 900) << seed;
            continue;
        }
        EXPECT_EQ(n, Next::MonoOrAll);
        EXPECT_EQ(keys(), Keys{"aitehzs|" + ene.nm}) << seed;
        EXPECT_EQ(ene.getHp(), 900);
    }
    EXPECT_EQ(seen.size(), 2u);
    setMgc(SPARK, Main::IM_SUCCESS, Cell::num(100));
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        ene.setHp(900);
        cast(SPARK, me, ene, seed);
        EXPECT_NE(keys().at(0).rfind("valdmg|", 0), std::string::npos) << seed;
    }
}

TEST_F(ThreadBtlMgc, DamageTakesTheFormulaAmountAndWantsTheRecoveryRoll) {
    Battler &me = b(0, 0), &ene = b(1, 1);
    Game::MersenneTwisterInitialize(5);
    Game::getRandomPlus(100);
    const int v = Main::getMgcToHp(SPARK, &me, ene, 0, 1);
    ASSERT_GT(v, 0);
    EXPECT_EQ(cast(SPARK, me, ene), Next::RecovSick);
    EXPECT_EQ(ene.getHp(), 900 - v);
    EXPECT_EQ(keys(), (Keys{"valdmg|" + std::to_string(v), "aiteismsg|" + ene.nm}));
    EXPECT_TRUE(btl->umuAnim);
    // Past the HP left: clamped at 0, the full amount shown, a defeat next.
    ene.setHp(3);
    EXPECT_EQ(cast(SPARK, me, ene), Next::Dead);
    EXPECT_EQ(ene.getHp(), 0);
    EXPECT_FALSE(ene.isAlive());
    EXPECT_EQ(keys().at(0), "valdmg|" + std::to_string(v));
    // A knocked-out target: nothing, at once.
    EXPECT_EQ(cast(SPARK, me, ene), Next::NoWaitNow);
    EXPECT_TRUE(keys().empty());
}

TEST_F(ThreadBtlMgc, MagicNinetyNineHurtsNoWearerOfTheWardingArmour) {
    Battler &me = b(1, 0), &pal = b(0, 0);
    pal.specialEquips[0] = true;
    bool digit0 = false, digit1 = true;
    auto digits = [&] {
        const LayerMonster& spr = *btl->getSpr(0, 0);
        digit0 = spr.getSprNum(0).isAlive();
        digit1 = spr.getSprNum(1).isAlive();
    };
    EXPECT_EQ(cast(ThreadBtl::NO_MGC_NOHP, me, pal, 5, digits), Next::RecovSick);
    EXPECT_EQ(pal.getHp(), 900);
    EXPECT_EQ(keys(), (Keys{"valdmg|0", "aiteismsg|" + pal.nm}));
    // The digit 0 is shown on the target's sprite, and only that one.
    EXPECT_TRUE(digit0);
    EXPECT_FALSE(digit1);
    pal.specialEquips[0] = false;
    cast(ThreadBtl::NO_MGC_NOHP, me, pal);
    EXPECT_LT(pal.getHp(), 900);
}

TEST_F(ThreadBtlMgc, AnAilmentAfterDamageHasHalfTheSuccessPercent) {
    Battler &me = b(0, 0), &ene = b(1, 0);
    std::set<bool> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Game::MersenneTwisterInitialize(seed);
        if (90 < Game::getRandomPlus(100)) continue;  // the magic itself failed
        Main::getMgcToHp(VENOM, &me, ene, 0, 1);
        const bool tried = 90 / 2 > Game::getRandomPlus(100);
        ene.clearSicks();
        ene.setHp(900);
        const Next n = cast(VENOM, me, ene, seed);
        seen.insert(tried);
        EXPECT_EQ(ene.sicks[1], tried) << seed;
        EXPECT_EQ(n, tried ? Next::MonoOrAll : Next::RecovSick) << seed;
        if (tried) {
            EXPECT_EQ(keys().at(1), "tosick1|Poison");
        }
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ThreadBtlMgc, APureAilmentSpellTriesEveryTimeAndEachRuleHasItsLine) {
    Battler &me = b(0, 0), &ene = b(1, 0);
    setMgc(LULL, Main::IM_SUCCESS, Cell::num(100));
    setMgc(LULL, Main::IM_SICK, Cell::list({2, 1}));
    // Poison as strong as sleep, so that giving sleep again does not lift it.
    Main::INF_SICK[1] = test::sickRow(-1, 30);
    const std::string nm = ene.nm;
    EXPECT_EQ(cast(LULL, me, ene), Next::MonoOrAll);
    EXPECT_EQ(keys(), (Keys{"tosick1|Sleep", "tosick1|Poison", "aiteismsg|" + nm}));
    // Again: the timed one is prolonged, the lasting one stays as it is.
    cast(LULL, me, ene, 6);
    EXPECT_EQ(keys(), (Keys{"tosick0|Sleep", "ngsick3|Poison", "aiteismsg|" + nm}));
    ene.sickTimes[2] = Chara::MAX_TIME;
    cast(LULL, me, ene, 7);
    EXPECT_EQ(keys().at(0), "ngsick2|Sleep");
    // Resisted by the enemy's row; warded off by armour.
    ene.clearSicks();
    Main::ENE_INF[ene.noPal] = test::withCell(Main::ENE_INF[ene.noPal], Main::IE_NO_SICK, Cell::list({2}));
    ene.bouguSicks.assign(Main::INF_SICK.size(), false);
    ene.bouguSicks[1] = true;
    cast(LULL, me, ene);
    EXPECT_EQ(keys(), (Keys{"ngsick0|Sleep", "ngsick1|Poison", "aiteismsg|" + nm}));
    EXPECT_FALSE(ene.sicks[1]);
    EXPECT_FALSE(btl->umuAnim);
    // Inside a player-made dungeon no enemy resists; a reflected spell ignores the caster's armour.
    Main::nowMap = -1;
    cast(LULL, ene, ene);
    EXPECT_EQ(keys(), (Keys{"tosick1|Sleep", "tosick1|Poison", "aiteismsg|" + nm}));
}

TEST_F(ThreadBtlMgc, AnAilmentListEntryOutsideTheAilmentsIsSkipped) {
    Battler &me = b(0, 0), &ene = b(1, 0), &pal = b(0, 1);
    setMgc(LULL, Main::IM_SUCCESS, Cell::num(100));
    setMgc(LULL, Main::IM_SICK, Cell::list({99, -1, 2}));
    cast(LULL, me, ene);
    EXPECT_EQ(keys(), (Keys{"tosick1|Sleep", "aiteismsg|" + ene.nm}));
    EXPECT_TRUE(traced("<ThreadBtl#subSick> no ailment 99"));
    EXPECT_TRUE(traced("<ThreadBtl#subSick> no ailment -1"));
    // On an ally: a buff list and a cure list with the same bad entry.
    setMgc(AWAKEN, Main::IM_SICK, Cell::list({99, 6, 2}));
    pal.setSick(2);
    cast(AWAKEN, me, pal);
    EXPECT_EQ(keys(), (Keys{"tosick1|Mirror", "rcvsick0|Sleep", "aiteismsg|" + pal.nm}));
    EXPECT_TRUE(traced("<ThreadBtl#subSickToPal> no ailment 99"));
    EXPECT_TRUE(traced("<Main#recovSickMgc> no ailment 99"));
}

TEST_F(ThreadBtlMgc, BaitLinesByTheEnemysRowAndPercent) {
    Battler &me = b(0, 0), &ene = b(1, 0);
    const int row = ene.noPal, job = Main::ENE_INF[row][Main::IE_JOB];
    const auto bait = [&] {
        cast(Main::NO_MGC_ESA, me, ene);
        return keys();
    };
    Main::ENE_INF[row] = test::withCell(Main::ENE_INF[row], Main::IE_PAL, Cell());
    const int start = ene.getParPal();
    ASSERT_LT(start, 90);
    const std::string now = "nowper|" + std::to_string(start + 10);
    EXPECT_EQ(bait(), (Keys{"resesa3", now, "resesa4", "aiteismsg|" + ene.nm}));
    EXPECT_EQ(ene.getParPal(), start + 10);
    // The last one standing: no line about its friends.
    b(1, 1).setHp(0);
    EXPECT_EQ(bait(), (Keys{"resesa3", "nowper|" + std::to_string(start + 20), "aiteismsg|" + ene.nm}));
    ene.addParPal(100);
    EXPECT_EQ(bait(), (Keys{"resesa2", "nowper|100", "aiteismsg|" + ene.nm}));
    Main::onEne(job, Main::IS_ENE_RES);
    EXPECT_EQ(bait().at(0), "topal6|" + ene.nm);
    Main::ENE_INF[row] = test::withCell(Main::ENE_INF[row], Main::IE_PAL, Cell::list({-100}));
    Main::offEne(job, Main::IS_ENE_RES);
    EXPECT_EQ(bait().at(0), "resesa0");
    Main::ENE_INF[row] = test::withCell(Main::ENE_INF[row], Main::IE_PAL, Cell());
    test::joinPal(2, job, 5);
    EXPECT_EQ(bait().at(0), "resesa1");
    EXPECT_EQ(ene.getParPal(), 100);
}

TEST_F(ThreadBtlMgc, MpStatAndElementShiftsOnEnemies) {
    Battler &me = b(0, 0), &ene = b(1, 0);
    for (int no : {LEECH, HEX}) setMgc(no, Main::IM_SUCCESS, Cell::num(100));
    ene.setMp(3);
    EXPECT_EQ(cast(LEECH, me, ene), Next::MonoOrAll);
    EXPECT_EQ(keys(), (Keys{"downmp|3", "aiteismsg|" + ene.nm}));
    EXPECT_EQ(ene.getMp(), 0);
    // A short stat list flags only what it holds: defence and agility.
    const int def = ene.getSts(Main::STS_DEF), agl = ene.getSts(Main::STS_AGL);
    cast(HEX, me, ene);
    const int dd = def - ene.getSts(Main::STS_DEF), da = agl - ene.getSts(Main::STS_AGL);
    EXPECT_EQ(keys(), (Keys{"downsts|Defence|" + std::to_string(dd), "downsts|Agility|" + std::to_string(da),
                            "aiteismsg|" + ene.nm}));
    EXPECT_EQ(ene.ups[Main::STS_ATK], 0);
    ene.ups[Main::STS_ATK] = -5;
    // Dispel: every stat shift goes, the element shifts stay.
    ene.zokus.fill(3);
    cast(SOFTEN, me, ene);
    EXPECT_EQ(keys(), (Keys{"downzks|Fire|1", "downzks|Water|1", "downzks|Wind|1", "downzks|Earth|1",
                            "downzks|Light|1", "downzks|Dark|1", "aiteismsg|" + ene.nm}));
    for (int i = 0; i < 6; ++i) EXPECT_LE(ene.zkupTimes[i], 3) << i;  // 2 actions, spread
    EXPECT_EQ(cast(DISPEL, me, ene), Next::MonoOrAll);
    EXPECT_EQ(keys(), (Keys{"stschgend", "aiteismsg|" + ene.nm}));
    EXPECT_EQ(ene.ups, (std::array<int, 7>{}));
    EXPECT_EQ(ene.getZoku(0), 2);
    cast(DISPEL, me, ene);
    EXPECT_EQ(keys().at(0), "stschgno");
}

TEST_F(ThreadBtlMgc, HealingAndAllyShifts) {
    Battler &me = b(0, 0), &pal = b(0, 1);
    pal.setHp(100);
    Game::MersenneTwisterInitialize(5);
    Game::getRandomPlus(100);
    const int v = Main::getMgcToHp(HEAL, &me, pal);
    EXPECT_EQ(cast(HEAL, me, pal), Next::MonoOrAll);
    EXPECT_EQ(keys(), (Keys{"uphp|" + std::to_string(v), "aiteismsg|" + pal.nm}));
    // At full HP: no line, and the action goes on at once without a message.
    pal.setHp(900);
    EXPECT_EQ(cast(HEAL, me, pal), Next::NoWaitNow);
    EXPECT_TRUE(keys().empty());
    // A knocked-out ally gets nothing from a heal.
    pal.setHp(0);
    EXPECT_EQ(cast(HEAL, me, pal), Next::NoWaitNow);
    EXPECT_EQ(pal.getHp(), 0);
    pal.setHp(900);
    const int atk = pal.getSts(Main::STS_ATK), mgc = pal.getSts(Main::STS_MGC);
    cast(MIGHT, me, pal);
    EXPECT_EQ(keys(), (Keys{"upsts|Attack|" + std::to_string(pal.getSts(Main::STS_ATK) - atk),
                            "upsts|Sorcery|" + std::to_string(pal.getSts(Main::STS_MGC) - mgc),
                            "aiteismsg|" + pal.nm}));
    EXPECT_GT(pal.ups[Main::STS_ATK], 0);
    pal.zokus.fill(0);
    cast(ATTUNE, me, pal);
    EXPECT_EQ(keys(), (Keys{"upzks|Fire|1", "upzks|Water|1", "aiteismsg|" + pal.nm}));
    EXPECT_EQ(pal.getZoku(0), 1);
    cast(MIRROR, me, pal);
    EXPECT_EQ(keys(), (Keys{"tosick1|Mirror", "aiteismsg|" + pal.nm}));
    EXPECT_TRUE(pal.isRefMgc());
    cast(ThreadBtl::NO_MGC_MIGAWARI, pal, pal);
    EXPECT_EQ(keys(), (Keys{"tateni", "aiteismsg|" + pal.nm}));
}

TEST_F(ThreadBtlMgc, CuresAndRevival) {
    Battler &me = b(0, 0), &pal = b(0, 1);
    EXPECT_EQ(cast(PURIFY, me, pal), Next::MonoOrAll);
    EXPECT_EQ(keys(), (Keys{"nosick", "aiteismsg|" + pal.nm}));
    pal.setSick(1);
    cast(PURIFY, me, pal);
    EXPECT_EQ(keys(), (Keys{"rcvsick0|Poison", "aiteismsg|" + pal.nm}));
    EXPECT_FALSE(pal.sicks[1]);
    pal.setSick(2);
    pal.setSick(5);
    cast(AWAKEN, me, pal);
    EXPECT_EQ(keys(), (Keys{"rcvsick0|Sleep", "rcvsick0|Confusion", "aiteismsg|" + pal.nm}));
    // Revival of one (kind 3) and of all fallen (kind 4): the HP of the magic, then up through the
    // cure of the knocked-out state, named by its own text.
    for (int no : {REVIVE, RALLY}) {
        pal.setHp(0);
        Game::MersenneTwisterInitialize(5);
        Game::getRandomPlus(100);
        const int v = std::min(Main::getMgcToHp(no, &me, pal), 900);
        EXPECT_EQ(cast(no, me, pal), Next::MonoOrAll) << no;
        EXPECT_TRUE(pal.isAlive()) << no;
        EXPECT_EQ(pal.getHp(), v) << no;
        EXPECT_EQ(keys(), (Keys{"rcvsick0|" + Game::getString("sentoufunou"), "aiteismsg|" + pal.nm})) << no;
    }
}

TEST_F(ThreadBtlMgc, AMagicWithoutEffectMovesOnSilently) {
    Battler &me = b(0, 0), &ene = b(1, 0), &pal = b(0, 1);
    for (size_t col : {Main::IM_HP, Main::IM_MP}) setMgc(SPARK, col, Cell::num(0));
    EXPECT_EQ(cast(SPARK, me, ene), Next::MonoOrAll);
    EXPECT_TRUE(keys().empty());
    EXPECT_FALSE(btl->ariMsg);
    setMgc(HEAL, Main::IM_HP, Cell::num(0));
    EXPECT_EQ(cast(HEAL, me, pal), Next::NoWaitNow);
    EXPECT_TRUE(keys().empty());
}

}  // namespace
}  // namespace orv
