// Ailment names and resistances, magic target groups, where and on whom magic may be used, the
// amount formula step by step, and the cast outside battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "Battler.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"

namespace orv {
namespace {

// A magic row; every column the rules read.
struct M {
    // The defaults describe a plain HP effect on one companion that succeeds at 100 percent, so a
    // test names just the columns it is about. Designated initializers must follow this
    // declaration order, so moving a field breaks the cases below.
    int kind = 0, hp = 1, mp = 0;
    Cell sts = Cell(), sick = Cell();
    int par = 0, val = 0, atk = 0, mgc = 0, rnd = 0, success = 100, tgt = Main::TO_PAL1;
    Cell zoku = Cell();
    int kei = -1;
    // The rules read columns by position, so the order here has to match the table's. Columns 0, 2
    // and 16 are filled with fixed numbers.
    Row row() const {
        return Row{Cell::num(0),
                   Cell::num(kind),
                   Cell::num(0),
                   Cell::num(hp),
                   Cell::num(mp),
                   sts,
                   sick,
                   Cell::num(par),
                   Cell::num(val),
                   Cell::num(atk),
                   Cell::num(mgc),
                   Cell::num(rnd),
                   Cell::num(success),
                   Cell::num(tgt),
                   zoku,
                   Cell::num(kei),
                   Cell::num(1)};
    }
};

struct Magic : ::testing::Test {
    test::FrameDriver fd{{{"trace", "true"}}};
    static constexpr int NO = 200;  // the row the tests write
    void SetUp() override {
        test::loadPlayState();
        Main::nowMap = 1;
        // This leaves NO as the last valid index: NO + 1 and NO + 5 serve below as magic that does
        // not exist.
        Main::INF_MGC.resize(NO + 1);
        // The text must not be empty, since magic with an empty text counts as unusable; put()
        // defaults to "x" for the same reason.
        Main::EX_MGC.resize(NO + 1, "x");
        Main::NM_MGC.resize(NO + 1);
    }
    static void put(const M& m, int no = NO, const std::string& ex = "x") {
        Main::INF_MGC[static_cast<size_t>(no)] = m.row();
        Main::EX_MGC[static_cast<size_t>(no)] = ex;
    }
    // A holder with the given stats, full HP and MP, no ailments.
    template <class T = Chara>
    static T holder(std::array<int, 7> sts) {
        // The stats are, by index, max HP, max MP, attack and defence at 0 to 3, sorcery at 5 and
        // spirit at 6. Ailments and elements are cleared so that a test sees just those it sets.
        T c;
        c.clearSicks();
        c.clearZokus();
        c.sts = sts;
        c.setHp(sts[0]);
        c.setMp(sts[1]);
        return c;
    }
};

TEST_F(Magic, AmountFormulaStepByStep) {
    const Chara plain = holder({100, 50, 0, 0, 0, 0, 0});
    // Sorcery 40 against spirit 21 at weight 50: 40 - (21 >> 1) = 30, half of it is 15, and with
    // the fixed 10 that makes 25.
    Chara sorc = holder({100, 50, 0, 0, 0, 40, 0});
    Chara spirit21 = holder({100, 50, 0, 0, 0, 0, 21});
    // Shows where rounding happens: 10 + (1 - 6) * 50 / 100 is 7.5, cut once at the end to 7.
    // Cutting the term by itself first would give 8. On the own side the target's spirit is left
    // out, so 10.5 becomes 10.
    Chara weak = holder({100, 50, 0, 0, 0, 1, 0});
    Chara spirit12 = holder({100, 50, 0, 0, 0, 0, 12});
    // The attack weight counts double that of sorcery, as if divided by 50: (41 >> 1) - (9 >> 2) =
    // 18, times 25 / 50 is 9, plus 10 makes 19. Without an actor the fixed value stands in
    // unshifted: 10 - 2 = 8 at weight 50 adds 8, giving 18.
    Chara fighter = holder({100, 50, 41, 0, 0, 0, 0});
    Chara def9 = holder({100, 50, 0, 9, 0, 0, 0});
    // 10 + (0 - 50) is -40, which must come out as 0 and not turn a hit into healing.
    Chara spirit100 = holder({1, 1, 0, 0, 0, 0, 100});
    struct Case {
        const char* what;
        M m;
        const Chara* act;
        const Chara* aite;
        int want;
    };
    // In the row with both weights and no actor the terms compound: 10 grown by half is 15, and
    // doubled it is 30. Adding both to the plain 10 would give 25. The percent row takes half of
    // max HP 100 and adds the fixed 3.
    const Case cases[] = {
        {"item heal: a = v", {.val = 30, .mgc = 100}, nullptr, &plain, 60},
        {"sorcery against spirit >> 1", {.val = 10, .mgc = 50, .tgt = Main::TO_ENE1}, &sorc, &spirit21, 25},
        {"whole sum truncated", {.val = 10, .mgc = 50, .tgt = Main::TO_ENE1}, &weak, &spirit12, 7},
        {"own-side magic ignores the target", {.val = 10, .mgc = 50}, &weak, &spirit12, 10},
        {"attack >> 1 against defence >> 2",
         {.val = 10, .atk = 25, .tgt = Main::TO_ENE1},
         &fighter,
         &def9,
         19},
        {"no actor: attack a = v, the target counts",
         {.val = 10, .atk = 50, .tgt = Main::TO_ENE1},
         nullptr,
         &def9,
         18},
        {"no actor, own side: both terms on v", {.val = 10, .atk = 25, .mgc = 100}, nullptr, &plain, 30},
        {"never below 0", {.val = 10, .mgc = 100, .tgt = Main::TO_ENE1}, &plain, &spirit100, 0},
        {"percent of max HP", {.par = 50, .val = 3}, nullptr, &plain, 53},
    };
    for (const Case& c : cases) {
        put(c.m);
        EXPECT_EQ(Main::getMgcToHp(NO, c.act, *c.aite), c.want) << c.what;
    }
}

TEST_F(Magic, ElementsAreAveragedOverWeightedElements) {
    M m{.val = 100, .tgt = Main::TO_ENE1, .zoku = Cell::list({1, 0, 0, 2, 0, 0, 0, 0})};
    put(m);
    Chara act = holder({100, 50, 0, 0, 0, 0, 0});
    // The actor's opposing element weakens a hit: 1 opposes 0 and 2 opposes 3. So level 2 in
    // element 1 costs element 0 twenty percent, and level 5 in element 2 costs element 3 half.
    act.zokus = {1, 2, 5, 0, 0, 0, 0, 0};
    Chara aite = holder({100, 50, 0, 0, 0, 0, 0});
    // The target's level in an element halves that element's part once per level. The weight of 2
    // does not count element 3 twice: the mean is over two elements, 113 / 2 = 56.
    aite.zokus = {0, 0, 0, 1, 0, 0, 0, 0};
    // Element 0: 100 + 100*1*1/10 = 110, less 110*2/10 = 88; element 3: 100 less 100*5/10 = 50, >> 1 = 25.
    EXPECT_EQ(Main::getMgcToHp(NO, &act, aite), (88 + 25) / 2);
    // Without an actor only the target's shift: element level 2 quarters.
    aite.zokus = {2, 0, 0, 2, 0, 0, 0, 0};
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, aite), 25);
    // All weights 0: no element counts and v stays.
    put(M{.val = 100, .tgt = Main::TO_ENE1, .zoku = Cell::list({0, 0, 0, 0, 0, 0, 0, 0})});
    // With no weighted element the mean would divide by 0, so this case has to skip it.
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, aite), 100);
}

