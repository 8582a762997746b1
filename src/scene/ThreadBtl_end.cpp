// The battle's end: escape, defeat with the revive-item offer, and the end step shared with victory
// that writes the party back into the companions and hands the field its result.
#include "Battler.h"
#include "Chara.h"
#include "Game.h"
#include "HostApi.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerBox.h"
#include "layer/LayerImg.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadFriend.h"
#include "task/TaskMenu.h"

namespace orv {

namespace {

// A number outside the table gives an empty name, so a message can still be built.
std::string nmAt(const std::vector<std::string>& names, int no) {
    return no >= 0 && no < static_cast<int>(names.size()) ? names[static_cast<size_t>(no)] : std::string();
}

}  // namespace

// Codes are 1 for defeat and 2 for escape; gameover treats 0 like an escape, as an end without
// loss. The code is kept for finish, which runs later, and passed to the event scene if there is
// one.
void ThreadBtl::setBtlResult(int r) {
    btlResult = r;
    Main::log("end|" + std::to_string(r));
    if (SceneEvent::snBtl) SceneEvent::snBtl->setResult(r);
}

// Stops the sprites' animations but leaves them on screen for the closing text; finish removes
// them. In a friend battle the soft keys are left alone.
void ThreadBtl::souji() {
    if (!ThreadFriend::isBtl && Softkey::getSuu() > 0) Softkey::pop();
    for (auto& side : sprEnes)
        for (auto& s : side)
            if (s) s->stopAnm();
}

void ThreadBtl::nigeta() {
    setBtlResult(2);
    souji();
    finish();
}

void ThreadBtl::lose() {
    setBtlResult(1);
    souji();
    Main::stopBgm();
    NEXT(lose1);
    startText(btlStr("losebtl"));
}

void ThreadBtl::lose1() {
    // Without the item there is nothing to offer. Otherwise one is used up on answer 0 alone, and
    // a refusal goes on as a normal defeat.
    if (Main::getItem(NOITM_REVIBE) <= 0) return lose2();
    SceneThread::startMenuConfirm(btlStr("jb27", {nmAt(Main::NM_ITM, NOITM_REVIBE)}));
    wait();
    next(
        [this] {
            const int answer = SceneThread::stopMenuConfirm();
            if (answer == 0) {
                Main::addItem(NOITM_REVIBE, -1);
                fukkatsu();
            } else {
                lose2();
            }
        },
        "");
}

void ThreadBtl::lose2() {
    HostApi* host = Game::getHostApi();
    // The hint about the item is for players who have none: whoever declined the offer still holds
    // one and goes straight to finish.
    if (isRec && !Main::getFlg(FLG_NO_GAMEOVER) && !Main::getFlg(FLG_VERSUS) && host && host->isAdMob() &&
        Main::getItem(NOITM_REVIBE) == 0) {
        std::string map;
        if (Main::MAP_INF.size() > 4 && static_cast<size_t>(Main::MI_NAME) < Main::MAP_INF[4].size() &&
            Main::MAP_INF[4][Main::MI_NAME].type() == Cell::Type::Text)
            map = Main::MAP_INF[4][Main::MI_NAME].str();
        NEXT(finish);
        startText(btlStr("btlrewng", {nmAt(Main::NM_ITM, NOITM_REVIBE), map}));
        return;
    }
    finish();
}

// The revival is played as a magic cast by member 0 on the whole party (group 0, target -1). It
// enters at actResult, so no command or target is asked for, and the battle goes on from there.
void ThreadBtl::fukkatsu() {
    startText(btlStr("rewardOk"));
    next(
        [this] {
            btlAct = &Battler::getMember(0, 0);
            btlAct->action = Battler::ACT_MGC;
            btlAct->noMgc = NO_MGC_REVIBE;
            btlAct->noAiteGroup = 0;
            btlAct->noAite = -1;
            zanRep = 1;
            ixAll = 0;
            btlAite = nullptr;
            Main::log("act|0|0|" + std::to_string(Battler::ACT_MGC) + "|" + std::to_string(NO_MGC_REVIBE));
            // lose stopped the music, so the battle's own has to be started again.
            Main::playBgm(noBgm);
            NEXT(actResult);
        },
        "");
}

// ---- The end step ------------------------------------------------------------------------------------

int ThreadBtl::gameover(int r) {
    if (ThreadFriend::isBtl) return r;
    if (r == 0 || r == 2) return 123 + r;
    return Main::getFlg(FLG_NO_GAMEOVER) || Main::getFlg(FLG_VERSUS) ? 1 : 9;
}

bool ThreadBtl::isQuickFade(int fr) const {
    return Main::autoSvs[0] && Main::isSvQuick() && fr >= 123 && isEncount;
}

void ThreadBtl::finish() {
    if (Main::game) Main::game->initTouch();
    for (auto& side : sprEnes)
        for (auto& s : side)
            if (s) s->del();
    if (Main::sprImg) {
        Main::sprImg->setRepeat(false);
        Main::sprImg->del();
    }
    if (sprBlack) sprBlack->del();
    // After every battle, a friend's too: the friend screen lies over the field and starts no music.
    SceneField::setBgm();
    SceneEvent::stopText();
    int k = 0;
    // k counts the fighters alone, in party order, to match the battle slots. With companions 4, 1
    // and 7 where 1 did not fight, 4 takes slot 0 and 7 slot 1. Those who stayed out still get
    // zouHpMp.
    for (int no : Main::palSort) {
        if (no < 0 || !Main::isPal(no)) continue;
        Pal& p = *Main::getPal(no);
        if (no != skipPos) {
            if (p.flgBtl) Battler::getPal(no, k++);
            p.zouHpMp();
        }
    }
    // After the write-back, so that what a defeat's handling gives the party stays.
    const int fr = gameover(btlResult);
    // The ship is left after this battle's own loss without game over.
    if (fr == 1 && !ThreadFriend::isBtl && Main::fieldLink.ridesShip && Main::fieldLink.ridesShip() &&
        Main::fieldLink.shipOff)
        Main::fieldLink.shipOff();
    fieldResult = fr;
    // A negative result writes nothing.
    if (fr >= 0 && SceneMain::snField) SceneMain::snField->setResult(fr);
    Main::log("field|" + std::to_string(fr));
    NEXT(finish2);
    Main::fadeout(isQuickFade(fr) ? 10 : 20, true);
    wait();
}

void ThreadBtl::finish2() {
    if (ThreadFriend::isBtl) Layer::repaintAll();
    if (fieldResult != 9) {
        if (!ThreadFriend::isBtl && SceneField::map) SceneField::map->setVisible(true);
        if (Main::game) {
            // Has to give the same answer as in finish, so isEncount is cleared only further down;
            // cleared earlier, a quick fade would end in the wrong branch.
            if (isQuickFade(fieldResult))
                Main::game->blackColTran();
            else
                Main::game->clearColTran();
        }
    } else {
        // After a game over the map is not shown again here; the party is revived instead.
        Main::reliveParty();
    }
    isEncount = false;
    next(nullptr);
}

}  // namespace orv
