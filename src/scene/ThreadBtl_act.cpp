// Carrying out an action: its announcement, animation and cost, then target by target the weapon's
// hit test, cover, damage and critical hit, the walk over a side for magic and items, reflection,
// flight and escape, and the defeat of battlers with its rewards.
#include <algorithm>

#include "Battler.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "anim/BtlAnim.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadBtl.h"

namespace orv {

namespace {

constexpr int SE_DMG = 8, SE_CRT = 29;
constexpr int VAL_ONLINE_KIND = 52;
constexpr int BIT_DEFEATED = 2;

bool validSlot(int group, int no) {
    return group >= 0 && group < Battler::SUU_GROUP && no >= 0 && no < Battler::SUU_MEMBER;
}

int mgcCol(int mgc, int col) {
    return at(Main::INF_MGC, mgc, "magic").numOr0(static_cast<size_t>(col));
}

// The magic's hit count; a count below 1 hits once.
int mgcSuu(int mgc) {
    return std::max(1, mgcCol(mgc, Main::IM_SUU));
}

// A number outside the table gives an empty name instead of failing, so the announcement still
// appears.
std::string nmOf(const std::vector<std::string>& names, int no) {
    return no >= 0 && static_cast<size_t>(no) < names.size() ? names[static_cast<size_t>(no)] : "";
}

}  // namespace

// ---- Start of an action ---------------------------------------------------------------------------

void ThreadBtl::traceAite() {
    Main::log("aite|" + std::to_string(btlAite ? btlAite->group : -1) + "|" + std::to_string(ixTrue));
}

void ThreadBtl::startAnimAt(int noAnim, int groupAite, int noAite) {
    // Without a loaded animation for this number nothing plays, and the action goes on.
    if (noAnim < 0 || static_cast<size_t>(noAnim) >= Main::animTasks.size() ||
        !Main::animTasks[static_cast<size_t>(noAnim)])
        return;
    BtlAnim& anim = *Main::animTasks[static_cast<size_t>(noAnim)];
    // A whole side is aimed at the screen centre.
    anim.setTarget(validSlot(groupAite, noAite) ? getSpr(groupAite, noAite) : nullptr);
    anim.startTask(prioAnim);
}

void ThreadBtl::animMikataMagic(int noMgc, int groupAite, int noAite) {
    startAnimAt(mgcCol(noMgc, Main::IM_ANIM), groupAite, noAite);
}

// Announces the action, pays its cost and queues actResult. It also resets the two counters of the
// steps that follow: zanRep holds the hits left, and ixAll the slot, or for random targets the
// number of picks, that a walk over a side has reached.
void ThreadBtl::action() {
    Battler& a = *btlAct;
    const int no = slotOf(a);
    if (commanded) {
        commanded = false;
        warikomi = false;
    }
    // Counts actions of the party, not rounds: three members acting add 3.
    if (a.group == 0) ++winTurn;
    sickAnimOff();
    // Stays null when noAite is negative, which means the whole side; atkResult and mgcResult then
    // pick the targets one by one.
    btlAite = a.noAite >= 0 && validSlot(a.noAiteGroup, a.noAite)
                  ? &Battler::getMember(a.noAiteGroup, a.noAite)
                  : nullptr;
    zanRep = 1;
    ixAll = 0;
    const int what = a.action == Battler::ACT_MGC ? a.noMgc : a.action == Battler::ACT_ITM ? a.noItm : -1;
    Main::log("act|" + std::to_string(a.group) + "|" + std::to_string(no) + "|" + std::to_string(a.action) +
              "|" + std::to_string(what) + "|" + std::to_string(a.noAiteGroup) + "|" +
              std::to_string(a.noAite));
    switch (a.action) {
        case Battler::ACT_ATK:
            zanRep = std::max(1, a.bukiRep);
            startTextAuto2(btlStr("actatk", {a.nm}), true);
            startAnimAt(a.anim, a.noAiteGroup, a.noAite);
            startSrtAct(getSpr(a.group, no));
            NEXT(actResult);
            break;
        case Battler::ACT_MGC: {
            zanRep = mgcSuu(a.noMgc);
            if (Main::isMgcToEne(a.noMgc)) animMikataMagic(a.noMgc, a.noAiteGroup, a.noAite);
            startSrtAct(getSpr(a.group, no));
            startTextAuto2(btlStr("actmgc", {a.nm, nmOf(Main::NM_MGC, a.noMgc)}), true);
            const int cost = mgcCol(a.noMgc, Main::IM_USE);
            // MP equal to the cost is enough. On a shortage nothing is deducted and actResult is
            // not reached.
            if (a.getMp() < cost) {
                NEXT(notEnoughMp);
            } else {
                a.subMp(cost);
                NEXT(actResult);
            }
            break;
        }
        case Battler::ACT_ITM: {
            startTextAuto2(btlStr("actitm", {a.nm, nmOf(Main::NM_ITM, a.noItm)}), true);
            const int mgc = Main::getItmCol(a.noItm, Main::II_MGC);
            if (Main::isMgcToEne(mgc)) animMikataMagic(mgc, a.noAiteGroup, a.noAite);
            if (Main::getSuuItmStock(a.noItm) <= 0) {
                NEXT(nothingItm);
            } else {
                // The item is used up once per action, before any target is resolved, however many
                // targets follow.
                Main::decItem(a.noItm, 1);
                NEXT(actResult);
            }
            break;
        }
        case Battler::ACT_DEF:
            startTextAuto2(btlStr("actdef", {a.nm}), true);
            NEXT(waitAct);
            break;
        case Battler::ACT_ESC:
            // Only the sprite goes here; escResult takes the enemy out of its group in the next
            // step.
            if (a.group == 1) getSpr(1, no)->del();
            startTextAuto2(btlStr("actesc", {a.nm}), true);
            NEXT(actResult);
            break;
        default:
            NEXT(waitAct);
            break;
    }
}

void ThreadBtl::notEnoughMp() {
    checkWarikomi();
    startTextAuto2(btlStr("fusokump"), true);
    NEXT(waitAct);
}

void ThreadBtl::nothingItm() {
    checkWarikomi();
    startTextAuto2(btlStr("fusokuitm"), true);
    NEXT(waitAct);
}

// ---- One target -------------------------------------------------------------------------------------

void ThreadBtl::actResult() {
    // Handles one hit on one target. monoOrAll queues this step again until the hits or the slots
    // run out.
    checkWarikomi();
    switch (btlAct->action) {
        case Battler::ACT_ATK:
            return atkResult();
        case Battler::ACT_MGC:
        case Battler::ACT_ITM:
            return mgcResult();
        case Battler::ACT_ESC:
            return escResult();
        default:
            NEXT(waitAct);
    }
}

void ThreadBtl::atkResult() {
    Battler& a = *btlAct;
    // A negative noAite walks the side from ixAll to the next living member. When the slots run
    // out, zanRep drops by one and a new sweep starts at slot 0: with two hits and enemies living
    // in slots 0 and 2, the order is 0, 2, 0, 2.
    if (a.noAite < 0) {
        int i = std::max(ixAll, 0);
        while (i < Battler::SUU_MEMBER && validSlot(a.noAiteGroup, i) &&
               !(Battler::getMember(a.noAiteGroup, i).isActive() &&
                 Battler::getMember(a.noAiteGroup, i).isAlive()))
            ++i;
        if (i >= Battler::SUU_MEMBER || !validSlot(a.noAiteGroup, i)) {
            if (--zanRep > 0) {
                ixAll = 0;
                NEXT(actResult);
            } else {
                NEXT(waitAct);
            }
            return;
        }
        ixAll = i;
        ixTrue = i;
        btlAite = &Battler::getMember(a.noAiteGroup, i);
    } else {
        ixTrue = a.noAite;
        if (!btlAite || !btlAite->isActive()) {
            Main::log("<ThreadBtl#actResult> no battler at " + std::to_string(a.noAiteGroup) + "/" +
                      std::to_string(a.noAite));
            NEXT(waitAct);
            return;
        }
        // A target felled by an earlier hit ends the action; the hits left do not pass to another
        // battler.
        if (!btlAite->isAlive()) {
            NEXT(waitAct);
            return;
        }
    }
    // A miss still goes through monoOrAll, so it uses up one hit or one slot of the walk.
    if (!hitTest(a.getParAtk(), btlAite->getParYoke(), Game::getRandomPlus(500))) {
        traceAite();
        startTextAuto2(btlStr("aitehzs", {btlAite->nm}), true);
        NEXT(monoOrAll);
        return;
    }
    // Cover comes after the hit test: the chosen target's evasion decides whether the blow lands,
    // but damage, messages and defeat fall on whoever covers. The trace follows so that it names
    // the final target.
    migawari();
    traceAite();
    initMsg();
    int dmg = Battler::getDmg(a, *btlAite);
    const bool crt = a.bukiCrt > Game::getRandomPlus(100);
    if (crt) {
        dmg = num::mul(dmg, 2);
        addMsg(btlStr("crthit"));
    }
    // The defeat test below compares HP with exactly 0, so it relies on setHp not leaving a
    // negative value.
    btlAite->setHp(num::add(btlAite->getHp(), -dmg));
    addMsg(btlStr("valdmg", {std::to_string(dmg)}));
    recMaxDmg(btlAite, dmg);
    // Cleared before subSick so that the choice of the next step sees only what this hit caused.
    umuAnim = false;
    if (!a.bukiSicks.empty() && a.bukiSickPar > Game::getRandomPlus(100) && btlAite->isAlive())
        subSick(a.bukiSicks, btlAite);
    Main::playSe(crt ? SE_CRT : SE_DMG);
    LayerMonster* spr = getSpr(btlAite->group, ixTrue);
    startSrtDmg(spr);
    spr->startNumAnim(dmg, true);
    termMsg(btlAite);
    if (btlAite->getHp() == 0)
        NEXT(dead);
    else if (umuAnim)
        NEXT(monoOrAll);
    else
        NEXT(procRecovSick);
}

// The margin is never below 50, so a roll under 450 hits whatever the evasion. A rating of -120
// counts as 115; against evasion 30 the margin is 85, so a roll of 484 hits and 485 misses. The
// magnitude is taken in 64 bits because negating the smallest int would overflow.
bool ThreadBtl::hitTest(int rating, int yoke, int roll) {
    // A ranged weapon's rating is negative: its magnitude less 5 counts.
    if (rating < 0)
        rating = num::add(static_cast<int>(std::min<int64_t>(num::abs64(rating), Game::MAX_INT)), -5);
    const int margin = std::max(50, num::add(rating, -yoke));
    return num::add(margin, 400) > roll;
}

// Hands the blow to the first living member of the target's side whose current action is magic
// NO_MGC_MIGAWARI; the lowest slot wins, and without one the target stays. ixTrue must change
// together with btlAite, since the caller finds the sprite by it.
void ThreadBtl::migawari() {
    const int g = btlAite->group;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        Battler& b = Battler::getMember(g, i);
        if (b.isActive() && b.isAlive() && b.action == Battler::ACT_MGC && b.noMgc == NO_MGC_MIGAWARI) {
            btlAite = &b;
            ixTrue = i;
            return;
        }
    }
}