TEST_F(Magic, LineageDefendingAndItemActors) {
    // Sample job 0 has lineage 4.
    Pal pal = holder<Pal>({100, 50, 0, 0, 0, 0, 0});
    pal.job = 0;
    put(M{.val = 10, .tgt = Main::TO_ENE1, .kei = 4});
    // A target of the lineage named by the magic takes double, 10 * 2; the next row names another
    // lineage and stays at 10.
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, pal), 20);
    put(M{.val = 10, .tgt = Main::TO_ENE1, .kei = 3});
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, pal), 10);

    Battler def = holder<Battler>({100, 50, 0, 0, 0, 0, 0});
    def.action = Battler::ACT_DEF;
    put(M{.val = 21, .tgt = Main::TO_ENE1});
    // Defending halves a hit with the fraction dropped, 21 to 10.
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, def), 10);
    // The row flags HP and not MP, so the MP amount is 0 whatever the other columns say.
    EXPECT_EQ(Main::getMgcToMp(NO, nullptr, def), 0);
    put(M{.val = 21});  // own-side healing is not halved
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, def), 21);

    Battler user = holder<Battler>({100, 50, 0, 0, 0, 40, 0});
    put(M{.val = 10, .mgc = 100});
    // The actor's sorcery counts at weight 100: 10 + 40.
    EXPECT_EQ(Main::getMgcToHp(NO, &user, pal), 50);
    user.action = Battler::ACT_ITM;  // an item used by a participant works by itself
    // The same actor using an item is treated as no actor, so the sorcery term falls back to the
    // fixed value: 10 + 10.
    EXPECT_EQ(Main::getMgcToHp(NO, &user, pal), 20);
}

