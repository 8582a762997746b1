// The commands that hand control to the player or to another screen and bring its result back
// into the event's root script.
#include <memory>

#include "Game.h"
#include "Main.h"
#include "Script.h"
#include "scene/SceneEvent.h"
#include "scene/SceneShop.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAzk.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadBtlEd.h"
#include "scene/ThreadCls.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadInn.h"
#include "scene/ThreadJob.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "scene/ThreadSave.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

namespace {

// Above 0: an online event runs, and the save command saves at once.
constexpr int VAL_ONLINE_EVENT = 52;
// Office kinds above this are storage: kind - 100 is its mode.
constexpr int KIND_AZK = 100;

// True means a menu was opened and the script waits; the menu is handed this command. With no
// choice strings nothing opens, so the script must run straight on with a result already in place.
bool startMenu(ScrCmnd& c) {
    if (c.getSuuStrs() > 0) {
        SceneEvent::startMenu(&c);
        return true;
    }
    // Nothing to choose: as if the player had backed out.
    Main::log("<ScrCmndCommon#doStep> MENU without choices: -1");
    SceneEvent::dropSoftkey();
    // The answer goes into the event's root script, not the command's own. Operand 0 is read with
    // getArg because it is the variable's index, not a value to look up.
    if (Main::eveSrt) Main::eveSrt->setVal(c.getArg(0), -1);
    return false;
}

// Entry 0 sets the shop up and starts it from the beginning, while any other entry jumps to the
// phase of that number. Without a shop scene it returns false, so the script does not wait for a
// screen that never opened.
bool startShop(ScrCmnd& c, int entry) {
    SceneShop* sn = SceneEvent::snShop.get();
    if (!sn) return false;
    if (entry == 0) {
        sn->initShop(&c);
        sn->start();
    } else {
        // Buying (100) needs its own setup before the jump; selling (200) goes to its phase
        // without calling initShop.
        if (entry == 100) sn->initShop(&c);
        sn->startPhase(entry);
    }
    SceneEvent::startOther(&c, sn);
    return true;
}

std::shared_ptr<plat::co::Thread> makeName() {
    // The default is stored in the player's name itself, not just offered for editing, so SYS_GET
    // 25 can answer 1 before the player has entered anything.
    if (Main::playerNm.empty()) Main::playerNm = Game::getString("nmmst");
    auto t = std::make_shared<ThreadName>(Main::playerNm, Main::LEN_PNM, Game::getString("nmsjk"));
    t->init(2);
    return t;
}

// A map number below 0 picks ThreadBtlEd, and 0 or above picks ThreadBtl, both with the same three
// settings. Operand 3 is taken as stored, and any value but 0 counts as true.
std::shared_ptr<plat::co::Thread> makeBtl(const ScrCmnd& c) {
    const int group = c.getArg2(1), back = c.getArg2(2);
    const bool escapable = c.getArg(3) != 0;
    if (Main::nowMap < 0) {
        auto t = std::make_shared<ThreadBtlEd>();
        t->init(group, back, escapable);
        return t;
    }
    auto t = std::make_shared<ThreadBtl>();
    t->init(group, back, escapable);
    return t;
}

}  // namespace

// Runs t inside the scene snBtl, which serves the inn, naming, saving and the other threads here
// as well as battles. The scene must have its thread before start, and startOther then ties it to
// the command. If the scene or t is missing, nothing starts and false lets the script go on.
bool ScrCmndCommon::startThread(ScrCmnd& cmnd, std::shared_ptr<plat::co::Thread> t, int noRes) {
    SceneThread* host = SceneEvent::snBtl.get();
    if (!host || !t) return false;
    host->init(std::move(t));
    host->start();
    SceneEvent::startOther(&cmnd, host, noRes);
    return true;
}

// Apart from the soft keys and unknown opcodes, each case returns whether its screen really
// started, which is also whether the script has to wait.
bool ScrCmndCommon::doScreen() {
    switch (asrt) {
        case ASRT_MENU:
            return startMenu(*this);
        case ASRT_SOFT:
            SceneEvent::startSoftkey(getStr(0), getStr(1));
            return false;
        case ASRT_SHOP:
            return startShop(*this, 0);
        case ASRT_BUY:
            return startShop(*this, 100);
        case ASRT_SELL:
            return startShop(*this, 200);
        case ASRT_INN: {
            auto t = std::make_shared<ThreadInn>();
            t->init(getArg2(1), getArg(2));
            return startThread(*this, t);
        }
        case ASRT_NAME:
            return startThread(*this, makeName());
        case ASRT_SAVE: {
            // The thread is given the scene that will host it; if that is null, startThread drops
            // the thread unstarted.
            auto t = std::make_shared<ThreadSave>(SceneEvent::snBtl.get());
            t->init(Main::getVal(VAL_ONLINE_EVENT) > 0 ? 4 : 3);
            return startThread(*this, t);
        }
        case ASRT_NET: {
            auto t = std::make_shared<ThreadNet>();
            t->init(getArg(1));
            return startThread(*this, t);
        }
        case ASRT_CHGJOB: {
            const int kind = getArg(1);
            // Kind 103 opens ThreadAzk with mode 3, while exactly 100 still goes to ThreadJob.
            if (kind > KIND_AZK) return startThread(*this, std::make_shared<ThreadAzk>(kind - KIND_AZK));
            return startThread(*this, std::make_shared<ThreadJob>(kind));
        }
        case ASRT_CLS:
            return startThread(*this, std::make_shared<ThreadCls>());
        case ASRT_BTL:
            return startThread(*this, makeBtl(*this));
        case ASRT_EDIT: {
            auto t = std::make_shared<ThreadEdit>();
            t->init(getArg(1), getArg2(2));
            return startThread(*this, t);
        }
        default:
            return false;
    }
}

}  // namespace orv
