#include "srt/ScrCmndCommon.h"

namespace orv {

bool ScrCmndCommon::doSys() {
    return false;
}

}  // namespace orv
