// The launch argument the desktop hands the game (an invitation): an id taken from it is short and
// of the id alphabet only, since it goes to the server.
#include <string>

#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "Orvel.h"

using namespace orv;

ORV_FUZZ_TARGET(launcharg) {
    fuzz::gameOnce();
    const std::string arg(reinterpret_cast<const char*>(data), size);
    if (auto id = Orvel::shoutai(arg)) {
        ORV_FUZZ_CHECK(!id->empty() && id->size() <= Orvel::MAX_LEN_FID);
        ORV_FUZZ_CHECK(
            id->find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
            std::string::npos);
        ORV_FUZZ_CHECK(arg.find(*id) != std::string::npos);
    }
    return 0;
}
