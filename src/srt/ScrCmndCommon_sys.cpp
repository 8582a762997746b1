// The general command's flow, number, music and fade opcodes; the field ones are in _field.
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"
#include "Script.h"
#include "scene/SceneEvent.h"
#include "srt/ScrCmndCommon.h"
#include "task/TaskColTran.h"

namespace orv {

namespace {

constexpr int KIND_HP = 0, KIND_MP = 1;

void setHpMp(Pal& pal, int kind, int val) {
    if (kind == KIND_HP)
        pal.setHp(val);
    else
        pal.setMp(val);
}

}  // namespace

bool ScrCmndCommon::doSys() {
    switch (asrt) {
        // ---- Flow ----
        case ASRT_WAIT:
            // Even 0 frames yields once: the wait ends in the next frame.
            SceneEvent::waitTime(getArg2(0), -1);
            return true;
        case ASRT_END:
            script->setEnd();
            return false;
        case ASRT_END_GAME:
            Main::needEnd = true;
            script->setEnd();
            return false;

        // ---- Numbers ----
        case ASRT_RANDOM:
            script->setVal(getArg(1), Game::getRandomPlus(getArg2(0)));
            return false;
        case ASRT_VAL_GET: {
            const int no = getArg2(0);
            if (okNo(no, Main::SUU_VAL, "game value")) script->setVal(getArg(1), Main::getVal(no));
            return false;
        }
        case ASRT_VAL_SET:
        case ASRT_VAL_INC:
        case ASRT_VAL_DEC: {
            const int no = getArg2(0);
            if (!okNo(no, Main::SUU_VAL, "game value")) return false;
            const int now = Main::getVal(no);
            Main::setVal(no, asrt == ASRT_VAL_SET   ? getArg2(1)
                             : asrt == ASRT_VAL_INC ? num::add(now, 1)
                                                    : num::add(now, -1));
            return false;
        }
        case ASRT_GOLD_GET:
            script->setVal(getArg(0), Main::getGold());
            return false;
        case ASRT_GOLD_SET:
            Main::setGold(getArg2(0));
            return false;
        case ASRT_SET_ACT:
            return false;
        case ASRT_GET_ACT: {
            const int no = getArg2(1);
            if (getArg(0) == 0 && okNo(no, Main::SUU_PAL, "companion slot"))
                script->setVal(getArg(2), Main::getActFace(no));
            return false;
        }
        case ASRT_PAL_HPMP: {
            const int kind = getArg(0), val = getArg2(1), no = getArg2(2);
            if (kind != KIND_HP && kind != KIND_MP) {
                Main::log("<ScrCmndCommon#doStep> PAL_HPMP: kind " + std::to_string(kind) +
                          " is neither HP (0) nor MP (1), nothing changed");
                return false;
            }
            if (no >= 0) {
                if (okNo(no, Main::SUU_PAL, "companion slot")) setHpMp(*Main::getPal(no), kind, val);
                return false;
            }
            for (int i = 0; i < Main::SUU_PAL; ++i)
                if (Main::isPal(i)) setHpMp(*Main::getPal(i), kind, val);
            return false;
        }

        // ---- Music ----
        case ASRT_PLAY_MUSIC:
            try {
                Main::playBgm(getArg2(0));
            } catch (const GameError& e) {
                // A number outside the sound table plays nothing; the event goes on.
                Main::log(std::string("<ScrCmndCommon#doStep> PLAY_MUSIC: ") + e.what());
            }
            return false;
        case ASRT_STOP_MUSIC:
            Main::stopBgm();
            Main::setNgPlayBgm(true);
            return false;
        case ASRT_START_MUSIC:
            Main::setNgPlayBgm(false);
            return false;
        case ASRT_GET_MUSIC:
            script->setVal(getArg(0), Main::getBgm());
            return false;

        // ---- Fade ----
        case ASRT_FADE: {
            // Every value of the modal byte holds the script until the fade has ended.
            const int kind = getArg(0);
            if (kind == FADE_TYPE_IN)
                Main::fadein(getArg2(1), true);
            else if (kind == FADE_TYPE_OUT)
                Main::fadeout(getArg2(1), true);
            else
                return false;
            // Without a fade task nothing was started that would end the wait.
            return Main::taskColTran && Main::taskColTran->isWait();
        }
        case ASRT_MUKI2:
            // Reads an event reference and does nothing with it.
            return false;
        default:
            return doField();
    }
}

}  // namespace orv
