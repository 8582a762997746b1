// The hand-over body as the download hands it over (first byte 0: packed by the target): it is
// taken over or gives a text, never raises; a body taken over is sent and taken over again.
#include "FuzzGame.h"
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "Game.h"
#include "Main.h"

using namespace orv;

ORV_FUZZ_TARGET(handover) {
    fuzz::fresh();
    if (Main::setSendData(fuzz::packedOrRaw(data, size))) return 0;
    const plat::Bytes again = Main::getSendData(std::string("hktg") + Game::VER);
    fuzz::fresh();
    ORV_FUZZ_CHECK(!Main::setSendData(again));
    return 0;
}
