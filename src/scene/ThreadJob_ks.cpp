// The office's fusion screens: source list, partner list, prediction, the confirmation with the
// ways of keeping experience, the change itself, the result and the naming question.
#include <string>
#include <vector>

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadJob.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int SE_CHANGE = 25;
constexpr int TIME_FADE = 16;
constexpr int W_CONF = 150;
constexpr int H_CONF_ROW = 20;

const std::string& itmNm(int no) {
    return at(Main::NM_ITM, no, "item");
}

}  // namespace

// ---- Source ------------------------------------------------------------------------------------

void ThreadJob::selPal() {
    SceneEvent::stopText();
    // A change may alter the order of the list, so the row is worked out again from the slot. A
    // negative value means that no source has been picked since run(), and noMoto is then not
    // used.
    if (posMenuPal >= 0) posMenuPal = rowOfSlot(noMoto);
    makeMenuPal(1012, 6000);
    wait();
    NEXT(seledPal);
}

void ThreadJob::seledPal() {
    if (zanMgcAsked(&ThreadJob::seledPal)) return;
    if (Softkey::getResult() == 0 || menuPal->getResult() < 0) {
        closeList();
        endOffice();
        return;
    }
    const int no = menuPal->getResultCd();
    // The list is held, not closed: backSelPal restarts it after a refusal, while selAite closes
    // it after a good choice.
    menuPal->pause(1);
    const int err = getErrKsFrom(no);
    if (err == 0) {
        noMoto = no;
        posMenuPal = menuPal->getPos();
        message(Game::getString("jb17", {Main::getPal(no)->nm}), &ThreadJob::selAite);
        return;
    }
    // -1 stands for the plus limit; any other error is answered with the level the job needs.
    const std::string text =
        err == -1 ? Game::getString("jb18", {Pal::MAX_PLUS})
                  : Game::getString(
                        "jb19", {at(Main::CHG_JOB, Main::getPal(no)->job, "job")[Main::CJ_NEED_LV].asInt()});
    message(text, &ThreadJob::backSelPal);
}

void ThreadJob::backSelPal() {
    SceneEvent::stopText();
    Layer::repaintAll();
    restartMenuPal();
    wait();
    NEXT(seledPal);
}

// ---- Partner -----------------------------------------------------------------------------------

void ThreadJob::selAite() {
    SceneEvent::stopText();
    // Reached with the source list still open, or from the confirmation with no list at all. In
    // the second case closeList() would pop a soft-key pair that is not this screen's.
    Layer::repaintAll();
    // Coming from the source list: its soft keys and list go first.
    if (menuPal) closeList();
    // Puts the cursor on the source itself, at its row in the same sorted list.
    posMenuPal = rowOfSlot(noMoto);
    makeMenuPal(1013, 6010);
    wait();
    NEXT(seledAite);
}

void ThreadJob::seledAite() {
    if (zanMgcAsked(&ThreadJob::seledAite)) return;
    if (Softkey::getResult() == 0 || menuPal->getResult() < 0) {
        closeList();
        NEXT(selPal);
        return;
    }
    const int no = menuPal->getResultCd();
    menuPal->pause(1);
    const int err = getErrKsAite(no, noMoto);
    if (err == 0) {
        noAite = no;
        // The outcome is worked out before the other needs are checked. An empty text from
        // getErrKsOther means nothing is lacking; otherwise the list stays for another choice.
        newPal = getKsPal(noMoto, noAite);
        const std::string lack = getErrKsOther(joukenOther);
        if (!lack.empty()) {
            message(lack, &ThreadJob::backSelAite);
            return;
        }
        closeList();
        // conf0 runs only after the picture of the resulting job had its chance to load.
        loadJob(newPal->job, &ThreadJob::conf0, "conf0");
        return;
    }
    std::string text;
    if (err == -3)
        text = Game::getString("jb21");
    else if (err == -1)
        text = Game::getString("jb22", {Pal::MAX_PLUS});
    else if (err == -9)
        text = Game::getString("jb23");
    else
        text = Game::getString("jb24",
                               {at(Main::CHG_JOB, Main::getPal(no)->job, "job")[Main::CJ_NEED_LV].asInt()});
    message(text, &ThreadJob::backSelAite);
}

void ThreadJob::backSelAite() {
    SceneEvent::stopText();
    Layer::repaintAll();
    restartMenuPal();
    wait();
    NEXT(seledAite);
}

// ---- Prediction and confirmation ---------------------------------------------------------------

void ThreadJob::conf0() {
    Main::spr->del();
    // The prediction page appears only for a job that isEne() reports. For others the panel stays
    // empty and only the question follows.
    if (Main::isEne(newPal->job, 0xFF)) {
        Main::spr->init(0, 0, Game::SCR_W, Game::SCR_H);
        Main::spr->startCd(6020);
    }
    message(Game::getString("jb25", {Main::getPal(noMoto)->nm, Main::getPal(noAite)->nm}),
            &ThreadJob::goConf);
}