// Picks the next target of a magic on a whole side and returns false when the walk is over. The
// caller advances ixAll between calls through monoOrAll.
bool ThreadBtl::setNextAite() {
    const Battler& a = *btlAct;
    const int g = a.noAiteGroup;
    if (g < 0 || g >= Battler::SUU_GROUP) return false;
    if (mgcCol(a.noMgc, Main::IM_TGT) == Main::TO_RND_ENES) {
        // For random targets ixAll counts picks, not slots: a hit count of 3 allows picks at 0, 1
        // and 2, then stops. Each pick is drawn anew, so the same battler can be hit again.
        if (ixAll >= Battler::SUU_MEMBER || ixAll >= mgcSuu(a.noMgc)) return false;
        const int no = Battler::getRndNo(g);
        if (no < 0) return false;
        ixTrue = no;
        btlAite = &Battler::getMember(g, no);
        return true;
    }
    const bool relife = Main::isMgcRelife(a.noMgc);
    for (int i = std::max(ixAll, 0); i < Battler::SUU_MEMBER; ++i) {
        Battler& b = Battler::getMember(g, i);
        // Revival magic looks for fallen members, any other magic for living ones.
        if (b.isActive() && b.isAlive() != relife) {
            // Keeps the slot found, so that the next increment moves past it and skips the empty
            // slots before it.
            ixAll = i;
            ixTrue = i;
            btlAite = &b;
            return true;
        }
    }
    return false;
}

