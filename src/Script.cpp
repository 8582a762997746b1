/*
 * Loads a script from bytes into a list of command objects and runs it in slices. setByData reads
 * an opcode, has makeCmnd build the matching object and lets that object read its own operands.
 * update then runs commands from stepCtr until one yields or the counter leaves the list, and
 * afterwards refreshes the event map. The variables in valTab last across updates until init or
 * clear empties them.
 */
#include "Script.h"

#include "ByteArray.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "ScrCmnd.h"
#include "srt/ScrCmndCommon.h"
#include "srt/ScrCmndFace.h"
#include "srt/ScrCmndFaceOff.h"
#include "srt/ScrCmndGoto.h"
#include "srt/ScrCmndIf.h"
#include "srt/ScrCmndIfBigger.h"
#include "srt/ScrCmndIfSmaller.h"
#include "srt/ScrCmndText.h"
#include "srt/ScrCmndValCalcAdd.h"
#include "srt/ScrCmndValCalcDiv.h"
#include "srt/ScrCmndValCalcMul.h"
#include "srt/ScrCmndValCalcSub.h"
#include "srt/ScrCmndValSet.h"
// The play-state, sound, facing and animation commands.
#include "srt/ScrCmndAnim.h"
#include "srt/ScrCmndFlgGet.h"
#include "srt/ScrCmndFlgSet.h"
#include "srt/ScrCmndItmCalc.h"
#include "srt/ScrCmndItmGet.h"
#include "srt/ScrCmndItmSet.h"
#include "srt/ScrCmndMuki.h"
#include "srt/ScrCmndMukiDir.h"
#include "srt/ScrCmndPalGet.h"
#include "srt/ScrCmndPalSet.h"
#include "srt/ScrCmndPlaySound.h"
#include "srt/ScrCmndSouNoAite.h"
#include "srt/ScrLayout.h"

