/*
 * Sends each command to one of three handlers by its opcode and passes their answer back
 * unchanged. An opcode not listed goes to doSys, so a new screen command must be added to the
 * switch.
 */
#include "srt/ScrCmndCommon.h"

namespace orv {

bool ScrCmndCommon::doStep() {
    switch (asrt) {
        case ASRT_MENU:
        case ASRT_SOFT:
        case ASRT_SHOP:
        case ASRT_BUY:
        case ASRT_SELL:
        case ASRT_INN:
        case ASRT_NAME:
        case ASRT_SAVE:
        case ASRT_NET:
        case ASRT_CHGJOB:
        case ASRT_CLS:
        case ASRT_BTL:
        case ASRT_EDIT:
            return doScreen();
        case ASRT_SYS_GET:
        case ASRT_SYS_SET:
            return doSysVal();
        default:
            return doSys();
    }
}

void ScrCmndCommon::clearStatics() {
    isMyad = false;
}

}  // namespace orv
