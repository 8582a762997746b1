// The save blob as a slot load reads it (inflated): a blob that loads saves as a slot save writes
// it (in the current version's layout, under the current version), and what it saves loads again
// and saves the same bytes.
#include <exception>

#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "Game.h"
#include "Main.h"

using namespace orv;

namespace {

plat::Bytes written() {
    plat::ByteArray out;
    Main::nowData2ba(out);
    out.uncompress(Main::MAX_INFLATE);
    return out.bytes();
}

}  // namespace

ORV_FUZZ_TARGET(saveblob) {
    fuzz::fresh();
    plat::ByteArray in(plat::Bytes(data, data + size));
    // A slot load takes any exception as a slot that does not load.
    try {
        if (Main::ba2nowData(in) != 0) return 0;
    } catch (const std::exception&) {
        return 0;
    }
    Main::verSave = Game::VER;
    const plat::Bytes once = written();
    fuzz::fresh();
    plat::ByteArray again(once);
    try {
        ORV_FUZZ_CHECK(Main::ba2nowData(again) == 0);
    } catch (const std::exception&) {
        ORV_FUZZ_CHECK(!"a saved blob loads again");
    }
    ORV_FUZZ_CHECK(written() == once);
    return 0;
}
