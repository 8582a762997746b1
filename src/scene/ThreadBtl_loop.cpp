// The turn loop: one timer step a frame until a battler is due, its upkeep (expiring shifts and
// ailments, ailment damage), how it acts, the recovery roll after a hit, the damage record, the
// battle's messages with the interrupt key, the sprite cues and the sprite scripts.
#include <algorithm>

#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Num.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "task/TaskPuppet.h"

namespace orv {

namespace {

// Runs a battle as a chain of small steps, each of which names its successor with NEXT or calls it
// directly, so progress is kept in members such as btlAct, cntRep and ixSick. waitAct finds the
// battler that is due, beforeAct and the procSick steps settle expiries and ailment damage, and
// readyAct picks a command and passes it to action. The recovery roll works the same way on
// btlAite. Messages are traced as they are fetched, and the sprite scripts call back into doCmnd.
constexpr int W = Puppet::CMND_WAIT, LOOP = Puppet::CMND_LOOP;
constexpr int SE_DMG = 8;
constexpr int VAL_REC_DMG = 145, VAL_MAX_DMG = 149, VAL_MAX_DMG_ENE = 150;
constexpr int SICK_KONRAN_NO = -5;

// Scripts outlive the battle thread by a few frames, so their listener is no thread.
class SprListener : public PuppetListener {
public:
    bool isMoving() override { return false; }
    int puppet(Puppet& pup, const std::vector<int>& srt, int ix) override {
        return ThreadBtl::doCmnd(pup, srt, ix);
    }
};
SprListener sprListener;

// The sprite of a slot; null before the first battle made them.
LayerMonster* sprOf(int group, int no) {
    // The indexes are not checked here, so callers must pass a group and slot that exist.
    return ThreadBtl::sprEnes[static_cast<size_t>(group)][static_cast<size_t>(no)].get();
}

std::string stsNm(int ix) {
    return Game::getStrAry("STS_NM", ix).value_or("");
}

std::string zokuNm(int ix) {
    return Game::getStrAry("NM_ZOKU", ix).value_or("");
}

}  // namespace

PuppetListener* ThreadBtl::getSprListener() {
    return &sprListener;
}

// Two white flashes; the last command takes the tint off again.
const Puppet::Ary ThreadBtl::SRT_ACT =
    Puppet::makeAry({CMND_BLINK, W, 1, CMND_BLINK_OFF, W, 1, CMND_BLINK, W, 1, CMND_BLINK_OFF});
// Five random jolts, then a return to the saved position. CMND_RAND starts from rest, so the jolts
// do not add up to a drift.
const Puppet::Ary ThreadBtl::SRT_DMG =
    Puppet::makeAry({CMND_RAND, 4, 4,         W, 1, CMND_RAND, 4, 4,         W, 1, CMND_RAND, 4, 4,
                     W,         1, CMND_RAND, 4, 4, W,         1, CMND_RAND, 4, 4, W,         1, CMND_CLEAR});
// The same five jolts for the background, which rests at 0, 0 and so ends with CMND_CLEAR_0.
const Puppet::Ary ThreadBtl::SRT_DMG_BG =
    Puppet::makeAry({CMND_RAND, 4, 4, W, 1, CMND_RAND, 4, 4, W, 1, CMND_RAND,   4, 4, W, 1,
                     CMND_RAND, 4, 4, W, 1, CMND_RAND, 4, 4, W, 1, CMND_CLEAR_0});
// The sway arguments -1, -1, 1, 1 sum to zero over one pass, so the endless loop does not favour
// one side.
const Puppet::Ary ThreadBtl::SRT_SICK =
    Puppet::makeAry({CMND_SICK_YURE, -1, W, 2, CMND_SICK_YURE, -1, W, 2, CMND_SICK_YURE, 1, W, 2,
                     CMND_SICK_YURE, 1, CMND_SICK, W, 2, LOOP});
std::unique_ptr<TaskPuppet> ThreadBtl::taskPupBg;

// ---- Sprite scripts ---------------------------------------------------------------------------

int ThreadBtl::doCmnd(Puppet& pup, const std::vector<int>& srt, int ix) {
    // Operands past the end of a script read as 0.
    const auto op = [&](int k) {
        const size_t i = static_cast<size_t>(ix + k);
        return i < srt.size() ? srt[i] : 0;
    };
    // The id packs group and slot as group * 10 + slot, so 13 is slot 3 of group 1; -1 stands for
    // the background layer in sprEffect.
    const int id = pup.getID();
    LayerMonster* mon = id >= 0 && id < 20 ? sprOf(id / 10, id % 10) : nullptr;
    Layer* spr = id == -1 ? sprEffect : mon;
    const auto rest = [&] {
        if (mon)
            mon->setPos(mon->getSvPosX(), mon->getSvPosY());
        else if (spr)
            spr->setPos(0, 0);
    };
    // Each case returns the index of the next command, so the step must be one more than the
    // number of operands used.
    switch (op(0)) {
        case CMND_CLEAR:
            rest();
            return ix + 1;
        case CMND_MOVE:
            if (spr) spr->addPos(op(1), op(2));
            return ix + 3;
        case CMND_RAND: {
            rest();
            const int nx = op(1), ny = op(2);
            // Half the range is taken off to centre the jolt: with an operand of 4, a draw of 0
            // gives an offset of -2.
            const int dx = Game::getRandomPlus(nx) - nx / 2;
            const int dy = Game::getRandomPlus(ny) - ny / 2;
            if (spr) spr->addPos(dx, dy);
            return ix + 3;
        }
        case CMND_CLEAR_0:
            if (spr) spr->setPos(0, 0);
            return ix + 1;
        case CMND_SICK:
            // Both groups are updated whatever sprite the script runs on, so one running script
            // serves the whole field.
            for (int g = 0; g < 2; ++g)
                for (int i = 0; i < Battler::SUU_MEMBER; ++i)
                    if (LayerMonster* s = sprOf(g, i); s && s->isAlive()) s->updateSick(g, i);
            return ix + 1;
        case CMND_SICK_YURE:
            for (int g = 0; g < 2; ++g)
                for (int i = 0; i < Battler::SUU_MEMBER; ++i)
                    if (LayerMonster* s = sprOf(g, i); s && s->isAlive()) s->updateSickPos(op(1));
            return ix + 2;
        case CMND_BLINK:
            if (mon) mon->setCol(255, 255, 255, 0);
            return ix + 1;
        case CMND_BLINK_OFF:
            if (mon) mon->setCol(0, 0, 0, 0);
            return ix + 1;
        default:
            Main::log("<ThreadBtl#puppet> no command " + std::to_string(op(0)));
            return ix + 1;
    }
}

// The layer is fetched anew for each effect because the map may have changed. The id must be -1
// before the task starts, or doCmnd would not move the background.
void ThreadBtl::doEffect(int kind) {
    if (kind != 0) return;
    Map* map = SceneField::getMap();
    sprEffect = map ? map->getLayer() : nullptr;
    if (!sprEffect) return;
    if (!taskPupBg) taskPupBg = std::make_unique<TaskPuppet>();
    taskPupBg->getPup().setID(-1);
    taskPupBg->startTask(&sprListener, SRT_DMG_BG);
}

void ThreadBtl::startSrtDmg(LayerMonster* spr) {
    if (spr) spr->doAnim(&sprListener, SRT_DMG);
}

void ThreadBtl::startSrtAct(LayerMonster* spr) {
    if (spr) spr->doAnim(&sprListener, SRT_ACT);
}

// ---- Sprite cues ----------------------------------------------------------------------------------

void ThreadBtl::alphaOn(int group, int noExcept) {
    // The excepted slot loses its tint even when its battler is down, while other fallen battlers
    // are left as they are.
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        LayerMonster* s = getSpr(group, i);
        if (i == noExcept)
            s->setCol(0, 0, 0, 0);
        else if (s->isAlive())
            s->setCol(0, 0, 0, ALPHA_DIM);
    }
}