void ThreadBtl::mgcResult() {
    Battler& a = *btlAct;
    // An item takes the magic path from here on: its magic is stored in noMgc, which setNextAite,
    // monoOrAll and hansha read.
    if (a.action == Battler::ACT_ITM) a.noMgc = Main::getItmCol(a.noItm, Main::II_MGC);
    if (a.noMgc < 0 || static_cast<size_t>(a.noMgc) >= Main::INF_MGC.size()) {
        Main::log("<ThreadBtl#actResult> no magic " + std::to_string(a.noMgc));
        NEXT(waitAct);
        return;
    }
    const int tgt = mgcCol(a.noMgc, Main::IM_TGT);
    if (a.noAite < 0) {
        if (!setNextAite()) {
            if ((tgt == Main::TO_ME_ENE1 || tgt == Main::TO_ME_ENES) && ixAll < Main::MAX_GOLD) {
                // The enemies are done, so the caster becomes a fixed target. ixAll at MAX_GOLD
                // marks this part as started and keeps it from being entered twice.
                a.noAite = slotOf(a);
                a.noAiteGroup = a.group;
                ixTrue = a.noAite;
                ixAll = Main::MAX_GOLD;
                btlAite = &a;
            } else if (tgt == Main::TO_ALL && a.noAiteGroup != a.group) {
                // The other side is done, so the walk starts over on the caster's own side. Once
                // the groups are equal this branch no longer applies, and the next exhausted walk
                // ends the action.
                a.noAiteGroup = a.group;
                ixAll = 0;
                if (!setNextAite()) {
                    NEXT(waitAct);
                    return;
                }
            } else {
                NEXT(waitAct);
                return;
            }
        }
    } else {
        // Unlike atkResult, this does not demand a living target, because revival magic is aimed
        // at a fallen one.
        ixTrue = a.noAite;
        btlAite = validSlot(a.noAiteGroup, a.noAite) ? &Battler::getMember(a.noAiteGroup, a.noAite) : nullptr;
        if (!btlAite || !btlAite->isActive()) {
            Main::log("<ThreadBtl#actResult> no battler at " + std::to_string(a.noAiteGroup) + "/" +
                      std::to_string(a.noAite));
            NEXT(waitAct);
            return;
        }
    }
    traceAite();
    const bool toMe = tgt == Main::TO_ME || tgt == Main::TO_ME_ENE1 || tgt == Main::TO_ME_ENES;
    // Items are not reflected, nor is the caster's own share of a magic that targets the caster. A
    // caster met in a walk over all battlers does reflect, and hansha then lets the magic fizzle.
    if (a.action == Battler::ACT_MGC && btlAite->isRefMgc() && (btlAite != &a || !toMe)) {
        startTextAuto2(btlStr("refmgc", {btlAite->nm}), true);
        NEXT(hansha);
        return;
    }
    resultMgc(a.noMgc);
}

