// The effect of one magic (or the magic of an item) on one target: the success roll, the bait,
// damage and healing, MP, stat and element shifts, ailments, buffs, cures and revival, and the
// message, sound and animation of the result.
#include <algorithm>

#include "Battler.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "anim/BtlAnim.h"
#include "layer/LayerMonster.h"
#include "scene/ThreadBtl.h"

namespace orv {

namespace {

// Resolves one magic on btlAite and decides how the battle goes on. applyMgc rolls for success,
// then changes the target through the enemy or the party branch, which collect their result lines
// in the message buffer; resultMgc turns the returned MgcNext into the next step. Two flags link
// the parts: ariMsg tells whether there is anything to show, and umuAnim whether an earlier effect
// counts as having worked, which lowers the chance of the ailments after it. Ailment numbers from
// the data are range-checked before use.
bool inSicks(int no) {
    return no >= 0 && static_cast<size_t>(no) < Main::INF_SICK.size();
}

std::string sickNm(int no) {
    return Main::getNmOfSick(no);
}

std::string stsNm(int ix) {
    return Game::getStrAry("STS_NM", ix).value_or("");
}

std::string zokuNm(int ix) {
    return Game::getStrAry("NM_ZOKU", ix).value_or("");
}

// Flag k (1 attack ... 5 spirit) of a stat list; a short list flags only what it holds.
bool stsFlag(const Cell& sts, size_t k) {
    return k < sts.size() && sts[k] != 0;
}

}  // namespace

void ThreadBtl::addMsgKey(const std::string& key, const std::vector<std::string>& args) {
    addMsg(btlStr(key, args));
}

void ThreadBtl::resultMgc(int noMgc) {
    // The two Now results follow when no message was started, so their step runs at once; the
    // others leave it to NEXT.
    switch (applyMgc(noMgc)) {
        case MgcNext::DeadNow:
            dead();
            break;
        case MgcNext::NoWaitNow:
            monoOrAllNoWait();
            break;
        case MgcNext::Dead:
            NEXT(dead);
            break;
        case MgcNext::RecovSick:
            NEXT(procRecovSick);
            break;
        case MgcNext::MonoOrAll:
            NEXT(monoOrAll);
            break;
    }
}

ThreadBtl::MgcNext ThreadBtl::applyMgc(int noMgc) {
    if (!btlAite) throw GameError("magic without a target");
    const Row& inf = at(Main::INF_MGC, noMgc, "magic");
    const bool relife = Main::isMgcRelife(noMgc);
    // A fallen target is passed over without a message unless the magic revives.
    if (!relife && !btlAite->isAlive()) return MgcNext::NoWaitNow;
    umuAnim = false;
    // A draw equal to the rate still succeeds: 70 fails from 71 upwards.
    if (inf[Main::IM_SUCCESS].asInt() < Game::getRandomPlus(100)) {
        startTextAuto2(btlStr("aitehzs", {btlAite->nm}));
        return MgcNext::MonoOrAll;
    }
    // Cleared before the effects run, so that ariMsg afterwards speaks for this target alone.
    initMsg();
    // -1 means that no HP effect ran; a damage of 0 is still shown as a number.
    int dmg = -1;
    bool recov = false;
    if (Main::isMgcToEne(noMgc)) {
        applyMgcEne(noMgc, inf, dmg, recov);
        if (ariMsg) {
            termMsg(btlAite);
            Main::playSe(SE_MGC_ENE);
            LayerMonster* spr = getSpr(btlAite->group, ixTrue);
            startSrtDmg(spr);
            if (dmg >= 0) spr->startNumAnim(dmg, true);
        }
    } else {
        applyMgcPal(noMgc, inf);
        // Without a line there is nothing to show, so sound, animation and the wait are all
        // skipped.
        if (!ariMsg) return btlAite->getHp() == 0 ? MgcNext::DeadNow : MgcNext::NoWaitNow;
        termMsg(btlAite);
        Main::playSe(SE_MGC_PAL);
        const int a = inf[Main::IM_ANIM].asInt();
        // A number outside the table or an empty entry means no animation; the message stands
        // without it.
        if (a >= 0 && static_cast<size_t>(a) < Main::animTasks.size() &&
            Main::animTasks[static_cast<size_t>(a)]) {
            BtlAnim& anim = *Main::animTasks[static_cast<size_t>(a)];
            anim.setTarget(getSpr(btlAite->group, ixTrue));
            anim.startTask(prioAnim);
        }
    }
    // Zero HP comes before the recovery roll, so a felled target is not rolled for.
    if (btlAite->getHp() == 0) return MgcNext::Dead;
    return recov ? MgcNext::RecovSick : MgcNext::MonoOrAll;
}

void ThreadBtl::applyMgcEne(int noMgc, const Row& inf, int& dmg, bool& recov) {
    Battler& aite = *btlAite;
    if (noMgc == Main::NO_MGC_ESA) {
        const int code = Main::isOk2Pal0(aite.noPal);
        // Negative codes refuse the bait and differ only in the message.
        if (code == -5) {
            addMsgKey("resesa0");
        } else if (code == -2) {
            addMsgKey("topal6", {aite.nm});
        } else if (code < 0) {
            addMsgKey("resesa1");
        } else {
            // One line of parts in this order (and so traced).
            const bool full = aite.getParPal() >= 100;
            // full was read before the addition, so a step up from 95 still reports resesa3 with
            // the new value; the next bait reports resesa2.
            if (!full) aite.addParPal(10);
            std::string line = btlStr(full ? "resesa2" : "resesa3");
            line += btlStr("nowper", {std::to_string(aite.getParPal())});
            if (!full && Battler::getSuuAliveGroup(aite.group) > 1) line += btlStr("resesa4");
            addMsg(line);
        }
    }
    if (inf[Main::IM_HP].asInt() != 0) {
        // btlAct may be null here; group -1 then stands for no attacker.
        int v = Main::getMgcToHp(noMgc, btlAct, aite, btlAct ? btlAct->group : -1, aite.group);
        if (noMgc == NO_MGC_NOHP && aite.specialEquips[0]) v = 0;
        // The loss is capped at the HP left, but the message, the record and the number show the
        // full value: 50 damage on 30 HP leaves 0 and reads 50.
        aite.setHp(aite.getHp() - std::min(v, aite.getHp()));
        addMsgKey("valdmg", {std::to_string(v)});
        recMaxDmg(&aite, v);
        dmg = v;
        umuAnim = true;
        recov = true;
    }
    // This and the following effects are skipped once the damage has felled the target.
    if (inf[Main::IM_MP].asInt() != 0 && aite.isAlive()) {
        const int lost = aite.subMp(Main::getMgcToMp(noMgc, btlAct, aite));
        addMsgKey("downmp", {std::to_string(lost)});
        umuAnim = true;
    }
    if (!inf[Main::IM_STS].isNull() && aite.isAlive()) shiftMgc(noMgc, inf, aite, true, false);
    if (inf[Main::IM_KIND].asInt() == 5 && !inf[Main::IM_ZOKU].isNull() && aite.isAlive())
        shiftZks(inf, aite, true);
    const Cell& sick = inf[Main::IM_SICK];
    if (!sick.isNull() && aite.isAlive()) {
        // Ailments that come with another effect get half the success rate, so 70 becomes 35.
        // Alone they get 100, since the magic has already passed its success roll.
        const int par = umuAnim ? inf[Main::IM_SUCCESS].asInt() / 2 : 100;
        if (par > Game::getRandomPlus(100)) {
            subSick(sick.ints(), &aite);
            // Cancels the recovery roll, which could otherwise remove a fresh ailment straight
            // away.
            recov = false;
        }
    }
}

void ThreadBtl::applyMgcPal(int noMgc, const Row& inf) {
    Battler& aite = *btlAite;
    const bool relife = Main::isMgcRelife(noMgc);
    if (inf[Main::IM_HP].asInt() != 0) {
        // Read before addHp, because the added HP could make the target count as alive.
        const bool wasDown = !aite.isAlive();
        const int gain = aite.addHp(Main::getMgcToHp(noMgc, btlAct, aite));
        if (relife) {
            // Up again only through the cure of the knocked-out state below.
            if (wasDown && !aite.sicks.empty()) {
                // Sets the knocked-out state again so that offSick finds it to cure and reports it
                // like other cures.
                aite.sicks[0] = true;
                aite.sickTimes[0] = -1;
            }
        } else if (gain > 0) {
            addMsgKey("uphp", {std::to_string(gain)});
        }
    }
    if (inf[Main::IM_MP].asInt() != 0) {
        const int gain = aite.addMp(Main::getMgcToMp(noMgc, btlAct, aite));
        // A revival keeps quiet about the points it restores.
        if (!relife && gain > 0) addMsgKey("upmp", {std::to_string(gain)});
    }
    if (!inf[Main::IM_STS].isNull()) shiftMgc(noMgc, inf, aite, false, relife);
    if (inf[Main::IM_KIND].asInt() == 5 && !inf[Main::IM_ZOKU].isNull()) shiftZks(inf, aite, false);
    const Cell& sick = inf[Main::IM_SICK];
    if (!sick.isNull() && aite.isAlive()) subSickToPal(sick.ints(), &aite);
    offSick(noMgc, inf, &aite);
    if (Main::isMgcOther(noMgc) && noMgc == NO_MGC_MIGAWARI) addMsgKey("tateni");
}

void ThreadBtl::shiftMgc(int noMgc, const Row& inf, Battler& aite, bool down, bool quiet) {
    const Cell& sts = inf[Main::IM_STS];
    // The list starts with the number of turns, followed by five flags: 3, 1, 0, 0, 0, 1 shifts
    // attack and spirit for 3 turns. A duration of 0, or an empty list, removes the existing
    // shifts instead.
    const int turn = sts.size() > 0 ? sts[0] : 0;
    if (turn == 0) {
        deMagic(&aite);
        return;
    }
    for (int ix = Main::STS_ATK; ix <= Main::STS_SPL; ++ix) {
        if (!stsFlag(sts, static_cast<size_t>(1 + ix - Main::STS_ATK))) continue;
        const int amount = Main::getMgcToSts(noMgc, ix, btlAct, aite);
        const int v = down ? aite.subUps(ix, amount, turn) : aite.addUps(ix, amount, turn);
        // Reports the value that subUps or addUps returned, not the amount asked for.
        if (!quiet) addMsgKey(down ? "downsts" : "upsts", {stsNm(ix), std::to_string(v)});
        if (down) umuAnim = true;
    }
}

void ThreadBtl::shiftZks(const Row& inf, Battler& aite, bool down) {
    const Cell& zoku = inf[Main::IM_ZOKU];
    // The position in the list is the element and the entry its amount; entries of 0 or less are
    // skipped.
    for (size_t i = 0; i < zoku.size() && i < static_cast<size_t>(Chara::SUU_ZOKU); ++i) {
        if (zoku[i] <= 0) continue;
        const int ix = static_cast<int>(i);
        // Whatever the magic's stat duration.
        const int v =
            down ? aite.subZkups(ix, zoku[i], TURN_ZKUP_MGC) : aite.addZkups(ix, zoku[i], TURN_ZKUP_MGC);
        addMsgKey(down ? "downzks" : "upzks", {zokuNm(ix), std::to_string(v)});
        if (down) umuAnim = true;
    }
}

void ThreadBtl::deMagic(Battler* aite) {
    addMsgKey(aite->clearUps() ? "stschgend" : "stschgno");
    // Set even if there were no shifts to clear, so ailments of the same magic then roll at the
    // reduced rate.
    umuAnim = true;
}

void ThreadBtl::subSick(std::span<const int> ary, Battler* aite) {
    for (int no : ary) {
        // An unknown number is logged and skipped, and the rest of the list still applies.
        if (!inSicks(no)) {
            Main::log("<ThreadBtl#subSick> no ailment " + std::to_string(no));
            continue;
        }
        subSick1(no, aite);
    }
}

void ThreadBtl::subSick1(int no, Battler* aite) {
    // Resistances are tested in order, the enemy's own first, then the equipment, then setSick;
    // the first refusal supplies the message.
    if (Main::strongEne2Sick(aite->group, aite->noPal, no)) {
        addMsgKey("ngsick0", {sickNm(no)});
        return;
    }
    const auto& bougu = aite->bouguSicks;
    // Equipment does not protect a battler from an ailment it gives itself. The list may be
    // shorter than the ailment table, hence the size test.
    if (aite != btlAct && static_cast<size_t>(no) < bougu.size() && bougu[static_cast<size_t>(no)]) {
        addMsgKey("ngsick1", {sickNm(no)});
        return;
    }
    // Results 1 and 2 mean that the ailment took hold, so just these set umuAnim.
    switch (aite->setSick(no)) {
        case 0:
            addMsgKey("ngsick2", {sickNm(no)});
            break;
        case 1:
            addMsgKey("tosick0", {sickNm(no)});
            umuAnim = true;
            break;
        case 2:
            addMsgKey("tosick1", {sickNm(no)});
            umuAnim = true;
            break;
        default:
            addMsgKey("ngsick3", {sickNm(no)});
            break;
    }
}

void ThreadBtl::subSickToPal(std::span<const int> ary, Battler* aite) {
    for (int no : ary) {
        if (!inSicks(no)) {
            Main::log("<ThreadBtl#subSickToPal> no ailment " + std::to_string(no));
            continue;
        }
        // Ailments not allowed on this side are dropped without a message.
        if (Main::isSickOkToPal(no)) subSick1(no, aite);
    }
}

void ThreadBtl::offSick(int mgc, const Row& inf, Battler* aite) {
    if (inf[Main::IM_SICK].isNull()) return;
    const auto cured = Main::recovSickMgc(mgc, *aite);
    // No value at all ends quietly, while an empty list means that a cure found nothing.
    if (!cured) return;
    for (int s : *cured) addMsgKey("rcvsick0", {sickNm(s)});
    if (cured->empty()) {
        // Said only when no other line was added, so a magic that also healed does not end on a
        // failure.
        if (!ariMsg) addMsgKey("nosick");
    } else {
        relifeEnes();
    }
}

}  // namespace orv