TEST_F(Magic, BasesOfHpMpAndStats) {
    Chara aite = holder({200, 80, 30, 40, 0, 0, 0});
    aite.setHp(50);
    put(M{.par = 50, .tgt = Main::TO_ENE1});
    // The last two arguments are the sides of actor and target. Different sides take the
    // percentage of current HP, 50 percent of 50; equal sides take it of max 200, as does the call
    // without sides.
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, aite, 0, 1), 25);   // a hit on the other side: current HP
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, aite, 1, 1), 100);  // same side: max HP
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, aite), 100);
    put(M{.hp = 0, .mp = 1, .par = 50, .val = 1});
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, aite), 0);
    // Half of max MP 80 plus the fixed 1.
    EXPECT_EQ(Main::getMgcToMp(NO, nullptr, aite), 41);
    // In the stat list entry 1 flags attack and entry 2 defence. Defence gets 10 percent of 40
    // plus 2, which is 6, and unflagged attack gets 0.
    put(M{.hp = 0, .sts = Cell::list({3, 0, 1, 0, 0, 0}), .par = 10, .val = 2});
    EXPECT_EQ(Main::getMgcToSts(NO, Main::STS_DEF, nullptr, aite), 6);
    EXPECT_EQ(Main::getMgcToSts(NO, Main::STS_ATK, nullptr, aite), 0);
    put(M{.hp = 0, .par = 10, .val = 2});
    // A row with no stat list changes no stat, even with amounts set.
    EXPECT_EQ(Main::getMgcToSts(NO, Main::STS_DEF, nullptr, aite), 0);
    // A short list flags only the stats it holds.
    put(M{.hp = 0, .sts = Cell::list({3, 0, 1}), .par = 10, .val = 2});
    EXPECT_EQ(Main::getMgcToSts(NO, Main::STS_DEF, nullptr, aite), 6);
    EXPECT_EQ(Main::getMgcToSts(NO, Main::STS_SPL, nullptr, aite), 0);
}

TEST_F(Magic, RandomAdditionTakesOneDraw) {
    put(M{.val = 10, .rnd = 7});
    Chara aite = holder({100, 50, 0, 0, 0, 0, 0});
    Game::MersenneTwisterInitialize(99);
    // The second draw is kept to show where the generator stands afterwards.
    const int r0 = Game::getRandomPlus(7), r1 = Game::getRandomPlus(100);
    // The same seed replays the sequence. The amount must use up exactly one draw, or the
    // following one would no longer equal r1 and every later roll would shift.
    Game::MersenneTwisterInitialize(99);
    EXPECT_EQ(Main::getMgcToHp(NO, nullptr, aite), 10 + r0);
    EXPECT_EQ(Game::getRandomPlus(100), r1);
}

TEST_F(Magic, TargetGroups) {
    struct Case {
        int tgt;
        bool ene, all, relife, me;
    };
    // Groups 5 to 11 aim at the enemy side, 3 and 4 revive, and 0 is the user alone. Group 4 is a
    // reviving group for which isMgcAll still says no.
    for (Case c : {Case{0, false, false, false, true}, Case{1, false, false, false, false},
                   Case{2, false, true, false, false}, Case{3, false, false, true, false},
                   Case{4, false, false, true, false}, Case{5, true, false, false, false},
                   Case{6, true, true, false, false}, Case{7, true, false, false, false},
                   Case{8, true, true, false, false}, Case{9, true, false, false, false},
                   Case{10, true, true, false, false}, Case{11, true, true, false, false}}) {
        put(M{.tgt = c.tgt});
        EXPECT_EQ(Main::isMgcToEne(NO), c.ene) << c.tgt;
        EXPECT_EQ(Main::isMgcAll(NO), c.all) << c.tgt;
        EXPECT_EQ(Main::isMgcRelife(NO), c.relife) << c.tgt;
        EXPECT_EQ(Main::isMgcToMe(NO), c.me) << c.tgt;
    }
    // Other magic touches neither HP, MP, stats nor ailments; a cure list alone is enough to leave
    // that class.
    put(M{.hp = 0});
    EXPECT_TRUE(Main::isMgcOther(NO));
    put(M{.hp = 0, .sick = Cell::list({1})});
    EXPECT_FALSE(Main::isMgcOther(NO));
    // One past the table as sized in SetUp, so it throws instead of answering no.
    EXPECT_THROW(Main::isMgcToEne(NO + 1), GameError);
}

