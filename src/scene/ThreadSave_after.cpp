// What follows a script save: the rating prompt and the request to review, the interstitial
// pacing, and the end question.
#include "Bamen.h"
#include "Game.h"
#include "HostApi.h"
#include "Layer.h"
#include "Orvel.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadSave.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// The two Chinese languages take the short prompt, which stores no rating and leads straight to a
// page.
bool isShortLang() {
    const std::string lang = Game::getLang();
    return lang == "zh" || lang == "zht";
}

}  // namespace

// Statuses 0 and 1 mean the rating is still open. procHyoukaAnswer raises the status to 2 and
// procSumiHyouka to 3, and either value ends the asking.
bool ThreadSave::isHyouka() const {
    const int sts = Game::getHyoukaSts();
    return Game::isAfa && Main::getFlg(NO_FLG_HYOUKA) && (sts == 0 || sts == 1);
}

// Status 2 means rated but not finished with the request. It stays 2 when the player answers
// "later", so the request comes back after a later save.
bool ThreadSave::isIrai() const {
    const std::string lang = Game::getLang();
    return Game::isAfa && (lang == "ja" || lang == "en") && Game::getHyoukaSts() == 2;
}

// Each call outside debug moves the stored counter, so call it once per save. The counter runs
// from 0 to HIND_AD - 1 and the advert is due on one value of the round. With FIRST_AD 2 and
// HIND_AD 5, for example, the 2nd and the 7th call would return true.
bool ThreadSave::isInters() {
    if (Main::isDebug()) return true;
    int cnt = Main::getVal(NO_VAL_INTERS);
    const bool due = cnt == FIRST_AD - 1;
    if (++cnt >= HIND_AD) cnt = 0;
    Main::setVal(NO_VAL_INTERS, cnt);
    return due;
}

void ThreadSave::procAfterSave() {
    if (Main::isDebug()) {
        procHyouka();
        return;
    }
    // Prompts and adverts follow only a save that reports result 1 in mode 3; everything else goes
    // straight to the end question. The null test has to come before getResult.
    if (!snOya || snOya->getResult() != 1 || modeSave != 3) {
        procEndCnf();
        return;
    }
    HostApi* host = Game::getHostApi();
    // The order matters: isInters counts when it is asked, so a save that brings up a prompt does
    // not advance the advert round.
    if (isHyouka()) {
        procHyouka();
    } else if (isIrai()) {
        procIrai();
    } else if (isInters()) {
        procInters();
    } else if (host && host->isReadyInters()) {
        // An interstitial is ready for a later save, so there is nothing to load. Without a host,
        // or with none ready, the branch below loads one before the end question.
        procEndCnf();
    } else {
        status("yomikomichuu");
        loadInters();
        waitLoadInters(
            [this] {
                SceneEvent::stopText();
                Layer::repaintAll();
                procEndCnf();
            },
            10);
    }
}

// ---- Rating prompt -----------------------------------------------------------------------------

void ThreadSave::procHyouka() {
    if (isShortLang()) {
        procShortHyouka();
        return;
    }
    // Position 5 is the sixth row, the one procHyoukaAnswer takes as no rating.
    askRows(
        "eval0", {"eval1", "eval2", "eval3", "eval4", "eval5", "eval6"}, 0, 0, Game::SCR_W, 128, 5,
        [this] { procHyoukaAnswer(); }, "procHyoukaAnswer");
}

void ThreadSave::procHyoukaAnswer() {
    const int row = stopRows();
    SceneEvent::stopText();
    Layer::repaintAll();
    // The sixth row or a negative result leaves the status alone, so the question returns at a
    // later save. The pop balances the push made in askRows; the other path pops only after its
    // message.
    if (row < 0 || row > 4) {
        Softkey::pop();
        procEndCnf();
        return;
    }
    // Rows run from best to worst: row 0 stores 5 and row 4 stores 1.
    Game::setHyouka(5 - row);
    // Must be set before procIrai runs, because isIrai accepts status 2 only.
    Game::setHyoukaSts(2);
    message(Game::getString("edmsg8"), [this] {
        Softkey::pop();
        SceneEvent::stopText();
        procIrai();
    });
}

// ---- Request to review -------------------------------------------------------------------------

void ThreadSave::procIrai() {
    // Tested again because procHyoukaAnswer comes here without looking at the language; a rating
    // given in a language other than ja or en ends at the end question.
    if (!isIrai()) {
        procEndCnf();
        return;
    }
    // Kept in a field because procIraiAnswer must know which kind of menu to close and how to read
    // its result.
    iraiKind = Game::getHyouka();
    if (iraiKind == 5) {
        const std::string b0 = Game::getString("eval8"), b1 = Game::getString("nmfs2"),
                          b2 = Game::getString("eval9");
        // The confirm menus are opened without a soft key push, so their branch in procIraiAnswer
        // has no pop. Only the four-row menu, opened through askRows, needs one.
        SceneThread::startMenuConfirm(Game::getString("eval7"), &b0, &b1, &b2);
        wait();
        NEXT(procIraiAnswer);
    } else if (iraiKind == 4) {
        askRows(
            "eval10", {"eval11", "eval12", "nmfs2", "eval9"}, 120, 60, 120, 100, 0,
            [this] { procIraiAnswer(); }, "procIraiAnswer");
    } else if (iraiKind >= 1 && iraiKind <= 3) {
        const std::string b0 = Game::getString("eval11"), b1 = Game::getString("nmfs2"),
                          b2 = Game::getString("eval9");
        SceneThread::startMenuConfirm(Game::getString("eval10"), &b0, &b1, &b2);
        wait();
        NEXT(procIraiAnswer);
    } else {
        procEndCnf();
    }
}

