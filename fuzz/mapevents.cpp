// Map event data as the game data holds it for a map (zlib-packed; an input whose first byte is 0
// is packed by the target), entered on the live field as a map change enters it: the start map of a
// new game is entered again with the input as its events. Data that is refused is a GameError
// before any event is placed; data that is taken runs on the field while the player walks into it
// and answers what it starts, and no error escapes the frame.
#include <memory>

#include "ByteArray.h"
#include "FuzzField.h"
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "scene/SceneField.h"
#include "task/TaskChar.h"

using namespace orv;

ORV_FUZZ_TARGET(mapevents) {
    auto play = fuzz::field();
    const int noMap = Main::nowMap;
    if (noMap < 0 || static_cast<size_t>(noMap) >= Main::mapeve.size()) return 0;
    Main::mapeve[static_cast<size_t>(noMap)] =
        std::make_shared<plat::ByteArray>(fuzz::packedOrRaw(data, size));
    try {
        SceneField::changeMap(noMap);
    } catch (const GameError&) {
        return 0;
    }
    // Walk a little each way, reading what starts.
    for (int turn = 0; turn < 8; ++turn) {
        if (Main::isEvent())
            fuzz::answer(*play, 120, [] { return Main::isEvent(); });
        else
            play->step(turn % 4);
    }
    ORV_FUZZ_CHECK(play->driver().escaped().empty());
    return 0;
}
