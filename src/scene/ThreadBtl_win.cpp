// Victory: the rewards with their shares, the level-ups, the dropped item and the offer to the last
// defeated enemy to join.
#include <algorithm>
#include <memory>

#include "Battler.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerImg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadLvup.h"
#include "task/TaskMenu.h"

namespace orv {

namespace {

// The cap for the win counter, which winGet's rewards do not touch.
constexpr int MAX_VAL = 999'999'999;
constexpr int SUU_VAL = 160;
constexpr int SE_WIN = 30;

// Gives the job name for an enemy number. A job index outside the name table yields an empty
// string, so the join texts can still be built.
std::string jobNm(int ene) {
    const int job = Main::eno2job(ene);
    return job >= 0 && job < static_cast<int>(Main::NM_JOB.size()) ? Main::NM_JOB[static_cast<size_t>(job)]
                                                                   : std::string();
}

}  // namespace

void ThreadBtl::win() {
    // VAL_WIN_TURN holds the number of another value, not a turn count. If it is 12, winTurn is
    // written to value 12. Zero or less asks for nothing, and 160 or more is only logged.
    if (const int v = Main::getVal(VAL_WIN_TURN); v > 0) {
        if (v < SUU_VAL)
            Main::setVal(v, winTurn);
        else
            Main::log("<ThreadBtl#win> value " + std::to_string(v) + " is out of range");
    }
    setBtlResult(0);
    Main::stopBgm();
    souji();
    // Without flgTaoshita there are no rewards. A recorded battle is also taken back out of
    // VAL_BTLS before the thread goes straight to finish.
    if (!flgTaoshita) {
        if (isRec) Main::setVal(VAL_BTLS, Main::getVal(VAL_BTLS) - 1);
        return finish();
    }
    Main::playSe(SE_WIN);
    if (isRec && Main::getVal(VAL_WINS) < MAX_VAL) Main::setVal(VAL_WINS, Main::getVal(VAL_WINS) + 1);
    NEXT(winGet);
    startTextAuto(btlStr("winbtl"), true);
}

void ThreadBtl::winGet() {
    if (Main::sprImg) Main::sprImg->setRepeat(false);
    int exp = eneExp;
    // The doubler counts wins. With 3 left and eneExp 40, exp becomes 80 and 2 remain. A win uses
    // one up even when isExp() is false below.
    if (Main::getVal(Main::NO_VAL_EXP2X) > 0) {
        exp *= 2;
        Main::setVal(Main::NO_VAL_EXP2X, Main::getVal(Main::NO_VAL_EXP2X) - 1);
    }
    const int gold = eneGold;
    Main::addGold(gold);
    // winLvup resumes its scan from this field, so it has to start at 0 for each victory.
    noPal = 0;
    NEXT(winLvup);
    // Gold has been added and the doubler used by now. This kind of battle skips only the
    // experience and the message, and still goes on to winLvup.
    if (ThreadFriend::isBtl) return;
    std::string msg = btlStr("getgexp", {std::to_string(gold), std::to_string(exp)});
    if (isExp()) {
        int k = 0;
        for (int no : Main::palSort) {
            if (no < 0 || !Main::isPal(no)) continue;
            Pal& p = *Main::getPal(no);
            if (p.flgBtl) {
                // k counts the companions flagged for battle and pairs each with its Battler. It
                // must advance before the check below, or a fallen member would shift all later
                // pairs by one.
                const Battler& b = Battler::getMember(0, k++);
                if (!b.isActive() || !b.isAlive()) continue;
                p.addExp(exp);
                // The luck item adds the same amount again, so 40 becomes 80, or 160 while the
                // doubler is active.
                if (p.getItem(4) == Main::NO_ITEM_LUCK) p.addExp(exp);
            } else if (p.isAlive()) {
                // Living companions outside the battle get a tenth, rounded down: 45 gives 4 and 9
                // gives nothing. The second luck item gives them the full amount.
                p.addExp(p.getItem(4) == Main::NO_ITEM_LUCK2 ? exp : exp / 10);
            }
        }
        // The count was already lowered above, so this shows what is left, and nothing after the
        // last doubled win.
        if (Main::getVal(Main::NO_VAL_EXP2X) > 0)
            msg += "\\n" + btlStr("exp2xZan", {std::to_string(Main::getVal(Main::NO_VAL_EXP2X))});
    } else {
        msg += "\\n" + btlStr("teniirez1");
    }
    startTextAuto(msg, true);
}

// Scans the slots until one needs the level-up scene, starts it and leaves. The step is entered
// again for the slots that follow.
void ThreadBtl::winLvup() {
    for (; noPal < Main::SUU_PAL; ++noPal) {
        if (!Main::isPal(noPal)) continue;
        Pal& p = *Main::getPal(noPal);
        if (!ThreadLvup::checkUp(p)) continue;
        if (Main::skipLvup == 1) {
            const int lv = p.getLvOfExp();
            // The quiet way is taken only if the magic known at the new level fits the limit.
            // Otherwise the level-up scene runs even with skipLvup at 1.
            if (p.getSuuMgcAtLv(lv) <= Main::MAX_SUU_MAGIC) {
                // The old maxima must be read before changeLv. If the maximum HP goes from 50 to
                // 58, setZouHpMp gets 8.
                const int hp = p.getSts(Main::STS_MHP), mp = p.getSts(Main::STS_MMP);
                p.changeLv(lv);
                p.setZouHpMp(p.getSts(Main::STS_MHP) - hp, p.getSts(Main::STS_MMP) - mp);
                Main::log("lvup|" + std::to_string(noPal) + "|" + std::to_string(lv) + "|quiet");
                --noPal;  // the same slot once more; it no longer qualifies
                continue;
            }
        }
        Main::log("lvup|" + std::to_string(noPal) + "|" + std::to_string(p.getLvOfExp()));
        auto lvup = std::make_shared<ThreadLvup>(this);
        lvup->init(noPal, Main::skipLvup == 0);
        Softkey::push(std::nullopt, std::nullopt);  // the level-up pops a pair when it runs
        snLvup->init(lvup);
        snLvup->start();
        // The slot is advanced before the wait, so the next entry starts behind the one just
        // handled. After the last slot dropItem is named directly.
        ++noPal;
        if (noPal < Main::SUU_PAL)
            NEXT(winLvup);
        else
            NEXT(dropItem);
        wait();
        return;
    }
    dropItem();
}

void ThreadBtl::dropItem() {
    // A negative number means no drop. One past the item table is logged, and the sequence goes on
    // to toPal without an item.
    if (eneItem >= 0 && eneItem >= static_cast<int>(Main::NM_ITM.size())) {
        Main::log("<ThreadBtl#dropItem> item " + std::to_string(eneItem) + " is out of range");
    } else if (eneItem >= 0) {
        Main::addItem(eneItem, 1);
        NEXT(toPal);
        startText(btlStr("getitm", {std::to_string(eneItem)}));
        return;
    }
    toPal();
}

void ThreadBtl::toPal() {
    // The start value stays when there is no usable last enemy. Like other negative answers it
    // ends in finish.
    int okPal = -999;
    if (noLast >= 0 && noLast >= static_cast<int>(Main::ENE_INF.size())) {
        Main::log("<ThreadBtl#toPal> enemy " + std::to_string(noLast) + " is out of range");
    } else if (noLast >= 0) {
        okPal = Main::isOk2PalPar(noLast, btlLast ? btlLast->getParPal() : 0);
    }
    Main::log("topal|" + std::to_string(okPal));
    if (okPal == -2 && !Main::getFlg(FLG_NO_NOTICE_RES)) return toPalNotice();
    if (okPal < 0) return finish();
    const std::string nm = jobNm(noLast);
    // A negative position means there is no room. The enemy is then noted through onEne, and no
    // question is asked.
    skipPos = Main::getEmptyPos();
    if (skipPos < 0) {
        Main::onEne(Main::eno2job(noLast), Main::IS_ENE_RES);
        NEXT(finish);
        startText(btlStr("topal0", {nm}) + btlStr("topal1"));
        return;
    }
    NEXT(toPal2);
    startText(btlStr("topal0", {nm}));
}

// Only answer 1 leads to the second question, and only answer 0 there sets the flag that makes
// toPal skip this notice from then on. Every path ends in finish.
void ThreadBtl::toPalNotice() {
    const std::string ok = "OK", fuyou = Game::getString("fuyou");
    SceneThread::startMenuConfirm(btlStr("topal6", {jobNm(noLast)}), &ok, &fuyou);
    wait();
    next([this] {
        const int answer = SceneThread::stopMenuConfirm();
        if (answer != 1) {
            Layer::repaintAll();
            return finish();
        }
        SceneThread::startMenuConfirm(btlStr("confalert"))->setPos(1);
        wait();
        next([this] {
            const int answer2 = SceneThread::stopMenuConfirm();
            if (answer2 == 0) Main::setFlg(FLG_NO_NOTICE_RES, true);
            Layer::repaintAll();
            finish();
        });
    });
}

void ThreadBtl::toPal2() {
    SceneThread::startMenuConfirm(btlStr("topal2"));
    wait();
    NEXT(toPal3);
}

void ThreadBtl::toPal3() {
    const int answer = SceneThread::stopMenuConfirm();
    const std::string nm = jobNm(noLast);
    // Named before the branches, because all three texts below lead to the same end.
    NEXT(finish);
    if (answer == 0) {
        Main::ene2pal(noLast, skipPos);
        startText(btlStr("topal5", {nm}));
        return;
    }
    // Nothing joined: the write-back passes over no slot.
    skipPos = -1;
    // Until 22 has been visited a refusal only shows its text. Afterwards the enemy is also noted
    // through onEne.
    if (!Main::isVisited(22)) {
        startTextAuto(btlStr("topal3", {nm}), true);
    } else {
        Main::onEne(Main::eno2job(noLast), Main::IS_ENE_RES);
        startTextAuto(btlStr("topal4", {nm}), true);
    }
}

}  // namespace orv