void ThreadBtl::clearCol(int group) {
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) getSpr(group, i)->setCol(0, 0, 0, 0);
}

void ThreadBtl::startAnm(int group, int no) {
    getSpr(group, no)->startAnm();
}

void ThreadBtl::stopAnms(int group) {
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) getSpr(group, i)->stopAnm();
}

// ---- Messages and the interrupt key -------------------------------------------------------------

void ThreadBtl::traceMsg(const std::string& key, const std::vector<std::string>& args) {
    // Key rcvsts with the argument A gives the line msg|rcvsts|A.
    std::string line = "msg|" + key;
    for (const auto& a : args) line += "|" + a;
    Main::log(line);
}

std::string ThreadBtl::btlStr(const std::string& key, const std::vector<std::string>& args) {
    // The trace is written on fetching, not on showing, so the order of the calls is the order of
    // the transcript.
    traceMsg(key, args);
    return Game::getString(key, std::vector<Game::StrArg>(args.begin(), args.end()));
}

void ThreadBtl::startText(const std::string& str) {
    startTextAuto(str, false);
}

void ThreadBtl::startTextAuto(const std::string& str, bool autoMode) {
    // An empty text must not reach wait(), as there is no message to wait for.
    if (str.empty()) return;
    SceneThread::startTextAuto(str, autoMode);
    wait();
}

