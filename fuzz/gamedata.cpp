// The game data blob and its sections: a blob the loader accepts is written back by the same
// codec and read again.
#include "GameData.h"
#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "GameError.h"
#include "Main.h"

using namespace orv;

ORV_FUZZ_TARGET(gamedata) {
    fuzz::gameOnce();
    Main::clearData();
    plat::ByteArray in(plat::Bytes(data, data + size));
    try {
        GameData::read(in);
    } catch (const GameError&) {
        return 0;
    }
    plat::ByteArray out;
    GameData::write(out);
    Main::clearData();
    out.setPosition(0);
    try {
        GameData::read(out);
    } catch (const GameError&) {
        ORV_FUZZ_CHECK(!"an accepted blob reads again");
    }
    return 0;
}