void ThreadSave::procIraiAnswer() {
    // Each menu's rows as one choice: 0 store page, 1 contact page, 2 later, 3 finished.
    int choice = 2;
    if (iraiKind == 4) {
        const int row = stopRows();
        Softkey::pop();
        SceneEvent::stopText();
        // The four-row menu puts the contact page first and the store page second, so row 0 gives
        // 1 and row 1 gives 0. A row outside 0..3 counts as "later".
        static constexpr int ROWS4[] = {1, 0, 2, 3};
        choice = row >= 0 && row < 4 ? ROWS4[row] : 2;
    } else {
        const int answer = SceneThread::stopMenuConfirm();
        const int res = answer;
        // The first button is the store page for a rating of 5 and the contact page for 1 to 3;
        // the third is "finished". Any other result keeps the preset "later".
        if (res == 0)
            choice = iraiKind == 5 ? 0 : 1;
        else if (res == 2)
            choice = 3;
    }
    Layer::repaintAll();
    if (choice == 3) {
        procSumiHyouka();
    } else if (choice == 2) {
        // Status 2 is kept here and when no page could be opened, so isIrai can hold again after
        // the next save.
        procEndCnf();
    } else if (!openPage(choice == 0)) {
        procEndCnf();
    } else {
        wait(500);
        NEXT(procSumiHyouka);
    }
}

// False only when there is no host. True says that the host was asked to open the page, not that
// the player did anything there.
bool ThreadSave::openPage(bool store) {
    HostApi* host = Game::getHostApi();
    if (!host) return false;
    if (store)
        host->goHyouka(Game::getLang());
    else
        host->goRenraku(Game::getLang());
    return true;
}

// Status 3 closes both the rating and the request, so later saves get as far as isInters. Its
// counter starts again from 0, which gives a full run up to the next advert.
void ThreadSave::procSumiHyouka() {
    Game::setHyoukaSts(3);
    Main::setVal(NO_VAL_INTERS, 0);
    procEndCnf();
}

// ---- Short prompt ------------------------------------------------------------------------------

void ThreadSave::procShortHyouka() {
    // Row 0 is the store page, row 1 the contact page and row 2 neither.
    askRows(
        "evl0", {"evl1", "evl2", "nmfs2"}, 0, 0, Game::SCR_W, 68, 0, [this] { procShortAnswer(); },
        "procShortAnswer");
}

void ThreadSave::procShortAnswer() {
    const int row = stopRows();
    Softkey::pop();
    SceneEvent::stopText();
    Layer::repaintAll();
    if (row == 0 || row == 1) {
        HostApi* host = Game::getHostApi();
        // Without a host no page opens, so there are no thanks and the status stays as it was.
        if (!host) {
            procEndCnf();
            return;
        }
        if (row == 1)
            host->goRenraku(Game::getLang());
        else
            host->goHyouka(Game::getLang());
        message(Game::getString("thank"), [this] {
            SceneEvent::stopText();
            procSumiHyouka();
        });
        return;
    }
    // The second menu has no message before it and so does not go through askRows. The keys of the
    // first menu are already popped, so it needs its own push, which procShortAnswer2 takes back.
    startRows({"evl3", "evl4"}, 0, 0, Game::SCR_W, 48, 0);
    Softkey::push(std::nullopt, std::nullopt);
    wait();
    NEXT(procShortAnswer2);
}

void ThreadSave::procShortAnswer2() {
    const int row = stopRows();
    Softkey::pop();
    Layer::repaintAll();
    // Only the second row ends the asking for good. The first row or a negative result leaves the
    // status, and the prompt comes again.
    if (row == 1)
        procSumiHyouka();
    else
        procEndCnf();
}

// ---- Interstitial ------------------------------------------------------------------------------

void ThreadSave::procInters() {
    status("yomikomichuu");
    wait(500);
    NEXT(procIntersView);
}

void ThreadSave::procIntersView() {
    // Shows an advert that is already loaded; otherwise loads one and tries once more. If that
    // fails too, the player goes on to the end question without an advert.
    if (Orvel::viewInter()) {
        procIntersShown();
        return;
    }
    loadInters();
    waitLoadInters(
        [this] {
            Layer::repaintAll();
            if (Orvel::viewInter()) {
                procIntersShown();
                return;
            }
            SceneEvent::stopText();
            NEXT(procEndCnf);
        },
        10);
}

void ThreadSave::procIntersShown() {
    // The advert's end clears the pause.
    Softkey::push(std::nullopt, std::nullopt);
    Bamen::setPause(true);
    wait();
    next(
        [this] {
            Softkey::pop();
            SceneEvent::stopText();
            HostApi* host = Game::getHostApi();
            // If another interstitial is loading by now, the end question waits for that load.
            if (host && host->isLoadingInters())
                waitLoadInters([this] { procEndCnf(); }, 10);
            else
                procEndCnf();
        },
        "");
}

}  // namespace orv
