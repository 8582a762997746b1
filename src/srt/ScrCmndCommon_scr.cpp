#include "srt/ScrCmndCommon.h"

namespace orv {

bool ScrCmndCommon::doScreen() {
    return false;
}

}  // namespace orv