TEST_F(Magic, WhereMagicMayBeUsed) {
    // Sample ailment 1 lasts outside battle, ailment 2 does not.
    struct Case {
        const char* what;
        M m;
        int map;
        bool field, btl;
    };
    // One ailment that lasts outside battle makes a whole cure list usable in the field, so {2, 1}
    // passes and {2} does not. The step reset and kind 4 depend on the map, with -1 standing for a
    // made dungeon. Kind 3 is usable nowhere although its row carries an HP effect.
    const Case cases[] = {
        {"heal", {}, 1, true, true},
        {"enemy-side effect", {.tgt = Main::TO_ENE1}, 1, false, true},
        {"cure of a field ailment", {.hp = 0, .sick = Cell::list({2, 1})}, 1, true, true},
        {"cure of a battle ailment", {.hp = 0, .sick = Cell::list({2})}, 1, false, true},
        {"step reset", {.kind = 2, .hp = 0}, 1, true, false},
        {"step reset on map 71", {.kind = 2, .hp = 0}, 71, false, false},
        {"step reset in a made dungeon", {.kind = 2, .hp = 0}, -1, false, false},
        {"kind 4", {.kind = 4, .hp = 0}, 0, true, false},
        {"kind 4 in a made dungeon", {.kind = 4, .hp = 0}, -1, false, false},
        {"warp where the map view works", {.kind = 1, .hp = 0}, 18, true, false},
        {"warp where it does not", {.kind = 1, .hp = 0}, 45, false, false},
        {"element change", {.kind = 5, .hp = 0}, 1, false, true},
        {"kind 3", {.kind = 3}, 1, false, false},
    };
    for (const Case& c : cases) {
        put(c.m);
        // The answers depend on the current map, so it has to be set before the checks.
        Main::nowMap = c.map;
        EXPECT_EQ(Main::usableMgcField(NO), c.field) << c.what;
        EXPECT_EQ(Main::usableMgcBtl(NO), c.btl) << c.what;
        EXPECT_EQ(Main::usableMgcBtlOrField(NO), c.field) << c.what;  // no battle runs
    }
    put(M{}, NO, "");
    EXPECT_FALSE(Main::usableMgcField(NO));
    // Empties the trail so that the entry compared next comes from the battle check alone.
    Main::logs.clear();
    EXPECT_FALSE(Main::usableMgcBtl(NO));
    EXPECT_EQ(Main::getLogs(), "m200,");
    // A number beyond the table answers no here, while isMgcToEne throws for one.
    EXPECT_FALSE(Main::usableMgcField(NO + 5));  // no such magic
}