namespace orv {

// The count only reserves space; it does not limit how many commands can be added.
Script::Script(int maxCmnds, int, int) {
    if (maxCmnds > 0) cmnds.reserve(static_cast<size_t>(maxCmnds));
}

// Defined here, where ScrCmnd is a complete type, because destroying the owned commands needs it.
Script::~Script() = default;

std::unique_ptr<ScrCmnd> Script::makeCmnd(Script* script, int asrt) {
    // This test must come before the switch: the default case takes any number, so an unknown
    // opcode would otherwise become a ScrCmndCommon instead of null.
    if (!scr::layoutOf(asrt)) return nullptr;
    using C = ScrCmnd;
    switch (asrt) {
        case C::ASRT_TEXT:
            return std::make_unique<ScrCmndText>(script);
        case C::ASRT_FACE:
            return std::make_unique<ScrCmndFace>(script);
        case C::ASRT_FACE_OFF:
            return std::make_unique<ScrCmndFaceOff>(script);
        case C::ASRT_GOTO:
            return std::make_unique<ScrCmndGoto>(script);
        case C::ASRT_IF_TRUE:
        case C::ASRT_IF_FALSE:
            return std::make_unique<ScrCmndIf>(script, asrt == C::ASRT_IF_TRUE);
        case C::ASRT_IF_BIGGER:
        // Smaller-or-equal is the exact opposite of bigger, so one class serves both and the flag
        // picks the side. For 5 and 5, bigger fails and smaller-or-equal holds. The next pair
        // works the same way.
        case C::ASRT_IF_SMALLER_EQU:
            return std::make_unique<ScrCmndIfBigger>(script, asrt == C::ASRT_IF_BIGGER);
        case C::ASRT_IF_SMALLER:
        case C::ASRT_IF_BIGGER_EQU:
            return std::make_unique<ScrCmndIfSmaller>(script, asrt == C::ASRT_IF_SMALLER);
        case C::ASRT_SET_VAL:
            return std::make_unique<ScrCmndValSet>(script);
        case C::ASRT_CALC_VAL_ADD:
            return std::make_unique<ScrCmndValCalcAdd>(script);
        case C::ASRT_CALC_VAL_SUB:
            return std::make_unique<ScrCmndValCalcSub>(script);
        case C::ASRT_CALC_VAL_MUL:
            return std::make_unique<ScrCmndValCalcMul>(script);
        case C::ASRT_CALC_VAL_DIV:
            return std::make_unique<ScrCmndValCalcDiv>(script);
        // ---- Play state, sound, facings and animations ----
        case C::ASRT_PLAY_SOUND:
            return std::make_unique<ScrCmndPlaySound>(script);
        case C::ASRT_MUKI:
            return std::make_unique<ScrCmndMuki>(script);
        case C::ASRT_MUKI_DIR:
            return std::make_unique<ScrCmndMukiDir>(script);
        case C::ASRT_SET_ITEM:
            return std::make_unique<ScrCmndItmSet>(script);
        case C::ASRT_ADD_ITEM:
            return std::make_unique<ScrCmndItmCalc>(script);
        case C::ASRT_GET_ITEM:
            return std::make_unique<ScrCmndItmGet>(script);
        case C::ASRT_PAL_ON:
        case C::ASRT_PAL_OFF:
            return std::make_unique<ScrCmndPalSet>(script, asrt == C::ASRT_PAL_ON);
        case C::ASRT_PAL_GET:
            return std::make_unique<ScrCmndPalGet>(script);
        case C::ASRT_FLG_ON:
        case C::ASRT_FLG_OFF:
            return std::make_unique<ScrCmndFlgSet>(script, asrt == C::ASRT_FLG_ON);
        case C::ASRT_FLG_GET:
            return std::make_unique<ScrCmndFlgGet>(script);
        case C::ASRT_SOUNO_AITE:
            return std::make_unique<ScrCmndSouNoAite>(script);
        case C::ASRT_ANIM:
            return std::make_unique<ScrCmndAnim>(script);
        default:
            // The system, menu and screen commands share one class that acts by its opcode.
            return std::make_unique<ScrCmndCommon>(script, asrt);
    }
}

// Appends to the commands already held, so call clear first to replace a script. On failure it
// returns false and keeps the commands read before the bad one.
bool Script::setByData(plat::ByteArray& bin) {
    bin.setPosition(0);
    while (bin.bytesAvailable() > 0) {
        // Taken before the opcode is read, so the message points at the start of the failing
        // command rather than where reading broke off.
        const size_t at = bin.position();
        // Stays -1 in the message when the bytes end inside the opcode itself.
        int asrt = -1;
        std::unique_ptr<ScrCmnd> c;
        try {
            asrt = bin.readShort();
            c = makeCmnd(this, asrt);
            if (c) c->setByData(bin);
        } catch (const plat::EofError&) {
            // Drops the half-read command, so that truncated or bad operands take the same failure
            // path as an unknown opcode.
            c.reset();
        } catch (const GameError&) {
            c.reset();
        }
        if (!c) {
            const std::string msg = "bad opcode " + std::to_string(asrt) + " at byte " + std::to_string(at);
            Main::log("<Script#setByData> " + msg);
            Main::addLog(msg);
            return false;
        }
        cmnds.push_back(std::move(c));
    }
    return true;
}

// Returns true when a command yielded; the next call goes on from stepCtr. False means the run
// left the list or hit the limit.
bool Script::update() {
    bool yielded = false;
    int ran = 0;
    while (stepCtr >= 0 && stepCtr < getSuuStep()) {
        // Stops a script that jumps in a circle without yielding from holding the program in this
        // loop.
        if (++ran > MAX_RUN) {
            Main::log("<Script#update> over " + std::to_string(MAX_RUN) + " commands at step " +
                      std::to_string(stepCtr) + ": ended");
            setEnd();
            break;
        }
        // Advanced before the command runs, so a jump can overwrite the counter without being
        // incremented afterwards, and a yield resumes at the following command.
        ScrCmnd* c = cmnds[static_cast<size_t>(stepCtr++)].get();
        if (c->doStep()) {
            yielded = true;
            break;
        }
    }
    // A jump to a negative index addresses no command: the script has ended.
    if (!yielded && stepCtr < 0) setEnd();
    // Done after yields and endings alike, and before the repaint, so that the drawing shows the
    // updated events.
    Map* map = Main::eveMap;
    if (map) map->updateAllEvent();
    if (Main::needRepaintMap) {
        // Cleared before painting, so a request raised while painting is kept for the next update.
        // Without a map the request is simply dropped.
        Main::needRepaintMap = false;
        if (map) {
            map->paintAll();
            map->repaint();
        }
    }
    return yielded;
}

void Script::addScrCmnd(std::unique_ptr<ScrCmnd> cmnd) {
    cmnds.push_back(std::move(cmnd));
}

// The script keeps ownership; the pointer is valid only until the commands are cleared.
ScrCmnd* Script::getScrCmnd(int ix) const {
    return ix >= 0 && static_cast<size_t>(ix) < cmnds.size() ? cmnds[static_cast<size_t>(ix)].get() : nullptr;
}

// A variable that was never set reads as 0, and the look-up does not create an entry.
int Script::getVal(int ix) const {
    auto it = valTab.find(ix);
    return it == valTab.end() ? 0 : it->second;
}

// Forgets the variables and rewinds but keeps the commands, so the same script can run again from
// its first step.
void Script::init() {
    valTab.clear();
    stepCtr = 0;
    if (Main::game) Main::game->initTouch();
}

void Script::clear() {
    cmnds.clear();
    init();
}

}  // namespace orv