void ThreadBtl::hansha() {
    checkWarikomi();
    Battler& a = *btlAct;
    // When the caster reflects too, the magic has no effect on this target and the walk goes on at
    // once, which stops it from bouncing back and forth.
    if (a.isRefMgc()) return monoOrAllNoWait();
    // Only btlAite and ixTrue turn to the caster. noAite and noAiteGroup stay as they are, so the
    // walk over the original side continues afterwards.
    btlAite = &a;
    ixTrue = slotOf(a);
    traceAite();
    resultMgc(a.noMgc);
}

void ThreadBtl::escResult() {
    Battler& a = *btlAct;
    if (a.group == 1) {
        // The enemy leaves without passing through dieBtl, so its experience and gold are not
        // added.
        a.group = -1;
        NEXT(waitAct);
        return;
    }
    if (!escapable) {
        startTextAuto2(btlStr("ngesc"), true);
    } else if (flgConfuseEsc) {
        // Forces one failed escape and is then spent, so a later attempt rolls normally.
        flgConfuseEsc = false;
        startTextAuto2(btlStr("ngesc2"), true);
    } else if (!Battler::activeGroup(1) || Game::getRandomPlus(100) > parNgEsc) {
        // Reached when no enemy is active or the roll exceeds parNgEsc: at its default of 50, a
        // roll of 51 escapes and 50 fails.
        return nigeta();
    } else {
        startTextAuto2(btlStr("ngesc2"), true);
    }
    NEXT(waitAct);
}

// ---- Going on after one target ---------------------------------------------------------------------------