TEST_F(Magic, OnWhomMagicMayBeUsed) {
    Chara full = holder({100, 50, 0, 0, 0, 0, 0});
    Chara hurt = holder({100, 50, 0, 0, 0, 0, 0});
    // Each holder departs from full in one point only, so a yes or no can be traced to that point.
    // This one has low HP but full MP, and so also serves as the refusal for MP magic.
    hurt.setHp(40);
    Chara down = holder({100, 50, 0, 0, 0, 0, 0});
    down.setHp(0);
    Chara tired = holder({100, 50, 0, 0, 0, 0, 0});
    tired.setMp(3);
    Chara poisoned = holder({100, 50, 0, 0, 0, 0, 0});
    poisoned.setSick(2);
    struct Case {
        const char* what;
        M m;
        const Chara* chr;
        bool want;
    };
    // Reviving needs a downed target and healing a living one that lacks something, so the two
    // never overlap on one holder. A cure needs an ailment that is present, while a stat raise or
    // an element change is accepted even at full. An element list counts just for kind 5.
    const Case cases[] = {
        {"revive on the living", {.tgt = Main::TO_DIE1}, &hurt, false},
        {"revive on the downed", {.tgt = Main::TO_DIE1}, &down, true},
        {"heal at full", {}, &full, false},
        {"heal when hurt", {}, &hurt, true},
        {"heal on the downed", {}, &down, false},
        {"MP when tired", {.hp = 0, .mp = 1}, &tired, true},
        {"MP at full", {.hp = 0, .mp = 1}, &hurt, false},
        {"stat raise", {.hp = 0, .sts = Cell::list({3, 1, 0, 0, 0, 0})}, &full, true},
        {"element change", {.kind = 5, .hp = 0, .zoku = Cell::list({1})}, &full, true},
        {"element list on an effect", {.hp = 0, .zoku = Cell::list({1})}, &full, false},
        {"cure of what it has", {.hp = 0, .sick = Cell::list({2})}, &poisoned, true},
        {"cure of what it has not", {.hp = 0, .sick = Cell::list({2})}, &full, false},
    };
    for (const Case& c : cases) {
        put(c.m);
        EXPECT_EQ(Main::usableMgcTo(NO, *c.chr), c.want) << c.what;
    }
    // The row restores, cures and raises nothing, so the yes for a living target comes from number
    // 48 itself and not from an effect. A downed target is still refused.
    put(M{.hp = 0}, 48);
    EXPECT_TRUE(Main::usableMgcTo(48, full));
    EXPECT_FALSE(Main::usableMgcTo(48, down));
    // A helpful state may always be given.
    Main::INF_SICK.at(3) = Row{Cell::num(0), Cell::num(0), Cell::num(0), Cell::num(3),  Cell::num(0),
                               Cell::num(0), Cell::num(0), Cell(),       Cell::num(10), Cell::num(1)};
    put(M{.hp = 0, .sick = Cell::list({3})});
    // Confirms that the rewritten row counts as helpful, on which the next check rests: full does
    // not have ailment 3, and for a harmful one that would mean no.
    EXPECT_TRUE(Main::isSickOkToPal(3));
    EXPECT_TRUE(Main::usableMgcTo(NO, full));
}

TEST_F(Magic, FieldAndBattleTargets) {
    put(M{});
    // A null target asks whether anyone in the slots could use it.
    EXPECT_FALSE(Main::usableMgcFieldTo(NO, nullptr));  // nobody in the slots
    Main::setFirstJob();
    Pal& p = *Main::getPal(0);
    // Needed because setFirstJob fills HP before the item raises the maximum, so a new companion
    // starts slightly hurt.
    p.setHp(p.getSts(Main::STS_MHP));
    EXPECT_FALSE(Main::usableMgcFieldTo(NO, &p));
    p.setHp(1);
    EXPECT_TRUE(Main::usableMgcFieldTo(NO, &p));
    EXPECT_TRUE(Main::usableMgcFieldTo(NO, nullptr));

    // Members are addressed by side and place: side 0 is the player's, side 1 the enemy's.
    Battler* own = &Battler::getMember(0, 3);
    *own = holder<Battler>({100, 50, 0, 0, 0, 0, 0});
    Battler* ene = &Battler::getMember(1, 0);
    *ene = holder<Battler>({100, 50, 0, 0, 0, 0, 0});
    put(M{.tgt = Main::TO_ENE1});
    EXPECT_TRUE(Main::usableMgcBtlTo(NO, ene));
    put(M{.tgt = Main::TO_PALS});
    // Refused while HP and MP are full; there is nothing to restore.
    EXPECT_FALSE(Main::usableMgcBtlTo(NO, own));
    own->setHp(5);
    EXPECT_FALSE(Main::usableMgcBtlTo(NO, own));  // not an active place
    // The group makes the place active; from here on the hurt member is found, both by name and by
    // the null search over the side.
    own->group = 0;
    EXPECT_TRUE(Main::usableMgcBtlTo(NO, nullptr));
    put(M{});
    EXPECT_TRUE(Main::usableMgcBtlTo(NO, own));
    // Own-side magic is refused on an enemy, whatever that enemy's state.
    EXPECT_FALSE(Main::usableMgcBtlTo(NO, ene));
    EXPECT_THROW(Battler::getMember(2, 0), GameError);
}

