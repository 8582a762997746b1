#include "srt/ScrCmndCommon.h"

namespace orv {

bool ScrCmndCommon::doSysVal() {
    return false;
}

}  // namespace orv