// Codes and row texts grow side by side, so entry i of one belongs to entry i of the other. Code 0
// is yes, 1 is no, an item number keeps experience with that item, and KS_ALL5 stands for using
// several half items.
void ThreadJob::goConf() {
    std::vector<int> cds{0, 1};
    std::vector<std::string> rows{Game::getString("yes"), Game::getString("iie")};
    for (int no : {NO_ITM_EXP_FULL, NO_ITM_EXP_HALF}) {
        if (Main::getItem(no) <= 0) continue;
        cds.push_back(no);
        rows.push_back(Game::getString("jb26", {itmNm(no)}));
    }
    // This row comes on top of the single half item's row: with NEED_SUU_HALF or more of them both
    // ways are offered.
    if (Main::getItem(NO_ITM_EXP_HALF) >= NEED_SUU_HALF) {
        cds.push_back(KS_ALL5);
        rows.push_back(
            Game::getString("jb26", {itmNm(NO_ITM_EXP_HALF) + " x " + std::to_string(NEED_SUU_HALF)}));
    }
    menuConf.take(sprMenuConf.get());
    for (int cd : cds) menuConf->addItem(cd);
    const int n = static_cast<int>(cds.size());
    menuConf->setPageRow(n);
    const int h = n * H_CONF_ROW + 2 * Main::H_WAKU;
    menuConf->startView(Game::SCR_W - W_CONF, Game::SCR_H - h, W_CONF, h);
    sprMenuConf->setYohaku(Main::W_WAKU, Main::H_WAKU);
    sprMenuConf->addMojis(rows);
    // The cursor starts on "no", so confirming at once leads back to the partner list and changes
    // nothing.
    menuConf->setPos(1);
    Softkey::push(std::nullopt, std::nullopt);
    menuConf->start();
    Bamen::setPause(true);
    wait();
    NEXT(resConf);
}

void ThreadJob::resConf() {
    // The confirmation has no cancel: only a chosen row goes on.
    if (menuConf->getResult() < 0) {
        Bamen::setPause(true);
        wait();
        NEXT(resConf);
        return;
    }
    Main::log("<ThreadJob#resConf> aite=" + std::to_string(noAite), true);
    // Read before the menu is given back on the next line.
    const int cd = menuConf->getResultCd();
    menuConf.drop();
    sprMenuConf->del();
    Softkey::pop();
    SceneEvent::stopText();
    kindKS = cd;
    if (cd == 1) {
        Main::spr->del();
        Layer::repaintAll();
        NEXT(selAite);
        return;
    }
    if (cd == 0) {
        // Yes arrives as code 0 but is stored as KS_NONE, so that goChange matches it with no
        // item.
        kindKS = KS_NONE;
        NEXT(goChange0);
        return;
    }
    if (cd == KS_ALL5) {
        ask(Game::getString(
                "jb27b", {itmNm(NO_ITM_EXP_HALF), NEED_SUU_HALF, at(Main::EX_ITM, NO_ITM_EXP_FULL, "item")}),
            &ThreadJob::resConf2, "resConf2");
        return;
    }
    Layer::repaintAll();
    ask(Game::getString("jb27", {itmNm(cd)}), &ThreadJob::resConf2, "resConf2");
}

// A refusal goes back to conf0, which draws the prediction from the same newPal and asks again;
// nothing has been used up yet.
void ThreadJob::resConf2() {
    if (answer() != 0) {
        Layer::repaintAll();
        NEXT(conf0);
        return;
    }
    NEXT(goChange0);
}

// ---- The change --------------------------------------------------------------------------------

void ThreadJob::goChange0() {
    Layer::repaintAll();
    Main::playSe(SE_CHANGE);
    fade(true, TIME_FADE, &ThreadJob::goChange, "goChange");
}

void ThreadJob::goChange() {
    Main::spr->del();
    // Turns the chosen row into a way of keeping experience. If no case matches, as after a plain
    // yes, it stays KEEP_NONE.
    int way = KEEP_NONE;
    if (kindKS == NO_ITM_EXP_FULL) way = KEEP_FULL;
    if (kindKS == NO_ITM_EXP_HALF) way = KEEP_HALF;
    if (kindKS == KS_ALL5) way = KEEP_HALF_ALL;
    // Must be saved before changeKs, since the slot carries the new job afterwards.
    svOldJob = Main::getPal(noMoto)->job;
    changeKs(useKeepExp(way));
    lvupHost = startLvup();
    NEXT(goChange1);
    // The next step is already set, so without a level-up to show the thread simply runs on; with
    // one it waits here.
    if (lvupHost) wait();
}

// Still dark from the fade in goChange0, so the finished companion's picture is put up unseen and
// then faded in.
void ThreadJob::goChange1() {
    lvupHost = nullptr;
    endKs();
    showPicture(Main::getPal(noMoto)->job);
    fade(false, TIME_FADE, &ThreadJob::goChange2, "goChange2");
}

void ThreadJob::goChange2() {
    setResult(1);
    const Pal& moto = *Main::getPal(noMoto);
    message(Game::getString("jb28", {moto.nm, moto.getJobNmPlus()}), &ThreadJob::sizeOver);
}

// moto refers to the live companion, so its flag can be compared before and after checkSizeKs().
// The message comes only if this very check cleared it; a flag that was already off says nothing.
void ThreadJob::sizeOver() {
    const Pal& moto = *Main::getPal(noMoto);
    const bool was = moto.flgBtl;
    checkSizeKs();
    if (was && !moto.flgBtl) {
        message(Game::getString("jb29", {moto.nm}), &ThreadJob::chgNm);
        return;
    }
    NEXT(chgNm);
}

void ThreadJob::chgNm() {
    Main::spr->del();
    Layer::repaintAll();
    newNm = getNmKs();
    // An empty name means there is nothing to offer, and the screen returns to the source list.
    if (newNm.empty()) {
        NEXT(selPal);
        return;
    }
    ask(Game::getString("jb30", {Main::getPal(noMoto)->nm, newNm}), &ThreadJob::chgNm2, "chgNm2");
}

void ThreadJob::chgNm2() {
    if (answer() != 0) {
        NEXT(selPal);
        return;
    }
    Pal& moto = *Main::getPal(noMoto);
    // Copied before the name is overwritten, because the message shows both the old and the new
    // one.
    const std::string old = moto.nm;
    moto.nm = newNm;
    message(Game::getString("jb31", {old, newNm}), &ThreadJob::selPal);
}

}  // namespace orv