void ThreadBtl::startTextAuto2(const std::string& str, bool autoMode) {
    // The key is pushed only if it is not already in place, so that the single pop in
    // checkWarikomi removes it. Once warikomi is set it is not offered again.
    if (ariAuto && !warikomi && !Softkey::isSoft(0, Game::getString("wrkm")))
        Softkey::push(Game::getString("wrkm"), std::nullopt);
    startTextAuto(str, autoMode);
}

void ThreadBtl::checkWarikomi() {
    // Steps that follow a message call this first, to read the key and take it away; without a
    // pushed key it does nothing.
    if (!Softkey::isSoft(0, Game::getString("wrkm"))) return;
    if (Softkey::getResult() == 0) warikomi = true;
    Softkey::pop();
}

// ---- The turn loop ----------------------------------------------------------------------------------

int ThreadBtl::slotOf(const Battler& b) {
    // Compares addresses, so b must be a reference to the member itself; a copy would give -1.
    for (int g = 0; g < Battler::SUU_GROUP; ++g)
        for (int i = 0; i < Battler::SUU_MEMBER; ++i)
            if (&Battler::getMember(g, i) == &b) return i;
    return -1;
}

void ThreadBtl::waitAct() {
    stopAnms(0);
    stopAnms(1);
    checkWarikomi();
    clearCol(0);
    clearCol(1);
    SceneEvent::stopText();
    if (Main::isDebug()) {
        flgTaoshita = true;
        return win();
    }
    if (isSkip()) return win();
    // The party is tested first, so a battle in which both groups are down counts as lost.
    if (!Battler::aliveGroup(0)) return lose();
    if (!Battler::aliveGroup(1)) return win();
    // Extra turns go to the same battler without advancing the timer. If it has fallen or left,
    // the remaining ones are dropped.
    if (cntRep > 0) {
        --cntRep;
        if (btlAct && btlAct->isActive() && btlAct->isAlive()) {
            const int no = slotOf(*btlAct);
            Main::log("turn|" + std::to_string(btlAct->group) + "|" + std::to_string(no) + "|rep");
            NEXT(beforeAct);
            alphaOn(btlAct->group, no);
            startAnm(btlAct->group, no);
            return;
        }
        cntRep = 0;
    }
    if (Battler::updateTimer2()) {
        btlAct = &Battler::getMember(Battler::actGroup, Battler::actNo);
        Main::log("turn|" + std::to_string(Battler::actGroup) + "|" + std::to_string(Battler::actNo) +
                  "|timer");
        NEXT(beforeAct);
        alphaOn(Battler::actGroup, Battler::actNo);
        startAnm(Battler::actGroup, Battler::actNo);
        // Counts the turns after this one: size 3 gives 2, so the battler acts three times in a
        // row.
        cntRep = getRepBySize(*btlAct);
        return;
    }
    NEXT(waitAct);
}

int ThreadBtl::getRepBySize(const Battler& act) {
    if (act.group != 0 || !act.infJob) return 0;
    // A size of 0 or a missing one would give -1, hence the lower bound.
    return std::max(0, act.infJob->numOr0(Main::IJ_SIZE) - 1);
}

