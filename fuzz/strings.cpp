// The string table file: read or refused with a game error.
#include <string_view>

#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "Game.h"
#include "GameError.h"

using namespace orv;

ORV_FUZZ_TARGET(strings) {
    fuzz::gameOnce();
    try {
        Game::setString(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const GameError&) {
    }
    return 0;
}