void ThreadBtl::monoOrAll() {
    Battler& a = *btlAct;
    // On a walk only the slot advances; atkResult or mgcResult finds out that the side is
    // exhausted. zanRep counts down here only for a fixed target.
    if (a.noAite < 0) {
        ++ixAll;
        return NEXT(actResult);
    }
    if (--zanRep > 0) return NEXT(actResult);
    // For a magic on one enemy and the caster, the enemy part ends here. ixAll at SUU_MEMBER makes
    // setNextAite find nobody, so mgcResult turns to the caster and raises ixAll to MAX_GOLD,
    // which closes this branch the second time.
    if ((a.action == Battler::ACT_MGC || a.action == Battler::ACT_ITM) &&
        mgcCol(a.noMgc, Main::IM_TGT) == Main::TO_ME_ENE1 && ixAll < Main::MAX_GOLD) {
        a.noAite = -1;
        ixAll = Battler::SUU_MEMBER;
        return NEXT(actResult);
    }
    NEXT(waitAct);
}

void ThreadBtl::monoOrAllNoWait() {
    // Takes the same decisions as monoOrAll but calls the next method directly instead of queuing
    // a step, for a target that left nothing to wait for. A change to one of the two must be made
    // in the other.
    Battler& a = *btlAct;
    if (a.noAite < 0) {
        ++ixAll;
        return actResult();
    }
    if (--zanRep > 0) return actResult();
    if ((a.action == Battler::ACT_MGC || a.action == Battler::ACT_ITM) &&
        mgcCol(a.noMgc, Main::IM_TGT) == Main::TO_ME_ENE1 && ixAll < Main::MAX_GOLD) {
        a.noAite = -1;
        ixAll = Battler::SUU_MEMBER;
        return actResult();
    }
    waitAct();
}

// ---- Defeat and revival
// ------------------------------------------------------------------------------------

bool ThreadBtl::isOkPal() {
    return Main::getVal(VAL_ONLINE_KIND) <= 0;
}

void ThreadBtl::dead() {
    checkWarikomi();
    dieBtl(*btlAite, ixTrue);
    monoOrAll();
}

void ThreadBtl::dieBtl(Battler& aite, int no) {
    LayerMonster* spr = getSpr(aite.group, no < 0 ? ixTrue : no);
    // Saved before the sprite is removed, because relifeEne puts it back at this priority.
    aite.sprPrio = spr->getPrio();
    spr->startDel();
    if (aite.group == 1) {
        eneExp = num::add(eneExp, aite.exp);
        // An enemy can be revived and felled again, so its reward shrinks: 101 experience pays
        // 101, then 50, then 25, while gold is paid only once.
        aite.exp >>= 1;
        eneGold = num::add(eneGold, aite.gold);
        aite.gold = 0;
        if (isOkPal()) {
            // Each later defeat overwrites these, so they end up naming the last enemy felled.
            noLast = aite.noPal;
            btlLast = &aite;
        }
        flgTaoshita = true;
        if (isRec) Main::onEne(at(Main::ENE_INF, aite.noPal, "enemy")[Main::IE_JOB], BIT_DEFEATED);
    }
    startTextAuto2(btlStr("aitedie", {aite.nm}), true);
}

void ThreadBtl::relifeEnes() {
    for (int g = 0; g < Battler::SUU_GROUP; ++g)
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) relifeEne(g, i);
}

void ThreadBtl::relifeEne(int group, int no) {
    const Battler& b = Battler::getMember(group, no);
    LayerMonster* spr = getSpr(group, no);
    // Acts only where a living battler has no living sprite, so running it over every slot leaves
    // the other sprites untouched.
    if (!b.isActive() || !b.isAlive() || spr->isAlive()) return;
    spr->startPrio(b.sprPrio);
    spr->setRepeat(true);
    spr->setAlpha(0);
}

// ---- The message buffer
// ------------------------------------------------------------------------------------

void ThreadBtl::initMsg() {
    strMsg.clear();
    ariMsg = false;
}

void ThreadBtl::addMsg(const std::string& str) {
    // ariMsg decides on the break rather than the text, so an empty first line still counts as a
    // line. The break is a backslash and an n, two characters, not a newline.
    if (ariMsg) strMsg += "\\n";  // the message line break
    strMsg += str;
    ariMsg = true;
}

bool ThreadBtl::termMsg(Battler* aite) {
    // With nothing collected no text is started, and the false result tells the caller so.
    if (!ariMsg) return false;
    // Traces only the target's name, since lines added through btlStr were traced when they were
    // built; that is why the text below comes from getString and not from btlStr.
    traceMsg("aiteismsg", {aite->nm});
    startTextAuto2(Game::getString("aiteismsg", {aite->nm, strMsg}), true);
    return true;
}

}  // namespace orv
