// The slot index as start-up reads it from its store: the first byte picks the version it claims,
// the rest is its summary block (packed by the target). Reading never raises.
#include "FuzzGame.h"
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "Game.h"
#include "Main.h"

using namespace orv;

ORV_FUZZ_TARGET(slotindex) {
    if (size < 2) return 0;
    fuzz::fresh();
    static const char* const vers[] = {"2.45", "2.43", "2.42", "1.19", "1.18", "1.01", "1.00", ""};
    plat::LocalStorePtr so = Game::loadObject("info");
    so->clear();
    so->set("existSave", true);
    so->set("verInfSave", vers[data[0] % 8]);
    so->set("posSave", static_cast<int>(data[0]) - 128);
    so->set("ba", fuzz::packedOrRaw(data + 1, size - 1));
    Main::loadInf();
    for (const auto& r : Main::infSave)
        if (!r.umu) ORV_FUZZ_CHECK(r == Main::SaveInf{});
    return 0;
}
