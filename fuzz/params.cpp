// The parameter file of the asset root: every line gives a key, never raising.
#include <string_view>

#include "FuzzTarget.h"
#include "Game.h"
#include "scene/ThreadLoad.h"

using namespace orv;

ORV_FUZZ_TARGET(params) {
    ThreadLoad::setParams(std::string_view(reinterpret_cast<const char*>(data), size));
    ORV_FUZZ_CHECK(!Game::PARAMS.empty());
    return 0;
}