std::string ThreadBtl::subBeforeAct() {
    Battler& a = *btlAct;
    std::string lines;
    const auto add = [&](const std::string& arg) {
        if (!lines.empty()) lines += "\\n";  // the message line break
        lines += btlStr("rcvsts", {arg});
    };
    for (int ix = Main::STS_ATK; ix <= Main::STS_SPL; ++ix)
        if (a.checkUpTIme(ix)) add(stsNm(ix));
    // zoku0 is fetched while the argument is built, so it is traced before rcvsts.
    for (int z = 0; z < Chara::SUU_ZOKU; ++z)
        if (a.checkZkupTIme(z)) add("[" + zokuNm(z) + "]" + btlStr("zoku0") + " ");
    for (size_t i = 0; i < a.sicks.size(); ++i)
        if (a.checkSickTime(static_cast<int>(i))) add(Main::getNmOfSick(static_cast<int>(i)));
    return lines;
}

void ThreadBtl::beforeAct() {
    const std::string lines = subBeforeAct();
    if (lines.empty()) return procSick();
    // The heading is shown above the lines but traced after them, because subBeforeAct has already
    // run.
    startTextAuto2(btlStr("acts", {btlAct->nm}) + lines, true);
    NEXT(procSick);
}

void ThreadBtl::procSick() {
    checkWarikomi();
    // Entry 0 is the knocked-out state, so the ailments start at 1.
    ixSick = 1;
    procSick2();
}

// Deals the damage of one ailment per step, so that each gets its own message, and resumes from
// ixSick when it is called again.
void ThreadBtl::procSick2() {
    checkWarikomi();
    Battler& a = *btlAct;
    // A battler felled by one ailment takes no further damage from the others.
    for (; a.isAlive() && static_cast<size_t>(ixSick) < a.sicks.size() &&
           static_cast<size_t>(ixSick) < Main::INF_SICK.size();
         ++ixSick) {
        const int ix = ixSick;
        if (!a.sicks[static_cast<size_t>(ix)]) continue;
        const Cell& dmgs = Main::INF_SICK[static_cast<size_t>(ix)].listOrNone(Main::IS_DMGS);
        if (dmgs.isNull() || dmgs.size() == 0) continue;
        // A short list counts its missing entries as 0.
        const int per = dmgs.size() > 0 ? dmgs[0] : 0;
        const int flat = dmgs.size() > 1 ? dmgs[1] : 0;
        // The percentage is of the current HP, so several ailments work on what the previous one
        // left. With 250 HP, 10 percent and 5 flat the damage is 25 + 5 = 30; the same ailment
        // values would then take 22 + 5 = 27 from 220. The 64-bit product keeps a large HP from
        // overflowing.
        const int dmg = num::add(static_cast<int>(num::floorDiv(num::mul64(a.getHp(), per), 100)), flat);
        a.setHp(num::add(a.getHp(), -dmg));
        Main::playSe(SE_DMG);
        const int no = slotOf(a);
        LayerMonster* spr = getSpr(a.group, no);
        startSrtDmg(spr);
        spr->startNumAnim(dmg, true);
        // The return below bypasses the loop's increment; without this the same ailment would
        // strike again.
        ++ixSick;
        startTextAuto2(btlStr("sickdmg", {a.nm, Main::getNmOfSick(ix), std::to_string(dmg)}), true);
        recMaxDmg(&a, dmg);
        if (a.getHp() == 0)
            NEXT(procSick3);
        else
            NEXT(procSick2);
        return;
    }
    readyAct();
}

void ThreadBtl::procSick3() {
    checkWarikomi();
    // The fall is handled a step later, after the damage message. Back in procSick2 a battler that
    // is still down skips the loop, and readyAct ends its turn.
    dieBtl(*btlAct, slotOf(*btlAct));
    NEXT(procSick2);
}

void ThreadBtl::readyAct() {
    checkWarikomi();
    Battler& a = *btlAct;
    const int no = slotOf(a);
    if (!a.isAlive() || a.isCold()) return waitAct();
    if (a.group == 0) {
        if (a.isKonran()) {
            // A confused companion defends on a draw of 0, otherwise tries a random item, and
            // flees if none was set.
            if (Game::getRandomPlus(2) == 0) {
                a.action = Battler::ACT_DEF;
            } else if (!setActItmRnd(a)) {
                a.action = Battler::ACT_ESC;
                a.noAite = -2;
                flgConfuseEsc = true;
            }
        } else if (a.isBousou()) {
            // The third argument is the battler's own group here, as in the matching enemy branch;
            // an ordinary enemy turn passes the other group.
            Battler::autoAction(0, no, 0);
        } else {
            noPal = no;
            // The command input has to call action itself, since this return skips the call at the
            // end.
            return cmndStart();
        }
    } else {
        if (a.isKonran()) {
            // Outside an encounter fleeing is ruled out, so the battler defends without a draw.
            a.action = !isEncount || Game::getRandomPlus(2) == 0 ? Battler::ACT_DEF : Battler::ACT_ESC;
            if (a.action == Battler::ACT_ESC) a.noAite = -2;
        } else if (a.isBousou()) {
            Battler::autoAction(1, no, 1);
        } else if (isWantEscape()) {
            a.action = Battler::ACT_ESC;
            a.noAite = -2;
        } else {
            Battler::autoAction(1, no, 0);
        }
    }
    action();
}

