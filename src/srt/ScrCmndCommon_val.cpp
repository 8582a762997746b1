// System values: a numbered window onto state and actions without commands of their own, the
// rewarded-advert steps among them.
#include <memory>
#include <string>

#include "Game.h"
#include "HostApi.h"
#include "Main.h"
#include "Orvel.h"
#include "Pal.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "scene/ThreadReward.h"
#include "scene/ThreadRewardEvent.h"
#include "scene/ThreadWaitLoadingReward.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

namespace {

// The drop-rate bonus lasts 30 minutes.
constexpr int SEC_DROP_UP = 30 * 60;
// The advert status for which showReward opens the promotion page in place of an advert.
constexpr int STS_MYAD = 2;

// Null when no game exists or its parent is not an Orvel, so callers test it before pausing or
// restarting.
Orvel* orvel() {
    return Main::game ? dynamic_cast<Orvel*>(Main::game->parent()) : nullptr;
}

void unknown(const char* what, int no) {
    Main::log(std::string("<ScrCmndCommon#doStep> ") + what + " " + std::to_string(no) + ": no such number");
}

// True when the script waits for the advert or the page to close.
bool showReward() {
    // Cleared ahead of the early return, so an earlier advert's reward does not linger when
    // nothing can be shown now.
    Orvel::resReward = false;
    HostApi* host = Game::getHostApi();
    if (!host) return false;
    Orvel* doc = orvel();
    if (doc) doc->pauseGame();
    if (host->getStatusReward() == STS_MYAD) {
        // Forgets the last page's result; SYS_GET 122 counts only 1 as a reward, so -1 means none
        // yet.
        Orvel::stsMyad = -1;
        if (host->showMyadWebview(Game::getLang())) {
            // The page's callback lifts the pause and restarts the game.
            ScrCmndCommon::isMyad = true;
            return true;
        }
    } else if (host->viewReward()) {
        // Orvel::reward records the outcome and Orvel::rewardClosed lifts the pause.
        return true;
    }
    // Reached only when neither the page nor an advert opened. No callback will come to lift the
    // pause, so it is lifted here and the script goes on.
    if (doc) doc->restartGame();
    return false;
}

}  // namespace

// Operand 0 picks the system value. For SYS_GET, operand 1 is the index of the variable that takes
// the answer; any other opcode is handled as a set. An unknown number is logged and changes
// nothing. Only the advert steps can return true and make the script wait.
bool ScrCmndCommon::doSysVal() {
    const int no = getArg2(0);
    if (asrt == ASRT_SYS_GET) {
        const int ix = getArg(1);
        auto put = [&](int v) { script->setVal(ix, v); };
        // Numbers 10 to 19 ask about companion slots 0 to 9: 13 gives 1 when slot 3 is filled and
        // its companion has flgBtl set. The slot is tested before its companion is read.
        if (no >= 10 && no <= 19) {
            const int slot = no - 10;
            put(Main::isPal(slot) && Main::getPal(slot)->flgBtl ? 1 : 0);
            return false;
        }
        switch (no) {
            case 0:
                put(Main::kindControl);
                break;
            case 1:
                put(Main::SUU_PAL - Main::getSuuAlive());
                break;
            case 24:
                // The same variable carries the question in and the answer out, so the number
                // asked about is overwritten by 1 or 0.
                put(Main::isEne(script->getVal(ix), Main::IS_ENE_PAL) ? 1 : 0);
                break;
            case 25:
                put(Main::playerNm.empty() ? 0 : 1);
                break;
            case 26:
                put(Main::getSuuEneAll(Main::IS_ENE_PAL));
                break;
            case 27:
                put(Main::getSuuEneAll(255));
                break;
            case 28:
                put(static_cast<int>(Main::zukan.size()));
                break;
            case 29:
                put(Main::easyHard);
                break;
            case 91: {
                const int itm = script->getVal(ix);
                // The variable holds the item number on entry and the total afterwards: 4 in stock
                // and 2 equipped give 6. A number out of range leaves the variable as it was.
                if (okNo(itm, static_cast<int>(Main::itms.size()), "item"))
                    put(Main::getItem(itm) + Main::getSuuItmEquip(itm));
                break;
            }
            case 110:
                put(Main::isStartDropUp() ? 1 : 0);
                break;
            case 120: {
                HostApi* host = Game::getHostApi();
                if (!host || !host->isAdMob()) {
                    // Without an advert host, debug mode still answers 1, the same as a ready
                    // advert; otherwise the answer is -9.
                    put(Main::isDebug() ? 1 : -9);
                } else {
                    const int sts = host->getStatusReward();
                    // The promotion page serves as a ready advert.
                    put(sts == STS_MYAD ? 1 : sts);
                }
                break;
            }
            case 122: {
                int r = Orvel::resReward ? 1 : 0;
                // After the promotion page the result is in stsMyad, not resReward. Reading it
                // uses up the flag, so a second read falls back to resReward, which showReward had
                // cleared.
                if (isMyad) {
                    isMyad = false;
                    r = Orvel::stsMyad == 1 ? 1 : 0;
                }
                put(r);
                break;
            }
            case 123:
                // Although this is a get, it starts a thread and writes nothing to the variable
                // here.
                return startThread(*this, std::make_shared<ThreadRewardEvent>(), 1);
            case 127:
                put(Game::isAfa ? 0 : 1);
                break;
            default:
                unknown("SYS_GET", no);
                break;
        }
        return false;
    }
    switch (no) {
        case 0:
            // The value as stored, never a variable's.
            SceneField::changeControl(getArg(1));
            break;
        case 29:
            Main::easyHard = getArg2(1);
            break;
        case 30:
            Main::reborn();
            break;
        case 110:
            Main::startDropUp(SEC_DROP_UP, getArg2(1));
            break;
        case 121:
            return showReward();
        case 122:
            return startThread(*this, std::make_shared<ThreadReward>());
        case 123:
            // The promotion page was shown, so there is no advert to wait for. The flag stays set,
            // because SYS_GET 122 still needs it to find the result.
            if (isMyad) break;
            return startThread(*this, std::make_shared<ThreadWaitLoadingReward>());
        default:
            unknown("SYS_SET", no);
            break;
    }
    return false;
}

}  // namespace orv