TEST_F(Magic, StatesAndResistances) {
    Main::setFirstJob();
    Pal& p = *Main::getPal(0);
    EXPECT_EQ(Main::getNmSick(p), Game::getString("seijou"));
    EXPECT_EQ(Main::getColSick(p), 0x8888FF);
    p.setSick(2);
    EXPECT_EQ(Main::getNmSick(p), Main::NM_SICK.at(2));
    EXPECT_EQ(Main::getColSick(p), Main::INF_SICK.at(2)[Main::IS_COLOR].asInt());
    // Being downed outranks any ailment: the poison set above no longer decides the name. Ailment
    // number 0 carries the same name.
    p.setHp(0);
    EXPECT_EQ(Main::getNmSick(p), Game::getString("sentoufunou"));
    EXPECT_EQ(Main::getNmOfSick(0), Game::getString("sentoufunou"));
    EXPECT_EQ(Main::getNmOfSick(2), Main::NM_SICK.at(2));

    // Builds a copy of the enemy's row with one column replaced, so that the enemy resists
    // ailments 2 and 5 and keeps the rest of its data.
    Main::ENE_INF.at(0) = [] {
        Row r = Main::ENE_INF.at(0);
        Row out;
        for (size_t i = 0; i < r.size(); ++i)
            out.push_back(i == Main::IE_NO_SICK ? Cell::list({2, 5}) : r[i]);
        return out;
    }();
    EXPECT_TRUE(Main::strongEne2Sick(1, 0, 5));
    EXPECT_FALSE(Main::strongEne2Sick(1, 0, 3));
    EXPECT_FALSE(Main::strongEne2Sick(0, 0, 5));  // the player's side
    // Enemy 1 still has its own row, so the list given to enemy 0 does not reach it.
    EXPECT_FALSE(Main::strongEne2Sick(1, 1, 5));
    // In such a dungeon the resistance list of the enemy table is not applied, so the answer that
    // was yes turns to no.
    Main::nowMap = -1;  // a player-made dungeon
    EXPECT_FALSE(Main::strongEne2Sick(1, 0, 5));
}

TEST_F(Magic, CuresAndTheFieldCast) {
    Main::setFirstJob();
    Pal& p = *Main::getPal(0);
    p.sicks[1] = p.sicks[2] = true;
    Main::INF_SICK.at(3) = Row{Cell::num(0), Cell::num(0), Cell::num(0), Cell::num(3),  Cell::num(0),
                               Cell::num(0), Cell::num(0), Cell(),       Cell::num(10), Cell::num(1)};
    p.sicks[3] = true;
    put(M{.hp = 0});
    // No list at all gives an empty optional. Magic with a list that cures nothing gives an empty
    // vector instead, as the repeated call below shows, and callers can tell the two apart.
    EXPECT_FALSE(Main::recovSickMgc(NO, p).has_value());
    put(M{.hp = 0, .sick = Cell::list({2, 3, 4, 1})});
    // The result names what was cured in the order of the magic's list. 3 is helpful and 4 is not
    // present, so both are left out.
    EXPECT_EQ(Main::recovSickMgc(NO, p), (std::vector<int>{2, 1}));
    EXPECT_TRUE(p.sicks[3]);  // a helpful state is not cured
    EXPECT_EQ(Main::recovSickMgc(NO, p), std::vector<int>{});
    // An entry naming no ailment is passed over, here and in the test of whom it helps.
    p.sicks[2] = true;
    put(M{.hp = 0, .sick = Cell::list({99, 2})});
    EXPECT_TRUE(Main::usableMgcTo(NO, p));
    EXPECT_EQ(Main::recovSickMgc(NO, p), std::vector<int>{2});
    put(M{.hp = 0, .sick = Cell::list({-1})});
    EXPECT_FALSE(Main::usableMgcTo(NO, p));

    p.setHp(0);
    // With success 0 the cast fails without changing anything, and 100 below succeeds, so neither
    // result hangs on luck.
    put(M{.val = 30, .success = 0});
    EXPECT_FALSE(Main::doMgcFieldTo(NO, nullptr, p));
    EXPECT_EQ(p.getHp(), 0);
    // One cast handles HP, MP and the ailment together, with the amount 3 going to both HP and MP.
    put(M{.mp = 1, .sick = Cell::list({1}), .val = 3, .success = 100});
    p.sicks[1] = true;
    p.setMp(0);
    // The cast does not ask whether the target suits: usableMgcTo refuses a plain heal on a downed
    // holder, yet here HP goes from 0 to 3. Callers have to ask first.
    EXPECT_TRUE(Main::doMgcFieldTo(NO, nullptr, p));
    EXPECT_EQ(p.getHp(), 3);  // revived
    EXPECT_TRUE(p.isAlive());
    EXPECT_EQ(p.getMp(), 3);
    EXPECT_FALSE(p.sicks[1]);
}

}  // namespace
}  // namespace orv
