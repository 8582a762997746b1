// Party and companion rules of the registry.
#include "Main.h"

namespace orv {

std::vector<int> Main::getZanMgc(int) {
    return {};
}

}  // namespace orv