// Decides by several rolls in turn; the first one to settle the matter ends it.
bool ThreadBtl::isWantEscape() {
    const Battler& a = *btlAct;
    if (Main::getFlg(FLG_VERSUS) || !isEncount) return false;
    if (Main::isOk2Pal0(a.noPal) == SICK_KONRAN_NO) return false;
    const Cell& hoka = at(Main::ENE_INF, a.noPal, "enemy").listOrNone(Main::IE_HOKA);
    // The higher the value, the rarer the flight: 95 lets the enemy flee on draws above 95. A
    // value of 0 or an empty list skips this roll.
    if (hoka.size() > 0 && hoka[0] > 0 && Game::getRandomPlus(100) > hoka[0]) return true;
    const int per = 100 - a.getParPal();
    if (per <= 0) return false;
    for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
        const Battler& b = Battler::getMember(0, i);
        if (!b.isActive() || !b.isAlive()) continue;
        const Pal* pal = Main::getPal(b.noPal);
        if (!pal || pal->getLv() >= Pal::MAX_LV) continue;
        const int need = num::add(pal->getExpOfLv(pal->getLv() + 1), -pal->getExpOfLv(pal->getLv()));
        // Each living companion below the top level can hold the enemy back. If the next level
        // needs 3200 points, need >> 5 is 100; with expKeiEne at 40 the margin is 60, and a draw
        // above 60 makes it stay. From 100 upwards it stays without a draw.
        const int margin = num::add(need >> 5, -expKeiEne);
        if (margin <= 0) return false;
        if (Game::getRandomPlus(need >> 5) > margin) return false;
    }
    return Game::getRandomPlus(100) < per;
}

// ---- Recovery roll and the damage record -------------------------------------------------------------

void ThreadBtl::procRecovSick() {
    checkWarikomi();
    // ixSick is shared with the ailment damage, so each of the two passes must reset it on entry.
    ixSick = 1;
    procRecovSick2();
}

void ThreadBtl::procRecovSick2() {
    Battler& t = *btlAite;
    for (;
         static_cast<size_t>(ixSick) < t.sicks.size() && static_cast<size_t>(ixSick) < Main::INF_SICK.size();
         ++ixSick) {
        const int ix = ixSick;
        if (!t.sicks[static_cast<size_t>(ix)]) continue;
        const int par = Main::INF_SICK[static_cast<size_t>(ix)].numOr0(Main::IS_PAR_RECOV);
        // A rate of 30 cures on draws below 30.
        if (Game::getRandomPlus(100) >= par) continue;
        t.offSick(ix);
        // Moves on before leaving, so the next call rolls for the following ailment and not this
        // one again.
        ++ixSick;
        startTextAuto2(btlStr("rcvsick", {t.nm, Main::getNmOfSick(ix)}), true);
        relifeEnes();
        NEXT(procRecovSick2);
        return;
    }
    monoOrAllNoWait();
}

void ThreadBtl::recMaxDmg(Battler* aite, int val) {
    if (!aite || aite->group == 0) return;
    // This value holds the number of another value: if it is 200, value 200 keeps the highest
    // damage. 0 turns the record off.
    const int no = Main::getVal(VAL_REC_DMG);
    // A record value past the table is ignored (the start traced it).
    if (no > 0 && no < Main::SUU_VAL && val > Main::getVal(no)) Main::setVal(no, val);
    // The damage and the enemy it was dealt to are stored together so that they match; an equal
    // hit leaves the older pair.
    if (isRec && val > Main::getVal(VAL_MAX_DMG)) {
        Main::setVal(VAL_MAX_DMG, val);
        Main::setVal(VAL_MAX_DMG_ENE, aite->noPal);
    }
}

}  // namespace orv
